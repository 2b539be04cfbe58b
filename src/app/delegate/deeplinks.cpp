/*
 * Checks and decodes the parts of a link, keeping nothing between calls but constant tables.
 * acceptDeepLink judges the address as a whole and deepLinkQueryItems splits its query;
 * decodeDeepLinkDataPayload then takes one value through percent-encoding, Base64 and JSON to a
 * map, and isClassLibraryRecord tests that map field by field. A refusal comes back as nullopt or
 * false, with a reason written only when the caller passed a place for it. Panel names and package
 * file names have lookups of their own, which answer with a null pointer or an empty string.
 */
#include "app/delegate/deeplinks.h"

#include "app/shell/toolwindowopeners.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <utility>
#include <vector>

namespace zunds {

namespace {

// Works on code units rather than QChar's digit tests, which would also accept digits of other
// scripts. 'f' gives 102 - 97 + 10 = 15, and anything that is not a hex digit gives -1.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Percent-decoding that refuses what a lenient decoder lets through: a "%"
// without two hex digits after it, and anything outside printable ASCII.
std::optional<QByteArray> strictPercentDecode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            // Both digits must lie inside the text. In "ab%4" the sign is at 2 and the size is 4,
            // so 2 + 2 >= 4 refuses it; in "%41" 0 + 2 < 3 passes.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text.at(i + 1));
            const int low = hexValue(text.at(i + 2));
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, the plus sign. The jump by two below, with the loop's
            // own step, moves past both digits.
            out.append(char(high * 16 + low));
            i += 2;
        } else if (c.unicode() > 0x20 && c.unicode() < 0x7f) {
            out.append(char(c.unicode()));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool isBase64Text(const QByteArray &bytes)
{
    // Padding is required: "QQ==" passes, "QQ" does not. The loop below lets "=" stand anywhere,
    // and one in the wrong place is left for the decoder in decodeDeepLinkDataPayload to refuse.
    // The URL variant's "-" and "_" are not accepted.
    if (bytes.isEmpty() || bytes.size() % 4 != 0)
        return false;
    for (const char c : bytes) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!ok)
            return false;
    }
    return true;
}

// Depth of nested arrays and objects, walked without recursion.
int jsonDepth(const QJsonValue &root)
{
    int deepest = 0;
    // The root counts as level 1 and plain values add none: {"a":[1]} gives 2, the object at 1 and
    // the array at 2. A root that is neither array nor object would give 0.
    std::vector<std::pair<QJsonValue, int>> stack{{root, 1}};
    while (!stack.empty()) {
        auto [value, depth] = std::move(stack.back());
        stack.pop_back();
        if (!value.isArray() && !value.isObject())
            continue;
        deepest = std::max(deepest, depth);
        // Stops at the first level past the limit, so deeply nested input is not walked to its
        // end. A result above the limit therefore means "too deep", not the real depth.
        if (deepest > kMaxDeepLinkJsonDepth)
            return deepest;
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                stack.emplace_back(item, depth + 1);
        } else {
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                stack.emplace_back(it.value(), depth + 1);
        }
    }
    return deepest;
}

// Always returns false, so a bool check can store its reason and leave in one statement; the
// functions returning an optional ignore the result and return nullopt themselves.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

bool isPlainFileName(const QString &name)
{
    // "." and ".." name folders, not files. Both kinds of slash are refused below whatever the
    // platform, so a name that passes stays a single path component. The limit of 255 counts
    // UTF-16 units, not bytes.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 255)
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isRecordList(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant &item : value.toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap record = item.toMap();
        const QVariant breakpoint = record.value(QStringLiteral("breakpoint"));
        // A missing key gives an invalid variant, whose type is not QString, so these tests also
        // demand that the key is present. A JSON number arrives as LongLong or Double depending on
        // its value, 2 or 2.5 for instance, so both types are accepted beside text. An empty list
        // passes, as there is no record to fail.
        if (record.value(QStringLiteral("name")).typeId() != QMetaType::QString ||
            record.value(QStringLiteral("rules")).typeId() != QMetaType::QString ||
            !(breakpoint.typeId() == QMetaType::QString || breakpoint.typeId() == QMetaType::Double ||
              breakpoint.typeId() == QMetaType::LongLong))
            return false;
    }
    return true;
}

} // namespace

