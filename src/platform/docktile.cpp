/*
 * Draws the application's window icon with a small round badge for the current state and tells
 * listeners when the state changes. A state word picks a colour and a mark; the badge is painted
 * over a copy of the cached program tile, and the result becomes the window icon. A word without a
 * colour gives the bare tile, which is how "normal" works. All of this paints pixmaps, so it needs
 * a running QGuiApplication.
 */
#include "platform/docktile.h"

#include "platform/supportpaths.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

namespace zunds {

namespace {

constexpr int kTileSize = 128;

QPixmap programTile()
{
    // Loaded and scaled once, then shared by later calls. A logo that is not square keeps its
    // proportions, so 256 by 128 becomes 128 by 64.
    static const QPixmap tile = [] {
        QPixmap logo(resourceRootPath() + QStringLiteral("/img/logo.png"));
        if (!logo.isNull())
            return logo.scaled(kTileSize, kTileSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // No shipped logo: a plain rounded tile in the program's purple.
        QPixmap plain(kTileSize, kTileSize);
        plain.fill(Qt::transparent);
        QPainter p(&plain);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(175, 82, 222));
        p.drawRoundedRect(QRectF(4, 4, kTileSize - 8, kTileSize - 8), 24, 24);
        return plain;
    }();
    return tile;
}

// The badge's colour, or an invalid colour for a word that has none.
QColor badgeColour(const QString &state)
{
    if (state == QLatin1String("working"))
        return QColor(0, 122, 255);
    if (state == QLatin1String("cross"))
        return QColor(255, 59, 48);
    if (state == QLatin1String("tick"))
        return QColor(52, 199, 89);
    if (state == QLatin1String("export"))
        return QColor(175, 82, 222);
    if (state == QLatin1String("play"))
        return QColor(255, 149, 0);
    if (state == QLatin1String("download"))
        return QColor(90, 200, 250);
    return {};
}

// The state's mark, white on the badge, in a 0..1 square.
QPainterPath badgeMark(const QString &state)
{
    QPainterPath mark;
    if (state == QLatin1String("working")) {
        for (qreal x : {0.25, 0.5, 0.75})
            mark.addEllipse(QPointF(x, 0.5), 0.08, 0.08);
    } else if (state == QLatin1String("cross")) {
        mark.moveTo(0.3, 0.3);
        mark.lineTo(0.7, 0.7);
        mark.moveTo(0.7, 0.3);
        mark.lineTo(0.3, 0.7);
    } else if (state == QLatin1String("tick")) {
        mark.moveTo(0.27, 0.52);
        mark.lineTo(0.44, 0.68);
        mark.lineTo(0.74, 0.34);
    } else if (state == QLatin1String("export")) {
        mark.moveTo(0.5, 0.7);
        mark.lineTo(0.5, 0.28);
        mark.moveTo(0.32, 0.44);
        mark.lineTo(0.5, 0.26);
        mark.lineTo(0.68, 0.44);
    } else if (state == QLatin1String("download")) {
        mark.moveTo(0.5, 0.28);
        mark.lineTo(0.5, 0.7);
        mark.moveTo(0.32, 0.54);
        mark.lineTo(0.5, 0.72);
        mark.lineTo(0.68, 0.54);
    } else if (state == QLatin1String("play")) {
        mark.moveTo(0.38, 0.28);
        mark.lineTo(0.74, 0.5);
        mark.lineTo(0.38, 0.72);
        mark.closeSubpath();
    }
    return mark;
}

} // namespace

DockTile &DockTile::instance()
{
    static DockTile *tile = new DockTile; // lives as long as the program
    return *tile;
}

QIcon DockTile::iconForState(const QString &state)
{
    const QColor colour = badgeColour(state);
    if (!colour.isValid())
        return QIcon(programTile());
    // Painting on this copy detaches it from the cached tile, which stays without a badge for the
    // next state.
    QPixmap tile = programTile();
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = tile.width() * 0.5;
    // The badge sits in the lower right corner with a margin of 2 that leaves room for half the
    // outline. On a 128 pixel tile the side is 64, the badge runs from 62 to 126 both ways, and
    // the outline is 3.84 wide.
    const QRectF badge(tile.width() - side - 2, tile.height() - side - 2, side, side);
    p.setPen(QPen(Qt::white, side * 0.06));
    p.setBrush(colour);
    p.drawEllipse(badge);
    p.translate(badge.topLeft());
    // From here on the painter works in the mark's 0..1 square, so pen widths scale too: 0.1
    // becomes 6.4 pixels on a side of 64.
    p.scale(side, side);
    // The triangle and the dots are closed shapes to be filled; the other marks are open lines
    // that show only when stroked.
    const bool filled = state == QLatin1String("play") || state == QLatin1String("working");
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
    } else {
        p.setPen(QPen(Qt::white, 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(badgeMark(state));
    // Painting must be over before the pixmap is handed to the icon.
    p.end();
    return QIcon(tile);
}

void DockTile::setDockIconState(const QString &state)
{
    // Stored before the signal goes out, so a slot that asks state() sees the new word.
    m_state = state;
    QGuiApplication::setWindowIcon(iconForState(state));
    Q_EMIT stateChanged(state);
}

void DockTile::resetDockIconProcessComplete()
{
    setDockIconState(QStringLiteral("tick"));
    // The timer sets "normal" whatever state was set in the meantime.
    QTimer::singleShot(1000, this, [this] { setDockIconState(QStringLiteral("normal")); });
}

} // namespace zunds
