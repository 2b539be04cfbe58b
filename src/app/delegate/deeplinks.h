#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace zunds {

// Links that start actions in the running builder come from web pages,
// pasted text and other programs, so every one is checked before it acts.

// The longest link accepted, in UTF-8 bytes.
inline constexpr int kMaxDeepLinkBytes = 16 * 1024;
// The deepest JSON a link's data may carry (a class record needs four levels).
inline constexpr int kMaxDeepLinkJsonDepth = 16;

inline const QString kZundsActionScheme = QStringLiteral("zundsapp");
// The outside animation tool's live-preview scheme.
inline const QString kHypePreviewScheme = QStringLiteral("x-com-tumult-hype-preview");

// Whether a command-line argument is a link for us rather than a file: it
// starts with one of the two schemes and a colon, in any case.
bool isDeepLinkArgument(const QString &argument);

// The URL of a link text when it may be handled: at most kMaxDeepLinkBytes,
// strictly encoded, one of the two schemes, no user or password part.
// Otherwise nothing, with the reason in `reason`.
std::optional<QUrl> acceptDeepLink(const QString &text, QString *reason = nullptr);

// The query items, name to value: items without a name or a value are
// skipped, the last value of a repeated name wins. Values are decoded once.
QVariantMap deepLinkQueryItems(const QUrl &url);

// A `data` payload: percent-encoded standard Base64 of a compact JSON object.
// Nothing for an empty text, a bad escape, bad Base64, JSON that is not an
// object or nests deeper than kMaxDeepLinkJsonDepth; `error` says why.
std::optional<QVariantMap> decodeDeepLinkDataPayload(const QString &payload, QString *error = nullptr);

// Whether a payload has the shape of a class-library record: a CSS class
// name, text description, per-breakpoint lists of class records with text
// names and rules, and embedded assets with plain file names.
bool isClassLibraryRecord(const QVariantMap &record, QString *reason = nullptr);

// A tool window a link may open.
struct DeepLinkPanel
{
    QString name;         // the link's `panel` value
    QString toolWindowID; // its opener in ToolWindowOpeners
    QString title;        // shown when the window is not available
    bool needsProject = true;
    bool toggles = false; // the window's own command shows or hides it
};

// The panel a link names, compared exactly; nothing for other names.
const DeepLinkPanel *deepLinkPanel(const QString &name);

// The file name an install link's address ends in, reduced to a plain name
// (no folder parts, no "." or ".." names, no control characters).
QString plainPackageFileName(const QUrl &address);

} // namespace zunds
