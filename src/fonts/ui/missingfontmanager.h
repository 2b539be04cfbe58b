#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;

namespace zunds {

class Prompter;
class installGoogleFontViewController;

// The window listing the families the project's classes name but the
// program cannot load: a catalogue family is installed as a Google font
// (the weights popover offers further weights), any other is found by
// importing a folder of web-font files, and the context menu removes every
// reference to a family from the project.
class missingFontManager : public QWidget
{
    Q_OBJECT
public:
    explicit missingFontManager(QWidget *parent = nullptr);

    // Dialog seam (tests answer it): the folders to import.
    std::function<QStringList()> findFonts;
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    QStringList missingFonts;
    void setMissingFonts(const QStringList &families) { missingFonts = families; }
    void reloadTable();
    void missingFontAction(int row);
    void selectLocalFont();
    void processAddingLocalFont(const QString &folder);
    void removeFontReferencesFromProject();
    void queryRemoveFontFromProject(int row);
    // A family was installed elsewhere (the weights popover): its row goes.
    void familyResolved(const QString &family);

    // What a row offers: "googleFont" or "search", and the stored name.
    QString rowType(int row) const;
    QString rowURL(int row) const;
    QString rowText(int row) const;
    QTableWidget *table() const { return m_table; }
    QString countText() const;
    installGoogleFontViewController *weightsPopover() const { return m_popover; }
    // The catalogue (read once from the program's resources); tests may set their own.
    void setCatalogue(const QList<QVariantMap> &records) { m_catalogue = records; }

Q_SIGNALS:
    // The window asks to be closed (nothing is missing any more).
    void closeRequested();

private:
    void showWeightPopover(int row, const QString &fontName, const QString &familyName, const QStringList &variants);
    void errorAlert(const QString &message);
    QStringList catalogueNames() const;

    QLabel *m_count = nullptr;
    QTableWidget *m_table = nullptr;
    QList<QVariantMap> m_catalogue;
    QPointer<installGoogleFontViewController> m_popover;
    Prompter *m_prompter = nullptr;
};

// The weights popover: the weights of one catalogue family not yet hosted,
// each installed with its button (400 is the regular weight, installed first).
class installGoogleFontViewController : public QWidget
{
    Q_OBJECT
public:
    installGoogleFontViewController(const QString &fontName, const QString &fontFamilyName,
                                    const QStringList &variants, QWidget *parent = nullptr);

    QString fontName;
    QString fontFamilyName;
    QStringList variantArray;
    QStringList offeredWeights() const { return m_offered; }
    QStringList rowTexts() const;
    bool rowHasButton(int row) const;
    void refreshWeightArray();
    void installFont(const QString &weight);

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();
    QTableWidget *m_table = nullptr;
    QStringList m_offered;
};

} // namespace zunds
