/*
 * Converts between the three ways a row is named: its path in the tree, the locator the canvas
 * sends, and the jQuery expression that finds its element on the page. A locator names a section
 * by identifier and the rest by positions, so the section is looked up in the tree first and the
 * positions follow it. A missing section or unreadable position becomes -1, which layerAtPath
 * rejects, so a path made from a locator needs checking before use.
 */
#include "canvas/layertree/layerpaths.h"

#include "canvas/layertree/layertext.h"
#include "model/text/jsliteral.h"

#include <QJsonDocument>

namespace zunds {

layerTreeLayerPtr layerAtPath(const layerTreeLayerList &top, const LayerPath &path)
{
    if (path.isEmpty())
        return {};
    layerTreeLayerList level = top;
    layerTreeLayerPtr layer;
    for (int position : path) {
        if (position < 0 || position >= level.size())
            return {};
        layer = level.at(position);
        level = layer->children();
    }
    return layer;
}

bool checkIndexPathIsValid(const layerTreeLayerList &top, const LayerPath &path)
{
    return layerAtPath(top, path) != nullptr;
}

int getGroupIndex(const layerTreeLayerList &top, const QString &zundID)
{
    for (int i = 0; i < top.size(); ++i) {
        if (top.at(i)->tagName() != u"group")
            continue;
        for (const layerTreeLayerPtr &section : top.at(i)->children())
            if (section->zundID() == zundID)
                return i;
    }
    return 0;
}

namespace {

bool locatorFlag(const QJsonValue &value)
{
    // An absent key reads as empty text and so as false.
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    return layerFlag(value.toString());
}

int indexOfZund(const layerTreeLayerList &list, const QString &zundID)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i)->zundID() == zundID)
            return i;
    return -1;
}

} // namespace

std::optional<LayerPath> getIndexPathForLayer(const layerTreeLayerList &top, const QJsonObject &locator)
{
    // getGroupIndex answers 0 when no group holds the section, so top.at(group) below needs at
    // least one row.
    if (top.isEmpty())
        return std::nullopt;
    const QString zundID = locator.value(QLatin1String("zundID")).toString();
    const bool grouped = locatorFlag(locator.value(QLatin1String("inGroup")));
    int group = 0;
    int position = -1;
    if (grouped) {
        group = getGroupIndex(top, zundID);
        position = indexOfZund(top.at(group)->children(), zundID);
    } else {
        position = indexOfZund(top, zundID);
    }
    LayerPath path;
    const QJsonValue index = locator.value(QLatin1String("index"));
    if (!index.isUndefined() && !index.isNull()) {
        const QString indexText = index.isDouble() ? QString::number(index.toInteger()) : index.toString();
        // With the section at place 3, index "2,0" becomes 0, 2 and then the path 3, 0, 2. If the
        // section is at place 2 of the group at place 1, the path is 1, 2, 0, 2.
        const QStringList parts = indexText.split(u',');
        // Innermost first on the page; outermost first in a path.
        for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
            bool ok = false;
            const int n = it->trimmed().toInt(&ok);
            path.append(ok ? n : -1);
        }
        path.prepend(position);
        if (grouped)
            path.prepend(group);
        return path;
    }
    if (grouped)
        return LayerPath{group, position};
    if (locator.contains(QLatin1String("isGroup")))
        return LayerPath{getGroupIndex(top, zundID)};
    return LayerPath{position};
}

std::optional<LayerPath> getIndexPathForLayer(const layerTreeLayerList &top, const QString &locatorText)
{
    const QJsonDocument json = QJsonDocument::fromJson(locatorText.toUtf8());
    if (!json.isObject())
        return std::nullopt;
    return getIndexPathForLayer(top, json.object());
}

QString zundSelectorExpression(const QString &zundID)
{
    const QString selector =
        QStringLiteral(".zund[data-zundsapp-layer-id=\"%1\"]").arg(cssStringContent(zundID));
    return QStringLiteral("$(%1)").arg(jsLiteral(selector));
}

QString getCanvasTargetSelector(const layerTreeLayerList &top, const LayerPath &path, bool hiddenLevel)
{
    const layerTreeLayerPtr node = layerAtPath(top, path);
    if (!node)
        return QString();
    QString s = QStringLiteral(".eq(%1)").arg(path.last());
    if (hiddenLevel && !layerFlag(node->parentExist())) {
        bool ok = false;
        const int child = node->childIndex().trimmed().toInt(&ok);
        s += QStringLiteral(".children().eq(%1)").arg(ok ? child : 0);
    }
    // Walk up at most 50 levels; the section ends the walk.
    int depth = int(path.size()) - 1;
    for (int level = 0; level < 50; ++level) {
        // For a top-level row or a section inside a group the steps collected in s are dropped:
        // the section's identifier finds the element by itself, and a group is found as the
        // wrapper around the section whose identifier it carries.
        if (depth == 0) {
            const layerTreeLayerPtr row = layerAtPath(top, path.first(1));
            if (node->tagName() == u"Zund")
                return zundSelectorExpression(node->zundID());
            return zundSelectorExpression(row->zundID())
                   + (row->tagName() == u"group" ? QStringLiteral(".closest('.zund-group')") : QString());
        }
        const layerTreeLayerPtr parent = layerAtPath(top, path.first(depth));
        if (parent->tagName() == u"Zund")
            return zundSelectorExpression(parent->zundID()) + QStringLiteral(".children()") + s;
        const QString step = parent->tagName() == u"customfesk" ? QStringLiteral(".find('zundscontainer')")
                                                                : QStringLiteral(".children()");
        // Steps are prepended while walking up. For path 3, 0, 2 with a section at 3, s grows from
        // .eq(2) to .eq(0).children().eq(2), and then the section's expression and .children() go
        // in front.
        s = QStringLiteral(".eq(%1)").arg(path.at(depth - 1)) + step + s;
        --depth;
    }
    return s;
}

} // namespace zunds
