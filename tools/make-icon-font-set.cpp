// Makes the shipped icon-font set from Debian's fonts-fork-awesome (OFL) at
// build time: OUT/iconSetData (keyed archive {name, stylesheet, items}),
// OUT/styles/fork-awesome.css and OUT/fonts/ with the font files.
//   make-icon-font-set /usr/share/fonts-fork-awesome OUT_FOLDER
#include "model/archive/keyedarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

#include <cstdio>

namespace {

// Turns a YAML icon list into keyword records and stores them beside copies of the style sheet and
// the font files. main parses the list before it makes any folder, then copies the files and
// commits the archive last, so a run that stops earlier leaves no new iconSetData. Each failure in
// main returns through this helper, whose 1 becomes the exit status.
int failIconFontSet(const QString &why)
{
    std::fprintf(stderr, "make-icon-font-set: %s\n", qPrintable(why));
    return 1;
}

// The icons of icons.yml: each "id" with its name words and "filter" terms as keywords.
QVariantList iconFontItemsFromYaml(const QString &text)
{
    QVariantList items;
    QString id;
    QStringList keywords;
    bool inFilter = false;
    // Closes the entry gathered so far and resets the state for the next. "- name: Address Book",
    // "id: address-book" and the filter item "- contact" give classes "fa fa-address-book" and
    // keywords "address,book,contact".
    auto flush = [&] {
        // The id becomes part of a CSS class name, so an entry with any other character in it is
        // dropped without a message. The empty id covers the flush before the first entry.
        if (!id.isEmpty() && QRegularExpression(QStringLiteral("^[a-z0-9-]+$")).match(id).hasMatch()) {
            keywords.removeDuplicates();
            items << QVariantMap{{QStringLiteral("classes"), QStringLiteral("fa fa-") + id},
                                 {QStringLiteral("keywords"), keywords.join(QLatin1Char(','))}};
        }
        id.clear();
        keywords.clear();
        inFilter = false;
    };
    // Group 1 is the dash that opens a new entry, group 2 the key, group 3 the value. A plain item
    // such as "- contact" has no colon and falls through to listItem.
    static const QRegularExpression field(QStringLiteral("^\\s*(-\\s+)?([a-z]+):\\s*(.*)$"));
    static const QRegularExpression listItem(QStringLiteral("^\\s*-\\s+(.+)$"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const auto f = field.match(line);
        if (f.hasMatch()) {
            const QString key = f.captured(2);
            const QString value = f.captured(3).trimmed();
            if (!f.captured(1).isEmpty() && key == QLatin1String("name"))
                flush();
            // Every key line sets this anew, so list items under keys other than "filter" are
            // ignored.
            inFilter = key == QLatin1String("filter");
            if (key == QLatin1String("id"))
                id = value;
            else if (key == QLatin1String("name"))
                keywords << value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            continue;
        }
        const auto l = listItem.match(line);
        // Commas are taken out because the keywords are joined with commas.
        if (inFilter && l.hasMatch())
            keywords << l.captured(1).trimmed().toLower().remove(QLatin1Char(','));
    }
    // No "- name:" line follows the last entry, so it is closed here.
    flush();
    return items;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return failIconFontSet(QStringLiteral("usage: make-icon-font-set FORK_AWESOME_DIR OUT_FOLDER"));
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile yaml(source + QStringLiteral("/icons.yml"));
    if (!yaml.open(QIODevice::ReadOnly))
        return failIconFontSet(QStringLiteral("cannot read ") + yaml.fileName());
    const QVariantList items = iconFontItemsFromYaml(QString::fromUtf8(yaml.readAll()));
    if (items.isEmpty())
        return failIconFontSet(QStringLiteral("no icons in ") + yaml.fileName());
    if (!QDir().mkpath(out + QStringLiteral("/styles")) || !QDir().mkpath(out + QStringLiteral("/fonts")))
        return failIconFontSet(QStringLiteral("cannot make ") + out);

    // QFile::copy refuses to overwrite, so an old target is removed first to let the build run
    // again. The canonical path follows symbolic links to the real file; it is empty for a missing
    // file, and the copy then fails.
    auto copyInto = [](const QString &from, const QString &to) {
        QFile::remove(to);
        return QFile::copy(QFileInfo(from).canonicalFilePath(), to);
    };
    if (!copyInto(source + QStringLiteral("/css/fork-awesome.css"), out + QStringLiteral("/styles/fork-awesome.css")))
        return failIconFontSet(QStringLiteral("cannot copy the style sheet"));
    const QDir fonts(source + QStringLiteral("/fonts"));
    for (const QString &name : fonts.entryList(QDir::Files))
        if (!copyInto(fonts.filePath(name), out + QStringLiteral("/fonts/") + name))
            return failIconFontSet(QStringLiteral("cannot copy ") + name);

    const QVariantMap set{{QStringLiteral("name"), QStringLiteral("Fork Awesome")},
                          {QStringLiteral("stylesheet"), QStringLiteral("fork-awesome")},
                          {QStringLiteral("items"), items}};
    QSaveFile data(out + QStringLiteral("/iconSetData"));
    if (!data.open(QIODevice::WriteOnly))
        return failIconFontSet(QStringLiteral("cannot write iconSetData"));
    // The result of write needs no check: QSaveFile remembers a write error and commit then
    // returns false.
    data.write(zunds::archive::encodeKeyedArchive(zunds::archive::Value::fromVariant(set)));
    if (!data.commit())
        return failIconFontSet(QStringLiteral("cannot write iconSetData"));
    return 0;
}
