/*
 * Runs the tool handlers against a fake bridge and compares what reaches it, or the text handed
 * back, with literal tables. Each test lists its rows in local arrays and feeds them one at a time
 * through expectSent or expectRefused, which both go by way of the harness's call(). The rows of
 * one test share a single fixture, so recorded requests are cleared before each call, and the last
 * row's request is still there when a loop ends. Bodies are compared as parsed JSON, so key order
 * in the tables carries no meaning, while targets and texts must match character for character.
 * The last test stops the bridge first and reuses the refusal check for transport errors.
 */
#include "toolharness.h"

// Argument tables for the project, page, section, component and element
// tools: each call either becomes exactly one request, or is refused with a
// text and sends nothing.

namespace zunds::mcp::test {

struct SendCase
{
    // Must equal a catalogue name exactly. call() runs only the definitions whose name matches, so
    // a misspelt one waits out the whole timeout before it fails.
    const char *tool;
    // A JSON object as text. parseObject fails the test when it does not parse, so a typing slip
    // here is reported as such and not blamed on the tool.
    const char *arguments;
    const char *method;
    // Written as it goes over the wire, percent-encoding included, so a space in a category is %20
    // here.
    const char *target; // path and query
    const char *body;   // JSON, or nullptr when nothing is posted
};

// Also serves for calls that pass validation but cannot reach the bridge, since those too end in
// an error text with no request recorded.
struct RefuseCase
{
    const char *tool;
    const char *arguments;
    // The whole text of the single content item, not a fragment of it.
    const char *text;
};

class ToolTableTest : public ToolTest
{
protected:
    // Returns void because ASSERT_EQ leaves the function by a plain return. That abandons only
    // this row, and the caller's loop goes on with the next one.
    void expectSent(const SendCase &c)
    {
        // Every row fails at the same source lines, so the trace is what tells which tool and
        // arguments were at fault.
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        bridge.requests.clear();
        // The same text is expected back from the tool below, unknown echo key included, so a
        // handler that picked the reply apart or reworded it would fail.
        bridge.setReply({200, R"({"ok":true,"echo":1})"});
        const ToolResult result = call(c.tool, c.arguments);
        EXPECT_FALSE(result.isError);
        EXPECT_EQ(onlyText(result), R"({"ok":true,"echo":1})");
        // Has to be an assertion and not an expectation, because the next line indexes the list.
        // It also catches a tool that sends a second request.
        ASSERT_EQ(bridge.requests.size(), 1);
        const RecordedRequest &sent = bridge.requests[0];
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.target, c.target);
        // A null body is a claim of its own: the request must then carry no bytes at all, not even
        // an empty JSON object.
        if (c.body)
            EXPECT_EQ(sent.json(), parseObject(c.body)) << sent.body.constData();
        else
            EXPECT_TRUE(sent.body.isEmpty());
    }
    void expectRefused(const RefuseCase &c)
    {
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        // Without this, a request left by an earlier row would make the check for an empty list
        // fail for a call that sent nothing.
        bridge.requests.clear();
        const ToolResult result = call(c.tool, c.arguments);
        EXPECT_TRUE(result.isError);
        EXPECT_EQ(onlyText(result), c.text);
        EXPECT_TRUE(bridge.requests.isEmpty());
    }
};

const char *const kProject = "manage_zunds_project";
const char *const kPage = "manage_zunds_page";
const char *const kSections = "manage_zunds_sections";
const char *const kFesks = "manage_fesk_elements";
const char *const kUpdate = "update_target_element";

