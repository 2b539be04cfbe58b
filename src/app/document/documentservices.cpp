// Shell services and alerts of the document window.
#include "app/document/zundsdocument.h"

#include "app/document/projectfiles.h"
#include "app/help/helpsites.h"
#include "assets/assethooks.h"
#include "assets/assetrecords.h"
#include "classes/classcsstext.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

// Gives the document window its contacts with the outside: web links, message boxes, the desktop's
// settings program and a clean-up of background styles. Boxes and links go through a prompter and
// handler functions set from elsewhere; where one is missing, no box appears, no link opens and a
// question counts as refused. Links offered in alerts take the same route as direct ones, so the
// check for web addresses applies to them too. The style clean-up runs in two halves, with the
// canvas in between.
Q_DECLARE_LOGGING_CATEGORY(lcDocument)

namespace zunds {

namespace {

const QString kProductTitle = QStringLiteral("Zunds");

// A text that parses as an absolute address, or an invalid URL.
QUrl addressFrom(const QString &text)
{
    // A bare host name has no scheme, so it parses as relative and is turned away. Strict mode
    // makes malformed text invalid rather than repairing it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return {};
    return url;
}

} // namespace

void ZundsDocument::openURLlinkBrowser(const QString &address)
{
    // Pages and notices reach this with addresses of their own: only web
    // addresses go to the browser, never files or other programs' schemes.
    const QUrl url = addressFrom(address);
    if (!isOpenableWebLink(url)) {
        if (!address.trimmed().isEmpty())
            qCInfo(lcDocument) << "Not a web address; not opened:" << url.scheme();
        return;
    }
    if (m_openURL)
        m_openURL(url);
}

// The first half of the clean-up: the script posts the live zone, a separator and the stored zone
// to the cleanBGCSS handler. processBackgroundClassClean() splits on the same separator and relies
// on that order.
void ZundsDocument::cleanBackgroundClasses()
{
    executeJS(
        QStringLiteral("window.webkit.messageHandlers.cleanBGCSS.postMessage($('#custom-backgrounds-live')"
                       ".html()+'/**,**/'+$('#custom-backgrounds').html());"));
}

void ZundsDocument::processBackgroundClassClean(const QString &body)
{
    const QStringList parts = body.split(QStringLiteral("/**,**/"));
    // One separator gives exactly two parts; with none, or with a second one inside the CSS, the
    // halves cannot be told apart and the styles stay as they are.
    if (parts.size() != 2) {
        qCDebug(lcDocument) << "Background styles answer without its two parts; ignored";
        return;
    }
    // A rule stays while its image is one of the project's assets: the live
    // zone names the files by their full paths (an embedded asset by its
    // working copy), the stored zone by their file names.
    QStringList paths;
    if (const ProjectState *state = ProjectFiles::of(*this).activeProjectState())
        paths = assetPaths(state->projectAssetArray);
    QStringList livePaths = paths;
    for (const QString &path : std::as_const(paths)) {
        const QString copy = assetHooks().checkIfPathHasATempPath(path);
        if (!copy.isEmpty() && copy != path)
            livePaths << copy;
    }
    // The zunds:: prefix is needed, since the member of the same name would otherwise hide the
    // free function.
    const QString live = zunds::cleanBackgroundClasses(checkForCSSErrors(parts.at(0)), true, livePaths);
    const QString stored = zunds::cleanBackgroundClasses(checkForCSSErrors(parts.at(1)), false, paths);
    executeJS(QStringLiteral("setStyleZoneText('custom-backgrounds-live',%1);").arg(jsLiteral(live)));
    executeJS(QStringLiteral("setStyleZoneText('custom-backgrounds',%1);").arg(jsLiteral(stored)));
    // Compared with the text as it came, so a change made by checkForCSSErrors() marks the project
    // unsaved just as a removed rule does.
    if (live != parts.at(0) || stored != parts.at(1))
        setProjectStateUnsaved();
}

void ZundsDocument::checkImagesInDocForErrors()
{
    executeJS(QStringLiteral("checkForImageErrors();"));
}

// --- alerts ---

bool ZundsDocument::callBackAlert(const QString &message, const QString &title, const QString &firstButton,
                                  const QString &secondButton)
{
    // True stands for the first button. Without a prompter the result is false, which callers take
    // as a refusal.
    return m_prompter && m_prompter->question(message, title, firstButton, secondButton);
}

void ZundsDocument::showErrorAlert(const QVariantMap &alert)
{
    if (m_prompter)
        m_prompter->basicAlert(alert.value(QStringLiteral("title")).toString(),
                               alert.value(QStringLiteral("message")).toString());
}

void ZundsDocument::errorAlert(const QString &messageKey)
{
    if (m_prompter)
        m_prompter->basicAlert(kProductTitle, tr(messageKey.toUtf8().constData()));
}

void ZundsDocument::fileErrorAlert(const QString &message)
{
    if (m_prompter)
        m_prompter->basicAlert(kProductTitle, message);
}

void ZundsDocument::offerStatusReportAfterSaveError()
{
    if (!m_prompter)
        return;
    const bool report = m_prompter->question(
        tr("Sorry, Zunds was unable to save the file data as there was an error with the location being saved to, "
           "please try using the Save As command and saving to an alternative location. Would you like to generate "
           "a status report? If you file a bug report and include this report, it could help us fix the issue "
           "faster."),
        tr("Save Error"), tr("Yes, generate report"), tr("No"));
    if (report)
        Q_EMIT statusReportRequested();
}

void ZundsDocument::openURLAlert(const QString &address)
{
    if (!m_prompter)
        return;
    const bool open = m_prompter->question(tr("This interaction points to an outside url, would you like to "
                                              "open this url in your default browser?"),
                                           kProductTitle, tr("Open URL"), tr("Cancel"));
    // Agreement does not skip the check: openURLlinkBrowser() still refuses what is not a web
    // address.
    if (open)
        openURLlinkBrowser(address);
}

void ZundsDocument::alertWithHelpLink(const QString &title, const QString &message, const QString &address)
{
    // More Info is the second button, so the link opens on false. A missing prompter therefore has
    // to return here, or the page would open unasked.
    if (!m_prompter)
        return;
    const bool ok = m_prompter->question(message, title, tr("OK"), tr("More Info"));
    if (!ok)
        openURLlinkBrowser(address);
}

void ZundsDocument::alertWithHideOption(const QString &message, const QString &userDefaultKey)
{
    if (!m_hideOptionAlert)
        return;
    const bool ticked = m_hideOptionAlert(message, tr("Don't show this warning in future."));
    // The stored setting is not read here, so a caller must check it before asking for the alert.
    // Unticked writes "0" over an earlier "1"; with an empty key the alert shows but nothing is
    // remembered.
    if (!userDefaultKey.isEmpty())
        QSettings().setValue(userDefaultKey, ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void ZundsDocument::reducedMotionAlert()
{
    errorAlert(
        QStringLiteral("Some animations are simplified or disabled to match your system settings. To preview "
                       "full animations, you can turn off Reduced Motion in System Settings."));
    // The desktop's accessibility settings, where a settings program is known
    // (there is no standard address for them); elsewhere nothing opens.
    static const std::pair<const char *, const char *> settings[] = {
        {"gnome-control-center", "universal-access"}, {"systemsettings", "kcm_access"},
        {"systemsettings5", "kcm_access"}};
    // The first program found wins, in the order of the table, so a desktop with several of them
    // opens just one.
    for (const auto &[program, panel] : settings) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty()) {
            QProcess::startDetached(path, {QString::fromLatin1(panel)});
            return;
        }
    }
}

} // namespace zunds
