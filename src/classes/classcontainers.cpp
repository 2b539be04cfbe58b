/*
 * Turns the class lists held as archive values into plain Qt lists and back, one reader and one
 * writer for each list, with no state kept between calls. The readers answer an empty list for a
 * value that is not an array, and a missing text field reads as an empty string. The writers build
 * new arrays and dictionaries under the two class names defined at the top. Removing names is the
 * exception: it works on the archive entries themselves, without a trip through a plain list.
 */
#include "classes/classcontainers.h"

namespace zunds {

namespace {

const QString kArray = QStringLiteral("NSMutableArray");
const QString kDictionary = QStringLiteral("NSMutableDictionary");

// A text field of a dictionary entry, read in place (no key text is made and
// no value copied: the name list is read whole on every bulk edit).
QString field(const archive::Value &entry, const char *key)
{
    // Compares against the key in place; the first entry with that key wins, and a later duplicate
    // is not looked at.
    const QLatin1String wanted(key);
    for (const auto &e : entry.deref().entries())
        if (e.first == wanted)
            return e.second.deref().toString();
    return QString();
}

} // namespace

// The result has one name per array item, so an entry without className still takes a place, as an
// empty string.
QStringList readClassNameList(const archive::Value &value)
{
    QStringList names;
    if (!value.deref().isArray())
        return names;
    // Entries are {className} while a project is open; a file holds strings.
    for (const archive::Value &entry : value.deref().items())
        names << (entry.deref().isString() ? entry.deref().toString() : field(entry, "className"));
    return names;
}

// Entries may be plain strings or {className} dictionaries in the same list. Kept ones are copied
// over in the form they had, so with "a" gone, the list "a", {className: b} becomes just
// {className: b}. A value that is not an array gives an empty array and leaves `found` untouched.
archive::Value classNameListWithout(const archive::Value &value, const QSet<QString> &gone, QSet<QString> *found)
{
    if (!value.deref().isArray())
        return classNameListValue({});
    std::vector<archive::Value> items;
    items.reserve(value.deref().items().size());
    for (const archive::Value &entry : value.deref().items()) {
        const QString name = entry.deref().isString() ? entry.deref().toString() : field(entry, "className");
        if (!gone.contains(name))
            items.push_back(entry);
        else if (found)
            found->insert(name);
    }
    return archive::Value::array(std::move(items), kArray);
}

// Writes the dictionary form for each name, also for names that were read from plain strings.
archive::Value classNameListValue(const QStringList &names)
{
    std::vector<archive::Value> items;
    items.reserve(size_t(names.size()));
    for (const QString &name : names)
        items.push_back(archive::Value::dictionary(
            archive::Entries{{QStringLiteral("className"), archive::Value::string(name)}}, kDictionary));
    return archive::Value::array(std::move(items), kArray);
}

QList<ClassDescription> readClassDescriptions(const archive::Value &value)
{
    QList<ClassDescription> out;
    if (!value.deref().isArray())
        return out;
    for (const archive::Value &entry : value.deref().items())
        out.append({field(entry, "name"), field(entry, "description")});
    return out;
}

archive::Value classDescriptionsValue(const QList<ClassDescription> &descriptions)
{
    std::vector<archive::Value> items;
    for (const ClassDescription &d : descriptions)
        items.push_back(archive::Value::dictionary(
            archive::Entries{{QStringLiteral("name"), archive::Value::string(d.first)},
                             {QStringLiteral("description"), archive::Value::string(d.second)}},
            kDictionary));
    return archive::Value::array(std::move(items), kArray);
}

QStringList readLockedClasses(const archive::Value &value)
{
    QStringList names;
    if (!value.deref().isArray())
        return names;
    for (const archive::Value &entry : value.deref().items())
        names << entry.deref().toString();
    return names;
}

archive::Value lockedClassesValue(const QStringList &names)
{
    std::vector<archive::Value> items;
    for (const QString &name : names)
        items.push_back(archive::Value::string(name));
    return archive::Value::array(std::move(items), kArray);
}

} // namespace zunds
