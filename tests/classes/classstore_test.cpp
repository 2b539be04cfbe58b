/*
 * Drives a ClassStore against a FakeClassHost and checks what the store leaves in the host. CSS
 * text for breakpoints 1 to 4 goes in as a list, becomes records of name, rules and breakpoint in
 * host.records, and comes out as zone text and script calls. The name list is separate from the
 * records: a class can be listed without rules, or have state rules without being listed. The host
 * is declared before the store, which keeps working on it and must not outlive it.
 */
#include "fakeclasshost.h"
#include "support/qtprinters.h"

#include "classes/classnames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>

namespace zunds {
namespace {

using test::FakeClassHost;

// Returns the rules of the first record with this exact selector and breakpoint. The fallback text
// keeps a missing record apart from one that exists with empty rules, a difference the delete and
// duplicate checks rely on. Names carry the dot and the state, as in .x:hover.
QString rulesOf(const ClassRecordList &records, const QString &name, const QString &bp = QStringLiteral("1"))
{
    for (const ClassRecord &r : records)
        if (r.name == name && r.breakpoint == bp)
            return r.rules;
    return QStringLiteral("<none>");
}

TEST(ClassStore, RebuildKeepsFirstRecordAndListsClassesWithoutStates)
{
    FakeClassHost host;
    ClassStore store(host);
    // Records are keyed by name and breakpoint together: the second .a at breakpoint 1 loses to
    // color:red, while .a at breakpoint 2 is a record of its own. Only a is listed, since .b has
    // nothing but a hover rule.
    store.generateClassDataArray({QStringLiteral(".a{color:red;}.a{color:blue;}.b:hover{color:green;}"),
                                  QStringLiteral("@media (max-width: 991px){.a{margin:0;}}"), QString(), QString()});
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".a")), QStringLiteral("color:red;"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".a"), QStringLiteral("2")), QStringLiteral("margin:0;"));
    EXPECT_EQ(store.classNames(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(host.rendered.value(QStringLiteral("2")).toString(),
              QStringLiteral("@media (max-width: 991px){.a{margin:0;}}"));
    EXPECT_TRUE(host.scripts.isEmpty()) << "a rebuild alone does not touch the canvas";
    EXPECT_EQ(host.unsavedMarks, 0);

    // A merge keeps the project's rules.
    store.injectTemplateClasses({QStringLiteral(".a{color:black;}.c{x:y;}"), {}, {}, {}});
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".a")), QStringLiteral("color:red;"));
    EXPECT_EQ(store.classNames(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // A breakpoint without classes still gets its media query wrapper.
    EXPECT_EQ(host.zone(QStringLiteral("#custom-classes-mob")), QStringLiteral("@media (max-width: 767px){}"));
}

// The list is the user's: a class without rules keeps its place, and rules
// that are no one class's (grouped or element selectors) never join it.
TEST(ClassStore, TheListedClassesStayAndOnlyClassRulesJoinThem)
{
    FakeClassHost host;
    ClassStore store(host);
    host.state.customClassNameArray = classNameListValue({QStringLiteral("btn-x"), QStringLiteral("hero")});
    // New names go after the listed ones. tip::before joins with its suffix because a
    // pseudo-element counts as a class here, while late:hover is a state and .a,.b a group, so
    // neither is added.
    store.generateClassDataArray(
        {QStringLiteral(".hero{color:red;}h1,h2,p{font-family:\"Georgia\";}body{margin:0;}.card{x:1;}"),
         QStringLiteral("@media (max-width: 991px){.a,.b{c:d;}.late:hover{e:f;}.tip::before{g:h;}}"), {}, {}});
    EXPECT_EQ(store.classNames(), (QStringList{QStringLiteral("btn-x"), QStringLiteral("hero"), QStringLiteral("card"),
                                               QStringLiteral("tip::before")}));
    EXPECT_EQ(classNameOfRecord(QStringLiteral("h1,h2,p")), std::nullopt);
    EXPECT_EQ(classNameOfRecord(QStringLiteral("body")), std::nullopt);
    EXPECT_EQ(classNameOfRecord(QStringLiteral(".a,.b")), std::nullopt);
    EXPECT_EQ(classNameOfRecord(QStringLiteral(".late:hover")), std::nullopt);
    EXPECT_EQ(classNameOfRecord(QStringLiteral(".a")), QStringLiteral("a"));

    // The class CSS put back without a class's rules (an undone addition, a
    // redone removal) takes the class out; the class that never had rules stays.
    store.generateClassDataArray({QStringLiteral(".hero{color:red;}"), {}, {}, {}});
    EXPECT_EQ(store.classNames(), (QStringList{QStringLiteral("btn-x"), QStringLiteral("hero")}));
    // card comes back in front of hero because its rule now precedes .hero in the CSS; btn-x, with
    // no rules to place it, stays first.
    store.generateClassDataArray({QStringLiteral(".card{x:1;}.hero{color:red;}"), {}, {}, {}});
    EXPECT_EQ(store.classNames(), (QStringList{QStringLiteral("btn-x"), QStringLiteral("card"), QStringLiteral("hero")}));
}

// Feeds text that is already in its wrapped form, so each zone must return it character for
// character, empty media queries included. Loading must not count as an edit, whereas the refresh
// that follows marks the project unsaved once.
TEST(ClassStore, LoadPushFillsEveryZoneWithoutMarkingUnsaved)
{
    FakeClassHost host;
    ClassStore store(host);
    const QStringList texts = {QStringLiteral(".a{width:200px;}"), QStringLiteral("@media (max-width: 991px){}"),
                               QStringLiteral("@media (max-width: 767px){.a{x:y;}}"),
                               QStringLiteral("@media (max-width: 575px){}")};
    store.generateClassDataArray(texts);
    store.pushClassesForLoad();
    for (int bp = 1; bp <= 4; ++bp)
        EXPECT_EQ(host.zone(getClassZoneName(bp)), texts[bp - 1]);
    EXPECT_EQ(host.unsavedMarks, 0);
    store.refreshClassDataInDoc(false);
    EXPECT_EQ(host.unsavedMarks, 1);
    EXPECT_EQ(host.scripts.last(), QStringLiteral("endFreehandDrag();"));
}

TEST(ClassStore, AddPathsAndPagePostedClasses)
{
    FakeClassHost host;
    ClassStore store(host);
    host.breakpoint = 2;
    // The host's current breakpoint decides where the record goes, stored as the text 2. Adding
    // card again finds .card there and leaves the single record as it is.
    store.addClassToCoreDataArray(QStringLiteral("card"));
    store.addClassToCoreDataArray(QStringLiteral("card"));
    ASSERT_EQ(host.records.size(), 1);
    EXPECT_EQ(host.records[0], (ClassRecord{QStringLiteral(".card"), QString(), QStringLiteral("2")}));

    QString error;
    EXPECT_TRUE(store.addSingleProjectClass(
        QStringLiteral("{\"name\":\".x\",\"rules\":\"color:red;\",\"breakpoint\":\"3\"}"), &error));
    // A repeated name and breakpoint is accepted but not applied: the call returns true and
    // color:red stays.
    EXPECT_TRUE(store.addSingleProjectClass(
        QStringLiteral("{\"name\":\".x\",\"rules\":\"color:blue;\",\"breakpoint\":\"3\"}")));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".x"), QStringLiteral("3")), QStringLiteral("color:red;"));
    // Posted text is refused as a whole if it is not a JSON object, has an empty name, a
    // breakpoint such as 7, or a brace in the name or rules. The rules a:b;}.z{c:d show why:
    // written between the braces of .y, they would close it and open a second rule for .z.
    for (const char *bad : {"not json", "[]", "{\"name\":\"\",\"rules\":\"\",\"breakpoint\":\"1\"}",
                            "{\"name\":\".y\",\"rules\":\"\",\"breakpoint\":\"7\"}",
                            "{\"name\":\".y\",\"rules\":\"a:b;}.z{c:d\",\"breakpoint\":\"1\"}",
                            "{\"name\":\".y{\",\"rules\":\"\",\"breakpoint\":\"1\"}"}) {
        const ClassRecordList before = host.records;
        EXPECT_FALSE(store.addSingleProjectClass(QLatin1String(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(host.records, before) << bad;
    }

    store.addNewClassToProject(QStringLiteral("hero"));
    EXPECT_TRUE(store.classNames().contains(QStringLiteral("hero")));
    EXPECT_EQ(store.selectedClassName(), QStringLiteral("hero"));
}

TEST(ClassStore, ValueEditsLandInTheActiveBreakpointAndState)
{
    FakeClassHost host;
    ClassStore store(host);
    store.setUpDefaultClassCoreDataArray();
    // The fields are class, property, value and unit. Value and unit are joined, so 200 and px
    // give width:200px; and the missing .x record is created. The zone check uses endsWith because
    // the default classes come before it.
    store.classValueChangedFromUI({QStringLiteral("x"), QStringLiteral("width"), QStringLiteral("200"), QStringLiteral("px")});
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".x")), QStringLiteral("width:200px;"));
    EXPECT_TRUE(host.zone(QStringLiteral("#custom-classes")).endsWith(QStringLiteral(".x{width:200px;}")));
    EXPECT_EQ(host.scripts.last(), QStringLiteral("AEOM();"));

    host.breakpoint = 2;
    // The state in the name picks the record: x:hover edits .x:hover at breakpoint 2 and leaves .x
    // alone. An !important unit is set off by a space, where px is joined directly to the value.
    store.updateClassCoreDataValue({QStringLiteral("x:hover"), QStringLiteral("color"), QStringLiteral("red"),
                                    QStringLiteral("!important")});
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".x:hover"), QStringLiteral("2")),
              QStringLiteral("color:red !important;"));
    EXPECT_FALSE(store.classNames().contains(QStringLiteral("x:hover")));
    EXPECT_EQ(store.descriptionOf(QStringLiteral(".container")),
              QStringLiteral("This class targets the main site container."));

    // From the canvas: a locked class kept locked drops the edit.
    host.breakpoint = 1;
    store.setLocked(QStringLiteral("x"), true);
    // The answer is the host's reply when an edit meets a lock. With false the edit is dropped and
    // the call returns false; with true the class ends up unlocked and height:5px; is appended
    // after the width.
    host.answer = false;
    EXPECT_FALSE(store.classValueChangedFromCanvas(
        QStringLiteral("{\"className\":\"x\",\"property\":\"height\",\"value\":\"5\",\"unit\":\"px\"}")));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".x")), QStringLiteral("width:200px;"));
    host.answer = true;
    EXPECT_TRUE(store.classValueChangedFromCanvas(
        QStringLiteral("{\"className\":\"x\",\"property\":\"height\",\"value\":\"5\",\"unit\":\"px\"}")));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".x")), QStringLiteral("width:200px;height:5px;"));
    EXPECT_FALSE(store.isLocked(QStringLiteral("x")));
    EXPECT_FALSE(store.classValueChangedFromCanvas(QStringLiteral("{\"className\":\"x\"}")));
    EXPECT_FALSE(store.classValueChangedFromCanvas(QStringLiteral("nonsense")));
}