// Pins which fields each project action lets through. The handler forwards a chosen set per action
// and silently drops the others, so a new field needs a row here to show where it is accepted.
TEST_F(ToolTableTest, ProjectTool)
{
    // The action is lower-cased, but an id goes out untouched, as " p1 " shows. Fields foreign to
    // an action vanish: open loses its id, duplicate its siteName, create its projHomePageID and
    // siteTags. Empty settings are dropped as well, while the word "none" for a theme is an
    // ordinary value and stays.
    const SendCase sent[] = {
        {kProject, R"({"action":"Update","id":"p1","siteName":"S"})", "POST", "/project",
         R"({"action":"update","id":"p1","siteName":"S"})"},
        {kProject, R"({"action":"create"})", "POST", "/project", R"({"action":"create"})"},
        {kProject,
         R"({"action":"create","projHomePageID":"h","siteAuthor":"A","projectThemeID":"none","siteTags":"t"})",
         "POST", "/project", R"({"action":"create","siteAuthor":"A","projectThemeID":"none"})"},
        {kProject, R"({"action":"open","path":"/p/x.zund","id":"p1"})", "POST", "/project",
         R"({"action":"open","path":"/p/x.zund"})"},
        {kProject, R"({"action":"projects","id":"p1"})", "POST", "/project", R"({"action":"projects"})"},
        {kProject, R"({"action":"recents"})", "POST", "/project", R"({"action":"recents"})"},
        {kProject, R"({"action":"info","id":" p1 "})", "POST", "/project",
         R"({"action":"info","id":" p1 "})"},
        {kProject, R"({"action":"duplicate","id":"p1","siteName":"ignored"})", "POST", "/project",
         R"({"action":"duplicate","id":"p1"})"},
        {kProject,
         R"({"action":"update","id":"p","htaccessCode":"h","docAdditionalJSCode":"j","activeLinkClass":"","siteVersion":"1.0.2"})",
         "POST", "/project",
         R"({"action":"update","id":"p","htaccessCode":"h","docAdditionalJSCode":"j","siteVersion":"1.0.2"})"},
    };
    for (const SendCase &c : sent)
        expectSent(c);
    // A value of the wrong type counts as missing, so action 7 and id 5 give the same texts as no
    // value. The unsupported text echoes the caller's spelling, "Delete", but the texts for known
    // actions use the lower-case form, so "UPDATE" is reported as "update". An update whose
    // settings are all empty has nothing to send and is refused.
    const RefuseCase refused[] = {
        {kProject, "{}", "Missing action value."},
        {kProject, R"({"action":7})", "Missing action value."},
        {kProject, R"({"action":"Delete"})",
         "Unsupported project action: Delete. Use info, projects, recents, create, open, update, select or "
         "duplicate."},
        {kProject, R"({"action":"open"})", "Missing path value for open action."},
        {kProject, R"({"action":"select","id":5})", "Missing id value for select action."},
        {kProject, R"({"action":"UPDATE","siteName":"S"})", "Missing id value for update action."},
        {kProject, R"({"action":"update","id":"p","siteName":"","htaccessCode":""})",
         "No project settings supplied for update action."},
    };
    for (const RefuseCase &c : refused)
        expectRefused(c);
}

