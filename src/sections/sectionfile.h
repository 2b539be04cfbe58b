#pragma once

#include "model/archive/archivevalue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace zunds {

// A custom section's data.znd: a keyed archive of one dictionary. The save
// writes the 21 keys of SectionRecord in this order; readers treat every key
// as optional and keep the ones they do not know.
struct SectionRecord
{
    QString name;
    QString keywords;
    QString description;
    QString categorie;
    QStringList library;
    QString author;
    QByteArray thumb;      // JPEG
    QByteArray previewImg; // JPEG
    QString zundHTML;      // the markup as a script-literal body (tidyHTMLForTemplateStorage)
    QString classes;
    QString classesTablet;
    QString classesMobile;
    QString classesMobileSmall;
    QString classesBG;
    QVariantList swatchData; // {swatchID, swatchHex, swatchRGBA, swatchName}
    QStringList googleFonts;
    QString isZundGroup;
    QString framework;
    std::vector<archive::Value> htmlWidgets; // the project's code-widget records, unchanged
    bool useTemplateColors = false;
    QString id;
};

// The dictionary the save writes, its 21 keys in file order.
archive::Value sectionDictionary(const SectionRecord &record);
const QStringList &sectionFileKeys();

// Reads a data.znd (bounded, allow-listed decoding). Nothing, with the reason
// in `error`, when the file is missing, damaged or its root is no dictionary.
std::optional<archive::Value> readSectionFile(const QString &path, QString *error = nullptr);
// Writes the dictionary atomically (a temporary file renamed over the old).
bool writeSectionFile(const QString &path, const archive::Value &dictionary, QString *error = nullptr);
// Rewrites one key of an existing file, keeping every other key and its place.
bool rewriteSectionKey(const QString &path, const QString &key, const archive::Value &value,
                       QString *error = nullptr);

// Typed reads of a stored dictionary; absent or other kinds give the empty value.
QString storedText(const archive::Value &dictionary, const QString &key);
QStringList storedTextList(const archive::Value &dictionary, const QString &key);
bool storedFlag(const archive::Value &dictionary, const QString &key);
// The stored picture's bytes: the data itself, or, for an older file that
// keeps an archived image object, the image file data found inside it.
QByteArray storedImageData(const archive::Value &dictionary, const QString &key);
// The first image file data (PNG, JPEG, TIFF, GIF, BMP) inside an archived
// image object, searched to a small depth; empty when there is none.
QByteArray imageDataFromArchivedImage(const archive::Value &image);

archive::Value stringList(const QStringList &list);

} // namespace zunds
