/*
 * Gives an icon picture its drag feedback and picks the file out of a drop. A drag is judged by
 * the name in its URL alone, while a drop follows links first and judges the file they lead to, so
 * one link can get two answers.
 */
#include "fonts/icons/ui/icondropwell.h"

#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <QtDebug>

namespace zunds::icons {

namespace {

bool namedSvg(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

// A band along the picture's foot, so the picture stays in sight.
QRect warningRect(const QWidget *well)
{
    // A well 100 wide and 60 high gets a band 92 by 10 at (4, 46); the clamps keep a tiny well
    // from giving negative values.
    return QRect(4, std::max(0, well->height() - 14), std::max(0, well->width() - 8), 10);
}

} // namespace

QLabel *makeDropWarning(QWidget *well)
{
    auto *warning = new QLabel(well);
    warning->setObjectName(QStringLiteral("warningLabel"));
    warning->setStyleSheet(QStringLiteral("background: rgb(190,33,47); border-radius: 6px;"));
    warning->setGeometry(warningRect(well));
    warning->setAttribute(Qt::WA_TransparentForMouseEvents);
    warning->hide();
    return warning;
}

bool svgFileEntering(const QMimeData *data, QLabel *warning)
{
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        if (namedSvg(url.toLocalFile()))
            return true;
        if (warning) {
            // The well may have changed size since the label was made.
            warning->setGeometry(warningRect(warning->parentWidget()));
            warning->show();
            warning->raise();
        }
    }
    return false;
}

QString droppedSvgFile(const QMimeData *data)
{
    for (const QUrl &url : data->urls()) {
        // canonicalFilePath() is empty for a missing file, which is therefore logged and passed
        // over like a remote URL.
        const QString resolved = url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
        if (!resolved.isEmpty() && namedSvg(resolved))
            return resolved;
        qInfo().noquote() << "Error resolving URL:" << url.toString();
    }
    return {};
}

} // namespace zunds::icons