// Covers normalising, per-action fields and the page type rules. The map action is the odd one
// out: it has its own endpoint and its body carries no action.
TEST_F(ToolTableTest, PageTool)
{
    // Unlike the project tool, this one trims ids, so "  p1\n" becomes "p1". Page type and suffix
    // are lower-cased too. Flags accept a boolean or a yes in either case, but not a number:
    // excludePage 1 disappears while conicalTag "YES" becomes true. On update-info the pageType
    // only decides which fields are allowed and is never forwarded. A title is dropped on create
    // but kept on update-info.
    const SendCase sent[] = {
        {kPage, R"({"action":"MAP","projectID":"p","scope":"all-pages","tag":"h1","kind":""})", "POST",
         "/page/edit-map", R"({"projectID":"p","scope":"all-pages","tag":"h1"})"},
        {kPage, R"({"action":"pages","projectID":"  p1\n"})", "POST", "/page",
         R"({"action":"pages","projectID":"p1"})"},
        {kPage, R"({"action":"info","pageID":"pg","projectID":"p"})", "POST", "/page",
         R"({"action":"info","pageID":"pg","projectID":"p"})"},
        {kPage, R"({"action":"select","pageID":"pg","projectID":"p"})", "POST", "/page",
         R"({"action":"select","pageID":"pg"})"},
        {kPage, R"({"action":"create","name":"About","pageType":" Code ","pageCode":"<p>"})", "POST", "/page",
         R"({"action":"create","name":"About","pageType":"code","pageCode":"<p>"})"},
        {kPage,
         R"({"action":"create","name":"A","pageSuffix":"HTML","keywords":"k","title":"t","pageLang":"fr"})",
         "POST", "/page",
         R"({"action":"create","name":"A","pageSuffix":"html","keywords":"k","pageLang":"fr"})"},
        // The schema offers body classes and the global areas on create too.
        {kPage, R"({"action":"create","name":"A","bodyClasses":"dark","showNav":false,"showFooter":"yes"})",
         "POST", "/page",
         R"({"action":"create","name":"A","bodyClasses":"dark","showNav":false,"showFooter":true})"},
        {kPage, R"({"action":"update-info","pageID":"pg","projectID":"p","showNav":false})", "POST", "/page",
         R"({"action":"update-info","pageID":"pg","projectID":"p","showNav":false})"},
        {kPage,
         R"({"action":"update-info","pageID":"pg","projectID":"p","excludePage":1,"conicalTag":"YES","robotIndexPage":false,"title":"T"})",
         "POST", "/page",
         R"({"action":"update-info","pageID":"pg","projectID":"p","conicalTag":true,"robotIndexPage":false,"title":"T"})"},
        {kPage, R"({"action":"update-info","pageID":"pg","projectID":"p","pageType":"code","pageCode":"x"})",
         "POST", "/page", R"({"action":"update-info","pageID":"pg","projectID":"p","pageCode":"x"})"},
        {kPage,
         R"({"action":"update-info","pageID":"pg","projectID":"p","headerExtraCode":"h","docEndExtraCode":"e","bodyClasses":"b"})",
         "POST", "/page",
         R"({"action":"update-info","pageID":"pg","projectID":"p","headerExtraCode":"h","docEndExtraCode":"e","bodyClasses":"b"})"},
    };
    for (const SendCase &c : sent)
        expectSent(c);
    // For update-info an absent pageType passes as standard, as the accepted showNav row above
    // shows, whereas one given as an empty text does not and blocks the standard-only fields.
    // pageCode needs an explicit code type in both create and update-info. In the last row the
    // type is valid, but excludePage 1 is not a flag value, so nothing is left to send.
    const RefuseCase refused[] = {
        {kPage, R"({"action":""})", "Missing action value."},
        {kPage, R"({"action":"list"})",
         "Unsupported page action: list. Use map, pages, create, select, duplicate, info or update-info."},
        {kPage, R"({"action":"pages","projectID":"   "})", "Missing projectID value for pages action."},
        {kPage, R"({"action":"select"})", "Missing pageID value for select action."},
        {kPage, R"({"action":"info","pageID":"pg"})", "Missing projectID value for info action."},
        {kPage, R"({"action":"create"})", "Missing name value for create action."},
        {kPage, R"({"action":"create","name":"A","pageType":"blog"})",
         "Invalid pageType value: blog. Use standard or code."},
        {kPage, R"({"action":"create","name":"A","pageCode":"x"})",
         "pageCode can only be supplied when creating a code page. Set pageType to code."},
        {kPage, R"({"action":"create","name":"A","pageSuffix":"aspx"})",
         "Invalid pageSuffix value: aspx. Use html, htm or php."},
        {kPage, R"({"action":"update-info","pageID":"pg","projectID":"p","pageType":"code","showNav":false})",
         "showNav can only be updated when the page type is standard. Use the info action first to check the "
         "page type."},
        {kPage, R"({"action":"update-info","pageID":"pg","projectID":"p","pageType":"","bodyClasses":"b"})",
         "bodyClasses can only be updated when the page type is standard. Use the info action first to check "
         "the page type."},
        {kPage, R"({"action":"update-info","pageID":"pg","projectID":"p","pageType":"","showFooter":true})",
         "showFooter can only be updated when the page type is standard. Use the info action first to check "
         "the page type."},
        {kPage, R"({"action":"update-info","pageID":"pg","projectID":"p","pageCode":"x"})",
         "pageCode can only be updated when the page type is code. Use the info action first to check the "
         "page type."},
        {kPage,
         R"({"action":"update-info","pageID":"pg","projectID":"p","pageType":"code","footerExtraCode":"f"})",
         "Page code zones can only be updated when the page type is standard. Use the info action first to "
         "check the page type."},
        {kPage,
         R"({"action":"update-info","pageID":"pg","projectID":"p","pageType":"standard","excludePage":1})",
         "No page details supplied for update-info action."},
    };
    for (const RefuseCase &c : refused)
        expectRefused(c);
}

