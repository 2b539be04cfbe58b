/*
 * Turns the editor's exported form text into the PHP that receives the forms. Parsing yields one
 * record per form name, formProblem tells whether a record can be used, and formHandlerPHP fills a
 * mail template from it. The check has to come before the generation, because field names are
 * written into the PHP code as variable names without quoting. A form with an SMTP id gets a
 * handler that reads its server settings from an array, and mailConfigPHP writes such settings
 * keyed by server id.
 */
#include "export/formhandlers.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace zunds {

namespace {

// PHP names a field may not take: the request's own arrays and the names
// the handler templates use.
bool reservedFormVariable(const QString &id)
{
    static const QStringList reserved = {QStringLiteral("GLOBALS"), QStringLiteral("this"), QStringLiteral("tok"),
                                         QStringLiteral("secretKey"), QStringLiteral("captcha"),
                                         QStringLiteral("verifyUrl"), QStringLiteral("result"), QStringLiteral("mail")};
    // The leading underscore covers PHP's own arrays such as _POST, and the zunds_ prefix covers
    // the helper variables the generated code makes for itself. The comparison respects case, as
    // PHP variable names do.
    return id.startsWith(QLatin1Char('_')) || id.startsWith(QStringLiteral("zunds_")) || reserved.contains(id);
}

// Each part between commas has to be one run without spaces, quotes or angle brackets and with
// exactly one at sign. Spaces around a part are allowed. An empty text or a trailing comma leaves
// an empty part, which fails the whole list.
bool plainAddressList(const QString &text)
{
    static const QRegularExpression address(QStringLiteral(R"(^[^\s@<>,;"'\\]+@[^\s@<>,;"'\\]+$)"));
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts)
        if (!address.match(part.trimmed()).hasMatch())
            return false;
    return !parts.isEmpty();
}

// Numbers are accepted as text too. A key that is absent or holds another type gives a null
// string, which the callers treat as not set.
QString formExportText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    return QString();
}

// Accepts a JSON true or the texts "true" and "1". The number 1 is no text and counts as false.
bool formExportFlag(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : (v.toString() == QLatin1String("true") || v.toString() == QLatin1String("1"));
}

// Everything is lower-cased first, so userEmail becomes Useremail and first_name becomes
// First_name.
QString capitalisedWords(const QString &id)
{
    QString out = id.toLower();
    bool start = true;
    for (QChar &c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace(); // words are split by white space only
    }
    return out;
}

// Text for a PHP double-quoted string, where "\n" stays a line break.
QString phpDoubleQuoted(const QString &text)
{
    QString out;
    for (QChar c : text) {
        // Without the added backslash a quote would end the PHP string and a dollar sign would
        // start a variable. "Only $5" is written as Only \$5.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QStringLiteral(" ");
            continue;
        }
        out += c;
    }
    return out;
}

QString formSingleLine(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out.trimmed();
}

