#include "canvas/undo/undopayloads.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringView>

#include <cmath>

namespace zunds {

namespace {

std::optional<QList<QStringView>> splitParts(const QVariant &body, qsizetype wanted, const char *name,
                                             QString *error)
{
    if (body.metaType().id() != QMetaType::QString) {
        if (error)
            *error = QStringLiteral("%1 is not a text").arg(QLatin1String(name));
        return std::nullopt;
    }
    const QString *text = static_cast<const QString *>(body.constData());
    const QList<QStringView> parts = QStringView(*text).split(QStringView(kUndoSeparator));
    if (parts.size() < wanted) {
        if (error)
            *error = QStringLiteral("%1 has %2 of its %3 parts").arg(QLatin1String(name)).arg(parts.size()).arg(wanted);
        return std::nullopt;
    }
    return parts;
}

} // namespace

std::optional<UndoStep> parseUndoState(const QVariant &body, QString *error)
{
    const auto parts = splitParts(body, 7, "UndoState", error);
    if (!parts)
        return std::nullopt;
    UndoStep step;
    step.kind = UndoKind::PageMarkup;
    step.before = {parts->at(0).toString(), parts->at(1).toString(), parts->at(2).toString()};
    step.title = parts->at(3).toString();
    step.after = {parts->at(4).toString(), parts->at(5).toString(), parts->at(6).toString()};
    return step;
}

std::optional<UndoStep> parseUndoClassState(const QVariant &body, QString *error)
{
    const auto parts = splitParts(body, 9, "UndoClassState", error);
    if (!parts)
        return std::nullopt;
    UndoStep step;
    step.kind = UndoKind::ClassCSS;
    for (int i = 0; i < 4; ++i)
        step.before << parts->at(i).toString();
    step.title = parts->at(4).toString();
    for (int i = 5; i < 9; ++i)
        step.after << parts->at(i).toString();
    return step;
}

std::optional<UndoStep> parseGlobalUndoState(const QVariant &body, QString *error)
{
    QVariantMap map;
    if (body.metaType().id() == QMetaType::QVariantMap) {
        map = body.toMap();
    } else if (body.metaType().id() == QMetaType::QString) {
        const QJsonDocument json = QJsonDocument::fromJson(body.toString().toUtf8());
        if (json.isObject())
            map = json.object().toVariantMap();
    }
    auto fail = [error](const QString &why) -> std::optional<UndoStep> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (map.isEmpty())
        return fail(QStringLiteral("globalUndoState is not a dictionary"));
    for (const char *key : {"action", "before", "after"})
        if (map.value(QLatin1String(key)).metaType().id() != QMetaType::QString)
            return fail(QStringLiteral("globalUndoState has no text %1").arg(QLatin1String(key)));
    // The scroll value goes into a script: only a finite number is taken.
    const QVariant scroll = map.value(QStringLiteral("scroll"));
    const int scrollType = scroll.metaType().id();
    const bool number = scrollType == QMetaType::Double || scrollType == QMetaType::Int ||
                        scrollType == QMetaType::LongLong || scrollType == QMetaType::UInt ||
                        scrollType == QMetaType::ULongLong;
    if (!number || !std::isfinite(scroll.toDouble()))
        return fail(QStringLiteral("globalUndoState's scroll is not a number"));
    UndoStep step;
    step.kind = UndoKind::WholeDocument;
    step.title = map.value(QStringLiteral("action")).toString();
    step.before = {map.value(QStringLiteral("before")).toString()};
    step.after = {map.value(QStringLiteral("after")).toString()};
    step.scroll = scroll.toDouble();
    return step;
}

bool titleNeedsClassRecount(const QString &title)
{
    static const QStringList titles = {
        QStringLiteral("Add Zund"),     QStringLiteral("Delete Zund"),   QStringLiteral("Place Fesk"),
        QStringLiteral("Delete Fesk"),  QStringLiteral("Resize Text"),   QStringLiteral("Image Resize"),
        QStringLiteral("Resize Button"), QStringLiteral("Duplicate"),     QStringLiteral("Paste Classes"),
    };
    return titles.contains(title) || title.contains(QLatin1String("Add Class")) ||
           title.contains(QLatin1String("Remove Class"));
}

} // namespace zunds
