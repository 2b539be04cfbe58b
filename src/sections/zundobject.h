#pragma once

#include "model/text/displaytexts.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace zunds {

// One section of the library as the bars show it, built from a section's
// data.znd. Never archived itself. Images are decoded from their data the
// first time a tile shows the section and kept here.
struct zundObject
{
    QImage thumb;
    QImage previewImg;
    QByteArray thumbImgData;
    QByteArray previewImgData;
    QString thumbName = QStringLiteral("zund-default-thumb.png");
    QString name = QStringLiteral("Zund Name");
    QString keyword;
    QString description;
    QString path; // the section's data.znd: what identifies it everywhere
    QString type = QStringLiteral("custom"); // "core", "custom" or "product"
    QString category = QStringLiteral("structure");
    QStringList library;

    // The named properties whose value is not null, looked up by name
    // ("name", "keyword", "description", "path", "type", "category",
    // "library", "thumbName"); unknown names are left out.
    static QVariantMap getDictionary(const zundObject &object, const QStringList &keys);
};
using zundObjectPtr = std::shared_ptr<zundObject>;
using zundObjectList = QList<zundObjectPtr>;

// The fixed section categories; the index of a record is its category's
// index everywhere (lists, counts, the bar's sections).
struct ZundCategory
{
    QString id;
    QString title;
};
const QList<ZundCategory> &zundCategoryList();
// The index of a category id, or -1.
int zundCategoryIndex(const QString &id);
inline constexpr int kZundCategoryCount = 28;

// A library menu title: "Title 3 Zunds" (the count part is drawn smaller by
// the menu; `countStart` receives where it begins).
QString getZundLibraryItemTitle(const QString &title, qlonglong count, int *countStart = nullptr);

// Plain comparison in which runs of digits compare by their numeric value
// ("Hero 2" before "Hero 10"; upper-case letters before lower-case ones).
int numericCompare(const QString &a, const QString &b);
// Folder entries in library order: case-insensitive first, then by
// numericCompare (stable, so the second sort decides).
void sortLibraryEntries(QStringList &entries, bool numeric);

} // namespace zunds
