#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zunds {

class Preferences;

// The hints the canvas raises by type, and where their read-more buttons go.
struct NoticeHint
{
    QString message; // English; empty for an unknown type
    bool readMore = false;
};
NoticeHint canvasNoticeHint(const QString &type);

// The knowledge-base topic of a card type ("" for types without one).
QString noticeHelpTopic(const QString &type);
// The help site's knowledge base (setting `helpSiteBaseURL`), followed by the
// topic of the card type.
QString noticeHelpAddress(const Preferences &prefs, const QString &type);

// A canvas request ("notification" message): a reset of the comma-separated
// ids, or a message to show. None when the body is not a JSON object with
// either a `reset` member or non-empty `message` and `id` strings.
struct NoticeRequest
{
    bool reset = false;
    QStringList resetIds;
    QString message;
    QString id;
};
std::optional<NoticeRequest> parseNoticeRequest(const QString &body);

} // namespace zunds
