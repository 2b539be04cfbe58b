/*
 * Carries out the quick start's choices on the open project. Name and logo changes are written to
 * the ProjectState first, then sent to the canvas as a script, and the project is marked unsaved;
 * colours go through setSwatchValue() and fonts through the class system. populateSwatches() must
 * run before the theme, key and reset methods, because they read the copies it takes. Those copies
 * keep the starting colours while edits go to the project's own swatches. Colour and font choices
 * raise a flag that setupComplete() turns into one thumbnail refresh.
 */
#include "app/quickstart/quickstartsession.h"

#include "assets/assethooks.h"
#include "classes/classsystemhooks.h"
#include "colours/colour.h"
#include "colours/colourtext.h"
#include "fonts/fonthooks.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "preview/previewhooks.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace zunds {

namespace {
const QString kHeadingSelectors = QStringLiteral("h1,h2,h3,h4,h5,h6");
const QString kParagraphSelectors = QStringLiteral("p");
} // namespace

// Apart from restoreAdditionalWindowState, the host's callables are called without a test. They
// must all be set, since calling an empty std::function throws std::bad_function_call.
QuickStartSession::QuickStartSession(Host host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

void QuickStartSession::setInitialState()
{
    // Lowering the flag is enough for a new run: the old copies stay in place until
    // populateSwatches() replaces them.
    m_swatchArrayGenerated = false;
    m_placeholder.clear();
}

void QuickStartSession::setupComplete()
{
    if (m_thumbsNeedRefresh)
        previewHooks().refreshAllThumbs();
    m_thumbsNeedRefresh = false;
    if (m_host.restoreAdditionalWindowState)
        m_host.restoreAdditionalWindowState();
    setInitialState();
}

QString QuickStartSession::siteNamePlaceholder() const
{
    const ProjectState *state = m_host.activeState();
    if (state && !state->siteName.isEmpty())
        return state->siteName;
    if (m_placeholder.isEmpty()) {
        const QStringList &names = quickstart::sampleBusinessNames();
        // The random pick is kept so that coming back to the slide shows the same name until
        // setInitialState() clears it. bounded() excludes its upper limit, so the index stays
        // inside the list. The cast is needed because the method is const.
        const_cast<QuickStartSession *>(this)->m_placeholder =
            names.at(int(QRandomGenerator::global()->bounded(qsizetype(names.size()))));
    }
    return m_placeholder;
}

void QuickStartSession::setSiteName(const QString &text)
{
    ProjectState *state = m_host.activeState();
    if (!state)
        return;
    state->siteName = text;
    m_host.executeJS(quickstart::siteNameScript(state->siteName));
    m_host.setProjectStateUnsaved();
}

QString QuickStartSession::logoPath() const
{
    const ProjectState *state = m_host.activeState();
    return state ? state->projectLogo : QString();
}

void QuickStartSession::selectLogo(const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    assetHooks().addItemToProjAsset(chosenPath, QStringLiteral("project-assets"), true);
    processSettingLogo(chosenPath);
}

void QuickStartSession::updateLogoWithDrop(const QString &path)
{
    processSettingLogo(path);
}

bool QuickStartSession::processSettingLogo(const QString &path)
{
    ProjectState *state = m_host.activeState();
    if (!state || path.isEmpty())
        return false;
    QString file = path;
    // A path that is not on disk is swapped for the original that the asset system has for it, and
    // the size is read from that file.
    if (!QFileInfo::exists(file))
        file = assetHooks().getTempAssetOriginalPath(file);
    // A picture nobody can read is not made the logo: the canvas would show
    // a broken image and the project would keep a useless path.
    const std::optional<QSize> size = m_host.imageSize(file);
    if (!size && !file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return false;
    // Without a size only an SVG gets this far, and logoIsLarge() answers true for it before
    // looking at the size, so the empty QSize does not matter.
    m_lastLogoLarge = quickstart::logoIsLarge(file, size.value_or(QSize()));
    state->projectLogo = assetHooks().checkIfPathHasATempPath(file);
    m_host.executeJS(quickstart::companyIconScript(state->projectLogo, m_lastLogoLarge));
    m_host.setProjectStateUnsaved();
    // Listeners get the file that was read, while the project and the canvas get the path
    // checkIfPathHasATempPath() answered; the two can differ.
    Q_EMIT logoChanged(file);
    return true;
}

void QuickStartSession::resetLogoToDefault()
{
    ProjectState *state = m_host.activeState();
    if (!state)
        return;
    // The old logo has to be read before projectLogo is overwritten, because the script is given
    // both the old and the default path.
    const QString current = assetHooks().checkIfPathHasATempPath(state->projectLogo);
    const QString defaultLogo = m_host.defaultLogoPath();
    m_host.executeJS(quickstart::resetLogoScript(defaultLogo, current, replaceNoneASCIIChars(current)));
    state->projectLogo = defaultLogo;
    m_host.setProjectStateUnsaved();
    Q_EMIT logoChanged(defaultLogo);
}

void QuickStartSession::populateSwatches()
{
    // The copies are taken once per run. Taking them again after an edit would make the edited
    // colours the ones resetSwatch() returns to.
    if (m_swatchArrayGenerated)
        return;
    const ProjectState *state = m_host.activeState();
    m_swatchArray = state ? quickstart::brandSwatchCopies(state->swatchThumb) : QList<swatchObjectPtr>();
    m_swatchArrayGenerated = true;
}

QStringList QuickStartSession::availableBrandKeys() const
{
    QStringList keys;
    for (const swatchObjectPtr &copy : m_swatchArray)
        keys << copy->swatchName().toLower();
    return keys;
}

QList<quickstart::ColourTheme> QuickStartSession::themeMenu() const
{
    QList<quickstart::ColourTheme> menu{quickstart::defaultTheme(m_swatchArray)};
    menu << quickstart::colourThemes();
    return menu;
}

QStringList QuickStartSession::applyColourTheme(const quickstart::ColourTheme &theme)
{
    QStringList changed;
    for (const swatchObjectPtr &copy : std::as_const(m_swatchArray)) {
        const QString key = copy->swatchName().toLower();
        if (!theme.colours.contains(key))
            continue;
        const Colour colour = hexToNSColor(theme.colours.value(key));
        // Both strings come from the same Colour, so the hex and the rgba form describe one value.
        setSwatchValue(copy->swatchID(), convertNSColorToHexString(colour), convertNSColorToRGBAString(colour));
        changed << copy->swatchID();
    }
    if (!changed.isEmpty())
        m_thumbsNeedRefresh = true;
    return changed;
}

void QuickStartSession::editColourValue(const QString &swatchID, const QString &hex, const QString &rgba)
{
    setSwatchValue(swatchID, hex, rgba);
    m_thumbsNeedRefresh = true;
}

void QuickStartSession::resetSwatch(const QString &swatchID)
{
    for (const swatchObjectPtr &copy : std::as_const(m_swatchArray)) {
        if (copy->swatchID() == swatchID) {
            setSwatchValue(swatchID, copy->hexValue(), copy->rgbaValue());
            return;
        }
    }
}

void QuickStartSession::setSwatchValue(const QString &swatchID, const QString &hex, const QString &rgba)
{
    ProjectState *state = m_host.activeState();
    if (!state)
        return;
    // A swatch deleted meanwhile is left alone.
    for (const swatchObjectPtr &swatch : std::as_const(state->swatchThumb)) {
        if (swatch && swatch->swatchID() == swatchID) {
            swatch->setHexValue(hex);
            swatch->setRgbaValue(rgba);
            m_host.updateGlobalSwatchColourValue(swatchID, hex, rgba);
            return;
        }
    }
}

QString QuickStartSession::setTypeFace(const QString &fontText, bool paragraphs)
{
    // The text is split at the first colon: "Lato:700" gives the family Lato and the weight 700.
    // Quotes in the family are removed and one pair is put back, so a quoted name does not end up
    // quoted twice.
    const qsizetype colon = fontText.indexOf(QLatin1Char(':'));
    QString name = colon < 0 ? fontText : fontText.left(colon);
    const QString weight = colon < 0 ? QString() : fontText.mid(colon + 1);
    name.remove(QLatin1Char('"'));
    const QString selectors = paragraphs ? kParagraphSelectors : kHeadingSelectors;
    classChange(selectors, QStringLiteral("font-family"), QLatin1Char('"') + name + QLatin1Char('"'));
    // A text without a colon leaves the present weight alone.
    if (colon >= 0)
        classChange(selectors, QStringLiteral("font-weight"), weight);
    m_thumbsNeedRefresh = true;
    return fontHooks().getFontWithWeightName(name, weight);
}

void QuickStartSession::clearTypeface(bool paragraphs)
{
    const QString selectors = paragraphs ? kParagraphSelectors : kHeadingSelectors;
    // Both properties are emptied, because setTypeFace() may have set a weight along with the
    // family.
    classChange(selectors, QStringLiteral("font-family"), QString());
    classChange(selectors, QStringLiteral("font-weight"), QString());
}

void QuickStartSession::classChange(const QString &selectors, const QString &property, const QString &value)
{
    classSystemHooks().classValueChangedFromUI(selectors, property, value, QString());
}

} // namespace zunds
