#include "platform/pasteboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zunds {
namespace {

TEST(Pasteboard, PlainTextReplacesEveryOtherType)
{
    auto *rich = new QMimeData;
    rich->setHtml("<b>old</b>");
    rich->setData("application/x-zunds-test", "old");
    QGuiApplication::clipboard()->setMimeData(rich);

    ClipboardPasteboard pasteboard;
    ASSERT_TRUE(pasteboard.writeToPasteBoard("new text"));
    const QMimeData *now = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(), "new text");
    EXPECT_FALSE(now->hasHtml());
    EXPECT_FALSE(now->hasFormat("application/x-zunds-test"));
    EXPECT_FALSE(pasteboard.writeToPasteBoard(QString())); // a missing text
}

} // namespace
} // namespace zunds
