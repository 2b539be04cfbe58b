/*
 * Reads start content from a project file and from section markup, and checks the page, framework
 * and colour values that come with it. A successful read fills the optional. A failed one leaves
 * it empty and puts a message in the error string, which callers may omit.
 */
#include "app/document/projectcontent.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

TEST(ProjectContent, ProjectFileSectionsArriveAsPlainMarkup)
{
    QString error;
    const auto content = readProjectStartContent(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund"),
                                                 QStringLiteral("ABCDEF12"), &error);
    ASSERT_TRUE(content.has_value()) << error.toStdString();
    // Stored escaped for a quoted script literal; shown as the markup itself.
    EXPECT_EQ(content->zundData,
              QString::fromUtf8("<div class=\"zund\" id=\"z1\"><img src=\"/pic.png\"><p>Café ☕ 🎉 "
                                "שלום l'ami</p></div>"));
    EXPECT_EQ(content->pageID, QStringLiteral("2"));
    EXPECT_EQ(content->frameworkVersion, QStringLiteral("bootstrap5"));
    EXPECT_EQ(content->bgColor, QStringLiteral("#F0F0F0"));
}

TEST(ProjectContent, SectionMarkupFilesAndFailures)
{
    const auto sample =
        readProjectStartContent(QStringLiteral(ZUNDS_TEST_FIXTURES "/canvas/sections.html"), {});
    ASSERT_TRUE(sample.has_value());
    EXPECT_TRUE(sample->zundData.contains(QStringLiteral("Fresh bread every morning")));
    // The project file above supplies page "2", while plain markup reports page "1".
    EXPECT_EQ(sample->pageID, QStringLiteral("1"));

    QString error;
    EXPECT_FALSE(readProjectStartContent(QStringLiteral("/nonexistent/x.zund"), {}, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("x.zund")));

    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("bad.zund")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("bplist00 this is not a property list");
    // Closing writes the buffered bytes out before the file is read again by name.
    bad.close();
    // Text left from the missing file would satisfy the check below, so it is cleared first.
    error.clear();
    EXPECT_FALSE(readProjectStartContent(bad.fileName(), {}, &error).has_value());
    EXPECT_FALSE(error.isEmpty());

    QFile latin(dir.filePath(QStringLiteral("latin.html")));
    ASSERT_TRUE(latin.open(QIODevice::WriteOnly));
    // In UTF-8 the byte 0xE9 opens a three-byte sequence, which "<" cannot continue, so the file
    // is not valid UTF-8.
    latin.write("<p>caf\xe9</p>");
    latin.close();
    EXPECT_FALSE(readProjectStartContent(latin.fileName(), {}).has_value());
}
