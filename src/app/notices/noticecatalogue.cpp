/*
 * Fixed tables turn a card type into its hint text and its help topic, and a parser turns the
 * canvas's JSON into a NoticeRequest. Both tables are searched by the exact type string, so a type
 * spelled differently in one of them finds no row there. Nothing here decides whether a card
 * appears; InAppNoticeStack takes the hint or the request and makes that choice.
 */
#include "app/notices/noticecatalogue.h"

#include "platform/preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace zunds {

NoticeHint canvasNoticeHint(const QString &type)
{
    struct Row
    {
        const char *type;
        const char *message;
        bool readMore;
    };
    // A row with readMore set needs an entry under the same type in noticeHelpTopic, or its help
    // address would stop at the knowledge base itself. The three rows set to true here all have
    // one.
    static const Row rows[] = {
        {"addGlobalZund",
         "The Zund you just added is located in one of the project Global Areas. This means it will show on "
         "every page. Global Areas are typically used for the navigation and footer of a website.\n\nTake "
         "care "
         "to use the area between the blue lines for page content that is intended to be limited to this "
         "page "
         "only.",
         true},
        {"addFormFesk",
         "If you add extra inputs to a form, don't forget to give them ID's, this ensures that their data "
         "will "
         "be included when the form is posted.",
         true},
        {"addDisqusFesk",
         "We have a helpful knowledge base article covering setting up and integrating Disqus comments in "
         "sites "
         "created with Zunds.",
         true},
        {"selectTextFesk",
         "Once a Text Fesk is selected, hit return, or click a second time to edit the text value.", false},
        {"selectButtonFesk", "Once a Button Fesk is selected, click a second time to edit the label value.",
         false},
        {"selectImageFesk",
         "Once an Image Fesk is selected, you can change the image by clicking it a second time to access "
         "the "
         "Asset Manager.",
         false},
        {"preventDrop", "Sorry, this Fesk can't be placed within a similar Fesk.", false},
    };
    for (const Row &row : rows)
        if (type == QLatin1String(row.type))
            return {QString::fromUtf8(row.message), row.readMore};
    return {};
}

QString noticeHelpTopic(const QString &type)
{
    static const QList<std::pair<QString, QString>> topics = {
        {QStringLiteral("customClassBreakpoint"), QStringLiteral("custom-classes")},
        {QStringLiteral("addGlobalZund"), QStringLiteral("global-areas")},
        {QStringLiteral("addFormFesk"), QStringLiteral("forms")},
        {QStringLiteral("addDisqusFesk"), QStringLiteral("disqus")},
        {QStringLiteral("exportPublishingGuide"), QStringLiteral("publish-site-to-web")},
    };
    for (const auto &[key, topic] : topics)
        if (key == type)
            return topic;
    return {};
}

QString noticeHelpAddress(const Preferences &prefs, const QString &type)
{
    QString base = prefs.stringValue(QStringLiteral("helpSiteBaseURL"));
    if (base.isEmpty())
        base = QStringLiteral("https://zunds.app/");
    // The setting may come with or without its final slash, and without one the path would run
    // into the host name. For addFormFesk the path added is knowledge-base/forms.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("knowledge-base/") + noticeHelpTopic(type);
}

std::optional<NoticeRequest> parseNoticeRequest(const QString &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    NoticeRequest request;
    // The member's presence decides, not its value, so a false reset still resets. It is tested
    // first, so a message in the same object is ignored.
    if (object.contains(QLatin1String("reset"))) {
        request.reset = true;
        // An id of "a, b,," gives a and b, because parts are trimmed and empty ones dropped. A
        // missing or non-string id reads as empty text and leaves the list empty, which still
        // counts as a reset.
        const QStringList parts = object.value(QLatin1String("id")).toString().split(QLatin1Char(','));
        for (const QString &part : parts)
            if (!part.trimmed().isEmpty())
                request.resetIds << part.trimmed();
        return request;
    }
    const QJsonValue message = object.value(QLatin1String("message"));
    const QJsonValue id = object.value(QLatin1String("id"));
    if (!message.isString() || !id.isString() || message.toString().isEmpty() || id.toString().isEmpty())
        return std::nullopt;
    request.message = message.toString();
    request.id = id.toString();
    return request;
}

} // namespace zunds
