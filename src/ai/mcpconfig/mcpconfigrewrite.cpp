#include "ai/mcpconfig/mcpconfigrewrite.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

#include <vector>

namespace zunds {

namespace {

QString tomlTableName()
{
    return QString(kZundsMCPEntryName).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString ourCanonicalTable()
{
    return QStringLiteral("mcp_servers.") + tomlTableName().toLower();
}

bool isTomlMarkerLine(const QString &trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('#')))
        return false;
    const QString rest = trimmed.mid(1).trimmed().toUpper();
    return rest.startsWith(QLatin1String("BEGIN ZUNDS MCP")) || rest.startsWith(QLatin1String("END ZUNDS MCP"));
}

// The canonical name of a table header line, or nothing when the line is none.
std::optional<QString> tomlHeaderName(const QString &trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    static const QRegularExpression header(
        QStringLiteral(R"(^\[{1,2}\s*([^\[\]]+?)\s*\]{1,2}\s*(?:#.*)?$)"));
    const QRegularExpressionMatch match = header.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    static const QRegularExpression aroundDot(QStringLiteral(R"(\s*\.\s*)"));
    QString name = match.captured(1);
    name.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    name.replace(aroundDot, QStringLiteral("."));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toLower();
}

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

std::optional<QString> tomlCommandValue(const QString &trimmed)
{
    if (!trimmed.startsWith(QLatin1String("command")))
        return std::nullopt;
    static const QRegularExpression command(
        QStringLiteral(R"re(^command\s*=\s*(?:"((?:[^"\\]|\\.)*)"|'([^']*)'))re"));
    const QRegularExpressionMatch match = command.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    if (match.capturedStart(1) >= 0)
        return unescapeTomlBasic(match.captured(1));
    return match.captured(2);
}

bool isBlankLine(const QString &line)
{
    return line.trimmed().isEmpty();
}

} // namespace

QStringList tomlEntryLines(const QString &programPath)
{
    QString quoted = programPath;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return {QStringLiteral("# BEGIN ZUNDS MCP: %1").arg(kZundsMCPEntryName),
            QStringLiteral("[mcp_servers.%1]").arg(tomlTableName()),
            QStringLiteral("command = \"%1\"").arg(quoted),
            QStringLiteral("args = []"),
            QStringLiteral("enabled = true"),
            QStringLiteral("# END ZUNDS MCP: %1").arg(kZundsMCPEntryName)};
}

QString tomlConfigWithEntry(const QString &oldText, const QString &programPath, TomlEntryFindings *findings)
{
    const QString lineBreak = oldText.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const bool endedWithBreak = oldText.isEmpty() || oldText.endsWith(lineBreak);
    QStringList lines;
    if (!oldText.isEmpty())
        lines = oldText.split(lineBreak);
    if (endedWithBreak && !lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    const QString ours = ourCanonicalTable();
    const QString oursPrefix = ours + QLatin1Char('.');
    TomlEntryFindings found;
    std::vector<bool> removed(size_t(lines.size()), false);
    qsizetype insertionLine = -1;

    // Our tables (with their sub-tables) and every marker line go.
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString trimmed = lines.at(i).trimmed();
        if (isTomlMarkerLine(trimmed)) {
            removed[size_t(i)] = true;
            found.markerFound = true;
            ++i;
            continue;
        }
        const std::optional<QString> name = tomlHeaderName(trimmed);
        const bool ourTable = name && *name == ours;
        if (!ourTable && !(name && name->startsWith(oursPrefix))) {
            ++i;
            continue;
        }
        if (ourTable)
            ++found.tableCount;
        if (insertionLine < 0)
            insertionLine = i;
        qsizetype last = i;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QString inner = lines.at(j).trimmed();
            if (tomlHeaderName(inner))
                break;
            if (isTomlMarkerLine(inner)) {
                removed[size_t(j)] = true;
                found.markerFound = true;
                continue;
            }
            if (inner.isEmpty() || inner.startsWith(QLatin1Char('#')))
                continue;
            last = j;
            if (ourTable)
                if (const std::optional<QString> command = tomlCommandValue(inner))
                    found.commands << *command;
        }
        for (qsizetype k = i; k <= last; ++k)
            removed[size_t(k)] = true;
        i = last + 1;
    }

    // Kept lines; a blank line right after removed ones is dropped when it
    // would stand at the start or double another blank line.
    QStringList kept;
    qsizetype insertionPoint = -1;
    bool afterRemoved = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (removed[size_t(k)]) {
            if (k == insertionLine)
                insertionPoint = kept.size();
            afterRemoved = true;
            continue;
        }
        const QString &line = lines.at(k);
        if (isBlankLine(line) && afterRemoved) {
            if (kept.isEmpty() || isBlankLine(kept.last()))
                continue;
        }
        afterRemoved = false;
        kept << line;
    }
    if (insertionPoint < 0)
        insertionPoint = kept.size();
    while (insertionPoint > 0 && isBlankLine(kept.at(insertionPoint - 1)))
        kept.removeAt(--insertionPoint);
    while (insertionPoint < kept.size() && isBlankLine(kept.at(insertionPoint)))
        kept.removeAt(insertionPoint);

    const bool atEnd = insertionPoint == kept.size();
    QStringList entry = tomlEntryLines(programPath);
    if (insertionPoint > 0)
        entry.prepend(QString());
    if (!atEnd)
        entry.append(QString());
    for (qsizetype e = 0; e < entry.size(); ++e)
        kept.insert(insertionPoint + e, entry.at(e));

    QString text = kept.join(lineBreak);
    if (atEnd || endedWithBreak)
        text += lineBreak;
    if (findings)
        *findings = found;
    return text;
}

namespace {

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
        if (count++ > 0)
            continue; // a duplicate of ours
        QJsonObject server = element.toObject();
        const QJsonValue oldConnection = server.value(QStringLiteral("connection"));
        QJsonObject connection = oldConnection.toObject();
        const QJsonValue oldCommand = connection.value(QStringLiteral("command"));
        if (oldCommand.isString())
            existing = oldCommand.toString();
        connection.insert(QStringLiteral("type"), QStringLiteral("stdio"));
        connection.insert(QStringLiteral("command"), programPath);
        connection.insert(QStringLiteral("args"), QJsonArray());
        if (!connection.value(QStringLiteral("env")).isObject())
            connection.insert(QStringLiteral("env"), QJsonObject());
        server.insert(QStringLiteral("connection"), connection);
        server.insert(QStringLiteral("enabled"), true);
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
    if (firstCommand)
        *firstCommand = existing;
    return object;
}

} // namespace zunds
