// Single-row edits of the tree: after each, the tree must be the one a full
// description of the changed page gives, without the model being reset.
#include "canvas/layertree/layerbuilder.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/layertext.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>

using namespace zunds;

namespace {

// A small page as the editor page sees it: rows of sections and section
// groups, elements below them.
struct PageElement
{
    QString type;
    QString id;
    QList<PageElement> kids;
    // Shown to matter for titles: the last test expects them to lose this id when they are
    // cleaned.
    QString feskID;
};

struct PageRow
{
    QString groupID; // empty: one section; else a group of `sections`
    QList<PageElement> sections;
};

struct IncrementalPage
{
    QList<PageRow> rows;
    // Makes the section in row 0 global, together with everything below it.
    bool globalFirst = false;

    // The description of an element where it stands, as the page builds it.
    static QJsonObject describe(const PageElement &e, const QString &zundID, bool global, int index, bool last,
                                bool parentStored, const QString &groupID = {})
    {
        // A section is its own owner, so the zundID passed in counts only for other elements.
        // Handing `own` down gives each descendant the id of the section it stands in.
        const bool zund = e.type == u"Zund";
        const QString own = zund ? e.id : zundID;
        QJsonArray kids;
        // The group id is not passed on, so the section itself carries groupID and inZundGroup "1"
        // while its descendants get an empty id and "0".
        for (int i = 0; i < e.kids.size(); ++i)
            kids.append(describe(e.kids[i], own, global, i, i == e.kids.size() - 1, true));
        return QJsonObject{{"type", e.type},
                           {"tag", zund ? QStringLiteral("Zund") : e.type.toLower()},
                           {"zundID", own},
                           {"feskID", e.feskID},
                           {"elementID", e.id},
                           {"customClasses", ""},
                           {"isGlobal", global ? "1" : "0"},
                           {"parentStored", parentStored ? "1" : "0"},
                           {"childIndex", QString::number(index)},
                           {"isLocked", "0"},
                           {"isHidden", "0"},
                           {"isExcluded", "0"},
                           {"inZundGroup", groupID.isEmpty() ? "0" : "1"},
                           {"layerColor", ""},
                           {"customLayerName", ""},
                           {"isLastChild", last ? "1" : "0"},
                           {"isContainer", kids.isEmpty() ? "0" : "1"},
                           {"groupID", groupID},
                           {"children", kids}};
    }

    bool isGlobal(int row) const { return globalFirst && row == 0; }

    QString body() const
    {
        QStringList pieces;
        // Counts sections, not rows, and runs on through groups. In the sample page nav gets index
        // 0, a and b get 0 and 1 within their group, c gets 3 and d gets 4.
        int count = 0;
        for (int r = 0; r < rows.size(); ++r) {
            const PageRow &row = rows[r];
            for (int i = 0; i < row.sections.size(); ++i) {
                const bool grouped = !row.groupID.isEmpty();
                // Only the last section of a group is marked as last child; an ungrouped section
                // never is, even at the end of the page.
                const QJsonObject piece = describe(row.sections[i], {}, isGlobal(r), grouped ? i : count,
                                                   grouped && i == row.sections.size() - 1, false, row.groupID);
                pieces << QString::fromUtf8(QJsonDocument(piece).toJson(QJsonDocument::Compact));
                ++count;
            }
        }
        return pieces.join(QStringLiteral("/**/"));
    }

    // The element at a tree path, its siblings, and its section.
    PageElement *at(const LayerPath &path, QList<PageElement> **siblings = nullptr, QString *zundID = nullptr)
    {
        // The first entry picks the row. In a group the second picks the section, so such a path
        // needs at least two entries. An ungrouped row has one section, which is the row itself:
        // {2} is section c and {2, 0} is its first child.
        PageRow &row = rows[path[0]];
        qsizetype k = 1;
        QList<PageElement> *list = &row.sections;
        int index = 0;
        if (!row.groupID.isEmpty())
            index = path[k++];
        PageElement *e = &(*list)[index];
        if (zundID)
            *zundID = e->id;
        // `list` trails one step behind `e`, so it ends as the list that holds the element. For an
        // ungrouped section that is the row's own list of one, not the top-level rows, and callers
        // have to work on `rows` instead. The pointers hold only until the lists they point into
        // change.
        for (; k < path.size(); ++k) {
            list = &e->kids;
            e = &(*list)[path[k]];
        }
        if (siblings)
            *siblings = list;
        return e;
    }

