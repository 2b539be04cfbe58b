/*
 * Writes a status report as a new folder holding a redacted copy of the runtime log and the report
 * text. writeStatusReport drives it: it picks an unused folder name, creates the folder, then
 * attempts both files and gathers an alert for each failure. Existing files and folders are left
 * alone, because names are checked first and files are opened with NewOnly. The redaction helpers
 * are separate, as the report text uses them on its containers too.
 */
#include "app/help/statusreport.h"

#include "app/delegate/runtimelog.h"
#include "model/freenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcStatusReport, "zunds.statusreport", QtInfoMsg)

namespace zunds {

namespace {

const QString kRedacted = QStringLiteral("<redacted>");

bool namesSecret(const QString &key)
{
    // "pass" and "pwd" must be the whole key, so "bypass" is kept, while the longer words match
    // anywhere: "userPassword", "api_key" and "apiKey" are all caught.
    static const QRegularExpression secret(
        QStringLiteral("^(pass|pwd)$|password|passwd|secret|token|api[_-]?key|private[_-]?key|credential"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(key).hasMatch();
}

QString statusText(const char *text)
{
    return QCoreApplication::translate("StatusReport", text);
}

} // namespace

archive::Value redactedForReport(const archive::Value &value)
{
    const archive::Value &v = value.deref();
    if (v.isArray()) {
        archive::Value out = archive::Value::array(v.className());
        for (const archive::Value &item : v.items())
            out.append(redactedForReport(item));
        return out;
    }
    if (v.isDictionary() || v.isObject()) {
        archive::Value out = v.isDictionary()
                                 ? archive::Value::dictionary(v.className())
                                 : archive::Value::object(v.className(), v.classes(), v.isOpaque());
        // The key decides before the value is looked at, so a container under a secret key is
        // replaced whole. Other entries are copied recursively in their original order.
        for (const auto &[key, item] : v.entries())
            out.appendEntry(key,
                            namesSecret(key) ? archive::Value::string(kRedacted) : redactedForReport(item));
        return out;
    }
    return v;
}

QString redactSecretsInText(const QString &text, const QStringList &secrets)
{
    QString out = text;
    for (const QString &secret : secrets) {
        // The length test also drops an empty secret, which would otherwise match between all
        // characters.
        if (secret.size() >= 8) // a short value would blank out ordinary words
            out.replace(secret, kRedacted);
    }
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[^\\s\"',;]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The captured prefix is put back, so "Bearer abc123, next" becomes "Bearer <redacted>, next";
    // the match ends at a space, quote, comma or semicolon.
    out.replace(bearer, QStringLiteral("\\1") + kRedacted);
    return out;
}

QString bridgeTokenInSupportFolder(const QString &supportFolder)
{
    QFile file(QDir(supportFolder).filePath(QStringLiteral("AI/connection.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Malformed JSON, a missing key or a token that is not a string all end as an empty string,
    // just like a file that cannot be opened.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(64 * 1024));
    return doc.object().value(QStringLiteral("token")).toString();
}

QString statusReportFolderFor(const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return {};
    const QFileInfo info(chosenPath);
    const QString suffix = info.suffix();
    QString folder = info.absoluteFilePath();
    // "/tmp/My Report.txt" loses four characters, the suffix and its dot. For ".hidden" Qt reports
    // the suffix "hidden", and chopping that would leave no folder name, so such a name is kept.
    if (!suffix.isEmpty() && info.fileName() != QLatin1Char('.') + suffix)
        folder.chop(suffix.size() + 1);
    if (!QFileInfo::exists(folder))
        return folder;
    const QString free = getNextAvailableDirName(folder);
    return QFileInfo::exists(free) ? QString() : free;
}

bool copyRunTimeLogToLocation(const QString &folder, const QString &supportFolder, QString *error)
{
    QFile log(RuntimeLog::logPath(supportFolder));
    if (!log.open(QIODevice::ReadOnly)) {
        if (error)
            *error = log.errorString();
        return false;
    }
    // The log may quote a request header or a connection file; the copy goes to
    // other people, so the bridge's token and any credential stay out of it.
    const QString text =
        redactSecretsInText(QString::fromUtf8(log.readAll()), {bridgeTokenInSupportFolder(supportFolder)});
    QFile copy(QDir(folder).filePath(QStringLiteral("Zunds Runtime.log")));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || copy.write(text.toUtf8()) < 0) {
        if (error)
            *error = copy.errorString();
        return false;
    }
    return true;
}

bool writeAppStatusDataToFile(const QString &folder, const QString &text, QString *error)
{
    QFile file(QDir(folder).filePath(QStringLiteral("App Status Report.txt")));
    const QByteArray bytes = text.toUtf8();
    // QFile buffers its writes, so a full disk may show up only at the flush; without it the
    // failure would go unreported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void logStatusReportStart()
{
    qCInfo(lcStatusReport) << "Generate Status Report";
}

StatusReportOutcome writeStatusReport(const QString &chosenPath, const QString &supportFolder,
                                      const QString &reportText)
{
    StatusReportOutcome outcome;
    const auto writeError = [](const QString &error) {
        QString message = statusText("Save Error Write");
        // A translation may place the error through %1; if it has no such marker, the error is
        // added after a colon, as in "Save Error Write: disk full".
        return message.contains(QLatin1String("%1")) ? message.arg(error)
                                                     : message + QStringLiteral(": ") + error;
    };

    const QString folder = statusReportFolderFor(chosenPath);
    if (folder.isEmpty()) {
        outcome.alerts << writeError(statusText("No free name is left for the report folder."));
        return outcome;
    }
    // One level only: a missing parent folder is an error, not something to make.
    const QFileInfo info(folder);
    // mkdir also fails if the folder has appeared since the name was chosen, so a folder made by
    // someone else is not reused.
    if (!QDir(info.absolutePath()).mkdir(info.fileName())) {
        outcome.alerts << writeError(statusText("The folder %1 could not be created.").arg(folder));
        return outcome;
    }
    outcome.folder = folder;

    QString error;
    outcome.logCopied = copyRunTimeLogToLocation(folder, supportFolder, &error);
    // A failed log copy is reported but does not stop the report text from being written.
    if (!outcome.logCopied)
        outcome.alerts << QStringLiteral("Couldnn't access runtime log, error: %1").arg(error);

    // Cleared so that the log's error cannot turn up in the alert for the report text.
    error.clear();
    outcome.reportWritten = writeAppStatusDataToFile(folder, reportText, &error);
    if (!outcome.reportWritten)
        outcome.alerts << writeError(error);
    return outcome;
}

} // namespace zunds
