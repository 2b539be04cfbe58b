#pragma once

#include "model/archive/archivevalue.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace zunds {

// The save sheet's answers.
struct zundSaveOptions
{
    QString name;
    QString keywords;
    QString description;
    QStringList classes;
    QString replacePath = QStringLiteral("create.new.zund");
    QString categorie = QStringLiteral("structure");
    QStringList library;
    QString author;
    QString id;
    bool useTemplateColors = false;
    bool refreshThumb = true;
    QImage thumbnail;
};

// What the save sheet starts from.
struct SaveSheetRequest
{
    QStringList zundSectionClassList; // the section's classes and the project's pseudo variants
    QStringList projectClassNames;    // every class of the project
    QString activeLibraryName;
};

// Saving a selected section as a custom section: into the user library, or
// exported as a ".zex" package. The chain: the command asks the canvas for
// the section's classes, the sheet takes the user's answers, the page is
// captured, the canvas hands over the section string, the files are
// written. Everything is written into a private folder first and moved into
// the library only once complete, so a replaced section survives a save that
// does not finish (no answer, a short string, a failed write).
class SectionSaver : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<bool()> activePageIsCodePage;
        std::function<QVariantMap()> selection; // the canvas selection: "type", "selection-count"
        std::function<void(const QString &script)> executeJS;
        std::function<void(const QString &name)> playSound;
        std::function<QStringList()> projectClassNames;
        // Shows the save sheet; `done` gets the answers, or nothing on Cancel.
        std::function<void(const SaveSheetRequest &, std::function<void(std::optional<zundSaveOptions>)> done)>
            openSheet;
        // The export location panel: the chosen path without extension, or "".
        std::function<QString(const QString &proposedName)> chooseExportLocation;
        std::function<QString()> selectedPageID;
        // Captures the page the canvas shows.
        std::function<void(std::function<void(const QImage &)> done)> capturePage;
        std::function<QVariantList()> projectSwatches; // {swatchID, hexValue, swatchName}
        std::function<QString()> framework;
        std::function<QStringList()> installedGoogleFonts;
        std::function<QList<archive::Value>()> codeWidgets; // the project's code-widget records
        std::function<void(const QString &title, const QString &message)> showError;
        std::function<void()> libraryChanged;       // "refreshCustomZundArray"
        std::function<void(const QString &path)> exported; // a package was written
        std::function<QImage()> defaultThumb;       // "zund-default-thumb"
        QString userLibraryRoot;
        int answerTimeoutMs = 15000;
    };

    explicit SectionSaver(Host host, QObject *parent = nullptr);
    ~SectionSaver() override;

    // "Add Zund To Library" (plays "Funk" when no single section is
    // selected or a code page shows) and "Export Custom Zund".
    void addZundToLocalZundLibrary();
    void addZundToZundLibrary(bool exportPackage);

    // The canvas's answers (script messages).
    void openSaveZundSheet(const QString &classNames);
    void startRefreshThumb(bool captureAvailable);
    void storeCustomZund(const QString &sectionString);

    // The window fills in its seams (sheet, panels, capture) after creation.
    Host &host() { return m_host; }

    bool sheetOpen() const { return m_sheetOpen; }
    bool waitingForCanvas() const { return m_stage != Stage::Idle; }
    // Waiting for the page capture (the canvas's "refreshThumb" answer).
    bool capturing() const { return m_stage == Stage::Capture; }
    bool exportMode() const { return m_exportMode; }
    const QStringList &zundSectionClassList() const { return m_classList; }

    // The section's classes followed by the project's pseudo variants of any
    // of its classes (x::before when x is a class), in the sheet's order.
    static QStringList sectionClassList(const QString &classNames, const QStringList &projectClasses);
    // The three arguments of the canvas's getCustomZundData call.
    static QString getCustomZundDataScript(const QStringList &classes, const QVariantList &swatches);

Q_SIGNALS:
    void saveFinished(bool ok, const QString &path);

private:
    enum class Stage
    {
        Idle,
        Sheet,
        Capture,
        SectionString,
    };
    bool selectionIsOneSection() const;
    void getCustomZundSnapShot();
    void getCustomZundData();
    void abandon(const QString &message);
    bool writeSection(const QString &sectionString, QString *path, QString *error);
    void reset();

    Host m_host;
    Stage m_stage = Stage::Idle;
    bool m_exportMode = false;
    bool m_sheetOpen = false;
    QStringList m_classList;
    zundSaveOptions m_options;
    QImage m_capture;
    bool m_captureAvailable = false;
    QString m_exportTarget;
    std::unique_ptr<QTemporaryDir> m_staging;
    QTimer m_timeout;
};

} // namespace zunds
