// The component builder through its window: opened from Window > Dev Tools,
// it creates components (one title twice gets "-1"), saves (an unchanged
// save writes nothing; markup kept byte for byte), duplicates, lists an
// unreadable component with the reason, removes (refusing a foreign folder)
// and packs with data.fesk at the package's top.
#include "../../inspector/ui/inspectorsite.h"

#include "app/menu/ui/mainmenu.h"
#include "components/builder/feskbuilder.h"
#include "code/editor/ui/codetextfield.h"
#include "components/builder/ui/feskbuilderwindow.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "sections/sectionpackage.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString entryFolder(const QVariantMap &entry)
{
    return getFeskRootPath() + "/" + entry.value("feskRootDirName").toString();
}

} // namespace

TEST(FeskBuilder, CreateSaveDuplicateRemoveAndPackFromTheWindow)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *open = menu->actionForCommand(QStringLiteral("openFeskBuilder"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Fesk Builder"));
    open->trigger();
    auto *builder = window.findChild<FeskBuilderWindow *>();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(builder->isVisible());

    builder->createFesk("Bob's Gallery", "bobs gallery", "Blank");
    const QVariantMap first = builder->openEntry();
    builder->createFesk("Bob's Gallery", "bobs gallery", "Caption");
    const QVariantMap second = builder->openEntry();
    EXPECT_EQ(first.value("feskRootDirName").toString(), QStringLiteral("Bob's Gallery"));
    EXPECT_EQ(second.value("feskRootDirName").toString(), QStringLiteral("Bob's Gallery-1"));
    EXPECT_EQ(second.value("title").toString(), QStringLiteral("Bob's Gallery"));
    EXPECT_TRUE(first.value("feskID").toString().startsWith("bobs-gallery-"));
    EXPECT_EQ(first.size(), 11);
    EXPECT_TRUE(QFileInfo(entryFolder(second) + "/index.html").isFile()) << "the template's page";
    for (const char *sub : {"assets", "includes", "resources", "js", "templates"})
        EXPECT_TRUE(QFileInfo(entryFolder(first) + "/" + sub).isDir()) << sub;
    const std::optional<QVariantMap> created = readFeskDataFile(entryFolder(first) + "/data.fesk");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->size(), 16);
    EXPECT_EQ(builder->table()->count(), 2);

    // An unchanged save writes nothing.
    builder->openFesk(first.value("feskID").toString());
    const QByteArray before = fileBytes(entryFolder(first) + "/data.fesk");
    builder->findChild<QPushButton *>("saveFeskBtn")->click();
    EXPECT_EQ(builder->lastMessage(), QStringLiteral("Nothing changed."));
    EXPECT_EQ(fileBytes(entryFolder(first) + "/data.fesk"), before);

    // The markup is kept as typed, with its non-breaking space and escapes.
    const QString markup = QString::fromUtf8("<p class=\"x\">a\u00a0b</p>\n<style>i:before{content:\"\\f101\"}</style>");
    builder->htmlField()->show();
    ASSERT_TRUE(waitUntil([&] { return builder->htmlField()->isReady(); }));
    builder->htmlField()->replaceContent(markup);
    ASSERT_TRUE(waitUntil([&] { return builder->htmlField()->text() == markup; }));
    builder->field("version")->setText("1.1.0");
    builder->field("updateURL")->setText("https://example.org/feed.xml");
    builder->findChild<QPushButton *>("saveFeskBtn")->click();
    EXPECT_EQ(builder->lastMessage(), QStringLiteral("Saved."));
    const std::optional<QVariantMap> saved = readFeskDataFile(entryFolder(first) + "/data.fesk");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 22);
    EXPECT_TRUE(saved->value("action").toString().endsWith(markup + "</customfesk>"))
        << saved->value("action").toString().toStdString();
    EXPECT_FALSE(saved->value("updateURL").toString().startsWith("http")) << "stored scrambled";
    EXPECT_EQ(builder->field("updateURL")->text(), QStringLiteral("https://example.org/feed.xml"));
    EXPECT_EQ(builder->htmlField()->text(), markup);

    // A save whose entry another writer removed writes nothing and says so.
    builder->openFesk(second.value("feskID").toString());
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).removeEntry(second.value("feskID").toString()),
              FeskIndexStore::Result::Written);
    const QByteArray secondBefore = fileBytes(entryFolder(second) + "/data.fesk");
    builder->field("version")->setText("9.9.9");
    builder->findChild<QPushButton *>("saveFeskBtn")->click();
    EXPECT_TRUE(builder->lastMessage().contains("no longer")) << builder->lastMessage().toStdString();
    EXPECT_EQ(fileBytes(entryFolder(second) + "/data.fesk"), secondBefore);
    EXPECT_EQ(FeskIndexStore(getFeskRootPath()).entries().size(), 1);

    // Duplicate: a copy with its own id, folder and entry.
    builder->reloadTable();
    builder->openFesk(first.value("feskID").toString());
    builder->findChild<QPushButton *>("duplicateFeskBtn")->click();
    const QVariantMap copy = builder->openEntry();
    EXPECT_EQ(copy.value("title").toString(), QStringLiteral("Bob's Gallery-copy"));
    EXPECT_TRUE(copy.value("feskID").toString().contains("-copy-")) << copy.value("feskID").toString().toStdString();
    EXPECT_EQ(copy.value("feskRootDirName").toString(), QStringLiteral("Bob's Gallery-2"));
    QStringList ids;
    for (const QVariant &v : FeskIndexStore(getFeskRootPath()).entries())
        ids << v.toMap().value("feskID").toString();
    EXPECT_TRUE(ids.contains(copy.value("feskID").toString()));

    // Pack: a .zex whose top holds data.fesk.
    builder->openFesk(first.value("feskID").toString());
    const QString target = dir.filePath("Gallery");
    QString error;
    const QString package = feskbuilder::packFesk(entryFolder(first), target, &error);
    ASSERT_FALSE(package.isEmpty()) << error.toStdString();
    EXPECT_TRUE(package.endsWith(".zex"));
    const auto entries = listPackageEntries(package, &error);
    ASSERT_TRUE(entries) << error.toStdString();
    bool top = false;
    for (const PackageEntryInfo &e : *entries)
        top |= e.name == QLatin1String("data.fesk");
    EXPECT_TRUE(top);

    // An unreadable record is listed with the reason.
    QDir().mkpath(getFeskRootPath() + "/Broken");
    QFile bad(getFeskRootPath() + "/Broken/data.fesk");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).appendEntry({{"feskID", "broken-1"}, {"title", "Broken"},
                                                             {"feskRootDirName", "Broken"}}),
              FeskIndexStore::Result::Written);
    builder->reloadTable();
    bool listed = false;
    for (int row = 0; row < builder->table()->count(); ++row)
        listed |= builder->table()->item(row)->text() == QStringLiteral("Broken (data.fesk can't be read)");
    EXPECT_TRUE(listed);

    // Remove: the folder goes; an entry naming a folder outside the root is refused.
    prompter.questionAnswers = {true};
    builder->openFesk(copy.value("feskID").toString());
    builder->findChild<QPushButton *>("removeFeskBtn")->click();
    EXPECT_FALSE(QFileInfo::exists(entryFolder(copy)));
    const QString outside = dir.filePath("outside");
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::link(outside, getFeskRootPath() + "/Linked"));
    for (const char *folder : {"", "..", "Linked"}) {
        const feskbuilder::Outcome refused =
            feskbuilder::removeFesk(getFeskRootPath(), {{"feskID", "x"}, {"feskRootDirName", folder}});
        EXPECT_FALSE(refused.ok) << folder;
    }
    EXPECT_TRUE(QFileInfo(outside).isDir());
    QDir(getFeskRootPath()).removeRecursively();
}
