#pragma once

#include "sections/sectionfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace zunds::test {

// A JPEG of one colour, as the save stores pictures.
inline QByteArray jpegOf(QColor colour, int w = 36, int h = 22)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 60);
    return bytes;
}

// Writes <root>/<folder>/data.znd from a record; answers the data file's path.
inline QString writeSection(const QString &root, const QString &folder, const SectionRecord &record)
{
    const QString dir = root + QLatin1Char('/') + folder;
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/data.znd");
    writeSectionFile(path, sectionDictionary(record));
    return path;
}

inline SectionRecord record(const QString &name, const QString &category, const QString &keywords = {})
{
    SectionRecord r;
    r.name = name;
    r.categorie = category;
    r.keywords = keywords;
    r.zundHTML = QStringLiteral("<div class=\\\"zund\\\"><h2>%1</h2></div>").arg(name);
    return r;
}

} // namespace zunds::test
