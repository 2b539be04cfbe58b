/*
 * Turns a JSON request to edit canvas elements into a list of change items and runs that list in
 * the canvas page. The route handler reads the body, targetElementEditPayload checks it and builds
 * the items, and a single script call carries them over; the page's JSON answer becomes the reply.
 * Colours and images need the open document, so they go through two callbacks that
 * documentConversions fills with calls to the main thread. The handler blocks the bridge thread
 * while it waits for those calls, so it has to be started away from the main thread.
 */
#include "ai/bridge/elementroutes.h"

#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgemainthread.h"
#include "ai/bridge/bridgereply.h"
#include "assets/workingcopies.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace zunds {

namespace {

const QString kElOk = QStringLiteral("ok");
const QString kElError = QStringLiteral("error");
const QString kElType = QStringLiteral("type");
const QString kElValue = QStringLiteral("value");
const QString kElKey = QStringLiteral("key");
const QString kElBreakpoint = QStringLiteral("breakpoint");

QJsonObject changeItem(const QString &type, const QString &value)
{
    return QJsonObject{{kElType, type}, {kElValue, value}};
}

// A missing member, null, a number or an object gives the same empty string as an empty text, so
// callers need to test only isEmpty(). Numbers are not converted: {"text": 5} counts as no text.
QString nonEmptyString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Takes off one dot: ".card" becomes "card", while "..card" becomes ".card", which isClassName
// then refuses.
QString withoutLeadingDot(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) ? name.mid(1) : name;
}

// One class name as CSS writes it after the dot: an identifier, no spaces,
// nothing that could close the attribute or start another rule.
bool isClassName(const QString &name)
{
    // One leading hyphen may stand before a letter or underscore: "-a" and "_x1" pass, "--a", "-1"
    // and "1a" fail.
    static const QRegularExpression pattern(QStringLiteral("^-?[A-Za-z_][A-Za-z0-9_-]*$"));
    return name.size() <= 256 && pattern.match(name).hasMatch();
}

// Gives the lower-case extension without its dot, or an empty string when the last path segment
// has no dot. The query and fragment are cut first because they may hold slashes and dots of their
// own: "img/pic.PNG?f=a/b.zip" gives "png", but would give "zip" if the segment were taken first.
QString extensionOf(const QString &path)
{
    QString tail = path;
    const qsizetype cut = tail.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        tail.truncate(cut);
    tail = tail.section(QLatin1Char('/'), -1);
    const qsizetype dot = tail.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : tail.mid(dot + 1).toLower();
}

// Expects the form extensionOf returns, lower case and without a dot. An empty extension is not in
// the list, so a path without one is no image.
bool isShownImageType(const QString &extension)
{
    static const QStringList types = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("webp"), QStringLiteral("ico")};
    return types.contains(extension);
}

// Decides in convertImagePath whether a web address stays as it is or gives way to the new asset's
// path. It does not decide what may be shown: a kept "clip.mp4" still has to pass the image test
// at the end.
bool isKeptAddressType(const QString &extension)
{
    static const QStringList types = {QStringLiteral("zip"), QStringLiteral("mp3"), QStringLiteral("mp4")};
    return isShownImageType(extension) || types.contains(extension);
}

// The alignment rows: both members non-empty strings.
std::optional<QJsonObject> alignmentItem(const QJsonObject &body, const QString &member, const QString &type)
{
    // toObject() gives an empty object for a missing or wrongly typed member, so both end at the
    // same nullopt and no item is made.
    const QJsonObject object = body.value(member).toObject();
    const QString direction = nonEmptyString(object, QStringLiteral("direction"));
    const QString breakpoint = nonEmptyString(object, kElBreakpoint);
    if (direction.isEmpty() || breakpoint.isEmpty())
        return std::nullopt;
    // {"direction": "center", "breakpoint": "md"} becomes an item with breakpoint "md" and value
    // "center". Neither text is compared with a list of known values here.
    return QJsonObject{{kElType, type}, {kElBreakpoint, breakpoint}, {kElValue, direction}};
}

