// The asset manager's sheets: one hosted address with its preview fetched
// from a loopback server, many addresses with a guessed separator, and the
// batch sheet's controls.
#include "../assettestsupport.h"

#include "assets/assetmanagermodel.h"
#include "assets/batch/ui/batchsheet.h"
#include "assets/ui/hostedsheets.h"
#include "assets/ui/newassetmanager.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/labels.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A real picture, encoded in memory, so that the loopback server's answer can be decoded into a
// pixmap. The buffer writes straight into the byte array, which is what the caller gets.
QByteArray pngBytes()
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

TEST(AssetSheets, OneHostedAddressIsPreviewedAndAdded)
{
    AssetHarness h;
    AssetManagerModel model(*h.doc);
    newAssetManager manager(model);
    // The server answers with the PNG, so the preview check needs no outside network.
    LoopbackServer server(pngBytes());
    assetHostedSheet *sheet = manager.openAddHostedAssetSheet();
    EXPECT_FALSE(sheet->addBtn->isEnabled());
    // isVisibleTo asks whether the view would show if the sheet did, so the check holds although
    // the test never shows the sheet itself.
    EXPECT_TRUE(sheet->warningView->isVisibleTo(sheet));

    QTest::keyClicks(sheet->urlField, server.url(QStringLiteral("pics/photo.JPG")));
    EXPECT_FALSE(sheet->addBtn->isEnabled()); // the ending is case-sensitive
    const QString address = server.url(QStringLiteral("pics/photo.png"));
    // setText replaces the refused address in one step; typing would have added to it.
    sheet->urlField->setText(address);
    EXPECT_TRUE(sheet->addBtn->isEnabled());
    // authority() keeps a port number, which host() would drop.
    EXPECT_EQ(sheet->domainInfo->text(), QUrl(address).authority());
    EXPECT_EQ(sheet->fileNameInfo->text(), QStringLiteral("photo.png"));
    EXPECT_FALSE(sheet->warningView->isVisibleTo(sheet));
    // The preview arrives through the event loop, so the test has to wait for the count. The count
    // alone does not prove a picture, hence the pixmap check after it.
    ASSERT_TRUE(waitUntil([&] { return sheet->previewsFinished > 0; }));
    EXPECT_FALSE(sheet->previewImg->pixmap().isNull());

    QTest::mouseClick(sheet->addBtn, Qt::LeftButton);
    // Comparing the whole list shows that one asset was added and that its address was kept
    // unchanged.
    EXPECT_EQ(assetPaths(h.state.projectAssetArray), QStringList{address});
}

TEST(AssetSheets, ManyHostedAddressesWithAGuessedSeparator)
{
    AssetHarness h;
    AssetManagerModel model(*h.doc);
    newAssetManager manager(model);
    assetBulkHostedSheet *sheet = manager.openAddMultipleHostedAssetSheet();
    EXPECT_FALSE(sheet->addBtn->isEnabled());
    // Three addresses on three lines; the middle one has the upper-case ending that the
    // single-address sheet refuses too.
    sheet->stringField->setPlainText(QStringLiteral("https://x.org/a.png\nhttps://x.org/b.JPG\nhttps://x.org/c.gif"));
    // The field holds two characters, a backslash and an n, not a real line break.
    EXPECT_EQ(sheet->seperatorField->text(), QStringLiteral("\\n"));
    ASSERT_TRUE(sheet->addBtn->isEnabled());
    QTest::mouseClick(sheet->addBtn, Qt::LeftButton);
    // Of the three, b.JPG is left out, and the other two stand in reverse order of the text:
    // c.gif, then a.png.
    EXPECT_EQ(assetPaths(h.state.projectAssetArray),
              (QStringList{QStringLiteral("https://x.org/c.gif"), QStringLiteral("https://x.org/a.png")}));
}

