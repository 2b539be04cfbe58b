#pragma once

#include "pages/pagetemplates.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

namespace zunds {

// What the options sheet shows and what the user chose.
struct PageTemplateSheetRequest
{
    QStringList pageClasses; // the page's class names, with the project's pseudo forms
    QStringList rows;        // project class names listed in the sheet
    QString name;            // "<page name> Page"
    QString keywords;
};
struct PageTemplateOptions
{
    QString name;
    QString keywords;
    QStringList classes;
    bool globalTop = false;
    bool globalBottom = false;
};

// The page class list of the options sheet: the page's class names, then,
// for every project class X and each pseudo suffix in turn, X+suffix when
// that is itself a project class.
QStringList expandPageTemplateClasses(const QStringList &pageClasses, const QStringList &projectClasses);
// The sheet's rows: project classes with a blank in the name or on the page.
QStringList pageTemplateSheetRows(const QStringList &pageClasses, const QStringList &projectClasses);

// Saving the page shown as a page template, in the library or as a package:
// page classes -> options sheet -> capture -> template string -> files.
class PageTemplateSaver : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<void(const QString &script)> executeJS;
        std::function<bool()> activePageIsCodePage;
        std::function<void(const QString &name)> playSound;
        std::function<QStringList()> projectClassNames;
        std::function<QString()> activePageID;
        std::function<QString()> activePageName;
        std::function<QString()> activePageKeywords;
        std::function<void(const PageTemplateSheetRequest &,
                           std::function<void(std::optional<PageTemplateOptions>)>)>
            openSheet;
        // Whether the page has content to capture, then the capture itself.
        std::function<void(const QString &pageID, std::function<void(bool)>)> pageHasContent;
        std::function<void(std::function<void(const QImage &)>)> capturePage;
        // Package location ("" when cancelled).
        std::function<QString(const QString &name)> chooseExportLocation;
        std::function<QString()> supportFolder;
        // Project values the writer needs (the thumbnail is filled in here).
        std::function<PageTemplateWriteInput()> writeInput;
        std::function<QVariantList()> projectSwatches; // {swatchID, hexValue}
        std::function<void(const QString &message)> errorAlert;
        std::function<void()> templatesChanged;
        std::function<QImage()> placeholderThumb;
        int answerTimeoutMs = 30000;
    };

    explicit PageTemplateSaver(Host host, QObject *parent = nullptr);
    Host &host() { return m_host; }
    bool busy() const { return m_stage != Stage::Idle; }
    // The package choice of a flow started elsewhere (the navigator).
    void setExportMode(bool exportMode)
    {
        if (m_stage == Stage::Idle)
            m_exportMode = exportMode;
    }

    // The Page menu (exportMode false: the library) or the navigator.
    void createPageTemplate(bool exportMode);
    // The canvas's page classes ("getPageClasses").
    void openSaveTemplateSheet(const QString &classes);
    // The canvas's template string ("pageTemplate").
    void saveDataToTemplateFile(const QVariant &templateAnswer);

Q_SIGNALS:
    void saveFinished(bool ok, const QString &path);

private:
    enum class Stage
    {
        Idle,
        Classes,
        Sheet,
        Capture,
        TemplateString
    };
    void getTemplateSnapShot();
    void getTemplatePageData();
    void abandon(const QString &message);
    void reset();

    Host m_host;
    Stage m_stage = Stage::Idle;
    bool m_exportMode = false;
    PageTemplateOptions m_options;
    QImage m_capture;
    QString m_folder;      // the folder being written
    QString m_exportTarget;
    QTimer m_timeout;
};

} // namespace zunds
