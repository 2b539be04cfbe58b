#include "controls/arrayfilter.h"

#include <QVariantMap>
#include <algorithm>

namespace zunds {

static QVariant itemValue(const QVariant &item, const QString &key)
{
    return item.toMap().value(key);
}

static bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

static bool matches(const QVariant &value, const QVariant &term, qint64 scanType)
{
    if (!value.isValid())
        return false;
    if (scanType == ScanEquals)
        return value == term;
    // Text comparisons only make sense between texts.
    if (!isText(value) || !isText(term))
        return false;
    if (scanType == ScanBeginsWith)
        return value.toString().startsWith(term.toString(), Qt::CaseInsensitive);
    return value.toString().contains(term.toString(), Qt::CaseInsensitive);
}

static bool lessThan(const QVariant &a, const QVariant &b)
{
    if (isText(a) && isText(b))
        return a.toString().compare(b.toString(), Qt::CaseSensitive) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

QVariantList filterArray(const QVariantList &items, const QString &key, const QVariant &term, qint64 scanType)
{
    QVariantList kept;
    for (const QVariant &item : items) {
        if (matches(itemValue(item, key), term, scanType))
            kept.append(item);
    }
    std::stable_sort(kept.begin(), kept.end(), [&key](const QVariant &a, const QVariant &b) {
        return lessThan(itemValue(a, key), itemValue(b, key));
    });
    return kept;
}

} // namespace zunds
