/*
 * Turns the undo payloads posted by the canvas into UndoStep values, refusing malformed ones with
 * an empty optional and, where the caller passed a string for it, a reason. The joined texts go
 * through one splitter and are then read by position, while the whole-document payload is read by
 * key. The delta reader works one stage earlier: it rebuilds the joined text that parseUndoState
 * takes, and it is the only code here that keeps state between calls. Its bodies must therefore
 * arrive in the order in which they build on each other.
 */
#include "canvas/undo/undopayloads.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <cmath>

namespace zunds {

namespace {

// The views returned point into the string held by `body`, so `body` must outlive them; the
// parsers copy each part with toString before they return.
std::optional<QList<QStringView>> splitParts(const QVariant &body, qsizetype wanted, const char *name,
                                             QString *error)
{
    // The type must be exactly QString. That refuses values QVariant could convert, such as
    // numbers, and makes the cast of constData below valid.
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
    // actionName is not filled in by any of the parsers here; only the posted title is.
    UndoStep step;
    step.kind = UndoKind::ClassCSS;
    // Parts 0 to 3 are the CSS before, part 4 is the title and parts 5 to 8 are the CSS after, in
    // the same breakpoint order.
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
        // Text that is no JSON object leaves the map empty and so ends in the same refusal as a
        // body of another type or an empty dictionary.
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
    // A missing key gives an invalid QVariant, whose type is not QString, so absent and wrongly
    // typed entries fail alike. An empty text is accepted.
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
    // The listed titles must match exactly, including case. The two class titles match anywhere in
    // the text, so "Add Class hero" counts as well.
    return titles.contains(title) || title.contains(QLatin1String("Add Class")) ||
           title.contains(QLatin1String("Remove Class"));
}

namespace {

// A whole number held by a script value (a double from the page's JSON).
std::optional<qint64> undoDeltaNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The limit lies just below 2^53, up to which a double holds every whole number exactly, so
    // the cast loses nothing and two such numbers add up without overflowing qint64.
    if (!ok || !std::isfinite(number) || number < 0 || number > 9.0e15 || std::floor(number) != number)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// Rebuilds a text from its base. With the base "<p>Hello</p>" the change [3, 4, "Bye"] keeps "<p>"
// and "</p>" and gives "<p>Bye</p>".
std::optional<QString> applyUndoDeltaChange(const QVariant &change, const QString &base)
{
    const QVariantList items = change.toList();
    if (items.size() != 3 || items.at(2).metaType().id() != QMetaType::QString)
        return std::nullopt;
    const auto prefix = undoDeltaNumber(items.at(0));
    const auto suffix = undoDeltaNumber(items.at(1));
    // Prefix and suffix must not overlap in the base. A sum equal to its length is a pure
    // insertion, and an empty base only fits 0 and 0.
    if (!prefix || !suffix || *prefix + *suffix > base.size())
        return std::nullopt;
    const QString middle = items.at(2).toString();
    QString text;
    text.reserve(*prefix + middle.size() + *suffix);
    text.append(QStringView(base).left(*prefix));
    text.append(middle);
    text.append(QStringView(base).right(*suffix));
    return text;
}

} // namespace

std::optional<QString> UndoStateDeltaReader::expand(const QVariantMap &body, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto seq = undoDeltaNumber(body.value(QStringLiteral("seq")));
    const auto ref = undoDeltaNumber(body.value(QStringLiteral("ref")));
    const QVariantList parts = body.value(QStringLiteral("parts")).toList();
    const QVariant title = body.value(QStringLiteral("title"));
    // A `seq` of 0 is refused because 0 as a `ref` means "no base"; a later step could not refer
    // to it.
    if (!seq || !ref || *seq == 0 || parts.size() != 6 || title.metaType().id() != QMetaType::QString)
        return fail(QStringLiteral("UndoState changes are malformed"));
    // A fresh reader has m_seq 0, so it refuses any other `ref` until a step with `ref` 0 has been
    // read.
    if (*ref != 0 && *ref != m_seq)
        return fail(QStringLiteral("UndoState changes follow step %1, the last step read is %2")
                        .arg(*ref)
                        .arg(m_seq));

    // The results stay in locals until all six changes have fitted, so a failure halfway leaves
    // the stored areas and number untouched.
    QString before[3];
    QString after[3];
    for (int i = 0; i < 3; ++i) {
        const auto text = applyUndoDeltaChange(parts.at(i), *ref == 0 ? QString() : m_areas[i]);
        if (!text)
            return fail(QStringLiteral("UndoState change %1 does not fit its base").arg(i));
        before[i] = *text;
    }
    for (int i = 0; i < 3; ++i) {
        // The base is the area just rebuilt, not the stored one, so the three areas before the
        // step must be complete first.
        const auto text = applyUndoDeltaChange(parts.at(3 + i), before[i]);
        if (!text)
            return fail(QStringLiteral("UndoState change %1 does not fit its base").arg(3 + i));
        after[i] = *text;
    }

    const QString separator = QString::fromUtf16(kUndoSeparator);
    const QString step =
        QStringList{before[0], before[1], before[2], title.toString(), after[0], after[1], after[2]}.join(
            separator);
    // The areas after this step become the base for the next body, together with the number its
    // `ref` must name.
    for (int i = 0; i < 3; ++i)
        m_areas[i] = after[i];
    m_seq = *seq;
    return step;
}

} // namespace zunds
