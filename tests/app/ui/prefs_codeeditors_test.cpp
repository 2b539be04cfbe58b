// Preferences > Code with outside editors on the machine: the editor list
// finds them through their commands and desktop entries, "Other…" takes any
// desktop entry, and the live-edit plug-in's menu and install button follow
// the plug-in's state in the editor (a fake VS Code tool).
#include "app/delegate/appdelegate.h"
#include "app/prefs/ui/prefswindow.h"
#include "platform/workspace.h"
#include "support/envguard.h"
#include "support/testenvironment.h"
#include "support/uitesthelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace zunds {
namespace {

using test::waitUntil;

// setCurrentIndex() alone does not emit activated(), which Qt keeps for a user's choice, so the
// helper emits it by hand to reach handlers that listen for a real pick.
void pick(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// Answers the file panel with a preset list whatever the request asks, so no dialog opens during
// the test.
class PickedDesktopEntry : public FilePanels
{
public:
    QStringList answer;
    QStringList choose(const FilePanelRequest &) override { return answer; }
};

TEST(PrefsCodeEditors, OutsideEditorsAreListedPickedAndGetTheirPlugin)
{
    test::TestEnvironment home;
    QTemporaryDir dir;
    const QString bin = dir.path() + QStringLiteral("/bin");
    // %1 becomes the temporary directory. The install branch writes its state to a file there
    // because each call of the tool is a new process and could not remember it otherwise.
    ASSERT_TRUE(test::writeTestFile(bin + QStringLiteral("/code"), QStringLiteral(R"(#!/bin/sh
state="%1/installed"
case "$1" in
  --list-extensions) cat "$state" 2>/dev/null ;;
  --install-extension) echo "pelmora.liveedit@1.0.0" > "$state"; echo "Extension was successfully installed." ;;
esac
)").arg(dir.path()).toUtf8()));
    // Without the execute bit the script could not be run as a command.
    QFile::setPermissions(bin + QStringLiteral("/code"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::EnvGuard path("PATH", bin);
    // The entry's Name, "Text Editor", is what the drop-down must show later, while the key must
    // hold the entry's file name.
    ASSERT_TRUE(test::writeTestFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/gedit.desktop"),
                                    "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gedit %U\n"));

    Preferences prefs(dir.path() + QStringLiteral("/Zunds.conf"));
    AppDelegate delegate(prefs);
    PrefsWindow window(delegate);
    auto *editors = window.findChild<QComboBox *>(QStringLiteral("codeEditorSelectionDropdown"));
    auto *plugins = window.findChild<QComboBox *>(QStringLiteral("codeEditorPluginSelectionDropdown"));
    auto *install = window.findChild<QPushButton *>(QStringLiteral("installPluginBtn"));
    ASSERT_TRUE(editors && plugins && install);
    // Items are looked up by the id in their data. findData() gives -1 when there is none, so the
    // assertion stops the test before that index is used.
    const int vscode = editors->findData(QStringLiteral("com.microsoft.VSCode"));
    ASSERT_GE(vscode, 0);
    EXPECT_EQ(editors->itemText(vscode), "Visual Studio Code");
    EXPECT_EQ(editors->itemText(editors->count() - 1), "Other…");
    pick(editors, vscode);
    EXPECT_EQ(prefs.stringValue(QStringLiteral("appCodeEditor")), "com.microsoft.VSCode");
    EXPECT_TRUE(delegate.useOutsideCodeEditor());

    // Any desktop entry through "Other…".
    auto panels = std::make_shared<PickedDesktopEntry>();
    panels->answer = {qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/gedit.desktop")};
    FilePanels::install(panels);
    // "Other…" is the last item, so its index is taken from the count at the moment of the pick.
    pick(editors, editors->count() - 1);
    FilePanels::install(nullptr);
    EXPECT_EQ(prefs.stringValue(QStringLiteral("appCodeEditor")), "gedit.desktop");
    EXPECT_EQ(editors->currentText(), "Text Editor");

    // The plug-in: "Select a Plugin" hides the button; the editor's state
    // names it; installing shows the installer's message.
    EXPECT_EQ(plugins->itemText(0), "Select a Plugin");
    // isHidden() is asked because the window is never shown: isVisible() would be false for a
    // button that nobody had hidden.
    EXPECT_TRUE(install->isHidden());
    const int plugin = plugins->findData(QStringLiteral("com.microsoft.VSCode"));
    ASSERT_GE(plugin, 0);
    pick(plugins, plugin);
    // The state comes from running the tool, so the button's three properties are awaited together
    // instead of read right after the pick.
    ASSERT_TRUE(waitUntil([&] { return !install->isHidden() && install->text() == "Install" && install->isEnabled(); }));
    QString alertText;
    // It must run before the click: a modal alert can hold click() in its own event loop, where
    // the timer still fires. A tick that finds no alert does nothing, and the next one looks
    // again.
    QTimer answer; // closes the alert once it shows
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // The text is copied before accept() closes the box.
            alertText = box->text() + QStringLiteral(" | ") + box->informativeText();
            box->accept();
        }
    });
    answer.start(20);
    install->click();
    ASSERT_TRUE(waitUntil([&] { return !alertText.isEmpty(); }));
    EXPECT_EQ(alertText, "Zunds Live Edit installed | Installed in Visual Studio Code. In Visual Studio Code, run "
                         "\"Developer: Reload Window\" to start it.");
    ASSERT_TRUE(waitUntil([&] { return install->text() == "Installed" && !install->isEnabled(); }));
    pick(plugins, 0);
    EXPECT_TRUE(install->isHidden());
}

} // namespace
} // namespace zunds
