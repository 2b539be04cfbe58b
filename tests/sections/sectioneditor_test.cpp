// The section editor's model: listing, change detection, saving, uninstall
// and the AI assembly files.
#include "sectiontestsupport.h"

#include "sections/sectioneditormodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Each test gets its own temporary folder and model. The directory is declared before the model
// and is therefore destroyed after it.
struct EditorFixture : ::testing::Test
{
    QTemporaryDir dir;
    SectionEditorModel model;
    // The user's library root. Sections written below it are the ones the model lists.
    QString user() const { return dir.filePath(QStringLiteral("zunds")); }
    // Only the user folder is created; the core root is a path with nothing behind it, so the
    // lists hold just what a test writes.
    void SetUp() override
    {
        QDir().mkpath(user());
        model.setRoots(dir.filePath(QStringLiteral("core-zunds")), user());
    }
    // Raw file content, for proving that a save left the file untouched byte for byte.
    QByteArray bytesOf(const QString &path) const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

// Follows one section through listing, loading, editing and saving. Rows are addressed by their
// position in the list, so the list has to be populated before a load.
TEST_F(EditorFixture, ListsInNumericOrderAndSavesOnlyRealChanges)
{
    for (const char *name : {"section 1", "Section 10", "Section 2"})
        writeSection(user(), QLatin1String(name), record(QLatin1String(name), QStringLiteral("hero")));
    model.populateInstalledZundArray();
    QStringList folders;
    for (const auto &row : model.installedZundList())
        folders << row.customZundDirName;
    // Numbers compare by value, so 2 comes before 10, while case still counts: the lower-case
    // "section 1" goes last despite its smaller number.
    EXPECT_EQ(folders, (QStringList{QStringLiteral("Section 2"), QStringLiteral("Section 10"), QStringLiteral("section 1")}));

    ASSERT_TRUE(model.processLoadZundData(0));
    // The field holds plain markup without the backslashes of the storage form checked further
    // down.
    EXPECT_EQ(model.fields.html, QStringLiteral("<div class=\"zund\"><h2>Section 2</h2></div>"));
    const QString path = model.selectedZundFolder() + QStringLiteral("/data.znd");
    const QByteArray before = bytesOf(path);
    // Starts as true, so the false below can only come from the save.
    bool written = true;
    // The title is changed and then put back. Change detection compares values with the loaded
    // section, so this must not count as an edit.
    model.fields.title = QStringLiteral("Changed");
    model.fields.title = QStringLiteral("Section 2");
    ASSERT_TRUE(model.saveZundChanges(&written, nullptr));
    EXPECT_FALSE(written);
    EXPECT_EQ(bytesOf(path), before);

    // A new thumbnail alone is a change.
    QImage thumb(360, 220, QImage::Format_RGB32);
    // A QImage created from a size has undefined pixels until it is filled.
    thumb.fill(Qt::magenta);
    model.replaceThumb(thumb);
    ASSERT_TRUE(model.saveZundChanges(&written, nullptr));
    EXPECT_TRUE(written);
    EXPECT_EQ(QImage::fromData(storedImageData(*readSectionFile(path), QStringLiteral("thumb"))).size(), QSize(360, 220));

    // The category is stored as its id, the markup in storage form, other keys kept.
    model.fields.categoryID = QStringLiteral("call to");
    model.fields.html = QStringLiteral("<p class=\"x\">It's</p>");
    // An empty library name is stored as a list with one empty text, not as an empty list.
    model.fields.library = QString();
    ASSERT_TRUE(model.saveZundChanges(&written, nullptr));
    const archive::Value saved = *readSectionFile(path);
    EXPECT_EQ(storedText(saved, QStringLiteral("categorie")), QStringLiteral("call to"));
    EXPECT_EQ(storedText(saved, QStringLiteral("zundHTML")), QStringLiteral("<p class=\\\"x\\\">It\\'s</p>"));
    EXPECT_EQ(storedTextList(saved, QStringLiteral("library")), QStringList{QString()});
    // The editor set no swatch data in this test; a save that built the file from the edited
    // fields alone would lose it.
    EXPECT_TRUE(saved.contains(QStringLiteral("swatchData")));

    // An older file's title category reads as its id.
    SectionRecord old = record(QStringLiteral("Old"), QStringLiteral("Call To"));
    writeSection(user(), QStringLiteral("Old"), old);
    // The list does not know about the new folder until it is populated again.
    model.populateInstalledZundArray();
    // The row is searched by folder name because its position depends on the sort order.
    for (int i = 0; i < model.installedZundList().size(); ++i)
        if (model.installedZundList().at(i).customZundDirName == QLatin1String("Old"))
            model.processLoadZundData(i);
    EXPECT_EQ(model.fields.categoryID, QStringLiteral("call to"));
    // Reading the title "Call To" as the id "call to" happens on load and must not make the
    // section look edited.
    EXPECT_FALSE(model.hasChanges());
}

// uninstall takes a row of the list, removes the folder behind it and drops the row without a new
// populate call.
TEST_F(EditorFixture, UninstallRemovesOnlyFoldersOfTheLibrary)
{
    writeSection(user(), QStringLiteral("A"), record(QStringLiteral("A"), QStringLiteral("hero")));
    model.populateInstalledZundArray();
    QString error;
    ASSERT_TRUE(model.uninstall(0, &error));
    EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/A")));
    EXPECT_TRUE(model.installedZundList().isEmpty());
    // The list is empty now, so row 0 is out of range and the call reports failure.
    EXPECT_FALSE(model.uninstall(0, &error));
    // A link inside the library that points elsewhere is never followed.
    QTemporaryDir outside;
    writeSection(outside.path(), QStringLiteral("Keep"), record(QStringLiteral("Keep"), QStringLiteral("hero")));
    ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/Keep"), user() + QStringLiteral("/Link")));
    model.populateInstalledZundArray();
    // The link is listed like a real section, so the refusal below comes from uninstall and not
    // from the listing.
    ASSERT_EQ(model.installedZundList().size(), 1);
    EXPECT_FALSE(model.uninstall(0, &error));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/Keep/data.znd")));
}

// Export and import both work on the section files directly; the list is not populated in this
// test.
TEST_F(EditorFixture, AIAssemblyExportAndDescriptionImport)
{
    SectionRecord a = record(QStringLiteral("A"), QStringLiteral("hero"));
    a.id = QStringLiteral("5754");
    writeSection(user(), QStringLiteral("A"), a);
    SectionRecord b = record(QStringLiteral("B"), QStringLiteral("hero"));
    b.id = QStringLiteral("b-1");
    writeSection(user(), QStringLiteral("B"), b);
    {
        // Built by hand, because the test needs an id stored as an integer where a section record
        // carries text.
        archive::Value numeric = sectionDictionary(record(QStringLiteral("N"), QStringLiteral("faq")));
        numeric.insert(QStringLiteral("id"), archive::Value::integer(42));
        QDir().mkpath(user() + QStringLiteral("/N"));
        writeSectionFile(user() + QStringLiteral("/N/data.znd"), numeric);
    }
    int count = 0;
    const QJsonArray exported = QJsonDocument::fromJson(model.generateZundAIAssemblyJSON(&count)).array();
    EXPECT_EQ(count, 2); // the numeric id is no text
    // QJsonObject returns its keys sorted, so this checks which keys exist, not the order they
    // were written in.
    EXPECT_EQ(exported.first().toObject().keys(),
              (QStringList{QStringLiteral("html"), QStringLiteral("id"), QStringLiteral("name")}));

    // The limit is inclusive: 160 characters are accepted and 161 are refused.
    const QString exactly160(160, QLatin1Char('x'));
    // Four cases: a text at the limit, one above it, an id that the file stores as a number, and
    // an id no section has.
    const QJsonArray import = {QJsonObject{{QStringLiteral("id"), QStringLiteral("5754")}, {QStringLiteral("description"), exactly160}},
                               QJsonObject{{QStringLiteral("id"), QStringLiteral("b-1")},
                                           {QStringLiteral("description"), QString(161, QLatin1Char('y'))}},
                               QJsonObject{{QStringLiteral("id"), QStringLiteral("42")}, {QStringLiteral("description"), QStringLiteral("Numeric")}},
                               QJsonObject{{QStringLiteral("id"), QStringLiteral("zz")}, {QStringLiteral("description"), QString()}}};
    const auto report = model.importZundAIDescriptions(QJsonDocument(import).toJson());
    EXPECT_TRUE(report.ok);
    // Updated are "5754" and "42", skipped is "b-1". The unknown "zz" counts as neither.
    EXPECT_EQ(report.updated, 2);
    EXPECT_EQ(report.skipped, 1);
    EXPECT_TRUE(report.log.contains(QStringLiteral("Skipping Zund b-1: Description exceeds 160 characters.")));
    EXPECT_EQ(storedText(*readSectionFile(user() + QStringLiteral("/A/data.znd")), QStringLiteral("description")), exactly160);
    // The text "42" finds the section whose id is the integer 42, although the export leaves that
    // section out.
    EXPECT_EQ(storedText(*readSectionFile(user() + QStringLiteral("/N/data.znd")), QStringLiteral("description")),
              QStringLiteral("Numeric"));
    EXPECT_TRUE(storedText(*readSectionFile(user() + QStringLiteral("/B/data.znd")), QStringLiteral("description")).isEmpty());

    // Valid JSON, but with an object at the root, so the import stops before it looks at any
    // entry.
    const auto bad = model.importZundAIDescriptions(QByteArrayLiteral("{\"id\":\"5754\"}"));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.log, QStringList{QStringLiteral("Invalid JSON format. Expected an array.")});

    const QStringList prompt = SectionEditorModel::aiAssemblyPrompt().split(QLatin1Char('\n'));
    // The line count and the indented brace pin the prompt's exact layout. The check on the last
    // line also excludes a trailing line break, which would leave an empty final element.
    EXPECT_EQ(prompt.size(), 59);
    EXPECT_EQ(prompt.at(36), QStringLiteral("  {"));
    EXPECT_EQ(prompt.last(), QStringLiteral("Do not print the entire JSON file in your response."));
}