bool isDeepLinkArgument(const QString &argument)
{
    for (const QString &scheme : {kZundsActionScheme, kHypePreviewScheme}) {
        // The size is compared first so that at() stays in range. The colon must follow the scheme
        // directly: "zundsapp:x" matches, "zundsapplication" does not. This only recognises a
        // link; acceptDeepLink decides whether it may run.
        if (argument.size() > scheme.size() && argument.at(scheme.size()) == QLatin1Char(':') &&
            argument.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<QUrl> acceptDeepLink(const QString &text, QString *reason)
{
    // Measured in UTF-8, because size() counts UTF-16 units: "é" is one unit but two bytes. A text
    // of exactly the limit still passes.
    if (text.toUtf8().size() > kMaxDeepLinkBytes) {
        fail(reason, QStringLiteral("longer than %1 bytes").arg(kMaxDeepLinkBytes));
        return std::nullopt;
    }
    // Looked for in the raw text before parsing, so the refusal can name this cause and the parser
    // gets no chance to encode a space.
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f) {
            fail(reason, QStringLiteral("white space or control characters"));
            return std::nullopt;
        }
    }
    // Strict mode refuses a malformed address where the tolerant default would try to mend it, for
    // example by encoding a stray "%".
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        fail(reason, QStringLiteral("not a valid address"));
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != kZundsActionScheme && scheme != kHypePreviewScheme) {
        // The scheme is cut to 40 characters because the reason ends up in the log and the link's
        // sender chose the text.
        fail(reason, QStringLiteral("scheme \"%1\" is not handled").arg(url.scheme().left(40)));
        return std::nullopt;
    }
    if (!url.userInfo().isEmpty()) {
        fail(reason, QStringLiteral("carries a user or password"));
        return std::nullopt;
    }
    return url;
}

QVariantMap deepLinkQueryItems(const QUrl &url)
{
    QVariantMap items;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        // insert() replaces, so the last non-empty value of a repeated name wins: panel=a&panel=b
        // gives b, while panel=a&panel= keeps a.
        if (!name.isEmpty() && !value.isEmpty())
            items.insert(name, value);
    }
    return items;
}

std::optional<QVariantMap> decodeDeepLinkDataPayload(const QString &payload, QString *error)
{
    if (payload.isEmpty()) {
        fail(error, QStringLiteral("empty payload"));
        return std::nullopt;
    }
    // The value from deepLinkQueryItems has already been percent-decoded once, and this removes a
    // second layer if there is one. "%252B" in the link arrives as "%2B" and becomes "+"; "%2B"
    // arrives as "+" and passes unchanged.
    const auto text = strictPercentDecode(payload);
    if (!text || text->isEmpty()) {
        fail(error, QStringLiteral("bad percent-encoding"));
        return std::nullopt;
    }
    if (!isBase64Text(*text)) {
        fail(error, QStringLiteral("bad Base64"));
        return std::nullopt;
    }
    // Without the abort flag, Qt would skip what it cannot decode and return the rest as if it
    // were whole.
    const auto decoded = QByteArray::fromBase64Encoding(*text, QByteArray::Base64Encoding |
                                                                   QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        fail(error, QStringLiteral("bad Base64"));
        return std::nullopt;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(error, QStringLiteral("Deep link JSON decode error: %1").arg(parseError.errorString()));
        return std::nullopt;
    }
    // A top-level array is valid JSON but has no named fields, so it is refused; an empty object
    // passes and is left to the caller's own checks.
    if (!document.isObject()) {
        fail(error, QStringLiteral("Deep link JSON decode error: (null)"));
        return std::nullopt;
    }
    // Tested before the conversion, so a caller never gets a map nested deeper than the limit.
    if (jsonDepth(document.object()) > kMaxDeepLinkJsonDepth) {
        fail(error, QStringLiteral("Deep link JSON decode error: nested deeper than %1").arg(kMaxDeepLinkJsonDepth));
        return std::nullopt;
    }
    return document.object().toVariantMap();
}

