// Form handlers: the PHP written for each form, what is refused, and (when
// PHP is installed) that the handlers parse and turn away injected headers.
#include "export/formhandlers.h"

#include "platform/supportpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Turns form data into PHP mail handlers and checks their text, the forms that are refused and,
// where PHP is installed, how a handler behaves. parseFormExport makes records of the data,
// formProblem judges a record, with an empty string meaning no objection, and formHandlerPHP fills
// the plain or the SMTP template. The last test writes handlers and a mail configuration into a
// temporary folder, lints them and posts requests to one through php-cgi, with mail caught in a
// log file. kContactForm feeds both the text checks and the live ones, so changing its fields
// affects both.
QString formsTemplate(const QString &name)
{
    QFile f(resourceRootPath() + "/export/forms/" + name);
    // ASSERT needs a void function, so a template that cannot be opened is recorded as a failure
    // here and the caller goes on with empty text.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

const char *const kContactForm =
    "{\"name\":\"contact\",\"sendto\":\"owner@example.org\",\"from\":\"\",\"subject\":\"undefined\",\"greeting\":\"\","
    "\"smtp-id\":\"undefined\",\"recapture\":false}"
    "/*00*/"
    "{\"name\":\"smtp\",\"sendto\":\"owner@example.org\",\"from\":\"site@example.org\",\"subject\":\"It's \\\"new\\\"\","
    "\"greeting\":\"Hi $you {$x}\",\"smtp-id\":\"s1\",\"recapture\":true}"
    "/**EXPORT*FORM**/"
    "{\"type\":\"protection-token\",\"id\":\"zundsapp_token\",\"required\":false}/*0*/"
    "{\"type\":\"text\",\"id\":\"name\",\"required\":true}/*0*/"
    "{\"type\":\"email\",\"id\":\"email\",\"required\":true}/*0*/"
    "{\"type\":\"file\",\"id\":\"upload\",\"required\":true}/*0*/"
    "{\"type\":\"textarea\",\"id\":\"message\",\"required\":false}"
    "/*00*/"
    "{\"type\":\"text\",\"id\":\"first_name\",\"required\":false}";

// Runs `handler` through php-cgi as a POST of `body`; the CGI output.
QString postToHandler(const QString &handler, const QByteArray &body, const QString &mailLog)
{
    QProcess php;
    // Starts out empty and replaces the inherited environment, so the handler sees only the
    // variables set below. PATH has to be copied over for the cat command to be found.
    QProcessEnvironment env;
    env.insert("REQUEST_METHOD", "POST");
    env.insert("CONTENT_TYPE", "application/x-www-form-urlencoded");
    // A CGI program reads this many bytes from its input, so the count is taken from the encoded
    // body.
    env.insert("CONTENT_LENGTH", QString::number(body.size()));
    env.insert("SCRIPT_FILENAME", handler);
    // php-cgi by default refuses to run a script when this variable is absent.
    env.insert("REDIRECT_STATUS", "200");
    env.insert("PATH", qEnvironmentVariable("PATH"));
    php.setProcessEnvironment(env);
    // PHP's mail() pipes the message with its headers into this command, so mail is appended to
    // the log instead of leaving the machine. The log file comes into being only once mail is
    // sent.
    php.start("php-cgi", {"-d", "sendmail_path=cat >> " + mailLog});
    php.write(body);
    php.closeWriteChannel();
    EXPECT_TRUE(php.waitForFinished(30000));
    return QString::fromUtf8(php.readAllStandardOutput());
}

} // namespace

