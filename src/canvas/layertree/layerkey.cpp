/*
 * Works out the colours that lie behind each outline row, without painting anything itself.
 * layerKeyPaints walks the rows in display order and keeps the count that drives the stripes.
 * layerKeyPaint turns one row and that count into band or stripe, separators, strip and tag,
 * leaving a colour invalid where nothing is to be painted.
 */
#include "canvas/layertree/layerkey.h"

#include <QHash>

namespace zunds {

QColor layerTagColour(const QString &name, qreal alpha)
{
    struct Rgb
    {
        double r, g, b;
    };
    static const QHash<QString, Rgb> tags = {
        {QStringLiteral("Red"), {0.774, 0.231, 0.227}},    {QStringLiteral("Green"), {0.123, 0.694, 0.542}},
        {QStringLiteral("Blue"), {0.219, 0.269, 0.792}},   {QStringLiteral("Purple"), {0.615, 0.399, 0.815}},
        {QStringLiteral("Yellow"), {0.884, 0.708, 0.249}}, {QStringLiteral("Orange"), {0.971, 0.478, 0.113}},
    };
    // Names must match exactly, case included.
    const auto it = tags.constFind(name);
    if (it == tags.constEnd())
        return {};
    return QColor::fromRgbF(float(it->r), float(it->g), float(it->b), float(alpha));
}

LayerKeyPaint layerKeyPaint(const LayerKeyRow &row, int elementRun, bool first, bool last, bool dark,
                            const QColor &accent)
{
    LayerKeyPaint paint;
    if (row.section) {
        paint.fill = dark ? QColor::fromRgbF(1, 1, 1, 0.03f) : QColor::fromRgbF(0.951f, 0.951f, 0.951f, 1);
        paint.separator = dark ? QColor::fromRgbF(1, 1, 1, 0.15f) : QColor::fromRgbF(0, 0, 0, 0.25f);
        // A section draws the line above itself, so a line below is needed only on the very last
        // row, and neighbouring sections do not double it.
        paint.separatorTop = !first;
        paint.separatorBottom = last;
        if (row.global)
            paint.strip = accent;
    } else if (elementRun > 0 && elementRun % 2 == 0) {
        // Element rows alternate plain and striped, plain first.
        paint.fill = dark ? QColor::fromRgbF(0, 0, 0, 0.1f) : QColor::fromRgbF(1, 1, 1, 0.4f);
    }
    if (!row.colour.isEmpty() && row.colour != u"None")
        paint.tag = layerTagColour(row.colour, 0.4);
    return paint;
}

QList<LayerKeyPaint> layerKeyPaints(const QList<LayerKeyRow> &rows, bool dark, const QColor &accent)
{
    QList<LayerKeyPaint> paints;
    paints.reserve(rows.size());
    int run = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A section, elements a, b and c, then a section count 0, 1, 2, 3, 0, so only b is
        // striped.
        run = rows[i].section ? 0 : run + 1;
        paints.append(layerKeyPaint(rows[i], run, i == 0, i == rows.size() - 1, dark, accent));
    }
    return paints;
}

} // namespace zunds
