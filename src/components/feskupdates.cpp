/*
 * Compares the component versions recorded on a page's instances with the installed ones, and
 * converts feed addresses between the typed and the stored form. Instance texts are parsed,
 * matched to the installed list by feskID and turned into update records. Both directions of the
 * address conversion run through one mapping function with the two alphabets swapped, and nothing
 * is shared between calls but these constant tables.
 */
#include "components/feskupdates.h"

#include "sections/zundobject.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

namespace {

// The printable ASCII characters, and the order they are written in when
// scrambled. Other characters stay as they are.
const QString &plainAlphabet()
{
    static const QString s = [] {
        QString a;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            a += QChar(c);
        return a;
    }();
    return s;
}

const QString &scrambledAlphabet()
{
    static const QString s =
        QStringLiteral("Qm7#vK2_Lr9!xB4(Wt6&Fy0*Hn3^Zc8%Dp5$Js1@Ug]Ea[Tk{Mo}Vi|Xe~Rl;Yw:Nq?Gb.Sf,Cd/Ph-Ij+Ou=Az`\"' )<>\\");
    return s;
}

// "~" marks the scrambled form (and keeps it from beginning with "http").
constexpr QChar kScrambleMark = QLatin1Char('~');

// A character's index in `from` picks its replacement in `to`, so the tables pair up by position
// and `to` must be at least as long as `from`, or at() would run past its end.
QString mapThrough(const QString &text, const QString &from, const QString &to)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const qsizetype at = from.indexOf(c);
        out += at >= 0 ? to.at(at) : c;
    }
    return out;
}

// Accepts a member written as a JSON number or as a string: 2 gives "2" and 1.5 gives "1.5". Other
// types and absent members give an empty text.
QString jsonText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

int compareFeskVersions(const QString &a, const QString &b)
{
    return numericCompare(a, b);
}

QVariantList feskInstanceUpdates(const QStringList &instances, const QVariantList &installed)
{
    QVariantList updates;
    for (const QString &part : instances) {
        const QJsonDocument doc = QJsonDocument::fromJson(part.toUtf8());
        if (!doc.isObject())
            continue;
        const QJsonObject o = doc.object();
        const QString feskID = jsonText(o, "feskID");
        const QString version = jsonText(o, "version");
        // A missing version is told apart from an empty one: an instance with an empty version
        // text still goes on to the comparison.
        if (feskID.isEmpty() || !o.contains(QStringLiteral("version")))
            continue;
        for (const QVariant &v : installed) {
            const QVariantMap entry = v.toMap();
            if (entry.value(QStringLiteral("feskID")).toString() != feskID)
                continue;
            const QString installedVersion = entry.value(QStringLiteral("version")).toString();
            if (compareFeskVersions(version, installedVersion) < 0)
                updates << QVariantMap{{QStringLiteral("feskID"), feskID},
                                       {QStringLiteral("feskUID"), jsonText(o, "feskUID")},
                                       {QStringLiteral("feskRef"), entry.value(QStringLiteral("feskRef"))},
                                       {QStringLiteral("name"), entry.value(QStringLiteral("title"))},
                                       {QStringLiteral("dirName"), entry.value(QStringLiteral("feskRootDirName"))},
                                       {QStringLiteral("currentVersion"), version},
                                       {QStringLiteral("version"), installedVersion},
                                       {QStringLiteral("pageID"), jsonText(o, "pageID")}};
            // The first installed entry with the id decides, whether or not it is newer, so an
            // instance yields at most one record.
            break;
        }
    }
    return updates;
}

QString encyptString(const QString &address)
{
    return kScrambleMark + mapThrough(address, plainAlphabet(), scrambledAlphabet());
}

QString decryptString(const QString &scrambled)
{
    const QString body = scrambled.startsWith(kScrambleMark) ? scrambled.mid(1) : scrambled;
    return mapThrough(body, scrambledAlphabet(), plainAlphabet());
}

QString checkUpdateXMLPath(const QString &stored)
{
    return stored.startsWith(QLatin1String("http")) ? stored : decryptString(stored);
}

// A value of just "http" is four characters long and is stored as typed; "http:" has five and is
// scrambled. checkUpdateXMLPath returns the first as it is and unscrambles the second.
QString storedUpdateURL(const QString &typed)
{
    return typed.size() >= 5 && typed.startsWith(QLatin1String("http")) ? encyptString(typed) : typed;
}

QString feskUpdateCountLabel(qsizetype count)
{
    QString text = QStringLiteral("%1 Custom Fesk instance, requires attention.").arg(count);
    // With count 2 the text becomes "2 Custom Fesk instances, require attention."; 0 and 1 keep
    // the singular wording.
    if (count > 1) {
        text.replace(QStringLiteral("instance"), QStringLiteral("instances"));
        text.replace(QStringLiteral("requires"), QStringLiteral("require"));
    }
    return text;
}

} // namespace zunds