// Renaming moves the records that share the base name: plain, state and pseudo-element, at both
// breakpoints used here. card-title has the same first letters but is a different class, so
// matching has to stop at the end of the name. The new name is cleaned first, which turns Big Box
// into big box.
TEST(ClassStore, RenameWalksStatesBreakpointsDescriptionsAndCodePages)
{
    FakeClassHost host;
    ClassStore store(host);
    store.generateClassDataArray({QStringLiteral(".card{a:b;}.card:hover{c:d;}.card-title{e:f;}"),
                                  QStringLiteral("@media (max-width: 991px){.card::placeholder{g:h;}.card{i:j;}}"),
                                  {}, {}});
    store.setDescription(QStringLiteral(".card"), QStringLiteral("Cards"));
    auto codePage = [](const char *id, const char *code) {
        pageObjPtr p = pageObj::create();
        p->setPageId(QLatin1String(id));
        p->setType(QStringLiteral("code"));
        p->setPageCode(QLatin1String(code));
        return p;
    };
    // card must stay as it is in the PHP block and in the paragraph text. In the div's class list
    // it is replaced, the double blank shrinks to one, and the space inside the new name becomes a
    // hyphen, giving a big-box b.
    host.state.pageData = {codePage("5", "<?php echo '<div class=\"card\">'; ?>\n<div class=\"a  card b\" id=x>"
                                         "</div><p class='older'>card</p>")};
    const ClassRenameReply reply = store.changeClassName(QStringLiteral("card"), QStringLiteral("Big Box"), false);
    ASSERT_TRUE(reply.success) << reply.message.toStdString();
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".big box:hover")), QStringLiteral("c:d;"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".big box::placeholder"), QStringLiteral("2")), QStringLiteral("g:h;"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".card-title")), QStringLiteral("e:f;"));
    EXPECT_EQ(store.descriptionOf(QStringLiteral(".big box")), QStringLiteral("Cards"));
    EXPECT_TRUE(host.scripts.contains(QStringLiteral("updateClassName(\"card\",\"big box\",0);")));
    // The one stored code page is renamed, attribute text only.
    EXPECT_EQ(host.state.pageData[0]->pageCode(),
              QStringLiteral("<?php echo '<div class=\"card\">'; ?>\n<div class=\"a big-box b\" id=x></div>"
                             "<p class='older'>card</p>"));

    // Refusals change nothing.
    const ClassRecordList before = host.records;
    EXPECT_EQ(store.changeClassName(QStringLiteral("big box"), QStringLiteral("page"), false).message,
              QStringLiteral("This class name can't be used."));
    EXPECT_EQ(store.changeClassName(QStringLiteral("big box"), QStringLiteral("card-title"), false).message,
              QStringLiteral("A class with this name is already being used in this project."));
    store.setLocked(QStringLiteral("big box"), true);
    // z is not in use, so this refusal comes from the lock and not from a name clash.
    EXPECT_EQ(store.changeClassName(QStringLiteral("big box"), QStringLiteral("z"), false).message,
              QStringLiteral("This class name can't be updated as it is currently locked."));
    EXPECT_EQ(host.records, before);
}

