#pragma once

#include "export/exportsnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// The PHP handlers of a site's forms, built from the form data the page
// gives with the export data (its CUFDA). Every value the page or the
// project supplies reaches the PHP text as an escaped literal; the recipient
// is fixed here and never taken from a request.

struct FormField
{
    QString type, id;
    bool required = false;
};

struct FormRecord
{
    QString name, sendTo, from, subject, greeting, smtpID;
    bool recaptcha = false;
    QList<FormField> fields;
};

// Forms of that form data, in order; a form whose JSON does not read
// or that has no name is left out.
QList<FormRecord> parseFormExport(const QString &body);

// Why a form cannot get a handler ("" when it can): a hostile name, field
// id or address.
QString formProblem(const FormRecord &form);

// "Message from a Zunds website." for an empty or "undefined" subject, etc.
QString checkFormSubject(const QString &subject);
QString checkFormGreeting(const QString &greeting);
QString checkSMTP_ID(const QString &id);

// A PHP single-quoted string literal of `text`.
QString phpLiteral(const QString &text);

struct FormHandlerText
{
    QString php;
    bool usesSMTP = false;
};

// Fills a handler template (the plain one, or the SMTP one when the form
// names a mail server). Placeholders are filled in one pass, so no value
// can bring in another placeholder.
FormHandlerText formHandlerPHP(const FormRecord &form, const QString &plainTemplate, const QString &smtpTemplate,
                               const QString &siteName, const QString &recaptchaSecret);

// The private mail configuration the SMTP handlers read: one entry per
// server id.
QString mailConfigPHP(const QList<ExportMailServer> &servers);

} // namespace zunds
