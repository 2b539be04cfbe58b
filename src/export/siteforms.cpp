// The PHP handlers of the site's forms, the private mail configuration
// their SMTP handlers read, and the mail library they use.
#include "export/formhandlers.h"
#include "export/sitebuilder.h"

#include <QDirIterator>
#include <QFile>

namespace zunds {

namespace {

// Puts the outcome of opening the file in ok, which must not be null. An empty file and one that
// cannot be opened both return an empty string, so callers have to test ok and not the text.
QString siteFormsRead(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Writes a PHP handler for each usable form, then the mail configuration and mail library when a
// form names an SMTP server. A missing template ends the whole step with an error, while a problem
// in one form costs only that form its handler.
void SiteBuilder::writeFormHandlers()
{
    const QList<FormRecord> forms = parseFormExport(m_data.formData);
    if (forms.isEmpty())
        return;
    bool plainOK = false, smtpOK = false;
    const QString plain = siteFormsRead(resource(QStringLiteral("forms/formTemplate.php")), &plainOK);
    const QString smtp = siteFormsRead(resource(QStringLiteral("forms/formTemplateSMTP.php")), &smtpOK);
    if (!plainOK || !smtpOK) {
        m_report->errors << ExportProblem{QStringLiteral("includes"),
                                          QStringLiteral("The program's form templates are missing; reinstall Zunds.")};
        return;
    }
    QList<ExportMailServer> servers;
    for (const FormRecord &form : forms) {
        const QString file = QStringLiteral("includes/") + form.name + QStringLiteral(".php");
        const QString problem = formProblem(form);
        if (!problem.isEmpty()) {
            m_report->warnings << ExportProblem{file, problem + QStringLiteral(" The form has no handler.")};
            continue;
        }
        const FormHandlerText handler = formHandlerPHP(form, plain, smtp, m_s.siteName, m_s.recaptchaSecretKey);
        if (handler.usesSMTP) {
            const auto server = std::find_if(m_s.mailServers.begin(), m_s.mailServers.end(),
                                             [&](const ExportMailServer &s) { return s.id == form.smtpID; });
            // A missing server does not stop the form: its handler is still written below, and the
            // configuration has no entry for that server.
            if (server == m_s.mailServers.end()) {
                m_report->warnings << ExportProblem{
                    file, QStringLiteral("The mail server of the form %1 is no longer in your settings; the form "
                                         "cannot send until it is set again.")
                              .arg(form.name)};
            } else if (!std::any_of(servers.begin(), servers.end(),
                                    [&](const ExportMailServer &s) { return s.id == server->id; })) {
                // Servers are collected once by id, so two forms that send through the same server
                // share one entry in the configuration.
                servers << *server;
            }
        }
        // The form's name is recorded only after its file was written, so m_formHandlers never
        // lists a handler whose write failed.
        if (writeText(file, handler.php))
            m_formHandlers.insert(form.name);
    }
    // This looks at every form, also the ones skipped above, so the configuration and library can
    // be written with an empty server list.
    if (std::none_of(forms.begin(), forms.end(), [](const FormRecord &f) { return !f.smtpID.isEmpty(); }))
        return;
    // The passwords live only here, readable by the owner alone; a preview
    // never carries them.
    QList<ExportMailServer> kept = servers;
    // Passwords are cleared in the copy, which leaves the collected servers as they were.
    if (m_s.previewExport)
        for (ExportMailServer &s : kept)
            s.password.clear();
    const QString config = QStringLiteral("includes/zunds-mail-config.php");
    if (writeText(config, mailConfigPHP(kept)))
        QFile::setPermissions(m_root + QLatin1Char('/') + config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString library = resource(QStringLiteral("forms/PHPMailer"));
    QStringList files;
    QDirIterator it(library, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(library).relativeFilePath(it.next());
    // The iterator promises no order; sorting makes the files copy in the same order on each
    // export.
    files.sort();
    if (files.isEmpty())
        m_report->errors << ExportProblem{QStringLiteral("includes/PHPMailer"),
                                          QStringLiteral("The program's mail library is missing; reinstall Zunds.")};
    for (const QString &f : files)
        copyFile(library + QLatin1Char('/') + f, QStringLiteral("includes/PHPMailer/") + f, true);
}

} // namespace zunds
