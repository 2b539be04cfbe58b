/*
 * Puts the Zunds entry into the text of a TOML configuration or into a JSON object with a servers
 * list, leaving other servers' entries in place. Both rewrites work in memory, take out what they
 * recognise as ours, set one complete entry and report what they found on the way. The TOML side
 * works line by line and does not parse the file, so comments and layout elsewhere survive. The
 * checks call the same functions and read an unchanged result as a correct configuration, so a
 * rewrite of its own output has to give the same output again.
 */
#include "ai/mcpconfig/mcpconfigrewrite.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

#include <vector>

namespace zunds {

namespace {

// A bare TOML key cannot hold a blank, so blanks become underscores and the header needs no
// quotes.
QString tomlTableName()
{
    return QString(kZundsMCPEntryName).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Lower case because tomlHeaderKind lowers the name it compares with this one.
QString ourCanonicalTable()
{
    return QStringLiteral("mcp_servers.") + tomlTableName().toLower();
}

bool isTomlMarkerLine(QStringView trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('#')))
        return false;
    // Fifteen characters are the length of "BEGIN ZUNDS MCP", the longer marker. Case and whatever
    // follows are ignored, so "#end zunds mcp: old name" is a marker too.
    const QString rest = trimmed.mid(1).trimmed().left(15).toString().toUpper();
    return rest.startsWith(QLatin1String("BEGIN ZUNDS MCP")) || rest.startsWith(QLatin1String("END ZUNDS MCP"));
}

// A table header: one or two "[", a name without brackets, one or two "]",
// then at most a comment. The name comes back with its blanks at both ends.
std::optional<QStringView> tomlHeaderNameSpan(QStringView trimmed)
{
    qsizetype at = 0;
    while (at < trimmed.size() && trimmed.at(at) == QLatin1Char('['))
        ++at;
    if (at < 1 || at > 2)
        return std::nullopt;
    const qsizetype nameStart = at;
    while (at < trimmed.size() && trimmed.at(at) != QLatin1Char(']')) {
        if (trimmed.at(at) == QLatin1Char('['))
            return std::nullopt;
        ++at;
    }
    const qsizetype nameEnd = at;
    qsizetype closing = 0;
    while (at < trimmed.size() && trimmed.at(at) == QLatin1Char(']'))
        ++at, ++closing;
    if (nameEnd == nameStart || closing < 1 || closing > 2)
        return std::nullopt;
    while (at < trimmed.size() && trimmed.at(at).isSpace())
        ++at;
    if (at < trimmed.size()) {
        // This keeps a row of a multi-line array such as ["a"], from passing for a header: after
        // the bracket comes a comma. The line break test matters in files split at \r\n, where a
        // line can still hold a bare \n and with it more than a comment.
        if (trimmed.at(at) != QLatin1Char('#') || trimmed.mid(at).contains(QLatin1Char('\n')))
            return std::nullopt;
    }
    return trimmed.mid(nameStart, nameEnd - nameStart);
}

// None is an ordinary line and stays part of the table being read; each of the other values ends
// that table.
enum class TomlHeader { None, Other, OurTable, OurSubTable };

// What a line is as a table header. Its name counts in canonical form:
// quotes removed, no white space around dots, blanks as "_", lower case.
TomlHeader tomlHeaderKind(QStringView trimmed, const QString &ours)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return TomlHeader::None;
    const std::optional<QStringView> span = tomlHeaderNameSpan(trimmed);
    if (!span)
        return TomlHeader::None;
    // Making the name canonical never makes it longer in ASCII, and ours is
    // ASCII: a shorter name is someone else's.
    if (span->size() < ours.size())
        return TomlHeader::Other;
    QStringView raw = span->trimmed();
    if (raw.isEmpty())
        raw = span->left(1); // a name of white space only
    QString name;
    name.reserve(raw.size());
    for (const QChar c : raw)
        if (c != QLatin1Char('"') && c != QLatin1Char('\''))
            name += c;
    QString canonical;
    canonical.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!name.at(i).isSpace()) {
            canonical += name.at(i);
            continue;
        }
        qsizetype runEnd = i;
        while (runEnd < name.size() && name.at(runEnd).isSpace())
            ++runEnd;
        // For a name written "A B" . c the quotes are already off; the blank between A and B
        // becomes "_", those around the dot vanish, and the result is a_b.c.
        const bool byDot = (!canonical.isEmpty() && canonical.back() == QLatin1Char('.')) ||
                           (runEnd < name.size() && name.at(runEnd) == QLatin1Char('.'));
        if (!byDot)
            for (qsizetype k = i; k < runEnd; ++k)
                canonical += name.at(k) == QLatin1Char(' ') ? QLatin1Char('_') : name.at(k);
        // The loop's own step then moves on to the first character after the blanks.
        i = runEnd - 1;
    }
    canonical = canonical.toLower();
    if (canonical == ours)
        return TomlHeader::OurTable;
    // The dot must follow directly: our name with ".env" after it is a sub-table, our name with
    // "2" after it belongs to someone else.
    if (canonical.size() > ours.size() && canonical.startsWith(ours) && canonical.at(ours.size()) == QLatin1Char('.'))
        return TomlHeader::OurSubTable;
    return TomlHeader::Other;
}

