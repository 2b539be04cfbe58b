// The Qt save panel answered through its own name field, as a user types in
// it: a folder the caller writes into may be one that is already there.
#include "platform/ui/qtfilepanels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace zunds {
namespace {

// Types `name` into the save panel's name field and presses Return as soon
// as the panel is up; then, if it is still up, cancels it.
void typeIntoSavePanel(const QString &name, bool *stayedOpen)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, stayedOpen] {
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        timer->stop();
        timer->deleteLater();
        auto *field = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        *stayedOpen = panel->isVisible();
        if (*stayedOpen)
            panel->reject();
    });
    timer->start();
}

TEST(QtFilePanels, AFolderSavePanelTakesAFolderThatIsThereAlready)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bakery")));
    QtFilePanels panels;
    FilePanelRequest request;
    request.title = QStringLiteral("Export Project");
    request.folders = true;
    request.proposedName = dir.filePath(QStringLiteral("Bakery"));
    request.folder = dir.path();

    // The last export's folder, named again: it is the answer.
    bool stayedOpen = true;
    typeIntoSavePanel(QStringLiteral("Bakery"), &stayedOpen);
    EXPECT_EQ(QDir(panels.chooseSaveLocation(request)), QDir(dir.filePath(QStringLiteral("Bakery"))));
    EXPECT_FALSE(stayedOpen);

    // A new name as well.
    typeIntoSavePanel(QStringLiteral("Bakery 2"), &stayedOpen);
    EXPECT_EQ(panels.chooseSaveLocation(request), dir.filePath(QStringLiteral("Bakery 2")));

    // A panel for files opens a folder named in it, as before.
    request.folders = false;
    typeIntoSavePanel(QStringLiteral("Bakery"), &stayedOpen);
    EXPECT_TRUE(panels.chooseSaveLocation(request).isEmpty());
    EXPECT_TRUE(stayedOpen);
}

} // namespace
} // namespace zunds