// One pass over the template, in which inserted values are not searched again, so a value that
// happens to look like a placeholder stays as it is.
QString fillFormPlaceholders(const QString &text, const QHash<QString, QString> &values)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(/\*[a-z_]+\*/)"));
    QString out;
    out.reserve(text.size() + 1024);
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto found = values.constFind(m.captured(0));
        // An unknown placeholder is left in the text: the last position does not move, so the next
        // copy takes it along.
        if (found == values.constEnd())
            continue;
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        out += *found;
        last = m.capturedEnd(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

// JavaScript writes an unset value as the text "undefined", so that word counts as empty here and
// in the two checks that follow.
QString checkFormSubject(const QString &subject)
{
    return subject.isEmpty() || subject == QLatin1String("undefined") ? QStringLiteral("Message from a Zunds website.")
                                                                      : subject;
}

QString checkFormGreeting(const QString &greeting)
{
    return greeting.isEmpty() || greeting == QLatin1String("undefined") ? QStringLiteral("You have received a new message.")
                                                                        : greeting;
}

// An empty id is what makes formHandlerPHP choose the plain mail template.
QString checkSMTP_ID(const QString &id)
{
    return id == QLatin1String("undefined") ? QString() : id;
}

// Only the backslash and the single quote are special in a single-quoted PHP string. Backslashes
// are doubled first, or the ones put before quotes would be doubled as well. The text it's becomes
// 'it\'s'.
QString phpLiteral(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// The text before the marker holds the forms and the text after it their field groups, both cut by
// the same separator and paired by position. Without the marker the result is empty.
QList<FormRecord> parseFormExport(const QString &body)
{
    QList<FormRecord> out;
    const QStringList pieces = body.split(QStringLiteral("/**EXPORT*FORM**/"));
    if (pieces.size() < 2)
        return out;
    const QStringList forms = pieces.at(0).split(QStringLiteral("/*00*/"));
    const QStringList fieldGroups = pieces.at(1).split(QStringLiteral("/*00*/"));
    for (qsizetype i = 0; i < forms.size(); ++i) {
        // Text that is not valid JSON gives an empty object, so such a form has no name and is
        // skipped. The index still moves on, which keeps the later forms paired with their own
        // fields.
        const QJsonObject o = QJsonDocument::fromJson(forms.at(i).toUtf8()).object();
        FormRecord form;
        form.name = formExportText(o, "name");
        if (form.name.isEmpty())
            continue;
        form.sendTo = formExportText(o, "sendto");
        form.from = formExportText(o, "from");
        form.subject = checkFormSubject(formExportText(o, "subject"));
        form.greeting = checkFormGreeting(formExportText(o, "greeting"));
        form.smtpID = checkSMTP_ID(formExportText(o, "smtp-id"));
        form.recaptcha = formExportFlag(o, "recapture");
        // A form without a field group gets an empty text here, and so no fields.
        for (const QString &f : fieldGroups.value(i).split(QStringLiteral("/*0*/"), Qt::SkipEmptyParts)) {
            const QJsonObject fo = QJsonDocument::fromJson(f.toUtf8()).object();
            if (fo.isEmpty())
                continue;
            form.fields << FormField{formExportText(fo, "type"), formExportText(fo, "id"), formExportFlag(fo, "required")};
        }
        // Two forms of one name write one file: the later one wins.
        for (qsizetype k = 0; k < out.size(); ++k)
            if (out.at(k).name == form.name)
                out.removeAt(k--);
        out << form;
    }
    return out;
}

// Returns a null string for a usable form, otherwise a message about the first problem found.
// Passing this check is what lets formHandlerPHP put field ids straight into code.
QString formProblem(const FormRecord &form)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    static const QRegularExpression id(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!name.match(form.name).hasMatch())
        return QStringLiteral("The form name \"%1\" may hold only letters, digits, \"-\" and \"_\".").arg(form.name);
    if (!plainAddressList(form.sendTo))
        return QStringLiteral("The form %1 has no valid address to send to.").arg(form.name);
    // The sender may be empty, because formHandlerPHP then uses the first recipient.
    if (!form.from.isEmpty() && !plainAddressList(form.from))
        return QStringLiteral("The form %1 has an invalid sender address.").arg(form.name);
    for (const FormField &f : form.fields) {
        // No PHP variable is made from the ids of these types, so their names need no check.
        if (f.type == QLatin1String("protection-token") || f.type == QLatin1String("file"))
            continue;
        if (!id.match(f.id).hasMatch() || reservedFormVariable(f.id))
            return QStringLiteral("The form %1 has a field named \"%2\"; a field name must start with a letter and "
                                  "hold only letters, digits and \"_\".")
                .arg(form.name, f.id);
    }
    return QString();
}

// Collects the pieces of the handler in lists during one pass over the fields, then joins them
// into the template's placeholders. A required email field with the id email adds a $email
// assignment, the test $email == '', the body line "Email: $email", and $email as the reply
// address.
FormHandlerText formHandlerPHP(const FormRecord &form, const QString &plainTemplate, const QString &smtpTemplate,
                               const QString &siteName, const QString &recaptchaSecret)
{
    FormHandlerText out;
    out.usesSMTP = !form.smtpID.isEmpty();
    QStringList variables, validation, bodyLines, headerValues;
    // This literal stays in place when the form has no email field. With several, the last one
    // becomes the reply address.
    QString replyTo = phpLiteral(QStringLiteral("no-email-field-set@example.com"));
    for (const FormField &f : form.fields) {
        if (f.type == QLatin1String("protection-token")) {
            variables << QStringLiteral("// Check Security Token\n$tok = isset($_POST['zundsapp_token']) ? "
                                        "trim((string)$_POST['zundsapp_token']) : '';\n\nif ($tok === '') {\n   "
                                        "http_response_code(400);\n   exit('spam');\n}\n\n");
            continue;
        }
        if (f.type == QLatin1String("file"))
            continue;
        const QString &v = f.id;
        if (f.type == QLatin1String("email")) {
            replyTo = QLatin1Char('$') + v;
            // Email fields, and fields called name or subject in any case, are collected for the
            // line-break test below.
            headerValues << QLatin1Char('$') + v;
        } else if (v.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0
                   || v.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0) {
            headerValues << QLatin1Char('$') + v;
        }
        if (f.required)
            validation << QStringLiteral("$%1 == ''").arg(v);
        // A field absent from the post becomes an empty string, which the required test then
        // rejects.
        variables << QStringLiteral("$%1 = trim((string)($_POST['%1'] ?? ''));").arg(v);
        if (out.usesSMTP) {
            // The SMTP mail is HTML: posted text goes in escaped.
            variables << QStringLiteral("$zunds_html_%1 = htmlspecialchars($%1, ENT_QUOTES, 'UTF-8');").arg(v);
            bodyLines << QStringLiteral("%1: $zunds_html_%2 \\n").arg(capitalisedWords(v), v);
        } else {
            // The doubled backslash puts a literal \n into the PHP source, where the double-quoted
            // string turns it into a line break when the handler runs.
            bodyLines << QStringLiteral("%1: $%2 \\n").arg(capitalisedWords(v), v);
        }
    }
    QString validationCode;
    // The tests are joined with "or", so one empty required field is enough to answer with status
    // 400.
    if (!validation.isEmpty())
        validationCode = QStringLiteral("if (%1)\n{\n\thttp_response_code(400);\n\texit('failed_validation');\n}")
                             .arg(validation.join(QStringLiteral(" || ")));
    if (!headerValues.isEmpty()) {
        // Values that reach mail headers may not start new ones.
        validationCode += QStringLiteral("\nforeach ([%1] as $zunds_header_value)\n{\n\tif (preg_match('/[\\r\\n]/', "
                                         "$zunds_header_value))\n\t{\n\t\thttp_response_code(400);\n\t\t"
                                         "exit('failed_validation');\n\t}\n}")
                              .arg(headerValues.join(QStringLiteral(", ")));
    }
    // The SMTP mail is HTML, so the greeting is escaped for HTML first and for the PHP string
    // afterwards.
    QString greeting = formSingleLine(form.greeting);
    if (out.usesSMTP)
        greeting = greeting.toHtmlEscaped();
    // Unlike the values that go through phpLiteral, the body gets no quotes here. It is text for
    // the inside of a double-quoted string, where PHP replaces the field variables with the posted
    // text.
    QString body = phpDoubleQuoted(greeting) + QStringLiteral(" \\n\\n") + bodyLines.join(QString());
    QString variableCode = variables.join(QLatin1Char('\n'));
    // The check is added behind the field assignments. A post without a captcha answer ends before
    // the verification service is asked.
    if (form.recaptcha)
        variableCode += QStringLiteral("\n\n// reCapture \n$secretKey = %1;\n$captcha = $_POST['g-recaptcha-response'] ?? '';\n\n"
                                       "if (!$captcha) {\n   http_response_code(400);\n   exit('failed-recapture');\n}\n\n"
                                       "$verifyUrl = 'https://www.google.com/recaptcha/api/siteverify?'. http_build_query(['secret'   "
                                       "=> $secretKey,'response' => $captcha,'remoteip' => $_SERVER['REMOTE_ADDR'] ?? '',]);\n"
                                       "$result = json_decode(@file_get_contents($verifyUrl), true);\n\n// Failed reCapture\n"
                                       "if (empty($result['success'])) {\n   exit('capture-connection-error');\n}\n")
                            .arg(phpLiteral(recaptchaSecret));
    // This runs on the assembled body, so the gap after the greeting and the end of each field
    // line become HTML breaks together.
    if (out.usesSMTP)
        body.replace(QStringLiteral("\\n"), QStringLiteral("<br>"));
    // With no sender set, the first address of the recipient list is used without its surrounding
    // spaces.
    const QString from = form.from.isEmpty() ? form.sendTo.section(QLatin1Char(','), 0, 0).trimmed() : form.from;
    QHash<QString, QString> values = {
        {QStringLiteral("/*form_validation*/"), validationCode},
        {QStringLiteral("/*form_variables*/"), variableCode},
        {QStringLiteral("/*send_to_email*/"), phpLiteral(formSingleLine(form.sendTo))},
        {QStringLiteral("/*form_subject*/"), phpLiteral(formSingleLine(form.subject))},
        {QStringLiteral("/*email_body*/"), body},
        {QStringLiteral("/*from_email*/"), phpLiteral(formSingleLine(from))},
        {QStringLiteral("/*reply_to*/"), replyTo},
        {QStringLiteral("/*site_name*/"),
         phpLiteral(formSingleLine(siteName).isEmpty() ? QStringLiteral("Zunds Website") : formSingleLine(siteName))},
    };
    if (out.usesSMTP) {
        // The server's settings, password included, live only in the private
        // configuration file; the handler names the server.
        values.insert(QStringLiteral("/*smtp_id*/"), phpLiteral(form.smtpID));
        values.insert(QStringLiteral("/*smtp_host*/"), QStringLiteral("$zunds_server['host']"));
        values.insert(QStringLiteral("/*smtp_username*/"), QStringLiteral("$zunds_server['username']"));
        values.insert(QStringLiteral("/*smtp_password*/"), QStringLiteral("$zunds_server['password']"));
        values.insert(QStringLiteral("/*smtp_protocol*/"), QStringLiteral("$zunds_server['protocol']"));
        values.insert(QStringLiteral("/*smtp_port*/"), QStringLiteral("(int)$zunds_server['port']"));
    }
    out.php = fillFormPlaceholders(out.usesSMTP ? smtpTemplate : plainTemplate, values);
    return out;
}

// The result is a PHP file that returns an array. The including script has to define
// ZUNDS_FORM_HANDLER first, otherwise the file answers 404 and ends. If two servers share an id,
// PHP keeps the later entry.
QString mailConfigPHP(const QList<ExportMailServer> &servers)
{
    QString php = QStringLiteral("<?php\n// The mail servers of this site's forms. Keep this file private: it holds "
                                 "their passwords.\nif (!defined('ZUNDS_FORM_HANDLER')) {\n\thttp_response_code(404);\n\texit;\n}\n"
                                 "return [\n");
    for (const ExportMailServer &s : servers) {
        // All values go in with one arg call, so a password containing %5 is not mistaken for a
        // marker. An empty port becomes 587 and an empty protocol STARTTLS. The port is written as
        // text, and the handler casts it to a number.
        php += QStringLiteral("\t%1 => ['host' => %2, 'username' => %3, 'password' => %4, 'port' => %5, 'protocol' => %6],\n")
                   .arg(phpLiteral(s.id), phpLiteral(s.host), phpLiteral(s.username), phpLiteral(s.password),
                        phpLiteral(s.port.isEmpty() ? QStringLiteral("587") : s.port),
                        phpLiteral(s.protocol.isEmpty() ? QStringLiteral("ENCRYPTION_STARTTLS") : s.protocol));
    }
    return php + QStringLiteral("];\n");
}

} // namespace zunds