// Undoes the escaping of tomlEntryLines, and \n and \t besides. Any other escape keeps its
// backslash, as does a single backslash at the end, so the path reported for such a value is its
// raw text.
QString unescapeTomlBasic(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case '"': out += QLatin1Char('"'); break;
        case '\\': out += QLatin1Char('\\'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        default: out += c; out += next; break;
        }
    }
    return out;
}

std::optional<QString> tomlCommandValue(QStringView trimmed)
{
    // A cheap test that spares most lines the regular expression. A longer key such as "commands"
    // passes here but fails there, where only blanks may stand before the equals sign.
    if (!trimmed.startsWith(QLatin1String("command")))
        return std::nullopt;
    static const QRegularExpression command(
        QStringLiteral(R"re(^command\s*=\s*(?:"((?:[^"\\]|\\.)*)"|'([^']*)'))re"));
    const QRegularExpressionMatch match = command.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    // The start position tells which kind of quotes matched, also for command = "", where the
    // captured text is empty. Single quotes mark a literal string in TOML, so that value is not
    // unescaped.
    if (match.capturedStart(1) >= 0)
        return unescapeTomlBasic(match.captured(1));
    return match.captured(2);
}

bool isBlankLine(QStringView line)
{
    return line.trimmed().isEmpty();
}

} // namespace

// checkToml compares whole texts, so any change to these lines, even a blank, makes every
// configuration written earlier count as in need of an update.
QStringList tomlEntryLines(const QString &programPath)
{
    QString quoted = programPath;
    // Backslashes go first. The other way round, the backslash put before a quote would be doubled
    // and the quote would end the string. Control characters are not escaped here; programVanished
    // refuses such paths.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return {QStringLiteral("# BEGIN ZUNDS MCP: %1").arg(kZundsMCPEntryName),
            QStringLiteral("[mcp_servers.%1]").arg(tomlTableName()),
            QStringLiteral("command = \"%1\"").arg(quoted),
            QStringLiteral("args = []"),
            QStringLiteral("enabled = true"),
            QStringLiteral("# END ZUNDS MCP: %1").arg(kZundsMCPEntryName)};
}

// Works in three passes: mark the lines that are ours, collect the others, then write these with a
// fresh entry between them. The entry takes the place of our first table, or the end of the text
// when there was none.
QString tomlConfigWithEntry(const QString &oldText, const QString &programPath, TomlEntryFindings *findings)
{
    // One \r\n anywhere makes it the break for the whole text, for splitting as well as for the
    // lines written.
    const QString lineBreak = oldText.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const bool endedWithBreak = oldText.isEmpty() || oldText.endsWith(lineBreak);
    QStringList lines;
    if (!oldText.isEmpty())
        lines = oldText.split(lineBreak);
    // Splitting "a\n" gives "a" and an empty piece; that piece is no line of the file and would
    // count as a blank one.
    if (endedWithBreak && !lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    const QString ours = ourCanonicalTable();
    TomlEntryFindings found;
    std::vector<bool> removed(size_t(lines.size()), false);
    qsizetype insertionLine = -1;

    // Our tables (with their sub-tables) and every marker line go.
    qsizetype i = 0;
    while (i < lines.size()) {
        const QStringView trimmed = QStringView(lines.at(i)).trimmed();
        if (isTomlMarkerLine(trimmed)) {
            removed[size_t(i)] = true;
            found.markerFound = true;
            ++i;
            continue;
        }
        const TomlHeader header = tomlHeaderKind(trimmed, ours);
        const bool ourTable = header == TomlHeader::OurTable;
        if (!ourTable && header != TomlHeader::OurSubTable) {
            ++i;
            continue;
        }
        if (ourTable)
            ++found.tableCount;
        // Only a table or sub-table of ours fixes the place. Markers alone do not, so with
        // leftover markers the entry goes to the end.
        if (insertionLine < 0)
            insertionLine = i;
        qsizetype last = i;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QStringView inner = QStringView(lines.at(j)).trimmed();
            if (tomlHeaderKind(inner, ours) != TomlHeader::None)
                break;
            if (isTomlMarkerLine(inner)) {
                removed[size_t(j)] = true;
                found.markerFound = true;
                continue;
            }
            if (inner.isEmpty() || inner.startsWith(QLatin1Char('#')))
                continue;
            // Reached only by lines with content, so a comment between two keys of ours lies
            // inside the range and is removed with them.
            last = j;
            if (ourTable)
                if (const std::optional<QString> command = tomlCommandValue(inner))
                    found.commands << *command;
        }
        for (qsizetype k = i; k <= last; ++k)
            removed[size_t(k)] = true;
        // The lines after the range are looked at again by the outer loop; a marker among them is
        // simply marked a second time.
        i = last + 1;
    }

    // Kept lines; a blank line right after removed ones is dropped when it
    // would stand at the start or double another blank line.
    std::vector<qsizetype> kept; // indexes into lines
    kept.reserve(size_t(lines.size()));
    qsizetype insertionPoint = -1;
    bool afterRemoved = false;
    auto blankAt = [&](qsizetype keptIndex) { return isBlankLine(lines.at(kept[size_t(keptIndex)])); };
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (removed[size_t(k)]) {
            // Turns the line number into a place among the kept lines, namely how many of them
            // come before our first table.
            if (k == insertionLine)
                insertionPoint = qsizetype(kept.size());
            afterRemoved = true;
            continue;
        }
        if (afterRemoved && isBlankLine(lines.at(k))) {
            // The flag stays set when a blank line is dropped, so the rest of a run of blank lines
            // is tested in the same way.
            if (kept.empty() || blankAt(qsizetype(kept.size()) - 1))
                continue;
        }
        afterRemoved = false;
        kept.push_back(k);
    }
    const qsizetype keptCount = qsizetype(kept.size());
    if (insertionPoint < 0)
        insertionPoint = keptCount;
    // The blank lines around the insertion point go; one empty line then
    // stands on each side of the entry that has kept lines.
    qsizetype before = insertionPoint, after = insertionPoint;
    while (before > 0 && blankAt(before - 1))
        --before;
    while (after < keptCount && blankAt(after))
        ++after;
    // For the old text "x = 1" without a final break, the result is that line, an empty line and
    // the six entry lines, each with a break.
    const bool atEnd = after == keptCount;

    QString text;
    text.reserve(oldText.size() + 512);
    auto append = [&](QStringView line) {
        text += line;
        text += lineBreak;
    };
    for (qsizetype k = 0; k < before; ++k)
        append(lines.at(kept[size_t(k)]));
    if (before > 0)
        append(QStringView());
    for (const QString &line : tomlEntryLines(programPath))
        append(line);
    if (!atEnd)
        append(QStringView());
    for (qsizetype k = after; k < keptCount; ++k)
        append(lines.at(kept[size_t(k)]));
    // Every line was followed by a break; the last keeps its break only when
    // the entry went to the end or the old text ended with one.
    if (!(atEnd || endedWithBreak))
        text.chop(lineBreak.size());
    if (findings)
        *findings = found;
    return text;
}

