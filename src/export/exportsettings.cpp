/*
 * Maps the export switches between struct members, text keys and the stored dictionary. keys() and
 * kMembers run in parallel, and value(), with(), fromArchive() and toArchive() all reach a switch
 * through one index shared by the two lists.
 */
#include "export/exportsettings.h"

#include "platform/preferences.h"

namespace zunds {

bool readBooleanText(const QString &text)
{
    // The preferences read stored texts the same way.
    return prefFlagValue(QVariant(text));
}

namespace {

// Member of each key, in the order of keys().
bool ExportSettings::*const kMembers[] = {
    &ExportSettings::html,       &ExportSettings::stylesheet,   &ExportSettings::bootstrap,
    &ExportSettings::jquery,     &ExportSettings::zundsJS,      &ExportSettings::animateCSS,
    &ExportSettings::cacheBust,  &ExportSettings::lazyLoad,     &ExportSettings::cleanURL,
    &ExportSettings::combineJS,  &ExportSettings::combineCSS,   &ExportSettings::generateWebP,
    &ExportSettings::includeJquery,
};

} // namespace

const QStringList &ExportSettings::keys()
{
    // Position ties a key to its member: "cacheBust" is index 6 here and in kMembers. A key added,
    // removed or moved in one list alone would make the keys after it switch the wrong members.
    static const QStringList k = {
        QStringLiteral("html"),      QStringLiteral("stylesheet"), QStringLiteral("bootstrap"),
        QStringLiteral("jquery"),    QStringLiteral("zundsJS"),    QStringLiteral("animateCSS"),
        QStringLiteral("cacheBust"), QStringLiteral("lazyLoad"),   QStringLiteral("cleanURL"),
        QStringLiteral("combineJS"), QStringLiteral("combineCSS"), QStringLiteral("generateWebP"),
        QStringLiteral("includeJquery"),
    };
    return k;
}

bool ExportSettings::value(const QString &key) const
{
    const qsizetype i = keys().indexOf(key);
    // indexOf gives -1 for an unknown key, so the range test has to come first; such a key reads
    // as off.
    return i >= 0 && this->*kMembers[i];
}

ExportSettings ExportSettings::with(const QString &key, bool on) const
{
    ExportSettings copy = *this;
    const qsizetype i = keys().indexOf(key);
    if (i >= 0)
        copy.*kMembers[i] = on;
    return copy;
}

ExportSettings ExportSettings::fromArchive(const archive::Value &stored)
{
    ExportSettings s;
    const archive::Value &d = stored.deref();
    for (qsizetype i = 0; i < keys().size(); ++i) {
        const archive::Value *v = d.find(keys().at(i));
        // A missing key leaves the member's initializer standing: without "bootstrap" in the
        // record, bootstrap stays true.
        if (!v)
            continue;
        const archive::Value &value = v->deref();
        s.*kMembers[i] = value.isNumber() ? value.toBool() : readBooleanText(value.toString());
    }
    return s;
}

archive::Value ExportSettings::toArchive() const
{
    archive::Value d = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
    // Switches that are off are written too, as 0, so reading the record back does not fall to a
    // default.
    for (qsizetype i = 0; i < keys().size(); ++i)
        d.appendEntry(keys().at(i), archive::Value::integer(this->*kMembers[i] ? 1 : 0));
    return d;
}

} // namespace zunds