// Reading actions become GET requests with the filters in the query, and insert becomes a POST
// with a JSON body.
TEST_F(ToolTableTest, SectionAndComponentTools)
{
    // An offset of -5 is raised to 0 and a limit of 500 passes. The text "20" is read as a number,
    // but "20 " with its trailing space, or a boolean, is left out of the query. In the placement
    // row, item b keeps its own insertPosition of 0, so zero counts as supplied, and takes only
    // insertLocation 2 from the request.
    const SendCase sent[] = {
        {kSections, R"({"action":"SECTIONS"})", "GET", "/zund-sections?action=sections", nullptr},
        {kSections, R"({"action":"categories","category":"Hero","limit":5})", "GET",
         "/zund-sections?action=categories", nullptr},
        {kSections,
         R"({"action":"sections","category":"Call to action","search":"","limit":500,"offset":-5})", "GET",
         "/zund-sections?action=sections&category=Call%20to%20action&limit=500&offset=0", nullptr},
        {kSections, R"({"action":"sections","limit":"20","offset":"20 "})", "GET",
         "/zund-sections?action=sections&limit=20", nullptr},
        {kSections, R"({"action":"sections","limit":true,"search":"a&b"})", "GET",
         "/zund-sections?action=sections&search=a%26b", nullptr},
        {kSections, R"({"action":"insert","zunds":[{"zundPath":"p","insertLocation":1,"note":"x"}]})", "POST",
         "/zund-section/insert",
         R"({"action":"insert","zunds":[{"zundPath":"p","insertLocation":1,"note":"x"}]})"},
        // Request-level placement fills in what each item lacks.
        {kSections,
         R"({"action":"insert","insertPosition":"1","insertLocation":2,"targetID":"s9","zunds":[{"zundPath":"a"},{"zundPath":"b","insertPosition":0,"targetID":"s1"}]})",
         "POST", "/zund-section/insert",
         R"({"action":"insert","insertPosition":1,"insertLocation":2,"targetID":"s9","zunds":[{"zundPath":"a","insertPosition":1,"insertLocation":2,"targetID":"s9"},{"zundPath":"b","insertPosition":0,"insertLocation":2,"targetID":"s1"}]})"},
        {kFesks, R"({"action":"elements","targetID":"x"})", "GET", "/fesk-element", nullptr},
        {kFesks,
         R"({"action":"insert","fesks":[{"feskID":"button","extra":null}],"targetID":"t","insertPosition":"2"})",
         "POST", "/fesk-element/insert",
         R"({"action":"insert","fesks":[{"feskID":"button"}],"targetID":"t","insertPosition":2})"},
    };
    for (const SendCase &c : sent)
        expectSent(c);
    // Reads the request left behind by the last row, the Fesk insert given "2" as text, so that
    // row must stay last in the table. The match is on raw bytes and relies on compact JSON with
    // no space after the colon.
    EXPECT_TRUE(bridge.requests[0].body.contains("\"insertPosition\":2")); // an integer, not a text

    // The rows also fix the order of the checks for a Fesk insert: the array, then each item's
    // feskID, then targetID, then insertPosition being present, then its range of 0 to 2. One bad
    // item refuses the whole insert, as the second zundPath shows, and an array holding a number
    // is reported like a missing one.
    const RefuseCase refused[] = {
        {kSections, R"({"action":"browse"})",
         "Unsupported sections action: browse. Use categories, sections or insert."},
        {kSections, R"({"action":"insert","zunds":"p"})",
         "Missing zunds array for insert action. Use zunds: [{ \"zundPath\": \"...\" }], even for a single "
         "section."},
        {kSections, R"({"action":"insert","zunds":[{"zundPath":"p"},{"zundPath":""}]})",
         "Each item in zunds requires a zundPath value."},
        {kFesks, R"({"action":"Add"})", "Unsupported Fesks action: Add. Use elements or insert."},
        {kFesks, R"({"action":"insert","fesks":[1]})", "Missing fesks array for insert action."},
        {kFesks, R"({"action":"insert","fesks":[{}]})", "Each item in fesks requires a feskID value."},
        {kFesks, R"({"action":"insert","fesks":[{"feskID":"b"}]})",
         "Missing targetID value for insert action."},
        {kFesks, R"({"action":"insert","fesks":[{"feskID":"b"}],"targetID":"t"})",
         "Missing insertPosition value for insert action."},
        {kFesks, R"({"action":"insert","fesks":[{"feskID":"b"}],"targetID":"t","insertPosition":3})",
         "Invalid insertPosition value: 3. Use 0 for above, 1 for below, or 2 for inside."},
    };
    for (const RefuseCase &c : refused)
        expectRefused(c);
}

