#pragma once

#include "colours/colour.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// --- the duplicate and move window ---

struct DestinationPage
{
    QString name;
    QString pageID;
};
// Design pages ({name, type, pageId} records) sorted by name, ignoring case;
// code pages are never destinations.
QList<DestinationPage> destinationPages(const QVariantList &pages);
inline constexpr int kMaxDuplicateCopies = 20;
// The copies field after an edit: more than 20 (by its digits) becomes "20".
QString clampCopiesText(const QString &text);
// The number a copies text stands for: its leading whole number, else 0.
int copiesValue(const QString &text);
// "duplicateSelectedElements(id);" or "moveZundToPage(id);", the id a script literal.
QString duplicateOrMoveScript(bool duplicate, const QString &pageID);

// --- the section mask panel ---

// The mask colour sent to the canvas: the swatch variable while the well is
// linked to a swatch, else the colour as CSS ("transparent" when clear).
QString maskColourValue(const Colour &colour, const QString &globalSwatchID);
QString setZundMaskTypeScript(const QString &type);
QString setZundMaskColorScript(const QString &css);
QString toggleMaskFlipScript(const QString &classType, bool on);
// The panel's values from the inspector's selection record {type, color,
// flip-x, flip-y, mask-class}: {type, color, flipX, flipY}.
QVariantMap maskValuesFromSelection(const QVariantMap &zundMask);

// The mask types the panel offers: identifier, title and the shape's outline
// on a 1440 x 120 box, as the editor page draws it ("none" first, no shape).
struct MaskType
{
    QString id;
    QString title;
    QString shape;
};
const QList<MaskType> &maskTypes();
inline const QString kFlipXClass = QStringLiteral("zund-divider-flip-x");
inline const QString kFlipYClass = QStringLiteral("zund-divider-flip-y");

} // namespace zunds