// Echoes the refused value under the given member name, so the client can tell which of several
// ids or classes stopped the request.
QJsonObject refusal(const QString &error, const QString &member, const QString &value)
{
    return QJsonObject{{kElOk, false}, {kElError, error}, {member, value}};
}

} // namespace

// An empty id fails because at least one character is needed. targetElementEditPayload relies on
// this: it passes an empty string for an id that is not a JSON string.
bool isCanvasElementID(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

// There are three outcomes to keep apart. A path or the text "invalid" is a value, and the caller
// makes a change item from either; nullopt means the asset could not be added, and the caller
// leaves the item out.
std::optional<QString> convertImagePath(const QString &text, const QJsonArray &assets,
                                        const std::function<QStringList(const QString &name)> &addAsset,
                                        const std::function<QJsonArray()> &assetsAfter,
                                        const std::function<QString(const QString &path)> &embeddedCopyOf)
{
    // The comparison is exact and comes before the web address test, so an asset whose stored path
    // is itself a web address is not added a second time.
    bool listed = false;
    for (const QJsonValue &asset : assets)
        listed = listed || asset.toObject().value(QStringLiteral("path")).toString() == text;
    QString path;
    if (listed) {
        path = text;
    } else if (text.startsWith(QLatin1String("http"))) {
        // The prefix test also lets a text such as "httpfoo" in, so the parsed scheme decides. The
        // prefix is case-sensitive: an address starting with "HTTP" goes to the last branch and
        // ends as "invalid".
        const QUrl url(text);
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            return QStringLiteral("invalid");
        // The asset is named after the last path segment without its final extension:
        // "/img/hero.large.png" gives "hero.large". A path ending in a slash, or a segment such as
        // ".png", leaves nothing, and the name becomes "image".
        QString name = url.path().section(QLatin1Char('/'), -1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        if (name.isEmpty())
            name = QStringLiteral("image");
        // The asset is added for every unlisted web address that gets this far, including those
        // whose address is then kept as the image value.
        const QStringList added = addAsset(name);
        if (added.isEmpty())
            return std::nullopt;
        path = text;
        // An address ending in "photo.jpg" stays; one ending in "photo.gif" is replaced by the
        // path of the first added asset. The list has to be read again because `assets` was taken
        // before the addition. Ids are compared as text, so the number 7 matches "7". When no
        // record matches, `path` is still the address and faces the type test below.
        if (!isKeptAddressType(extensionOf(text))) {
            for (const QJsonValue &asset : assetsAfter()) {
                const QJsonObject record = asset.toObject();
                if (record.value(QStringLiteral("id")).toVariant().toString() == added.first()) {
                    path = record.value(QStringLiteral("path")).toString();
                    break;
                }
            }
        }
    } else {
        // Only the project's own assets and added web images reach the page.
        return QStringLiteral("invalid");
    }
    // The callback is optional, and calling an empty std::function throws. The mapping comes
    // before the type test, so the test judges the path that is really handed out.
    if (embeddedCopyOf)
        path = embeddedCopyOf(path);
    return isShownImageType(extensionOf(path)) ? path : QStringLiteral("invalid");
}

// Works in two passes: the first can refuse the request, the second appends the items. In the
// second pass a member of the wrong type or without a usable value is skipped without a message,
// and the request fails only if no item is left. The function touches the document solely through
// `conversions`.
QJsonObject targetElementEditPayload(const QJsonObject &body, const ElementEditConversions &conversions)
{
    // A single id still has to come in an array: {"targetIDs": "a1"} is refused like a missing
    // member.
    const QJsonValue targets = body.value(QStringLiteral("targetIDs"));
    if (!targets.isArray() || targets.toArray().isEmpty())
        return bridgeErrorReply(QStringLiteral("Missing targetIDs"));
    const QJsonArray targetIDs = targets.toArray();
    // The ids reach the page as data, but a target the canvas cannot have
    // stops the request before anything is added or sent.
    for (const QJsonValue &id : targetIDs)
        if (!isCanvasElementID(id.isString() ? id.toString() : QString()))
            return refusal(QStringLiteral("Invalid targetID"), QStringLiteral("targetID"),
                           id.isString() ? id.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{id})
                                                                                   .toJson(QJsonDocument::Compact)));

    // Checks that refuse the whole request come before any conversion adds
    // a swatch or an asset.
    QStringList addNames, removeNames;
    // Each member name is paired with the list it fills, so adding and removing go through the
    // same checks. Entries that are empty or not strings are skipped, but one malformed name
    // refuses the request; the refusal repeats the entry as sent, with its dot.
    for (const auto &[member, names] : {std::pair{QStringLiteral("addClasses"), &addNames},
                                        std::pair{QStringLiteral("removeClasses"), &removeNames}}) {
        for (const QJsonValue &entry : body.value(member).toArray()) {
            if (!entry.isString() || entry.toString().isEmpty())
                continue;
            const QString name = withoutLeadingDot(entry.toString());
            if (!isClassName(name))
                return refusal(QStringLiteral("The class name is invalid."), QStringLiteral("className"),
                               entry.toString());
            names->append(name);
        }
    }
    // A move needs a target and the position "before" or "after" in any letter case. If either is
    // missing or unknown, `moves` is false and no item is made; the target id is checked only for
    // a move that would be carried out.
    const QJsonObject move = body.value(QStringLiteral("moveElement")).toObject();
    const QString moveTarget = nonEmptyString(move, QStringLiteral("insertTargetID"));
    const QString movePosition = nonEmptyString(move, QStringLiteral("position")).toLower();
    const bool moves = !moveTarget.isEmpty() &&
                       (movePosition == QLatin1String("before") || movePosition == QLatin1String("after"));
    if (moves && !isCanvasElementID(moveTarget))
        return refusal(QStringLiteral("Invalid targetID"), QStringLiteral("targetID"), moveTarget);
    const QString colour = nonEmptyString(body, QStringLiteral("setGlobalColorID"));
    // A text with "#" or lower-case "rgb" goes to the swatch conversion; anything else must look
    // like a swatch id. "12" and "-3" pass, while "12345" and "red" are refused.
    const bool colourValue = colour.contains(QLatin1Char('#')) || colour.contains(QLatin1String("rgb"));
    // Swatch ids are numbers of up to four digits wherever they enter.
    static const QRegularExpression swatchID(QStringLiteral("^-?\\d{1,4}$"));
    if (!colour.isEmpty() && !colourValue && !swatchID.match(colour).hasMatch())
        return refusal(QStringLiteral("Invalid swatch ID"), QStringLiteral("swatchID"), colour);

    // The items follow the order of this code, not the order of members in the request. Moving,
    // duplicating and deleting come last, after the edits to the element itself.
    QJsonArray edits;
    if (const QString text = nonEmptyString(body, QStringLiteral("text")); !text.isEmpty())
        edits.append(changeItem(QStringLiteral("set-text"), text));
    if (const QString html = nonEmptyString(body, QStringLiteral("html")); !html.isEmpty())
        edits.append(changeItem(QStringLiteral("set-html"), html));
    if (!colour.isEmpty()) {
        // Without a callback or a resulting swatch only the colour item is dropped; the other
        // edits go on.
        std::optional<QString> id;
        if (colourValue)
            id = conversions.swatchForColour ? conversions.swatchForColour(colour) : std::nullopt;
        else
            id = colour;
        if (id && !id->isEmpty())
            edits.append(changeItem(QStringLiteral("set-global-color-id"), *id));
    }
    // "invalid" is appended like a path, so the page receives it; only an absent value leaves the
    // item out.
    if (const QString image = nonEmptyString(body, QStringLiteral("setImagePath")); !image.isEmpty()) {
        const std::optional<QString> path = conversions.imagePath ? conversions.imagePath(image) : std::nullopt;
        if (path)
            edits.append(changeItem(QStringLiteral("set-image-path"), *path));
    }
    if (const QString theme = nonEmptyString(body, QStringLiteral("setThemeID")); !theme.isEmpty())
        edits.append(changeItem(QStringLiteral("set-theme-id"), theme));
    for (const QString &name : std::as_const(addNames))
        edits.append(changeItem(QStringLiteral("add-class"), name));
    for (const QString &name : std::as_const(removeNames))
        edits.append(changeItem(QStringLiteral("remove-class"), name));
    if (const QString animation = nonEmptyString(body, QStringLiteral("setAnimation")); !animation.isEmpty())
        edits.append(changeItem(QStringLiteral("set-animation"), animation));
    // Unlike most members, an attribute may have an empty value: {"hidden": ""} makes an item.
    // Numbers and booleans are skipped. QJsonObject keeps its keys sorted, so the items come in
    // key order.
    const QJsonObject attributes = body.value(QStringLiteral("setAttributes")).toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        if (!it.key().isEmpty() && it.value().isString())
            edits.append(QJsonObject{{kElType, QStringLiteral("set-attribute")}, {kElKey, it.key()},
                                     {kElValue, it.value().toString()}});
    for (const QJsonValue &entry : body.value(QStringLiteral("removeAttributes")).toArray())
        if (entry.isString() && !entry.toString().isEmpty())
            edits.append(QJsonObject{{kElType, QStringLiteral("remove-attribute")}, {kElKey, entry.toString()}});
    if (auto item = alignmentItem(body, QStringLiteral("setTextAlignment"), QStringLiteral("set-text-alignment")))
        edits.append(*item);
    if (auto item =
            alignmentItem(body, QStringLiteral("setElementAlignment"), QStringLiteral("set-element-alignment")))
        edits.append(*item);
    // The event name is lowered before the comparison, so "Click" is sent as "click". Another
    // event or a missing interactionID makes no item.
    const QJsonObject interaction = body.value(QStringLiteral("setCustomInteraction")).toObject();
    const QJsonValue event = interaction.value(QStringLiteral("event"));
    const QString eventName = event.isString() ? event.toString().toLower() : QString();
    const QString interactionID = nonEmptyString(interaction, QStringLiteral("interactionID"));
    if ((eventName == QLatin1String("click") || eventName == QLatin1String("mouseover") ||
         eventName == QLatin1String("mouseleave")) &&
        !interactionID.isEmpty())
        edits.append(QJsonObject{{kElType, QStringLiteral("set-custom-interaction")}, {kElKey, eventName},
                                 {kElValue, interactionID}});
    // The key holds the element to insert next to and the value the side: target "b2" with "After"
    // gives key "b2" and value "after".
    if (moves)
        edits.append(QJsonObject{{kElType, QStringLiteral("move")}, {kElKey, moveTarget}, {kElValue, movePosition}});
    if (bridgeBoolValue(body.value(QStringLiteral("duplicate"))))
        edits.append(changeItem(QStringLiteral("duplicate"), QStringLiteral("true")));
    if (bridgeBoolValue(body.value(QStringLiteral("delete"))))
        edits.append(changeItem(QStringLiteral("delete"), QStringLiteral("true")));

    // This can also happen after a conversion has run, for example when the only edit was a colour
    // that gave no swatch.
    if (edits.isEmpty())
        return QJsonObject{{kElOk, false}, {QStringLiteral("targetIDs"), targetIDs},
                           {kElError, QStringLiteral("No valid edits supplied")}};
    // Two ids and three items give targetCount 2 and editCount 3; an id sent twice counts twice.
    // Only `payload` goes to the page, the other members are for the client.
    return QJsonObject{{kElOk, true},
                       {QStringLiteral("action"), QStringLiteral("update-target-element")},
                       {QStringLiteral("targetIDs"), targetIDs},
                       {QStringLiteral("targetCount"), targetIDs.size()},
                       {QStringLiteral("editCount"), edits.size()},
                       {QStringLiteral("payload"), QJsonObject{{QStringLiteral("targetIDs"), targetIDs},
                                                               {QStringLiteral("edits"), edits}}}};
}