// The update tool filters its arguments by type and then judges what is left, so the same rules
// decide both what is sent and when a call is refused.
TEST_F(ToolTableTest, SelectionAndElementUpdateTools)
{
    // Non-text target ids are removed but an empty text is kept, so ["a",7,""] becomes ["a",""].
    // Numbers inside nested objects are removed as well: setTextAlignment keeps its direction,
    // while setElementAlignment, which held only a numeric breakpoint, ends up empty and is
    // dropped whole. Empty lists and empty texts go the same way, and delete is honoured for true
    // but not for 1.
    const SendCase sent[] = {
        {"get_current_selection", R"({"anything":1})", "GET", "/current-selection", nullptr},
        {kUpdate, R"({"targetIDs":["a",7,""],"text":"Hi","duplicate":"yes","delete":1})", "POST",
         "/target-element/update", R"({"targetIDs":["a",""],"text":"Hi","duplicate":true})"},
        {kUpdate,
         R"({"targetIDs":["a"],"setTextAlignment":{"direction":"center","breakpoint":2},"setElementAlignment":{"breakpoint":2},"addClasses":["a","b"],"removeClasses":["c"],"setAttributes":{"data-x":"1","n":2},"removeAttributes":[],"setThemeID":"none","moveElement":{"insertTargetID":"b","position":"after"},"setCustomInteraction":{"event":"click","interactionID":"i"},"setAnimation":"fade","html":"","setGlobalColorID":"c1","setImagePath":"img/a.png","delete":true})",
         "POST", "/target-element/update",
         R"({"targetIDs":["a"],"setTextAlignment":{"direction":"center"},"addClasses":["a","b"],"removeClasses":["c"],"setAttributes":{"data-x":"1"},"setThemeID":"none","moveElement":{"insertTargetID":"b","position":"after"},"setCustomInteraction":{"event":"click","interactionID":"i"},"setAnimation":"fade","setGlobalColorID":"c1","setImagePath":"img/a.png","delete":true})"},
    };
    for (const SendCase &c : sent)
        expectSent(c);
    // The target ids are checked after filtering, so [7] is as good as none, and a bare text is
    // not accepted in place of an array. A false duplicate flag is no change, so a call made up of
    // such leftovers is refused.
    const RefuseCase refused[] = {
        {kUpdate, R"({"targetIDs":[7],"text":"x"})", "Missing targetIDs value."},
        {kUpdate, R"({"targetIDs":"a","text":"x"})", "Missing targetIDs value."},
        {kUpdate, R"({"targetIDs":["a"],"text":""})", "No valid changes supplied."},
        {kUpdate,
         R"({"targetIDs":["a"],"duplicate":false,"addClasses":[],"setTextAlignment":{"breakpoint":2}})",
         "No valid changes supplied."},
    };
    for (const RefuseCase &c : refused)
        expectRefused(c);
}

// Where a tool both reads and writes, the text depends on the action: page map differs from the
// other page actions, and insert differs from the reading actions for sections and Fesks.
TEST_F(ToolTableTest, BridgeFailuresUseEachToolsFailureText)
{
    // Must come before the calls, so that each one meets a closed port and ends in "Connection
    // refused".
    bridge.stop();
    // The arguments have to be valid, since a validation error would return its own text before
    // the bridge is tried. The bare map row thereby shows that map needs no projectID.
    const RefuseCase failing[] = {
        {kProject, R"({"action":"projects"})", "Could not manage Zunds project. Error: Connection refused"},
        {kPage, R"({"action":"map"})", "Could not get page edit map from Zunds. Error: Connection refused"},
        {kPage, R"({"action":"pages","projectID":"p"})",
         "Could not manage Zunds page. Error: Connection refused"},
        {kSections, R"({"action":"categories"})",
         "Could not get Zunds section information. Error: Connection refused"},
        {kSections, R"({"action":"insert","zunds":[{"zundPath":"p"}]})",
         "Could not insert Zunds sections. Error: Connection refused"},
        {kFesks, R"({"action":"elements"})",
         "Could not get Fesk element information. Error: Connection refused"},
        {kFesks, R"({"action":"insert","fesks":[{"feskID":"b"}],"targetID":"t","insertPosition":0})",
         "Could not insert Fesk elements. Error: Connection refused"},
        {"get_current_selection", "{}",
         "Could not get current selection from Zunds. Error: Connection refused"},
        {kUpdate, R"({"targetIDs":["a"],"text":"x"})",
         "Could not update target element in Zunds. Error: Connection refused"},
        {"manage_zunds_resources", R"({"action":"class-list","projectID":"p"})",
         "Could not get Zunds resources. Error: Connection refused"},
        {"manage_zunds_app", R"({"action":"info"})", "Could not contact Zunds. Error: Connection refused"},
    };
    for (const RefuseCase &c : failing)
        expectRefused(c);
}

} // namespace zunds::mcp::test