    // What the page sends for the element at a path.
    QJsonObject describeAt(const LayerPath &path)
    {
        QList<PageElement> *siblings = nullptr;
        QString zundID;
        const PageElement *e = at(path, &siblings, &zundID);
        const PageRow &row = rows[path[0]];
        // Sections need a branch of their own because their index follows the numbering in body(),
        // not the last entry of the path.
        if (e->type == u"Zund") {
            if (!row.groupID.isEmpty())
                return describe(*e, {}, isGlobal(path[0]), path[1], path[1] == row.sections.size() - 1, false,
                                row.groupID);
            // Adds up the sections in the rows above. For {3} in the sample page that is 1 + 2 + 1
            // = 4, the number body() gives to d.
            int before = 0;
            for (int r = 0; r < path[0]; ++r)
                before += int(rows[r].sections.size());
            return describe(*e, {}, isGlobal(path[0]), before, false, false);
        }
        const int index = path.last();
        // The index and the last-child flag come from the siblings as they stand now, so this must
        // be called after the page has been changed.
        return describe(*e, zundID, isGlobal(path[0]), index, index == siblings->size() - 1, true);
    }
};

// Writes one line per row, indented two spaces per level, so two trees compare as text and a
// mismatch can be read. It includes the child index and the last-child flag, which an edit must
// also correct on the neighbours of the changed row. Locked and hidden states and custom titles
// are not in it.
QString incrementalDump(const layerTreeLayerList &list, int depth = 0)
{
    QString out;
    for (const layerTreeLayerPtr &l : list) {
        out += QString(depth * 2, u' ')
               + QStringList{l->name(), l->tagName(), l->layerTitle(), l->zundID(), l->elementID(), l->groupID(),
                             l->isGlobal(), l->lastChild(), l->parentExist(), l->childIndex(), l->feskID(),
                             l->inZundGroup()}
                     .join(u'|')
               + u'\n' + incrementalDump(l->children(), depth + 1);
    }
    return out;
}

PageElement p(const QString &id) { return {"p", id, {}, {}}; }
PageElement column(const QString &id, QList<PageElement> kids) { return {"Column", id, kids, {}}; }
PageElement section(const QString &id, QList<PageElement> kids) { return {"Zund", id, kids, {}}; }

// nav (global) · group g (a, b) · c: row(col0(p0), col1(h1, p1)) · d: p
IncrementalPage incrementalSample()
{
    IncrementalPage page;
    page.globalFirst = true;
    // Paths used by the tests follow from this layout: nav is {0}, a and b are {1, 0} and {1, 1},
    // the row in c is {2, 0}, its columns are {2, 0, 0} and {2, 0, 1}, h1 is {2, 0, 1, 0} and pd
    // is {3, 0}.
    page.rows = {
        {{}, {section("nav", {p("pn")})}},
        {"g", {section("a", {p("pa")}), section("b", {p("pb")})}},
        {{}, {section("c", {{"Row", "row", {column("col0", {p("p0")}), column("col1", {{"h2", "h1", {}, "intro"}, p("p1")})}, {}}})}},
        {{}, {section("d", {p("pd")})}},
    };
    return page;
}

// Runs a controller on a page and collects the scripts it sends. The member order matters:
// `scripts` must exist before the controller gets a callback that writes to it, and `tester`,
// declared last, goes away before the model it watches.
struct IncrementalFixture
{
    QStringList scripts;
    LayerTreeController controller{makeHost()};
    std::unique_ptr<QAbstractItemModelTester> tester;

