#include "controls/collectionrules.h"

#include "controls/controlcolours.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QMimeData>

namespace zunds {

QRectF gridItemCardRect()
{
    return QRectF(3, 25, 74, 74);
}

QColor gridItemCardFill(bool selected, bool dark)
{
    if (dark)
        return greyColour(1, selected ? 0.3 : 0.08);
    return greyColour(1, selected ? 1.0 : 0.3);
}

QColor collectionHeaderBackground(bool dark, bool minimalColorMode)
{
    if (minimalColorMode)
        return dark ? greyColour(0, 0.4) : greyColour(1, 0.8);
    return dark ? rgbColour(0.125, 0.13, 0.134) : QColor(Qt::white);
}

double sectionLabelX(const QString &iconName)
{
    return iconName.isEmpty() ? 12 : 34;
}

QString collectionPasteText(const QMimeData *clipboard)
{
    if (!clipboard)
        return QString();
    if (clipboard->hasText())
        return clipboard->text();
    for (const char *rich : {"text/rtf", "application/rtf"}) {
        if (clipboard->hasFormat(QLatin1String(rich)))
            return QString::fromUtf8(clipboard->data(QLatin1String(rich)));
    }
    return QString();
}

QString canvasPasteScript(const QString &text)
{
    return QStringLiteral("pasteEvent(%1)").arg(jsLiteral(cleanPasteContentForText(text)));
}

} // namespace zunds
