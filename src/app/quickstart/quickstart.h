#pragma once

#include "model/swatchobject.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace zunds::quickstart {

// The four slides, in the order the quick start shows them.
enum Slide
{
    NameSlide,
    LogoSlide,
    ColoursSlide,
    FontsSlide,
    SlideCount
};

// The brand swatch names a colour theme is keyed by, lower case, in the
// order a palette image draws them.
const QStringList &brandSwatchNames();

// A colour theme: its name ("default" for the one made from the project's own
// brand swatches) and a hex colour per brand swatch name.
struct ColourTheme
{
    QString name;
    QMap<QString, QString> colours;
};

// The fifteen ready-made themes, in menu order.
const QList<ColourTheme> &colourThemes();
// "default": white for every key, then each key the project has a brand
// swatch for takes the hex value that copy holds.
ColourTheme defaultTheme(const QList<swatchObjectPtr> &brandCopies);
// The menu title of a theme ("Default", "Purple", ...).
QString themeTitle(const ColourTheme &theme);

// Copies of the project's brand swatches: walking the swatches in order, each
// one whose lower-case name is a brand name is copied; the first other swatch
// met once four were collected ends the walk. Sorted by name without regard to
// case (Primary, Primary Variant, Secondary, Secondary Variant).
QList<swatchObjectPtr> brandSwatchCopies(const QList<swatchObjectPtr> &swatches);
// A swatch row's label: the name in lower case, then capitalised word by word.
QString swatchLabel(const QString &swatchName);
// The colour well's tooltip for a brand swatch (by its lower-case name).
QString swatchTooltip(const QString &lowerName);

// The theme's colours side by side, one equal band each, 120 × 30 with
// rounded corners; keys the theme lacks or the project has no brand swatch for
// (`availableKeys`, lower case) are left out.
QImage paletteImage(const ColourTheme &theme, const QStringList &availableKeys, qreal devicePixelRatio = 1.0);

// Whether the canvas shows a logo large: every SVG, and pictures wider or
// higher than 50.
bool logoIsLarge(const QString &path, const QSize &size);

// Names the name slide suggests when the project has no site name yet.
const QStringList &sampleBusinessNames();

// Canvas scripts of the quick start.
QString siteNameScript(const QString &siteName);
QString companyIconScript(const QString &logoPath, bool large);
QString resetLogoScript(const QString &defaultLogo, const QString &currentLogo, const QString &escapedCurrentLogo);

// Slide navigation: the current slide, the next button's title, the back
// button and the progress dots.
class Navigation
{
public:
    // Back to the name slide: one filled dot, no back button, "Skip".
    void reset();
    int index() const { return m_index; }
    QString nextTitle() const { return m_nextTitle; }
    bool backVisible() const { return m_index > 0; }
    int fillCount() const { return m_index + 1; }

    enum class Step
    {
        Show,     // show slide index()
        Complete, // the last slide's "Done": finish and close
        Stay,     // nothing to do (back on the first slide)
    };
    // The next button: "Skip" again (or "Done" for the last slide), and on.
    Step next();
    Step back();
    // A slide that has nothing to show passes straight on to the next one.
    void skipEmptySlide();
    // A slide got input: "Next"; none: "Skip". The last slide keeps "Done".
    void setNextState(bool entered);

private:
    int m_index = 0;
    QString m_nextTitle = QStringLiteral("Skip");
};

} // namespace zunds::quickstart