    LayerTreeController::Host makeHost()
    {
        LayerTreeController::Host host;
        host.executeJS = [this](const QString &s) { scripts << s; };
        return host;
    }
    explicit IncrementalFixture(const IncrementalPage &page)
    {
        // The first fill comes before the tester is attached, so the tester follows just the edits
        // a test makes afterwards.
        controller.populateLayerTree(page.body());
        // In Warning mode a breach of the item model contract is logged and does not stop the run.
        tester = std::make_unique<QAbstractItemModelTester>(
            &controller.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // Counts how often the controller asked the page for a full description. The fill in the
    // constructor is a direct call and adds nothing here, so a clean edit leaves this at 0.
    int fills() const { return int(scripts.count(QStringLiteral("populateLayerTree();"))); }
};

// The reference for the edits: the tree built from scratch out of the page as it now stands.
QString fullFillDump(const IncrementalPage &page)
{
    return incrementalDump(LayerTreeBuilder::fill(page.body()));
}

// Adds the signature of the tree that `after` yields when filled in full, so `after` must already
// contain the edit. The controller can then tell whether its own edited tree agrees. The body is
// taken by value, which leaves the caller's object without a signature.
QString withSignature(QJsonObject body, const IncrementalPage &after)
{
    body.insert("signature", double(layerTreeSignature(LayerTreeBuilder::fill(after.body()))));
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonArray jsonPath(const LayerPath &path)
{
    QJsonArray a;
    for (int i : path)
        a.append(i);
    return a;
}

} // namespace

TEST(LayerTreeIncremental, DuplicatesEqualAFullFillOfThePage)
{
    struct Case
    {
        const char *name;
        QList<LayerPath> originals; // tree paths, in page order
    };
    const Case cases[] = {
        {"leaf that is not last", {{2, 0, 1, 0}}},
        {"last leaf of a column", {{2, 0, 1, 1}}},
        {"container with children", {{2, 0, 0}}},
        {"ungrouped section", {{2}}},
        {"last section of a group", {{1, 1}}},
        {"first section of a group", {{1, 0}}},
        {"two siblings at once", {{2, 0, 1, 0}, {2, 0, 1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IncrementalPage page = incrementalSample();
        IncrementalFixture f(page);
        // Read after the first fill, so any later difference is a reset caused by the edit.
        const int resets = f.controller.model().resetCount();
        // The page inserts each copy right after its original, in page order,
        // with new identifiers; its path is taken once all copies are in.
        QList<LayerPath> copyPaths;
        // Each copy already inserted pushes the following originals down by one. For originals at
        // 0 and 1 the first copy lands at 1, the second original is then at 2 and its copy at 3.
        // This holds because the originals of a case share one parent.
        int shift = 0;
        for (const LayerPath &original : c.originals) {
            LayerPath path = original;
            path.last() += shift;
            QList<PageElement> *siblings = nullptr;
            // Taken by value before anything is inserted, since an insertion may move the list's
            // storage and leave the pointer from at() dangling.
            PageElement copy = *page.at(path, &siblings);
            // A std::function, because the lambda calls itself for the children. Renaming a
            // section also changes the zundID of everything below it, as describe() derives that
            // from the section's id.
            std::function<void(PageElement &)> renew = [&](PageElement &e) {
                e.id += QStringLiteral("-copy");
                for (PageElement &k : e.kids)
                    renew(k);
            };
            renew(copy);
            if (path.size() == 1) // an ungrouped section is a row of its own
                page.rows.insert(path.last() + 1, {{}, {copy}});
            else
                siblings->insert(path.last() + 1, copy);
            path.last() += 1;
            copyPaths << path;
            ++shift;
        }
        // Described in a second pass: a later copy changes the last-child flag of an earlier one,
        // so a description made during the insertion could be out of date.
        QJsonArray copies;
        for (const LayerPath &path : copyPaths)
            copies.append(QJsonObject{{"path", jsonPath(path)}, {"layer", page.describeAt(path)}});
        f.controller.duplicateLayer(withSignature({{"type", "p"}, {"zundID", ""}, {"copies", copies}}, page));

        // Three things have to hold together: the tree equals a full fill, the controller did not
        // ask for one, and the model was not reset. Without the last two, a refill would also pass
        // the comparison.
        EXPECT_EQ(incrementalDump(f.controller.layers()), fullFillDump(page));
        EXPECT_EQ(f.fills(), 0);
        EXPECT_EQ(f.controller.model().resetCount(), resets);
    }
}

TEST(LayerTreeIncremental, MovesEqualAFullFillOfThePage)
{
    struct Case
    {
        const char *name;
        LayerPath from;
        LayerPath to; // after the move
    };
    const Case cases[] = {
        {"up among siblings", {2, 0, 1, 1}, {2, 0, 1, 0}},
        {"down among siblings", {2, 0, 1, 0}, {2, 0, 1, 1}},
        {"into the next column", {2, 0, 0, 0}, {2, 0, 1, 2}},
        {"column swaps with its neighbour", {2, 0, 1}, {2, 0, 0}},
        {"section down past another", {2}, {3}},
        {"section up past a group", {2}, {1}},
        {"section inside its group", {1, 0}, {1, 1}},
        {"element into another section", {3, 0}, {2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IncrementalPage page = incrementalSample();
        IncrementalFixture f(page);
        const int resets = f.controller.model().resetCount();
        // The same move on the page.
        QList<PageElement> *from = nullptr;
        // A value, not a pointer, because the element is removed from its list before it is
        // inserted again.
        const PageElement moving = *page.at(c.from, &from);
        // An ungrouped section moves as a whole row. Taking row 2 out of four leaves three, so
        // inserting at 3 puts it at the end, which matches a "to" that describes the page after
        // the move.
        if (c.from.size() == 1) {
            const PageRow row = page.rows.takeAt(c.from[0]);
            page.rows.insert(c.to[0], row);
        } else {
            from->removeAt(c.from.last());
            // The parent of a section in a group is the row, which has no PageElement, so its list
            // is taken directly. The length alone does not decide: {2, 1} also has two entries,
            // but row 2 is no group and pd becomes the second child of section c.
            const bool intoGroup = c.to.size() == 2 && !page.rows[c.to[0]].groupID.isEmpty();
            QList<PageElement> *into =
                intoGroup ? &page.rows[c.to[0]].sections : &page.at(c.to.first(c.to.size() - 1))->kids;
            into->insert(c.to.last(), moving);
        }
        // "to" counts with the moved row already taken out, so moving the first of two siblings
        // down by one is 0 to 1. moveLayerNodes takes its destination counted before the removal.
        f.controller.moveLayer(withSignature({{"from", jsonPath(c.from)}, {"to", jsonPath(c.to)}}, page));

        EXPECT_EQ(incrementalDump(f.controller.layers()), fullFillDump(page));
        EXPECT_EQ(f.fills(), 0);
        EXPECT_EQ(f.controller.model().resetCount(), resets);
    }
}

TEST(LayerTreeIncremental, SelectionFollowsTheMovedRow)
{
    IncrementalPage page = incrementalSample();
    IncrementalFixture f(page);
    f.controller.setSelection({{2, 0, 1, 0}});
    // Carries no signature, as this test looks at the selection and not at agreement with a page.
    f.controller.moveLayer(QStringLiteral(R"({"from":[2,0,1,0],"to":[2,0,1,1]})"));
    EXPECT_EQ(f.controller.selection(), (QList<LayerPath>{{2, 0, 1, 1}}));
    // Confirms that the new path really leads to h1, so the selection kept its element and not
    // just a valid path.
    EXPECT_EQ(f.controller.layers()[2]->children()[0]->children()[1]->children()[1]->elementID(), "h1");
}

TEST(LayerTreeIncremental, AddZundLayerInsertsAtItsIndex)
{
    struct Case
    {
        const char *name;
        int index;
        bool added;
    };
    // The sample has four top-level rows, so index 4 still appends, while 9 does not fit and must
    // leave the tree alone.
    const Case cases[] = {{"between sections", 2, true}, {"at the end", 4, true}, {"past the end", 9, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IncrementalPage page = incrementalSample();
        IncrementalFixture f(page);
        IncrementalPage after = page;
        if (c.added)
            after.rows.insert(c.index, {{}, {section("new", {p("pnew")})}});
        // The childIndex sent is 0 in each case, though a full description would say 3 for row 2
        // and 5 for row 4. The result must therefore not rest on the number in the body.
        QJsonObject body = IncrementalPage::describe(section("new", {p("pnew")}), {}, false, 0, false, false);
        body.insert("index", c.index);
        if (c.added) {
            f.controller.addZundLayer(withSignature(body, after));
            EXPECT_EQ(incrementalDump(f.controller.layers()), fullFillDump(after));
            EXPECT_EQ(f.fills(), 0);
        } else {
            // The page's own description of this form carries no signature.
            f.controller.addZundLayer(QString::fromUtf8(QJsonDocument(body).toJson()));
            EXPECT_EQ(incrementalDump(f.controller.layers()), fullFillDump(page));
            EXPECT_EQ(f.fills(), 0);
        }
    }
}

TEST(LayerTreeIncremental, DisagreementOrAMisfitAsksForAFullDescription)
{
    IncrementalPage page = incrementalSample();
    // A signature the tree does not reach after the edit.
    {
        IncrementalFixture f(page);
        // The move itself fits the tree; it is the signature that does not match, and this must
        // lead to exactly one request.
        f.controller.moveLayer(QStringLiteral(R"({"from":[2,0,1,0],"to":[2,0,1,1],"signature":12345})"));
        EXPECT_EQ(f.fills(), 1);
    }
    // Paths that do not fit the tree change nothing and ask once.
    for (const char *body : {R"({"from":[7,0],"to":[2,0],"signature":1})", R"({"from":[2,0],"to":[2,0,0,9],"signature":1})",
                             R"({"from":[2],"to":[2,0,1],"signature":1})"}) {
        SCOPED_TRACE(body);
        IncrementalFixture f(page);
        // The bodies fail in different ways: a source row that does not exist, a destination
        // inside the moved row {2, 0}, and a section sent below itself. The tree is compared with
        // the unchanged page, so a half-done move would show.
        f.controller.moveLayer(QString::fromLatin1(body));
        EXPECT_EQ(incrementalDump(f.controller.layers()), fullFillDump(page));
        EXPECT_EQ(f.fills(), 1);
    }
    {
        IncrementalFixture f(page);
        // The row in section c has two columns, so there is no column 5 to put the copy into.
        f.controller.duplicateLayer(
            QStringLiteral(R"({"copies":[{"path":[2,0,5,0],"layer":{"type":"p","children":[]}}],"signature":1})"));
        EXPECT_EQ(incrementalDump(f.controller.layers()), fullFillDump(page));
        EXPECT_EQ(f.fills(), 1);
    }
}

TEST(LayerTreeIncremental, DuplicateOfSelectedRowsSkipsLockedAndNamesSectionCopies)
{
    IncrementalPage page = incrementalSample();
    IncrementalFixture f(page);
    // Written as "true" here, where the page descriptions use "0" and "1"; it has to count as
    // locked as well.
    f.controller.layers()[3]->setIsLocked("true");
    f.controller.setSelection({{2}, {3}});
    // Without "copies" the controller duplicates the selected rows by itself, and the section copy
    // takes the zundID sent along.
    f.controller.duplicateLayer(QStringLiteral(R"({"type":"zund","zundID":"z9"})"));
    ASSERT_EQ(f.controller.layers().size(), 5);
    EXPECT_EQ(f.controller.layers()[3]->zundID(), "z9");
    EXPECT_EQ(f.controller.layers()[4]->zundID(), "d"); // the locked original, no copy after it
    // The selection stays on the originals. The copy of c lands at 3 and pushes d from 3 to 4, so
    // {3} becomes {4}.
    EXPECT_EQ(f.controller.selection(), (QList<LayerPath>{{2}, {4}}));
}

TEST(LayerTreeIncremental, CleanedTitlesDropTheIdButKeepCustomTitles)
{
    // The row and both children carry a feskID, so each title has something to lose unless it is a
    // custom one.
    const layerTreeLayerPtr layer = buildDetachedLayer(
        IncrementalPage::describe({"Row", "r", {{"h2", "h", {}, "intro"}, {"p", "q", {}, "x"}}, "hero"}, "z", false, 0,
                                  true, true));
    ASSERT_TRUE(layer);
    layer->children()[1]->setCustomLayerTitle("Mine");
    // An empty page is enough, because the cleaning works on the layer handed in and not on the
    // controller's own tree.
    IncrementalFixture f(IncrementalPage{});
    f.controller.cleanDuplicatedLayerTitles(layer);
    // The expected title is built with the other two arguments empty, which gives the plain title
    // for that type.
    EXPECT_EQ(layer->layerTitle(), getLayerTreeTitle("Row", {}, {}));
    EXPECT_EQ(layer->children()[0]->layerTitle(), getLayerTreeTitle("h2", {}, {}));
    EXPECT_EQ(layer->children()[1]->layerTitle(), "Mine");
}

TEST(LayerTreeIncremental, SectionsAddedTogetherEqualAFullFillWithoutARefill)
{
    // The page sends one "addZundLayer" per new section in page order, each
    // with its final row; only the last carries the page's shape.
    struct Case
    {
        const char *name;
        QList<int> rows; // final top-level rows of the new sections
    };
    // The rows are listed in ascending order, so a later insertion never shifts an earlier one and
    // each number is final. For {1, 4} the top level becomes nav, new0, g, c, new1, d.
    const Case cases[] = {
        {"one below the global section", {1}},
        {"one between a group and a section", {2}},
        {"two apart", {1, 4}},
        {"two side by side at the end", {4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IncrementalPage page = incrementalSample();
        IncrementalFixture f(page);
        const int resets = f.controller.model().resetCount();
        f.controller.setSelection({{2, 0}});
        // The element id is kept because the path will not stay the same: a section added at row 1
        // turns {2, 0} into {3, 0}.
        const QString selected = f.controller.layers()[2]->children()[0]->elementID();
        IncrementalPage after = page;
        QList<QJsonObject> bodies;
        for (int i = 0; i < c.rows.size(); ++i) {
            const QString id = QStringLiteral("new%1").arg(i);
            after.rows.insert(c.rows[i], {{}, {section(id, {p(QStringLiteral("p") + id)})}});
        }
        // Runs after all sections are in the page, so the indexes in the descriptions count the
        // other new sections too.
        for (int row : c.rows) {
            QJsonObject body = after.describeAt({row});
            body.insert("index", row);
            bodies << body;
        }
        for (int i = 0; i < bodies.size(); ++i) {
            // Until the last section is in, the tree cannot match the finished page. A signature
            // on an earlier body would disagree and make the controller ask for a full
            // description, which the check for 0 fills forbids.
            if (i == bodies.size() - 1)
                f.controller.addZundLayer(withSignature(bodies[i], after));
            else
                f.controller.addZundLayer(
                    QString::fromUtf8(QJsonDocument(bodies[i]).toJson(QJsonDocument::Compact)));
        }
        EXPECT_EQ(incrementalDump(f.controller.layers()), fullFillDump(after));
        EXPECT_EQ(f.fills(), 0);
        EXPECT_EQ(f.controller.model().resetCount(), resets);
        // The selected row is the same element wherever it went.
        ASSERT_EQ(f.controller.selection().size(), 1);
        EXPECT_EQ(layerAtPath(f.controller.layers(), f.controller.selection()[0])->elementID(), selected);
    }
}