TEST(FormHandlers, handlerCodeFromTheFormData)
{
    const QList<FormRecord> forms = parseFormExport(kContactForm);
    ASSERT_EQ(forms.size(), 2);
    // The record's subject was the text "undefined" and its greeting was empty; both give way to
    // default texts.
    const FormRecord &contact = forms.at(0);
    EXPECT_EQ(contact.subject, "Message from a Zunds website.");
    EXPECT_EQ(contact.greeting, "You have received a new message.");
    EXPECT_TRUE(contact.smtpID.isEmpty()) << "\"undefined\" means the plain handler";
    EXPECT_EQ(formProblem(contact), "");

    // Both templates are passed each time, and the form's smtpID picks one. The empty site name
    // given here becomes 'Zunds Website' in the output.
    const FormHandlerText plain =
        formHandlerPHP(contact, formsTemplate("formTemplate.php"), formsTemplate("formTemplateSMTP.php"), "", "");
    EXPECT_FALSE(plain.usesSMTP);
    // Only name and email are checked: message is optional, and upload, though marked required, is
    // a file field.
    EXPECT_TRUE(plain.php.contains("if ($name == '' || $email == '')\n{\n\thttp_response_code(400);\n\texit('failed_validation');\n}"));
    EXPECT_TRUE(plain.php.contains("$zunds_reply_to = $email;"));
    // Labels are the field ids with a capital first letter, and the token field is left out of the
    // mail.
    EXPECT_TRUE(plain.php.contains("\"You have received a new message. \\n\\nName: $name \\nEmail: $email \\nMessage: $message \\n\""));
    EXPECT_TRUE(plain.php.contains("$tok = isset($_POST['zundsapp_token'])"));
    EXPECT_FALSE(plain.php.contains("upload")) << "file fields give no variable, check or line";
    EXPECT_TRUE(plain.php.contains("$zunds_send_to = 'owner@example.org';"));
    EXPECT_TRUE(plain.php.contains("$zunds_site_name = 'Zunds Website';"));

    // The site name passed here is itself the text of a template placeholder. If filling went over
    // inserted values again, the name would be replaced too.
    const FormHandlerText smtp = formHandlerPHP(forms.at(1), formsTemplate("formTemplate.php"),
                                                formsTemplate("formTemplateSMTP.php"), "/*smtp_password*/", "sec'ret");
    EXPECT_TRUE(smtp.usesSMTP);
    // Without an email field there is no sender to answer, so a fixed address takes the variable's
    // place.
    EXPECT_TRUE(smtp.php.contains("$zunds_reply_to = 'no-email-field-set@example.com';"));
    // The value lands in a single-quoted PHP string, where the apostrophe needs a backslash and
    // the double quotes do not.
    EXPECT_TRUE(smtp.php.contains("$zunds_subject = 'It\\'s \"new\"';"));
    EXPECT_TRUE(smtp.php.contains("\"Hi \\$you {\\$x} <br><br>First_name: $zunds_html_first_name <br>\""))
        << "the greeting cannot interpolate; posted values go into the HTML mail escaped";
    EXPECT_TRUE(smtp.php.contains("$secretKey = 'sec\\'ret';"));
    EXPECT_TRUE(smtp.php.contains("$zunds_site_name = '/*smtp_password*/';"))
        << "a value is never taken for a placeholder";
    EXPECT_TRUE(smtp.php.contains("$zunds_servers['s1']"));
    EXPECT_EQ(smtp.php.count("/*smtp_"), 1) << "every placeholder is filled (the one left is the site name's text)";

    // The password is pa'ss\word once C++ has read the literal. Both the quote and the backslash
    // must be escaped in the PHP string, giving pa\'ss\\word.
    ExportMailServer server{"s1", "smtp.example.org", "me", "465", "ENCRYPTION_SMTPS", "pa'ss\\word"};
    const QString config = mailConfigPHP({server});
    EXPECT_TRUE(config.contains("'s1' => ['host' => 'smtp.example.org', 'username' => 'me', 'password' => 'pa\\'ss\\\\word'"));

    // The later of two forms with one name wins.
    const QList<FormRecord> twice = parseFormExport("{\"name\":\"a\",\"sendto\":\"x@y.z\"}/*00*/{\"name\":\"a\",\"sendto\":\"p@q.r\"}"
                                                    "/*00*/{\"sendto\":\"no@name.x\"}/**EXPORT*FORM**//*00*/");
    // Three forms go in: the two named a collapse into one, and the one without a name is dropped.
    // The field half holds nothing but a separator, so a form without fields is still accepted.
    ASSERT_EQ(twice.size(), 1);
    EXPECT_EQ(twice.first().sendTo, "p@q.r");
    EXPECT_TRUE(parseFormExport("{\"name\":\"a\"}").isEmpty()) << "a body without its two pieces is ignored";
}

