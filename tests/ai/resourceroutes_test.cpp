// POST /resources over a fake document: the listings, the additions' `ok`
// numbers and the refusals.
#include "ai/bridge/resourceroutes.h"

#include "bridgetestsupport.h"
#include "fakedocumenthost.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::FakeDocumentHost;

namespace {

// Resource host with fixed answers that differ in shape from the replies, so the table shows what
// the route reshapes, counts or passes through untouched.
class FakeResources : public BridgeResourceHost
{
public:
    // Only assetData writes here, which lets the test prove which asset IDs got past the route's
    // filter.
    QStringList calls;
    QJsonArray globalColours(const QString &id) const override
    {
        return id == "AAAA0001" ? QJsonArray{QJsonObject{{"swatchID", "3"}}} : QJsonArray();
    }
    QJsonArray classes(const QString &) const override { return {QJsonObject{{"name", ".btn"}}}; }
    QJsonArray interactions(const QString &) const override { return {}; }
    QJsonArray assets(const QString &) const override { return {}; }
    QJsonArray assetData(const QString &, const QStringList &ids) const override
    {
        // The method is const in the interface but has to record its call, hence the cast. It is
        // sound because the test's object is not itself const.
        const_cast<FakeResources *>(this)->calls << "assetData:" + ids.join(',');
        return {QJsonObject{{"id", ids.value(0)}}};
    }
    QJsonArray themes() const override
    {
        // Only Dark may appear in the listing: Tool has action set to true, and Half lacks the
        // description, id and style.
        return {QJsonObject{{"name", "Dark"}, {"description", "d"}, {"id", "t1"}, {"style", "s"}, {"action", false}},
                QJsonObject{{"name", "Tool"}, {"description", "d"}, {"id", "t2"}, {"style", "s"}, {"action", true}},
                QJsonObject{{"name", "Half"}}};
    }
    QStringList animationPresets() const override { return {"none", "fadeIn"}; }
    QJsonObject addGlobalColours(const QJsonObject &) override
    {
        // The route renames colorIDArray to colorIDs and counts it: one ID gives count 1 and an ok
        // of 1, a number rather than true.
        return {{"message", "success"}, {"colorIDArray", QJsonArray{"7"}}};
    }
    // Comes back as the whole reply, without an action or ok being added.
    QJsonObject addClasses(const QJsonObject &) override { return {{"success", true}}; }
    QJsonObject updateClasses(const QJsonObject &) override { return {{"success", false}}; }
    void addAssets(const QJsonObject &request, std::function<void(QJsonObject)> done) override
    {
        // GONE is not added to the document either, yet the expected reply carries this error. For
        // add-asset the host's answer decides, unlike update-project-class, where NOPE is turned
        // away as "Project not found".
        if (request.value("projectID").toString() == "GONE")
            done({{"added", QJsonArray()}, {"failed", QJsonArray()}, {"error", "Can't find Project"}});
        else
            done({{"added", QJsonArray{"a1"}}, {"failed", QJsonArray{QJsonObject{{"name", "x"}}}}, {"error", ""}});
    }
};

QString call(FakeDocumentHost &host, const QByteArray &body, bool offMain = false)
{
    BridgeRequest request;
    request.method = "POST";
    request.path = "/resources";
    request.body = QString::fromUtf8(body);
    QJsonObject reply;
    // The add-asset rows take this path, as their answer arrives through a callback; the listings
    // are called directly.
    if (offMain)
        zunds::test::runOffMainThread([&] { reply = handleResourcesRoute(&host, request); });
    else
        reply = handleResourcesRoute(&host, request);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(ResourceRoute, ListingsAdditionsAndRefusals)
{
    // The host keeps a plain pointer to this object, so it is declared first and destroyed last.
    FakeResources resources;
    FakeDocumentHost host;
    host.addProject("AAAA0001", "Alpha");
    host.fakeResources = &resources;
    // The two view-assets rows show the filter: the plain string a1 is not a list and gives no
    // assets, while the list with an empty string, the number 3 and a9 keeps a9 alone. In the
    // add-asset rows ok is the number added, so one success beside one failure gives ok 1 and
    // failed 1, and an unknown project gives 0.
    struct Case
    {
        QByteArray body;
        const char *reply;
        bool offMain = false;
    } cases[] = {
        {R"({"action":"global-color-list","projectID":"AAAA0001"})",
         R"({"action":"global-color-list","colors":[{"swatchID":"3"}],"count":1,"ok":true})"},
        {R"({"action":"CLASS-LIST","projectID":"AAAA0001"})",
         R"({"action":"class-list","classes":[{"name":".btn"}],"count":1,"ok":true})"},
        {R"({"action":"class-list"})", R"({"error":"Missing projectID","ok":false})"},
        {R"({"action":"asset-list","projectID":"ZZZZ"})", R"({"error":"Project not found","ok":false,"projectID":"ZZZZ"})"},
        {R"({"action":"view-assets","projectID":"AAAA0001","assetIDs":"a1"})",
         R"({"action":"view-assets","assets":[],"count":0,"ok":true})"},
        {R"({"action":"view-assets","projectID":"AAAA0001","assetIDs":["",3,"a9"]})",
         R"({"action":"view-assets","assets":[{"id":"a9"}],"count":1,"ok":true})"},
        {R"({"action":"theme-list"})",
         R"({"action":"theme-list","count":1,"ok":true,"themes":[{"description":"d","id":"t1","info":"Theme colours are not included in a projects global colours or project classes.","name":"Dark","style":"s"}]})"},
        {R"({"action":"add-global-color","projectID":"AAAA0001","colors":[]})",
         R"({"action":"add-global-color","colorIDs":["7"],"count":1,"message":"success","ok":1})"},
        {R"({"action":"add-project-class","projectID":"AAAA0001"})", R"({"success":true})"},
        {R"({"action":"update-project-class","projectID":"NOPE"})",
         R"({"error":"Project not found","ok":false,"projectID":"NOPE"})"},
        {R"({"action":"add-asset","projectID":"GONE"})",
         R"({"action":"add-asset","added":0,"assetIDs":[],"error":"Can't find Project","failed":0,"failedURLs":[],"ok":0})",
         true},
        {R"({"action":"add-asset","projectID":"AAAA0001"})",
         R"({"action":"add-asset","added":1,"assetIDs":["a1"],"error":"","failed":1,"failedURLs":[{"name":"x"}],"ok":1})",
         true},
        {R"({"action":"sing"})", R"({"action":"sing","error":"Unsupported project action","ok":false})"},
        {R"({"action":""})", R"({"error":"Missing project action","ok":false})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call(host, c.body, c.offMain), QString::fromUtf8(c.reply)) << c.body.constData();
    // One call from two view-assets rows: with no usable IDs the host is not asked at all.
    EXPECT_EQ(resources.calls, QStringList{"assetData:a9"});
    EXPECT_TRUE(call(host, R"({"action":"animation-list"})").contains(R"("count":2,)"));

    // No window: every action, the project-free ones too.
    host.windowOpen = false;
    // The lone brace is not valid JSON, yet it gets the same answer as the two good bodies, so the
    // window is checked before the body is parsed.
    for (const char *body : {R"({"action":"theme-list"})", R"({"action":"animation-list"})", "{"})
        EXPECT_EQ(call(host, body), R"({"error":"No project open","ok":false})") << body;
}