namespace {

// The conversions of a request, each doing its document part on the main
// thread (the asset addition waits on the bridge thread for the asset system).
ElementEditConversions documentConversions(BridgeDocumentHost *host, const BridgeRequest &request,
                                           const ElementRouteTimeouts &timeouts)
{
    // Only the flag's pointer is taken, so the callbacks hold no reference to the request. The
    // flag itself must outlive them.
    const std::atomic_bool *stopping = request.stopping;
    // Must be called on the main thread, inside the work of each step. It looks the resources up
    // anew each time, because the project window may close between two steps.
    auto resourcesOf = [host]() -> BridgeResourceHost * {
        return host && host->projectWindowOpen() ? host->resources() : nullptr;
    };
    ElementEditConversions conversions;
    conversions.swatchForColour = [resourcesOf, host, stopping](const QString &colour) -> std::optional<QString> {
        // The work borrows locals by reference, so callOnMainThread must not let it run after
        // returning. A call without a result and an empty id both end as nullopt.
        const std::optional<QVariant> id = callOnMainThread(
            [&]() -> QVariant {
                BridgeResourceHost *resources = resourcesOf();
                return resources ? resources->swatchForColourValue(host->activeOpenProjectID(), colour) : QString();
            },
            stopping);
        if (!id || id->toString().isEmpty())
            return std::nullopt;
        return id->toString();
    };
    conversions.imagePath = [resourcesOf, host, stopping, timeouts](const QString &text) -> std::optional<QString> {
        // Serves twice: before the addition to recognise a listed path, and after it to find the
        // new asset. A closed window gives an empty list, so no path counts as listed.
        auto readAssets = [&]() -> QJsonArray {
            const std::optional<QVariant> list = callOnMainThread(
                [&]() -> QVariant {
                    BridgeResourceHost *resources = resourcesOf();
                    return resources ? resources->assets(host->activeOpenProjectID()).toVariantList()
                                     : QVariantList();
                },
                stopping);
            return list ? QJsonArray::fromVariantList(list->toList()) : QJsonArray();
        };
        auto addAsset = [&](const QString &name) -> QStringList {
            const std::optional<QVariant> projectID =
                callOnMainThread([host]() -> QVariant { return host->activeOpenProjectID(); }, stopping);
            const QJsonObject assetRequest{
                {QStringLiteral("projectID"), projectID ? projectID->toString() : QString()},
                {QStringLiteral("assets"), QJsonArray{QJsonObject{{QStringLiteral("name"), name},
                                                                  {QStringLiteral("url"), text}}}}};
            QJsonObject outcome;
            // The work holds copies, not references as in the reads above, because it can still be
            // pending when the timeout ends the wait.
            const BridgeWait wait = awaitMainThreadWork(
                [resourcesOf, assetRequest](std::function<void(QJsonObject)> done) {
                    BridgeResourceHost *resources = resourcesOf();
                    if (!resources) {
                        // `done` has to be called on this path too, or the bridge thread would sit
                        // out the whole timeout. The empty object leads to no ids and so to no
                        // image item.
                        done({});
                        return;
                    }
                    resources->addAssets(assetRequest, std::move(done));
                },
                timeouts.addAssetMs, stopping, outcome);
            QStringList ids;
            if (wait == BridgeWait::Done)
                for (const QJsonValue &id : outcome.value(QStringLiteral("added")).toArray())
                    ids.append(id.toVariant().toString());
            return ids;
        };
        // An embedded asset shows on the canvas from its working copy.
        const auto embeddedCopyOf = [](const QString &path) {
            return WorkingCopies(supportFolderPath()).getEmbeddedAssetPath(path);
        };
        // The callbacks refer to locals of this call, so convertImagePath may use them but must
        // not keep them.
        return convertImagePath(text, readAssets(), addAsset, readAssets, embeddedCopyOf);
    };
    return conversions;
}

} // namespace

