/*
 * Checks a resources call and builds its request body. The handler accepts the action, demands a
 * projectID for every action and then picks the payload helper for those actions that carry a
 * list. The helpers share one convention: they fill an output array and return either nothing or
 * the error text, and the handler turns that text into an error result in one place. Actions that
 * just list something go out with action and projectID alone.
 */
#include "tools.h"

#include "argumentreaders.h"
#include "bridgeclient.h"
#include "classpayload.h"

#include <QFileInfo>

// manage_zunds_resources: every argument is checked here, so a malformed call
// gets a precise message and never reaches the builder; then one POST to /resources.

namespace zunds::mcp {

namespace {

// Counts decoded bytes, not Base64 characters: 6291456 bytes arrive as 8388608 characters of text.
constexpr qsizetype kMaxImageBytes = 6 * 1024 * 1024;

// Fills colors with the items as they were sent, extra members included. The first item without a
// name or color ends the loop; colors may then be partly filled, which does no harm because the
// caller drops the body on failure.
std::optional<QString> colorsPayload(const QJsonObject &arguments, QJsonArray *colors)
{
    const auto items = toolArgumentObjectArray(QStringLiteral("colors"), arguments);
    if (!items || items->isEmpty())
        return QStringLiteral("Missing colors array for add-global-color action.");
    for (const QJsonObject &item : *items) {
        if (item.value(QStringLiteral("name")).toString().isEmpty())
            return QStringLiteral("Each color item requires a name value.");
        if (item.value(QStringLiteral("color")).toString().isEmpty())
            return QStringLiteral("Each color item requires a color value.");
        colors->append(item);
    }
    return std::nullopt;
}

// Strict standard Base64: padded, no white space or other stray characters.
std::optional<QByteArray> decodedBase64(const QString &text)
{
    // Padded Base64 comes in groups of four characters: "QUI=" passes, while the same data without
    // its padding, "QUI", has three and is refused.
    if (text.size() % 4 != 0)
        return std::nullopt;
    // The abort option makes a stray character an error instead of skipping it. Data that decodes
    // to nothing counts as a failure too.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    // The decoder saw the Latin-1 copy, in which characters outside Latin-1 may be lost or
    // replaced, so the original text is searched for anything beyond ASCII.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    return std::move(decoded.decoded);
}

// Checks one asset and rebuilds it in entry from known members, so unknown ones are not passed on.
// The source decides the path taken: url, path, or what is left, data. Returns the error text, or
// nothing on success; entry is of use just in the second case.
std::optional<QString> assetEntry(const QJsonObject &item, QJsonObject *entry)
{
    const QString name = item.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        return QStringLiteral("Each asset item requires a name value.");
    const QString url = item.value(QStringLiteral("url")).toString();
    const QString path = item.value(QStringLiteral("path")).toString();
    const QString data = item.value(QStringLiteral("data")).toString();
    const QString mimeType = item.value(QStringLiteral("mimeType")).toString();
    // Adds up the sources that are present: none gives 0, url together with data gives 2, and both
    // are refused. A value that is not a string reads as empty and counts as absent.
    if (int(!url.isEmpty()) + int(!path.isEmpty()) + int(!data.isEmpty()) != 1)
        return QStringLiteral("Each asset requires exactly one source: url, data or path.");

    *entry = QJsonObject{{QStringLiteral("name"), name}};
    const QJsonValue embed = item.value(QStringLiteral("embed"));
    if (!url.isEmpty()) {
        if (url.toLower().startsWith(QLatin1String("file://")))
            return QStringLiteral("Local files must use the path property instead of url. Example: path: "
                                  "\"/Users/example/image.png\".");
        entry->insert(QStringLiteral("url"), url);
        // A value that is not a boolean, such as the string "true", is left out rather than
        // converted or refused.
        if (embed.isBool())
            entry->insert(QStringLiteral("embed"), embed);
        return std::nullopt;
    }
    if (!path.isEmpty()) {
        // A relative path would be resolved against the working directory of this process, which
        // the caller does not know.
        if (!path.startsWith(u'/'))
            return QStringLiteral("Local asset path must be absolute: ") + name + u'.';
        // These tests run in this process; the file is not opened here and only its path is sent.
        const QFileInfo file(path);
        if (!file.exists() || file.isDir() || !file.isReadable())
            return QStringLiteral("Local asset file does not exist or is not readable: ") + path + u'.';
        static const QStringList extensions{
            QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
            QStringLiteral("webp"), QStringLiteral("svg"),  QStringLiteral("ico"),
            QStringLiteral("zip"),  QStringLiteral("mp3"),  QStringLiteral("mp4")};
        // The suffix is what follows the last dot, so "photo.final.PNG" gives "png". A name
        // without a dot gives an empty suffix and is refused.
        const QString extension = file.suffix().toLower();
        if (!extensions.contains(extension))
            return QStringLiteral("Unsupported local asset format: ") + extension + u'.';
        entry->insert(QStringLiteral("path"), path);
        if (embed.isBool())
            entry->insert(QStringLiteral("embed"), embed);
        return std::nullopt;
    }
    static const QStringList mimeTypes{QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                       QStringLiteral("image/webp"), QStringLiteral("image/gif"),
                                       QStringLiteral("image/svg+xml")};
    const QString lowerMime = mimeType.toLower();
    if (!mimeTypes.contains(lowerMime))
        return QStringLiteral(
            "Invalid or missing mimeType. Supported types: image/png, image/jpeg, image/webp, "
            "image/gif, image/svg+xml.");
    // Decoding serves to check the text and measure it. The request carries the Base64 text as it
    // came, not these bytes.
    const auto bytes = decodedBase64(data);
    if (!bytes)
        return QStringLiteral("Invalid Base64 image data for asset: ") + name + u'.';
    // Exactly 6 MB still passes; one byte more is refused.
    if (bytes->size() > kMaxImageBytes)
        return QStringLiteral("Image data exceeds the maximum size of 6 MB: ") + name + u'.';
    entry->insert(QStringLiteral("data"), data);
    entry->insert(QStringLiteral("mimeType"), lowerMime);
    // Set whatever the item says, so embed: false has no effect on an asset sent as data.
    entry->insert(QStringLiteral("embed"), true);
    return std::nullopt;
}

// One bad asset refuses the whole call: its message is returned at once and later items are not
// looked at.
std::optional<QString> assetsPayload(const QJsonObject &arguments, QJsonArray *assets)
{
    const auto items = toolArgumentObjectArray(QStringLiteral("assets"), arguments);
    if (!items || items->isEmpty())
        return QStringLiteral("Missing assets array for add-asset action.");
    for (const QJsonObject &item : *items) {
        QJsonObject entry;
        if (auto failure = assetEntry(item, &entry))
            return failure;
        assets->append(entry);
    }
    return std::nullopt;
}

// More lenient than the other helpers: a missing or non-array value fails, but unusable entries
// are skipped. ["a1", 7, ""] becomes ["a1"], and an empty array is accepted and sent as it is.
std::optional<QString> assetIDsPayload(const QJsonObject &arguments, QJsonArray *ids)
{
    const QJsonValue value = arguments.value(QStringLiteral("assetIDs"));
    if (!value.isArray())
        return QStringLiteral("Missing or invalid assetIDs array for view-assets action.");
    for (const QJsonValue id : value.toArray()) {
        if (id.isString() && !trimmedText(id.toString()).isEmpty())
            ids->append(id);
    }
    return std::nullopt;
}

} // namespace

void manageResourcesTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done)
{
    ToolResult refusal;
    const auto action = checkedAction(
        arguments,
        {QStringLiteral("global-color-list"), QStringLiteral("add-global-color"),
         QStringLiteral("class-list"), QStringLiteral("add-project-class"),
         QStringLiteral("update-project-class"), QStringLiteral("asset-list"), QStringLiteral("view-assets"),
         QStringLiteral("add-asset"), QStringLiteral("interaction-list"), QStringLiteral("theme-list"),
         QStringLiteral("animation-list")},
        QStringLiteral("Unsupported resources action: "),
        QStringLiteral(
            "Use global-color-list, add-global-color, class-list, add-project-class, update-project-class, "
            "asset-list, view-assets, add-asset, interaction-list theme-list or animation-list."),
        &refusal);
    if (!action) {
        done(refusal);
        return;
    }
    const auto projectID = presentText(QStringLiteral("projectID"), arguments);
    if (!projectID) {
        done(textResult(QStringLiteral("Missing projectID value for ") + *action + QStringLiteral(" action."),
                        true));
        return;
    }
    QJsonObject body{{QStringLiteral("action"), *action}, {QStringLiteral("projectID"), *projectID}};
    // Shared by the branches below, of which at most one runs. A branch may insert a partly filled
    // list, because the failure test further down returns before the body is posted.
    std::optional<QString> failure;
    QJsonArray list;
    if (*action == u"add-global-color") {
        failure = colorsPayload(arguments, &list);
        body.insert(QStringLiteral("colors"), list);
    } else if (*action == u"add-project-class" || *action == u"update-project-class") {
        auto classes =
            *action == u"add-project-class" ? classAdditionPayload(arguments) : classUpdatePayload(arguments);
        // The class helpers give either an error text or the finished array in one variant, unlike
        // the helpers above, so the text is moved into failure to end in the same test.
        if (auto *message = std::get_if<QString>(&classes))
            failure = *message;
        else
            body.insert(QStringLiteral("classes"), std::get<QJsonArray>(classes));
    } else if (*action == u"add-asset") {
        failure = assetsPayload(arguments, &list);
        body.insert(QStringLiteral("assets"), list);
    } else if (*action == u"view-assets") {
        failure = assetIDsPayload(arguments, &list);
        body.insert(QStringLiteral("assetIDs"), list);
    }
    if (failure) {
        done(textResult(*failure, true));
        return;
    }
    context.bridge->bridgePost(QStringLiteral("/resources"), body,
                               QStringLiteral("Could not get Zunds resources."), std::move(done));
}

} // namespace zunds::mcp
