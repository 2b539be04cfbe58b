/*
 * Forwards the requests of other subsystems to the colour document and converts between its types
 * and the plain variants that the hooks speak. The document can go away before this object does,
 * so methods that need it check the pointer first and otherwise give an empty or neutral answer.
 * Rewriting markup and turning a colour into CSS text work without a document. Image requests
 * finish later, and their callback opens the colour manager if a set was made.
 */
#include "colours/colourhooksimpl.h"

#include "colours/colourtext.h"
#include "model/project/projectstate.h"

namespace zunds {

void ColourHooksImpl::setActiveSwatch(const QString &swatchID)
{
    if (m_colours)
        m_colours->setActiveSwatch(swatchID);
}

QString ColourHooksImpl::activeSwatchID() const
{
    return m_colours ? m_colours->activeSwatchID() : QString();
}

QVariantList ColourHooksImpl::insertPastedGlobalColours(const QVariantList &swatches)
{
    QVariantList mapping;
    if (!m_colours)
        return mapping;
    // The keys "old" and "new" are the ones applySwatchIDMapping reads back below, so the two
    // methods must change together.
    for (const SwatchIDMapping &entry : m_colours->insertPastedGlobalColours(swatches))
        mapping << QVariantMap{{QStringLiteral("old"), entry.oldID}, {QStringLiteral("new"), entry.newID}};
    return mapping;
}

QString ColourHooksImpl::applySwatchIDMapping(const QString &markup, const QVariantList &mapping)
{
    QList<SwatchIDMapping> entries;
    for (const QVariant &item : mapping) {
        const QVariantMap entry = item.toMap();
        entries.append({entry.value(QStringLiteral("old")).toString(), entry.value(QStringLiteral("new")).toString()});
    }
    // A static call, so pasted markup can be rewritten even when there is no document. Entries
    // lacking a key arrive with an empty id.
    return ColourDocument::applySwatchIDMapping(markup, entries);
}

void ColourHooksImpl::importColourPalettes(const QStringList &paths)
{
    if (!m_colours)
        return;
    QStringList errors;
    m_colours->processImportMultipleColorPalettes(paths, &errors);
    // The pointer is checked again because the import emits signals, and code that runs in
    // response could have removed the document.
    if (!errors.isEmpty() && m_colours)
        m_colours->reportErrors(errors);
}

void ColourHooksImpl::generateGlobalSwatchCSSVars()
{
    if (!m_colours)
        return;
    m_colours->generateGlobalSwatchCSSVars(false);
    // Swatches a template brought in show in the colour manager and pickers at once
    Q_EMIT m_colours->swatchesChanged();
}

void ColourHooksImpl::activateColorManager()
{
    // Calling an empty std::function throws, and the constructor allows the callback to be left
    // out.
    if (m_showColourManager)
        m_showColourManager();
}

QVariantMap ColourHooksImpl::addNewGlobalColorsWithMCP(const QVariantMap &request)
{
    if (!m_colours)
        return ColourHooks::addNewGlobalColorsWithMCP(request);
    return m_colours->addNewGlobalColorsWithMCP(request);
}

QVariantList ColourHooksImpl::getProjectGlobalColours(const QString &projectID) const
{
    return m_colours ? m_colours->getProjectGlobalColours(projectID) : QVariantList();
}

void ColourHooksImpl::applySwatchToSelection(const QString &swatchID)
{
    if (m_colours)
        m_colours->applySwatchToSelection(swatchID);
}

void ColourHooksImpl::generateColourSetFromImage(const QString &path)
{
    // The callback holds its own copy of the function instead of this object, as it runs after the
    // image has been read, when this object may be gone. The manager stays closed if no set was
    // made.
    if (m_colours)
        m_colours->getColoursFromImageFile(path, [showManager = m_showColourManager](bool made) {
            if (made && showManager)
                showManager();
        });
}

void ColourHooksImpl::generateColourSetFromImageData(const QByteArray &bytes, const QString &name)
{
    if (m_colours)
        m_colours->getColoursFromImageData(bytes, name, [showManager = m_showColourManager](bool made) {
            if (made && showManager)
                showManager();
        });
}

QString ColourHooksImpl::convertColorToCSSValue(const QColor &colour) const
{
    return convertNSColorToCSSValue(Colour::fromQColor(colour));
}

// An unreadable value gives an invalid QColor. "#336699" goes straight to Qt, while
// "var(--swatch-var-5)" needs the active project's swatches.
QColor ColourHooksImpl::colourFromCSSValue(const QString &value) const
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    // Swatch variables and rgb()/rgba() go through the colour system's own
    // ladder; names and hex through Qt's reader.
    if (!text.startsWith(QLatin1String("var("), Qt::CaseInsensitive) &&
        !text.startsWith(QLatin1String("rgb"), Qt::CaseInsensitive))
        return QColor::fromString(text);
    // Without an open project an empty swatch list is passed, so rgb() text can still be read.
    const ProjectState *state = m_colours ? m_colours->activeState() : nullptr;
    const Colour colour = allToNSColor(text, state ? state->swatchThumb : QList<swatchObjectPtr>{});
    // A clear colour is the colour system's mark for text it could not read, and callers here test
    // for an invalid QColor instead.
    return colour.isClearColour() ? QColor() : colour.toQColor();
}

QVariantList ColourHooksImpl::globalSwatchChoices() const
{
    QVariantList choices;
    const ProjectState *state = m_colours ? m_colours->activeState() : nullptr;
    if (!state)
        return choices;
    for (const swatchObjectPtr &swatch : state->swatchThumb) {
        // "-1" stands for no colour, so it is not offered as a choice.
        if (!swatch || swatch->swatchID() == QLatin1String("-1"))
            continue;
        choices.append(QVariantMap{{QStringLiteral("id"), swatch->swatchID()},
                                   {QStringLiteral("title"), swatch->swatchName()},
                                   {QStringLiteral("value"), swatch->rgbaValue()}});
    }
    return choices;
}

bool ColourHooksImpl::swatchCSSOnCanvas(const QString &projectID) const
{
    return !m_colours || m_colours->swatchCSSOnCanvas(projectID);
}

} // namespace zunds
