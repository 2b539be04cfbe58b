#pragma once

#include "fonts/fontstore.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableWidget;
class QToolButton;

namespace zunds {

class FontPageView;
class HostedFontSheets;
class Prompter;
class appAddGoogleFontSheet;
class appSegmentedControl;

// The program-wide window in which the user keeps the web fonts every
// project can use: the installed Google fonts (Google mode) and the local web
// fonts (Local mode), a preview of the selected font, adding Google fonts
// from pasted link code, importing font folders, removing fonts, and
// self-hosting a Google font through the web-font download service.
class fontManager : public QWidget
{
    Q_OBJECT
public:
    enum Mode
    {
        GoogleMode = 0,
        LocalMode = 1,
    };

    explicit fontManager(QWidget *parent = nullptr);
    ~fontManager() override;

    // The program's one font manager, made on first use and kept.
    static fontManager *shared();
    // The one font manager when it has been made, else null.
    static fontManager *existing();

    // Dialog seams (tests answer them): folders to import, and revealing a folder.
    std::function<QStringList()> chooseFolders;
    std::function<void(const QString &folder)> revealFolder;
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    // --- the Parts' operations ---
    void toggleFontType(int mode);
    void addNewFont();
    void removeFont();
    void showInFinder();
    void selectLocalFont();
    void processAddingLocalFonts(const QStringList &folders);
    void processAddNewGoogleFont(const QString &text);
    void selectFont(int row, bool showAlert, bool multiFont);
    void refreshFontTable();
    void filterFontsWithSearch(const QString &text);
    void activateFirstFont();
    void loadFontSample(int row);
    void setFontSampleText(const QString &text);
    void setTheme();
    void executeJS(const QString &script);
    void openAddGoogleFontSheet();
    void getDownloadableGoogleFonts();
    void downloadGoogleFont(const QString &entry);

    // --- what tests and the window read ---
    int mode() const { return m_mode; }
    QStringList installedFontList() const { return m_installed; }
    QList<QVariantMap> localFontList() const { return m_local; }
    QStringList shownNames() const; // the table's texts
    QString sampleName() const { return m_sampleName; }
    QStringList downloadableFamilies() const { return m_downloadable; }
    bool downloadButtonShown(int row) const;
    QTableWidget *table() const { return m_table; }
    QLineEdit *searchField() const { return m_search; }
    QLineEdit *sampleField() const { return m_sample; }
    FontPageView *previewWebView() const { return m_preview; }
    appAddGoogleFontSheet *addSheet() const;

Q_SIGNALS:
    // A download (and its import) finished; `imported` tells whether a font was added.
    void downloadFinished(const QString &entry, bool imported);
    void downloadableFamiliesChanged();
    void sampleLoaded();

private:
    void buildInterface();
    void reloadLists();
    void rebuildRows();
    void setTableContextMenu();
    void basicAlert(const QString &message, const QString &title);
    bool callBackAlert(const QString &message, const QString &title, const QString &first, const QString &second);
    void saveGoogleFontChanges(const QStringList &added);
    // Imports one folder; answers the records added.
    // The records added; `alreadyInstalled` gets the families whose folder was there.
    QList<QVariantMap> importFolder(const QString &folder, bool announce, bool multiFont,
                                    QStringList *alreadyInstalled = nullptr);
    // Writes the preview's style sheet into the cache; its address, or "".
    QString googlePreviewSheet(const QString &css);

    FontStore m_store;
    int m_mode = GoogleMode;
    QStringList m_installed;
    QList<QVariantMap> m_local;
    QStringList m_shownGoogle;
    QList<QVariantMap> m_shownLocal;
    QStringList m_downloadable;
    QString m_sampleName = QStringLiteral("No Font");
    int m_sampleGeneration = 0;

    appSegmentedControl *m_typeSeg = nullptr;
    QToolButton *m_addBtn = nullptr;
    QToolButton *m_removeBtn = nullptr;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_sample = nullptr;
    FontPageView *m_preview = nullptr;
    HostedFontSheets *m_sheets = nullptr;
    QPointer<appAddGoogleFontSheet> m_sheet;
    Prompter *m_prompter = nullptr;
};

} // namespace zunds