namespace {

// The program's file name is enough, whatever its folder, so an entry left from another install
// place is found and updated. The name is the second way, for entries whose command is missing or
// points to a different program.
bool isOurServer(const QJsonValue &element, const QString &programFileName)
{
    if (!element.isObject())
        return false;
    const QJsonObject server = element.toObject();
    const QJsonValue connection = server.value(QStringLiteral("connection"));
    if (connection.isObject()) {
        const QJsonValue command = connection.toObject().value(QStringLiteral("command"));
        if (command.isString() && QFileInfo(command.toString()).fileName() == programFileName)
            return true;
    }
    const QJsonValue name = server.value(QStringLiteral("name"));
    if (!name.isString())
        return false;
    const QString cleaned = name.toString().trimmed().toLower();
    return cleaned == kZundsMCPEntryName.toLower() || cleaned == QLatin1String("zunds mcp");
}

QString newServerId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

bool isNonEmptyText(const QJsonValue &value)
{
    return value.isString() && !value.toString().isEmpty();
}

} // namespace

// Changes only the fields of our entry and keeps unknown members of the object, the entry and its
// connection. No object given means starting from an empty one. A missing list is made, but one of
// another type, null included, gives nothing, so it is not overwritten.
std::optional<QJsonObject> serversConfigWithEntry(const std::optional<QJsonObject> &oldObject,
                                                  const QString &programPath, int *ourCount,
                                                  QString *firstCommand)
{
    QJsonObject object = oldObject.value_or(QJsonObject());
    const QJsonValue servers = object.value(QStringLiteral("servers"));
    if (!servers.isUndefined() && !servers.isArray())
        return std::nullopt;

    const QString programFileName = QFileInfo(programPath).fileName();
    QJsonArray list;
    int count = 0;
    QString existing;
    for (const QJsonValue &element : servers.toArray()) {
        if (!isOurServer(element, programFileName)) {
            list.append(element);
            continue;
        }
        // The first entry of ours passes with the count at 0 and is updated where it stands; later
        // ones are left out but still counted, which is how checkServersList learns of duplicates.
        if (count++ > 0)
            continue; // a duplicate of ours
        QJsonObject server = element.toObject();
        const QJsonValue oldConnection = server.value(QStringLiteral("connection"));
        // A connection that is not an object gives an empty one here and is built anew.
        QJsonObject connection = oldConnection.toObject();
        const QJsonValue oldCommand = connection.value(QStringLiteral("command"));
        if (oldCommand.isString())
            existing = oldCommand.toString();
        connection.insert(QStringLiteral("type"), QStringLiteral("stdio"));
        connection.insert(QStringLiteral("command"), programPath);
        connection.insert(QStringLiteral("args"), QJsonArray());
        // Existing environment settings are kept, while the arguments above are reset to an empty
        // list.
        if (!connection.value(QStringLiteral("env")).isObject())
            connection.insert(QStringLiteral("env"), QJsonObject());
        server.insert(QStringLiteral("connection"), connection);
        server.insert(QStringLiteral("enabled"), true);
        // A usable id and name stay as they are. A new id on each run would make a correct entry
        // look changed to checkServersList.
        if (!isNonEmptyText(server.value(QStringLiteral("id"))))
            server.insert(QStringLiteral("id"), newServerId());
        if (!isNonEmptyText(server.value(QStringLiteral("name"))))
            server.insert(QStringLiteral("name"), kZundsMCPEntryName);
        list.append(server);
    }
    if (count == 0) {
        list.append(QJsonObject{{QStringLiteral("id"), newServerId()},
                                {QStringLiteral("name"), kZundsMCPEntryName},
                                {QStringLiteral("enabled"), true},
                                {QStringLiteral("connection"),
                                 QJsonObject{{QStringLiteral("type"), QStringLiteral("stdio")},
                                             {QStringLiteral("command"), programPath},
                                             {QStringLiteral("args"), QJsonArray()},
                                             {QStringLiteral("env"), QJsonObject()}}}});
    }
    object.insert(QStringLiteral("servers"), list);
    if (ourCount)
        *ourCount = count;
    // The command the first entry of ours had before the change; empty when there was no such
    // entry or its command was not a string.
    if (firstCommand)
        *firstCommand = existing;
    return object;
}

} // namespace zunds
