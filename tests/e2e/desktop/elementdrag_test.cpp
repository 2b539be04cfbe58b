// End to end on a real X display: two projects side by side in Multi View
// Mode; the user drags an element out of the left canvas with the mouse and
// lets go over the right one. After Ctrl+S the right project's file holds the
// element with its class and its swatch; the left canvas still shows it.
#include "desktopsupport.h"
#include "e2esupport.h"

#include "model/project/projectstate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace zunds::test {
namespace {

// Colours to find the element and the drop target on the screen by.
const QColor kCardColour(0xE0, 0x21, 0x8A);
const QColor kDropZoneColour(0x33, 0xCC, 0x66);
const QString kCardSwatchID = QStringLiteral("4711");

// Project A: one card coloured by its class through a global swatch.
bool writeCardProject(const QString &path, QString *error)
{
    const QString page = QStringLiteral("<div class=\"zund\" id=\"z1\" style=\"padding:0;margin:0\">"
                                        "<div id=\"card\" class=\"drag-card bgc-%1\">Card to drag</div></div>")
                             .arg(kCardSwatchID);
    return writeProjectFileWithState(
        path, QStringLiteral("DRAGSRC1"), QStringLiteral("Source Site"), page,
        [](ProjectState &state) {
            state.customClassData += QStringLiteral("\n.drag-card {min-height: 900px; padding: 20px;}");
            swatchObjectPtr swatch = swatchObject::create();
            swatch->setSwatchID(kCardSwatchID);
            swatch->setSwatchName(QStringLiteral("Card Pink"));
            swatch->setHexValue(kCardColour.name(QColor::HexRgb).toUpper());
            swatch->setRgbaValue(QStringLiteral("rgba(224,33,138,1.0)"));
            state.swatchThumb.append(swatch);
        },
        error);
}

// Project B: a tall green block to drop onto.
bool writeDropProject(const QString &path, QString *error)
{
    const QString page = QStringLiteral("<div class=\"zund\" id=\"z2\" style=\"padding:0;margin:0\">"
                                        "<div id=\"drop-zone\" style=\"min-height:900px;background-color:%1\">"
                                        "Drop here</div></div>")
                             .arg(kDropZoneColour.name());
    return writeProjectFileWithState(path, QStringLiteral("DRAGDST1"), QStringLiteral("Target Site"), page, {},
                                     error);
}

// Mode ▸ Multi View Mode through the menu bar: a click on its first title,
// Left to "Mode" (four titles back, round the end) and Up to its last item.
bool turnOnMultiViewMode(const ScreenWindow &window, QString *error)
{
    const QPoint firstTitle = window.frame.topLeft() + QPoint(16, 8);
    if (!xdotool({"mousemove", "--sync", QString::number(firstTitle.x()), QString::number(firstTitle.y())}, error) ||
        !xdotool({"click", "1"}, error))
        return false;
    return xdotool({"key", "Left", "Left", "Left", "Left", "Up", "Return"}, error).has_value();
}

class ElementDragBetweenCanvases : public DesktopBuilderTest
{
};

TEST_F(ElementDragBetweenCanvases, AnElementDraggedOntoTheOtherCanvasArrivesWithItsClassAndSwatch)
{
    prepareDesktopPreferences();
    const QString folder = qEnvironmentVariable("HOME") + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    const QString source = folder + QStringLiteral("/source.zund");
    const QString target = folder + QStringLiteral("/target.zund");
    QString error;
    ASSERT_TRUE(writeCardProject(source, &error)) << error.toStdString();
    ASSERT_TRUE(writeDropProject(target, &error)) << error.toStdString();
    const QByteArray sourceBytes = [&] {
        QFile file(source);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QDateTime targetWritten = QFileInfo(target).lastModified();

    // The source project opens; a second start hands the target to the
    // running builder, which opens it in a new tab.
    builder.setPlatform(QStringLiteral("xcb"));
    ASSERT_TRUE(builder.start({source}, &error)) << error.toStdString();
    QList<ScreenWindow> windows;
    ASSERT_TRUE(waitFor([&] { return !(windows = visibleWindowsOf(builder.processId())).isEmpty(); }))
        << "no visible Zunds window";
    ASSERT_TRUE(waitFor([&] { return !screenAreaOf(grabScreen(), kCardColour).isEmpty(); }))
        << "the source project's canvas never showed the card";
    BuilderProcess second;
    second.setPlatform(QStringLiteral("xcb"));
    ASSERT_TRUE(second.start({target}, &error)) << error.toStdString();
    ASSERT_TRUE(waitFor([&] { return !screenAreaOf(grabScreen(), kDropZoneColour).isEmpty(); }))
        << "the second project's canvas never showed";

    // Multi View Mode puts the two canvases side by side.
    ASSERT_TRUE(turnOnMultiViewMode(windows.first(), &error)) << error.toStdString();
    QImage screen;
    ASSERT_TRUE(waitFor([&] {
        screen = grabScreen();
        return !screenAreaOf(screen, kCardColour).isEmpty() && !screenAreaOf(screen, kDropZoneColour).isEmpty();
    })) << "the two canvases are not side by side";
    // Near the top of each canvas: the missing-assets list of the fixture's
    // files may lie over their middles.
    const QRect cardArea = screenAreaOf(screen, kCardColour);
    const QRect dropArea = screenAreaOf(screen, kDropZoneColour);
    const QPoint card = screenPointOf(screen, kCardColour, QRect(cardArea.left(), cardArea.top(), cardArea.width(), 60));
    const QPoint dropZone =
        screenPointOf(screen, kDropZoneColour, QRect(dropArea.left(), dropArea.top(), dropArea.width(), 60));
    ASSERT_FALSE(card.isNull());
    ASSERT_FALSE(dropZone.isNull());
    ASSERT_LT(card.x(), dropZone.x()) << "the source canvas is expected on the left";

    // Select the card, press on it and drag it out of its canvas: the drag is
    // taken over by the program once the pointer leaves the page. A pane that
    // has just come forward may miss the first press: the user tries again.
    const QString started = QStringLiteral("Element drag started from DRAGSRC1");
    // Past the source pane's edge, a little into the target pane.
    const QPoint between(dropZone.x() - 40, card.y());
    bool dragging = false;
    for (int attempt = 0; attempt < 4 && !dragging; ++attempt) {
        ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(card.x()), QString::number(card.y())}, &error))
            << error.toStdString();
        ASSERT_TRUE(xdotool({"click", "1"}, &error)) << error.toStdString();
        ASSERT_TRUE(xdotool({"mousedown", "1"}, &error)) << error.toStdString();
        ASSERT_TRUE(movePointer(card, between, 12, &error)) << error.toStdString();
        dragging = waitFor([&] { return runtimeLogCount(started) > attempt; }, 5000);
        if (!dragging) {
            ASSERT_TRUE(xdotool({"mouseup", "1"}, &error)) << error.toStdString();
        }
    }
    ASSERT_TRUE(dragging) << "no drag started when the pointer left the source canvas";
    ASSERT_TRUE(movePointer(between, dropZone, 12, &error)) << error.toStdString();
    ASSERT_TRUE(xdotool({"mouseup", "1"}, &error)) << error.toStdString();

    // The card shows in the right canvas too, and still in the left one.
    const int middle = (card.x() + dropZone.x()) / 2;
    EXPECT_TRUE(waitFor([&] {
        screen = grabScreen();
        return !screenAreaOf(screen, kCardColour, QRect(middle, 0, screen.width() - middle, screen.height()))
                    .isEmpty();
    }, 30000))
        << "the dragged card never showed on the target canvas";
    EXPECT_FALSE(screenAreaOf(screen, kCardColour, QRect(0, 0, middle, screen.height())).isEmpty())
        << "the card left the source canvas";

    // Ctrl+S saves the project that received the card.
    ASSERT_TRUE(xdotool({"key", "--clearmodifiers", "ctrl+s"}, &error)) << error.toStdString();
    QJsonObject saved;
    QString dump;
    EXPECT_TRUE(waitFor([&] {
        if (QFileInfo(target).lastModified() == targetWritten)
            return false;
        dump = runHelper(zundDumpProgram(), {target}, nullptr).value_or(QString());
        saved = QJsonDocument::fromJson(dump.toUtf8()).object();
        return saved.value("zundData").toString().contains(QStringLiteral("Card to drag"));
    })) << "the saved target does not hold the card:\n"
        << dump.left(3000).toStdString();
    const QString markup = saved.value("zundData").toString();
    EXPECT_TRUE(markup.contains(QStringLiteral("drag-card"))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("Drop here"))) << markup.toStdString();
    EXPECT_FALSE(markup.contains(QStringLiteral("zundsapp-web-element"))) << markup.toStdString();
    EXPECT_TRUE(saved.value("customClassData").toString().contains(QStringLiteral(".drag-card")))
        << saved.value("customClassData").toString().toStdString();
    // The swatch came along (under its own id, or a new one if that was taken),
    // and the card's swatch class names it.
    QString arrivedID;
    for (const QJsonValue &swatch : saved.value("swatchThumb").toArray()) {
        const QJsonObject record = swatch.toObject();
        if (record.value("hexValue").toString().compare(kCardColour.name(), Qt::CaseInsensitive) == 0)
            arrivedID = record.value("swatchID").toString();
    }
    ASSERT_FALSE(arrivedID.isEmpty()) << QJsonDocument(saved.value("swatchThumb").toArray()).toJson().toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("bgc-") + arrivedID)) << markup.toStdString();

    // A drag copies: the source file was not touched.
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(sourceFile.readAll(), sourceBytes);

    int exitCode = -1;
    EXPECT_TRUE(builder.terminate(20000, &exitCode));
}

} // namespace
} // namespace zunds::test
