/*
 * Carries out the Purge commands on the active project through the callbacks in m_host. Each
 * command that asks here follows one path: check that the purge is possible, ask through confirm,
 * change the content, then mark the project unsaved. The asset purge is the exception and hands
 * the whole job to its callback. Swatches change both in the canvas, by script, and in the project
 * state.
 */
#include "app/tabs/purge.h"

#include "model/project/projectstate.h"
#include "model/swatchobject.h"
#include "model/text/jsliteral.h"

#include <QCoreApplication>

namespace zunds {

namespace {

// Free function with a fixed translation context; Qt returns the text itself when no translation
// is found.
QString purgeText(const char *text)
{
    return QCoreApplication::translate("Zunds", text);
}

// The swatch list a project has after its global swatches are purged: only
// the built-in white swatch.
QList<swatchObjectPtr> defaultSwatchArray()
{
    swatchObjectPtr white = swatchObject::create();
    white->setHexValue(QStringLiteral("#FFFFFF"));
    white->setRgbaValue(QStringLiteral("rgba(255,255,255,1.0)"));
    // The same identifier globalSwatchPurgeScripts skips, so the white swatch stays in both the
    // canvas and the list.
    white->setSwatchID(QStringLiteral("-1"));
    return {white};
}

} // namespace

// Both the callback and the pointer it returns must be set. Callers may use activeProjectState
// without a check of the callback after this.
bool ProjectPurge::hasActiveProject() const
{
    return m_host.activeProjectState && m_host.activeProjectState();
}

bool ProjectPurge::canRemoveAllCustomClasses() const
{
    // All the callbacks are checked up front, so the user is never asked about a purge that could
    // not delete or refresh.
    return hasActiveProject() && m_host.classNamesArray && m_host.bulkDeleteClass &&
           m_host.refreshUIAfterBulkClassEdit;
}

bool ProjectPurge::canRemoveAllProjectAssets() const
{
    return hasActiveProject() && bool(m_host.removeAllProjectAssets);
}

bool ProjectPurge::confirm(const QString &title, const QString &message, const QString &confirmButton) const
{
    // A missing alert counts as a declined question. The alert takes the message before the title,
    // the reverse of this method's own order.
    return m_host.callBackAlert && m_host.callBackAlert(message, title, confirmButton, purgeText("Cancel"));
}

bool ProjectPurge::removeAllCustomClasses()
{
    if (!canRemoveAllCustomClasses())
        return false;
    if (!confirm(purgeText("Purge Custom Classes"),
                 purgeText("Are you sure you would like to remove all custom classes from this project? This cannot "
                    "be undone."),
                 purgeText("Yes, remove all custom classes")))
        return false;
    // Last first, so deleting never shifts the names still to come.
    const QStringList names = m_host.classNamesArray();
    // The signed index lets the loop end at -1. With three names it visits 2, 1, 0; with none it
    // does not run, and the purge still counts as applied.
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        m_host.bulkDeleteClass(names.at(i));
    // One refresh for the whole batch, as bulkDeleteClass does not refresh.
    m_host.refreshUIAfterBulkClassEdit();
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    return true;
}

QStringList ProjectPurge::globalSwatchPurgeScripts(const ProjectState &state)
{
    QStringList scripts;
    for (const swatchObjectPtr &swatch : state.swatchThumb) {
        if (!swatch || swatch->swatchID() == QLatin1String("-1"))
            continue;
        // The three-argument form of arg() fills all places in one pass, so a "%1" inside a swatch
        // value is not replaced again.
        scripts << QStringLiteral("DAS(%1,%2,%3);")
                       .arg(jsLiteral(swatch->swatchID()), jsLiteral(swatch->hexValue()),
                            jsLiteral(swatch->rgbaValue()));
    }
    return scripts;
}

bool ProjectPurge::removeAllGlobalSwatches()
{
    if (!hasActiveProject())
        return false;
    if (!confirm(
            purgeText("Purge Global Swatches"),
            purgeText("Are you sure you would like to remove all Global Swatches from this project? This cannot "
               "be undone."),
            purgeText("Yes, remove all Global Swatches")))
        return false;
    // The question may have run an event loop: look the project up again.
    ProjectState *state = m_host.activeProjectState();
    // The project may have closed while the question was open; then nothing changes.
    if (!state)
        return false;
    if (m_host.executeJS) {
        // The scripts are built from the old list, so they must run before it is replaced below.
        // Afterwards only the white swatch is left, which yields no script.
        for (const QString &script : globalSwatchPurgeScripts(*state))
            m_host.executeJS(script);
    }
    state->swatchThumb = defaultSwatchArray();
    if (m_host.globalSwatchesPurged)
        m_host.globalSwatchesPurged();
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    return true;
}

QString ProjectPurge::backgroundImagePurgeScript()
{
    return QStringLiteral("removeAllZundBackgroundImages();");
}

// The images are removed by a script in the canvas; the project state is not edited here.
bool ProjectPurge::removeAllBackgroundImages()
{
    if (!hasActiveProject())
        return false;
    if (!confirm(
            purgeText("Purge Zund Background Images"),
            purgeText("Are you sure you would like to remove all Zund background images from this project? This "
               "cannot be undone."),
            purgeText("Yes, remove all project assets")))
        return false;
    if (m_host.executeJS)
        m_host.executeJS(backgroundImagePurgeScript());
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    return true;
}

bool ProjectPurge::removeAllProjectAssets()
{
    // The asset manager asks and marks the project unsaved itself.
    return canRemoveAllProjectAssets() && m_host.removeAllProjectAssets();
}

// A declined or unavailable purge only leaves its own field false; the ones after it still run.
ProjectPurge::PurgeAllResult ProjectPurge::purgeAll()
{
    PurgeAllResult result;
    result.projectAssets = removeAllProjectAssets();
    result.backgroundImages = removeAllBackgroundImages();
    result.globalSwatches = removeAllGlobalSwatches();
    result.customClasses = removeAllCustomClasses();
    return result;
}

} // namespace zunds