bool isClassLibraryRecord(const QVariantMap &record, QString *reason)
{
    // One optional dot, one optional hyphen, then a letter or underscore and up to 199 further
    // characters. ".-card_1" passes; "1col" and "--x" fail, because what follows the prefix must
    // not be a digit or a second hyphen.
    static const QRegularExpression className(QStringLiteral("^\\.?-?[A-Za-z_][A-Za-z0-9_-]{0,199}$"));
    const QVariant name = record.value(QStringLiteral("name"));
    if (name.typeId() != QMetaType::QString || !className.match(name.toString()).hasMatch())
        return fail(reason, QStringLiteral("the class name is missing or not a CSS class name"));
    if (record.contains(QStringLiteral("description")) &&
        record.value(QStringLiteral("description")).typeId() != QMetaType::QString)
        return fail(reason, QStringLiteral("the description is not text"));
    // The four lists are optional and only those present are tested, so a record with nothing but
    // a valid name passes. Keys this function does not know are neither refused nor removed.
    for (int breakpoint = 1; breakpoint <= 4; ++breakpoint) {
        const QString key = QStringLiteral("breakpoint-%1").arg(breakpoint);
        if (record.contains(key) && !isRecordList(record.value(key)))
            return fail(reason, QStringLiteral("%1 is not a list of class records").arg(key));
    }
    if (record.contains(QStringLiteral("assets"))) {
        const QVariant assets = record.value(QStringLiteral("assets"));
        if (assets.typeId() != QMetaType::QVariantList)
            return fail(reason, QStringLiteral("the assets are not a list"));
        for (const QVariant &item : assets.toList()) {
            // An item that is not a map converts to an empty one, so reading type from it does no
            // harm and the typeId test below refuses it.
            const QVariantMap asset = item.toMap();
            const QString type = asset.value(QStringLiteral("type")).toString();
            // The content is only required to be text; it is not decoded here, even when the type
            // is "base64".
            if (item.typeId() != QMetaType::QVariantMap ||
                !isPlainFileName(asset.value(QStringLiteral("name")).toString()) ||
                (type != QLatin1String("data") && type != QLatin1String("base64")) ||
                asset.value(QStringLiteral("data")).typeId() != QMetaType::QString)
                return fail(reason, QStringLiteral("an asset has no plain file name, type or data"));
        }
    }
    return true;
}

const DeepLinkPanel *deepLinkPanel(const QString &name)
{
    // The table is static so that the pointer handed out stays valid after the call; the caller
    // does not own it.
    static const QList<DeepLinkPanel> panels = {
        {QStringLiteral("font_manager"), toolwindow::fontManager, QStringLiteral("Font Manager"), false, false},
        {QStringLiteral("ext_manager"), toolwindow::extensionManager, QStringLiteral("Extension Manager"), false,
         false},
        {QStringLiteral("asset_manager"), toolwindow::assetManager, QStringLiteral("Asset Manager"), true, false},
        {QStringLiteral("class_manager"), toolwindow::classManager, QStringLiteral("Class Manager"), true, true},
        {QStringLiteral("colour_manager"), toolwindow::colorManager, QStringLiteral("Colour Manager"), true,
         false},
        {QStringLiteral("menu_manager"), toolwindow::menuManager, QStringLiteral("Menu Manager"), true, false},
        {QStringLiteral("icon_manager"), toolwindow::iconManager, QStringLiteral("Icon Manager"), true, true},
        {QStringLiteral("interaction_manager"), toolwindow::interactionBuilder,
         QStringLiteral("Interaction Builder"), true, false},
        {QStringLiteral("code_editor"), toolwindow::codeEditor, QStringLiteral("Code Editor"), true, false},
        {QStringLiteral("extractor"), toolwindow::extractor, QStringLiteral("Style Extractor"), true, false},
        {QStringLiteral("mail_manager"), toolwindow::mailServerManager, QStringLiteral("Mail Server Manager"),
         true, false},
        {QStringLiteral("project_overview"), toolwindow::projectOverview, QStringLiteral("Project Overview"),
         true, false},
    };
    // Bound by reference on purpose: the address returned must be that of the table's entry, as a
    // copy would be gone after the loop. Names match by exact case, so "Font_Manager" finds
    // nothing.
    for (const DeepLinkPanel &panel : panels) {
        if (panel.name == name)
            return &panel;
    }
    return nullptr;
}

QString plainPackageFileName(const QUrl &address)
{
    // Decoded before it is cut, so an encoded separator splits the name too: "/files/a%2Fb.zex"
    // gives "b.zex", and "x%5Cy.zex" gives "y.zex". A path ending in a slash leaves an empty name,
    // which is refused at the end.
    QString name = address.path(QUrl::FullyDecoded);
    name = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString plain;
    for (const QChar c : std::as_const(name)) {
        // Control characters are dropped here rather than refused, so the final check can only
        // fail on an empty name, "." or "..", or the length.
        if (c.category() != QChar::Other_Control)
            plain.append(c);
    }
    return isPlainFileName(plain) ? plain : QString();
}

} // namespace zunds
