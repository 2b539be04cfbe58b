#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// The interaction system's shared tables (resources/interactions/
// interaction-tables.json, compiled in): the animation lists, the
// scroll-effect classes and the shop attributes. The editor page and the
// exported site's scripts read the same file, so every side names the same
// classes and attributes.
const QJsonObject &interactionTables();

// One entry of an animation list: its tag, title and the value the canvas
// gets and the selection carries back; `css` is what the value sets in the
// site's style sheet ("" for none).
struct AnimationListEntry
{
    int tag = 0;
    QString title, value;
    bool hover = true; // styles: offered in Mouse Over mode
    QString css;       // seconds or a count
};
// "style", "speed", "delay" or "loops".
const QList<AnimationListEntry> &animationList(const QString &menu);
// The position of a value in a list (the first of two equal ones); -1 when
// no entry has it.
int animationItemIndex(const QString &menu, const QString &value);
// The 36 animation presets, "none" first.
const QStringList &animationPresetNames();
// The styles that take a direction, and the direction segments' values.
const QStringList &directionalAnimationStyles();
const QStringList &animationDirections();
// The speed, delay and loop classes as style rules, for the site's
// animate.css and the canvas.
QString animationClassCSS();

// The scroll-effect segment classes of a control ("in", "out", "zoom",
// "rotateIn", "rotateOut") by segment, and the fixed class and attribute
// names ("inFade", "continuous", "resistance", ...).
QStringList scrollFXSegments(const QString &control);
QString scrollFXName(const QString &key);

// The shop attribute of a checkout type's field ("stripe", "priceID"), or
// the type attribute itself for ("", "type").
QString shopAttribute(const QString &checkoutType, const QString &field);
const QStringList &checkoutTypes();

} // namespace zunds