TEST(ClassStore, DeleteDuplicateAndVersions)
{
    FakeClassHost host;
    ClassStore store(host);
    // card-copy-1 already exists, though without rules, so the next free copy number is 2.
    store.generateClassDataArray({QStringLiteral(".card{a:b;}.card:hover{c:d;}.card-title{e:f;}.card-copy-1{}"),
                                  QStringLiteral("@media (max-width: 991px){.card{i:j;}}"), {}, {}});
    store.setSelectedClassName(QStringLiteral("card"));
    store.duplicateClass();
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".card-copy-2:hover")), QStringLiteral("c:d;"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".card-copy-2"), QStringLiteral("2")), QStringLiteral("i:j;"));
    // The variants are built from card too, giving .dark-theme .card and .card::after. An empty
    // result means the hover record exists without rules: the variant takes over the state but not
    // c:d;. A missing record would return the fallback text of rulesOf.
    store.duplicateClassSpecial(QStringLiteral("dark-theme"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".dark-theme .card:hover")), QString());
    store.duplicateClassSpecial(QStringLiteral("after"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".card::after:hover")), QString());

    // The lock does not stop the deletion here and goes away with the class.
    store.setLocked(QStringLiteral("card"), true);
    store.deleteClassFromProject(QStringLiteral("card"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".card")), QStringLiteral("<none>"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".card"), QStringLiteral("2")), QStringLiteral("<none>"));
    EXPECT_EQ(rulesOf(host.records, QStringLiteral(".card-title")), QStringLiteral("e:f;"));
    EXPECT_FALSE(store.isLocked(QStringLiteral("card")));
    EXPECT_TRUE(host.scripts.contains(QStringLiteral("SCCCS(\"Delete (card) Class\");")));
    EXPECT_TRUE(host.scripts.contains(QStringLiteral("removeAllClassReferances(\"card\",\".card\");")));
    // Deleting an unknown name must send nothing to the page, so the script count is compared
    // before and after.
    const int scripts = int(host.scripts.size());
    store.deleteClassFromProject(QStringLiteral("nothing"));
    EXPECT_EQ(host.scripts.size(), scripts);

    EXPECT_GT(store.removeAllCustomClasses(), 0);
    EXPECT_TRUE(store.classNames().isEmpty());
}