TEST(AssetSheets, BatchSheetControlsAndARun)
{
    AssetHarness h;
    h.state.embedAssetsByDefault = true;
    AssetManagerModel model(*h.doc);
    for (const char *name : {"a.png", "b.png"})
        model.processAddingNewAsset(writeImage(h.file(QLatin1String(name)), QSize(20, 10)), false);
    model.filterAssetGroup(kAllAssetGroup);
    newAssetManager manager(model);
    // Rows 0 and 1 are the two pictures just added, so the batch has both to work on.
    model.setSelection({0, 1});
    QStringList sounds;
    batchAssetProcessingSheet *sheet = manager.openBatchProcessingSheet();
    // Puts a recorder in place of the sound, so the test can check which one was asked for.
    sheet->playSound = [&](const QString &name) { sounds << name; };

    // New assets always get names: the name box hides and turns on, and
    // processing waits for a name.
    sheet->newfileCheckbox->click();
    EXPECT_FALSE(sheet->nameCheckbox->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->nameCheckbox->isChecked());
    EXPECT_FALSE(sheet->processButton->isEnabled());
    QTest::keyClicks(sheet->nameField, QStringLiteral("Copy Of"));
    EXPECT_TRUE(sheet->processButton->isEnabled());
    sheet->sharpenCheckbox->click();
    sheet->sharpenField->clear();
    QTest::keyClicks(sheet->sharpenField, QStringLiteral("2"));
    // The typed 2 comes back as 1.0, the field's upper limit written with one decimal.
    EXPECT_EQ(sheet->sharpenField->text(), QStringLiteral("1.0"));
    sheet->sizeCheckbox->click();
    QTest::keyClicks(sheet->widthField, QStringLiteral("10"));
    QTest::mouseClick(sheet->processButton, Qt::LeftButton);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Glass")});
    EXPECT_EQ(sheet->alert->type(), QStringLiteral("success"));
    EXPECT_EQ(sheet->alert->label()->text(), QStringLiteral("Asset Processing Complete"));
    // Two originals and two new files make four.
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 4);
    // The typed "Copy Of" becomes copy-of, followed by a running number. The second result comes
    // first because new assets go to the front of the list.
    EXPECT_TRUE(assetPaths(h.state.projectAssetArray).first().endsWith(QStringLiteral("/copy-of-2.png")));

    // The same run again makes the same names: nothing is added, and the
    // strip says so instead of reporting success.
    QTest::mouseClick(sheet->processButton, Qt::LeftButton);
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 4);
    EXPECT_EQ(sounds.last(), QStringLiteral("Funk"));
    EXPECT_EQ(sheet->alert->type(), QStringLiteral("warning"));
    const QString text = sheet->alert->label()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("not added")) && text.contains(QStringLiteral("copy-of-1.png"))
                && text.contains(QStringLiteral("copy-of-2.png")))
        << text.toStdString();
}

TEST(AssetSheets, TheSelectButtonOffersSelectAllWhileCtrlIsHeld)
{
    AssetHarness h;
    AssetManagerModel model(*h.doc);
    for (const char *name : {"a.png", "b.png", "c.png"})
        model.processAddingNewAsset(writeImage(h.file(QLatin1String(name)), QSize(20, 10)), false);
    model.filterAssetGroup(kAllAssetGroup);
    newAssetManager manager(model);
    manager.resize(900, 600);
    manager.show();
    assetManagerSelectBtn *select = manager.selectButton();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->text(), QStringLiteral("Select"));
    QTest::mouseMove(select, QPoint(4, 4));
    // QTest::mouseMove takes no modifier keys, so the held Ctrl is passed to the button directly.
    select->pointerMoved(Qt::ControlModifier);
    EXPECT_EQ(select->text(), QStringLiteral("Select All"));
    select->click();
    // The grid and the model each hold a selection, and the two have to agree.
    EXPECT_EQ(manager.assetGrid()->selectedRows().size(), 3);
    EXPECT_EQ(model.selection().size(), 3);
    // Ctrl let go, or the pointer gone, gives "Select" back.
    select->pointerMoved(Qt::NoModifier);
    EXPECT_EQ(select->text(), QStringLiteral("Select"));
    select->pointerMoved(Qt::ControlModifier);
    QEvent leave(QEvent::Leave);
    // Ctrl still counts as held here, so the leave event alone has to bring the text back.
    // sendEvent delivers it before returning, so no wait is needed.
    QApplication::sendEvent(select, &leave);
    EXPECT_EQ(select->text(), QStringLiteral("Select"));
}