TEST(FormHandlers, hostileFormsAreRefused)
{
    struct Case
    {
        const char *what;
        FormRecord form;
    };
    auto form = [](const QString &name, const QString &sendTo, const QString &fieldID) {
        FormRecord f;
        f.name = name;
        f.sendTo = sendTo;
        f.fields << FormField{"text", fieldID, true};
        return f;
    };
    // The form's name becomes a file name and the field id a PHP variable name. An id of _POST
    // would therefore make the handler assign to $_POST itself.
    const QList<Case> cases = {
        {"a name that leaves includes/", form("../x", "a@b.c", "n")},
        {"a name with a slash", form("a/b", "a@b.c", "n")},
        {"a field id that is code", form("f", "a@b.c", "a;system('x')")},
        {"a field id that starts with a digit", form("f", "a@b.c", "1a")},
        {"a field that overwrites the request", form("f", "a@b.c", "_POST")},
        {"a field that takes the handler's own names", form("f", "a@b.c", "zunds_send_to")},
        {"a recipient with a header after it", form("f", "a@b.c\r\nBcc: x@y.z", "n")},
        {"no recipient", form("f", "", "n")},
    };
    // Only the presence of a message is checked, so its wording can change freely.
    for (const Case &c : cases)
        EXPECT_NE(formProblem(c.form), "") << c.what;
    // The counterpart: hyphens, digits and underscores in a name, and two recipients split by a
    // comma, must still pass.
    EXPECT_EQ(formProblem(form("f-1_a", "a@b.c, d@e.f", "first_name")), "");
}

TEST(FormHandlers, handlersParseAndRefuseInjectedHeaders)
{
    if (QStandardPaths::findExecutable("php").isEmpty())
        GTEST_SKIP() << "php is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    const QList<FormRecord> forms = parseFormExport(kContactForm);
    const QString plainTemplate = formsTemplate("formTemplate.php"), smtpTemplate = formsTemplate("formTemplateSMTP.php");
    QStringList files;
    for (const FormRecord &form : forms) {
        const QString path = dir.filePath(form.name + ".php");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The apostrophes in the site name make the lint below fail if escaping breaks. The file
        // is flushed when f goes out of scope at the end of each pass.
        f.write(formHandlerPHP(form, plainTemplate, smtpTemplate, "Site 'x'", "s").php.toUtf8());
        files << path;
    }
    QFile config(dir.filePath("zunds-mail-config.php"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(mailConfigPHP({ExportMailServer{"s1", "h", "u", "25", "", "p'w"}}).toUtf8());
    // This file outlives its block, so it is closed by hand; otherwise the lint could read it
    // before the text is on disk.
    config.close();
    files << config.fileName();
    for (const QString &file : files) {
        QProcess lint;
        // The -l option parses without running anything, so the SMTP handler can be checked with
        // no mail server.
        lint.start("php", {"-l", file});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << file.toStdString() << lint.readAllStandardOutput().toStdString();
    }

    // Placed after the linting, so those checks still count on a machine that has php but not
    // php-cgi.
    if (QStandardPaths::findExecutable("php-cgi").isEmpty())
        GTEST_SKIP() << "php-cgi is not installed";
    const QString handler = dir.filePath("contact.php");
    const QString mailLog = dir.filePath("mail.txt");
    // %0D%0A decodes to a line break, so the email value would add a Bcc line if it reached the
    // Reply-To header unchecked.
    const QString injected = postToHandler(
        handler, "zundsapp_token=t&name=Eve&email=eve%40example.org%0D%0ABcc%3A+all%40example.org&message=hi", mailLog);
    EXPECT_TRUE(injected.contains("Status: 400")) << injected.toStdString();
    EXPECT_FALSE(QFile::exists(mailLog)) << "nothing was sent";

    EXPECT_TRUE(postToHandler(handler, "name=Eve&email=eve%40example.org", mailLog).contains("Status: 400"))
        << "no token, no mail";
    // The field is present but blank, which must count the same as missing.
    EXPECT_TRUE(postToHandler(handler, "zundsapp_token=t&name=&email=eve%40example.org", mailLog).contains("Status: 400"))
        << "a required field is empty";

    // No upload is posted although the form marks it required, and the request still passes
    // because file fields get no check. The extra sendto tries to redirect the mail.
    const QString sent = postToHandler(
        handler, "zundsapp_token=t&name=Eve&email=eve%40example.org&message=hi&sendto=victim%40example.net", mailLog);
    // The CGI output begins with response headers, so only its end is compared.
    EXPECT_TRUE(sent.endsWith("success")) << sent.toStdString();
    QFile log(mailLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString mail = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(mail.contains("To: owner@example.org")) << mail.toStdString();
    EXPECT_FALSE(mail.contains("victim")) << "the recipient never comes from the request";
    EXPECT_TRUE(mail.contains("Reply-To: eve@example.org"));
    EXPECT_TRUE(mail.contains("Name: Eve"));
}