// A class whose only rules are states has no name-list entry; deleting it
// still takes every one of its records off the page and out of the CSS, and
// leaves classes that merely share its first letters.
TEST(ClassStore, DeletingAStateOnlyClassRemovesItsRecords)
{
    struct Case
    {
        const char *label;
        QStringList css; // breakpoints 1-4
        bool bulk;
    };
    // Near misses that must survive: .xy shares the first letter and .x-b continues the name with
    // a hyphen. A prefix test on .x alone would delete all three rules.
    const QString keep = QStringLiteral(".xy{k:1;}.xy:hover{k:2;}.x-b{k:3;}");
    const QList<Case> cases = {
        {"hover only", {QStringLiteral(".x:hover{color:red;}") + keep, {}, {}, {}}, false},
        {"hover only, bulk", {QStringLiteral(".x:hover{color:red;}") + keep, {}, {}, {}}, true},
        {"state at a smaller breakpoint",
         {keep, QStringLiteral("@media (max-width: 991px){.x:active{a:b;}}"), {}, {}},
         false},
        {"several states",
         {QStringLiteral(".x:focus-visible{a:b;}.x::placeholder{c:d;}") + keep, {}, {}, {}},
         false},
        {"checked, bulk", {QStringLiteral(".x:checked{a:b;}") + keep, {}, {}, {}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FakeClassHost host;
        ClassStore store(host);
        store.generateClassDataArray(c.css);
        // Guards the premise: if x were listed, the case would say nothing about state-only
        // classes.
        ASSERT_FALSE(store.classNames().contains(QStringLiteral("x")));
        const qsizetype kept = std::count_if(host.records.cbegin(), host.records.cend(), [](const ClassRecord &r) {
            return !r.name.startsWith(QLatin1String(".x:")) && !r.name.startsWith(QLatin1String(".x::"));
        });
        // Both routes must end in the same state, so the checks after the branch are shared.
        if (c.bulk) {
            EXPECT_EQ(store.bulkDeleteClasses({QStringLiteral("x")}), 1);
            store.refreshUIAfterBulkClassEdit();
        } else {
            store.deleteClassFromProject(QStringLiteral("x"));
            EXPECT_TRUE(host.scripts.contains(QStringLiteral("SCCUS(\"Delete (x) Class\");")));
        }
        EXPECT_EQ(host.records.size(), kept);
        for (const ClassRecord &r : std::as_const(host.records))
            EXPECT_FALSE(r.name.startsWith(QLatin1String(".x:"))) << r.name.toStdString();
        EXPECT_TRUE(host.scripts.contains(QStringLiteral("removeAllClassReferances(\"x\",\".x\");")));
        for (int bp = 1; bp <= 4; ++bp)
            EXPECT_FALSE(host.zone(getClassZoneName(bp)).contains(QLatin1String(".x:"))) << bp;
        EXPECT_EQ(rulesOf(host.records, QStringLiteral(".xy:hover")), QStringLiteral("k:2;"));
        EXPECT_EQ(rulesOf(host.records, QStringLiteral(".x-b")), QStringLiteral("k:3;"));
        EXPECT_EQ(store.classNames(), (QStringList{QStringLiteral("xy"), QStringLiteral("x-b")}));
    }
}

// Removing every custom class (the Purge menu) also takes the classes that
// only have state rules, which have no name-list entry.
TEST(ClassStore, RemovingAllClassesTakesStateOnlyClassesToo)
{
    FakeClassHost host;
    ClassStore store(host);
    store.generateClassDataArray(
        {QStringLiteral(".card{x:1;}.shade:hover{c:red;}.tick:checked{o:1;}h1{m:0;}.shade:hover .inner{d:1;}"),
         QStringLiteral("@media (max-width: 991px){.drawer:active{a:b;}}"), {}, {}});
    QStringList unlisted = store.unlistedClassNames();
    // Sorted so the comparison does not depend on the order returned. shade appears once although
    // two selectors use it.
    unlisted.sort();
    EXPECT_EQ(unlisted, (QStringList{QStringLiteral("drawer"), QStringLiteral("shade"), QStringLiteral("tick")}));

    // Read before the removal empties the list. The 3 added to it are drawer, shade and tick.
    const int listed = int(store.classNames().size());
    EXPECT_EQ(store.removeAllCustomClasses(), listed + 3);
    EXPECT_TRUE(store.classNames().isEmpty());
    EXPECT_TRUE(store.unlistedClassNames().isEmpty());
    // An element rule is the project's CSS, not a class: it stays.
    ASSERT_EQ(host.records.size(), 1);
    EXPECT_EQ(host.records.first().name, QStringLiteral("h1"));
}

TEST(ClassStore, UnusedQueryGridValuesAndElementCalls)
{
    FakeClassHost host;
    ClassStore store(host);
    store.generateClassDataArray({QStringLiteral(".ga{grid-template-columns:repeat(2, 1fr);}.gb{grid-template-columns:"
                                                 "1fr 2fr;grid-template-rows:minmax(10px, 1fr);}.lockme{}.nav-on{}"),
                                  {}, {}, {}});
    store.setLocked(QStringLiteral("lockme"), true);
    host.state.activeLinkClass = QStringLiteral("nav-on");
    // Four classes exist but two are asked about: lockme is left out because it is locked, nav-on
    // because it is the active link class.
    store.getUnusedClasses();
    EXPECT_EQ(host.scripts.last(), QStringLiteral("checkForClassesNotInUse(\"ga/**,**/gb\");"));
    // gb supplies both axes. Its rows lose the blank after the comma inside minmax, while the
    // blank between 1fr and 2fr stays because it separates two tracks.
    host.selection = {QStringLiteral("ga"), QStringLiteral("gb")};
    store.getGridClassValues();
    EXPECT_TRUE(host.scripts.contains(QStringLiteral("updateGridSelectionControlValues(\"columns\",\"1fr 2fr\");")));
    EXPECT_TRUE(host.scripts.contains(QStringLiteral("updateGridSelectionControlValues(\"rows\",\"minmax(10px,1fr)\");")));

    // The quote, parenthesis and comment mark must remain inside the double-quoted argument, or
    // the rest of the name would run as script.
    store.addNewClassToElement(QStringLiteral("x'); alert(1); //"));
    EXPECT_EQ(host.scripts.last(), QStringLiteral("addClassToObjectViaTokenField(\"x'); alert(1); //\");"));
    // With a code page active the call lands in codePageScripts, and the two names travel as one
    // space-separated string.
    host.codePage = true;
    store.removeClassFromObj({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(host.codePageScripts.last(), QStringLiteral("updateClassOnSelection(\"a b\",false);"));
}

TEST(ClassStore, MaskPreviewsReadOnlyProjectFilesOffTheMainThread)
{
    int argc = 0;
    // Delivering posted events needs an application object. One is created only if none exists;
    // otherwise app stays null and the delete at the end leaves the existing one alone.
    QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, nullptr);
    QTemporaryDir dir;
    QFile svg(dir.filePath(QStringLiteral("m.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg/>");
    svg.close();
    FakeClassHost host;
    host.assetFiles.insert(QStringLiteral("assets/m.svg"), svg.fileName());
    ClassStore store(host);
    // Of the three masks, only the path that the host maps to a file gets a preview. The remote
    // URL and the absolute path must leave no rule in the preview zone.
    store.generateClassDataArray({QStringLiteral(".m{mask-image:url(\"assets/m.svg\");}"
                                                 ".r{mask-image:url(https://x.test/a.svg);}.o{mask-image:url(/etc/passwd);}"),
                                  {}, {}, {}});
    store.refreshClassDataInDoc(true);
    // Order matters: first let the pool finish reading, then deliver the result posted to this
    // thread. Delivering earlier could find nothing queued, and the preview zone would still be
    // empty.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(host.zone(QStringLiteral("#custom-classes_base64")),
              QStringLiteral(".m{mask-image:url(\"data:image/svg+xml;base64,PHN2Zy8+\");}"));
    // An edit that takes the mask away renews the previews.
    const qsizetype calls = host.valueCalls.size();
    // Replaces the whole rule text, so .m has no mask left. The count must grow by more than one
    // because the old preview has to be cleared besides writing the edit itself.
    store.writeClassRules(QStringLiteral(".m"), 1, QStringLiteral("color:red;"));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(host.valueCalls.size(), calls + 1);
    EXPECT_EQ(host.zone(QStringLiteral("#custom-classes_base64")), QString());
    delete app;
}

} // namespace
} // namespace zunds