QJsonObject handleTargetElementUpdateRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                                           const ElementRouteTimeouts &timeouts)
{
    // Checked early to answer without further work. The canvas step below checks again, since the
    // project can close while the conversions wait.
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    QJsonObject body;
    if (auto refused = readBridgeJsonBody(request, true, body))
        return *refused;
    // Waiting here would block the very thread that has to do the work. The test stands before the
    // conversions because they wait as well.
    if (onBridgeMainThread())
        return bridgeErrorReply(QStringLiteral("The element update must not block the main thread"));
    // A refused request is answered with the prepared object itself, which already carries the
    // error. With the default timeouts, adding an image can take up to 30000 ms here before the
    // canvas wait of 5000 ms begins.
    const QJsonObject prepared = targetElementEditPayload(body, documentConversions(host, request, timeouts));
    if (!prepared.value(kElOk).toBool())
        return prepared;
    const QByteArray payload =
        QJsonDocument(prepared.value(QStringLiteral("payload")).toObject()).toJson(QJsonDocument::Compact);
    if (payload.isEmpty())
        return bridgeErrorReply(QStringLiteral("Failed to create JS payload"));
    // The payload travels as a string literal the page parses: request text
    // can only ever be data there.
    const QString script =
        QStringLiteral("JSON.stringify(window.applyAIElementEdits(%1));").arg(jsLiteral(QString::fromUtf8(payload)));

    QJsonObject result;
    // Host pointer, script and prepared reply are captured by value, as the page may answer after
    // this function has returned. Every path must call `done` to end the wait.
    const BridgeWait wait = awaitMainThreadWork(
        [host, script, prepared](std::function<void(QJsonObject)> done) {
            BridgePageHost *pages = host && host->projectWindowOpen() ? host->pages() : nullptr;
            if (!pages) {
                done(bridgeErrorReply(QStringLiteral("No project open")));
                return;
            }
            // Checked with the canvas in the same main-thread step.
            switch (pages->editMapCanvas(QString())) {
            // On a code page no script runs. The client gets the prepared object with its items
            // instead of an answer from the page.
            case BridgePageHost::Canvas::CodePage:
                done(prepared);
                return;
            case BridgePageHost::Canvas::Ready:
                break;
            default:
                done(bridgeErrorReply(QStringLiteral("Canvas web view unavailable")));
                return;
            }
            pages->evaluateInCanvas(QString(), script, [done](const QVariant &value, const QString &error) {
                // Null means success, so an empty but non-null error is still a failure and gets
                // the general message.
                if (!error.isNull()) {
                    done(bridgeErrorReply(error.isEmpty() ? QStringLiteral("JavaScript evaluation failed") : error));
                    return;
                }
                // The script returns text from JSON.stringify. If the page function returns
                // undefined, stringify gives undefined as well, and the value is no string.
                if (value.typeId() != QMetaType::QString) {
                    done(bridgeErrorReply(QStringLiteral("JavaScript did not return a valid response")));
                    return;
                }
                QJsonParseError parseError;
                const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &parseError);
                if (parseError.error != QJsonParseError::NoError) {
                    done(bridgeErrorReply(parseError.errorString()));
                    return;
                }
                // Valid JSON is not enough: "null" or "[]" parses without an error but is no reply
                // object.
                done(document.isObject()
                         ? document.object()
                         : bridgeErrorReply(QStringLiteral("JavaScript did not return a valid response")));
            });
        },
        timeouts.canvasMs, request.stopping, result);
    // The edits may have reached the page by now; a late answer no longer changes this reply.
    if (wait != BridgeWait::Done)
        return bridgeErrorReply(QStringLiteral("Timed out waiting for JavaScript response"));
    // A page answer of "{}" parses as an object but says nothing, so it is reported as an error.
    return result.isEmpty() ? bridgeErrorReply(QStringLiteral("JavaScript did not return a valid response")) : result;
}

} // namespace zunds
