#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zunds {

// How the live-edit plug-in goes into an editor: the editor's command-line
// tool (VS Code and its kin), a package file (Sublime Text), the editor's
// own prompt (Nova, which has no Linux build), a package folder (Pulsar).
enum class ZundsEditorFamily { VSCode = 0, Sublime = 1, Nova = 2, Pulsar = 3 };

// One editor the plug-in exists for, and where it is on this machine.
struct ZundsEditor
{
    QString name;
    QString bundleIdentifier;
    ZundsEditorFamily family = ZundsEditorFamily::VSCode;
    QString cliName;        // VS Code family: its command-line tool
    QString dataFolderName; // Sublime Text: its folder under ~/.config
    QString applicationPath; // the desktop entry or program found; "" when not installed
    bool isInstalled() const { return !applicationPath.isEmpty(); }
};

// The status of the plug-in for an editor.
enum class ZundsPluginStatus {
    Unsupported = 0,
    NotInstalled = 1,   // the editor is not installed
    MissingFromApp = 2, // the program has no plug-in for the family
    NotInEditor = 3,    // the plug-in is not installed in the editor
    UpdateAvailable = 4,
    UpToDate = 5,
};

// Finds the supported editors and installs the program's live-edit plug-in
// (kept in the resources' plugins/ folder) into them. Nothing is kept between
// calls: the table and the machine are looked at afresh every time. Outside
// tools run with an argument list (never a shell), an absolute path and a
// small fixed environment.
class ZundsPluginInstaller
{
public:
    // Where things are looked up; every field has the program's default.
    struct Places
    {
        QString resourceFolder;   // the program's resources
        QString home;             // the user's home folder
        QString configHome;       // $XDG_CONFIG_HOME, else ~/.config
        QStringList applicationDirs;
        QString searchPath;       // for editors and their tools
        static Places system();
    };
    explicit ZundsPluginInstaller(Places places = Places::system()) : m_places(std::move(places)) {}

    static inline QString vscodeExtensionIdentifier = QStringLiteral("pelmora.liveedit");
    static inline QString sublimePackageName = QStringLiteral("Zunds Live Edit");
    static inline QString pluginsFolderName = QStringLiteral("plugins");

    QList<ZundsEditor> supportedEditors() const;
    QList<ZundsEditor> installedEditors() const;
    std::optional<ZundsEditor> editorForBundleIdentifier(const QString &bundleId) const;

    static QString pluginFileNameForFamily(int family);
    QString bundledPluginPathForFamily(ZundsEditorFamily family) const;
    std::optional<QString> versionOfPluginAtPath(const QString &path, ZundsEditorFamily family) const;
    std::optional<QString> installedVersionInEditor(const ZundsEditor &editor) const;

    QString sublimeInstalledPackagePath(const ZundsEditor &editor) const;
    QString pulsarInstalledPackagePath() const;
    QString vscodeToolForEditor(const ZundsEditor &editor) const;

    struct Status
    {
        ZundsPluginStatus status = ZundsPluginStatus::Unsupported;
        QString installedVersion, bundledVersion;
    };
    // Early answers (0–2) come at once, the rest from a worker; the
    // completion runs on `context`'s thread.
    void statusForBundleIdentifier(const QString &bundleId, QObject *context,
                                   std::function<void(const Status &)> completion) const;
    Status statusForBundleIdentifierNow(const QString &bundleId) const;
    using Done = std::function<void(bool success, const QString &message)>;
    void installPluginForBundleIdentifier(const QString &bundleId, QObject *context, Done completion) const;
    void uninstallPluginForBundleIdentifier(const QString &bundleId, QObject *context, Done completion) const;

    // Runs an outside tool: stdin from /dev/null, stdout and stderr in one
    // pipe; the exit status, or -1 when it could not start.
    static int runTool(const QString &program, const QStringList &arguments, QString *output);
    // A JSON object inside a zip archive, or in a file.
    static std::optional<QJsonObject> jsonInZip(const QString &archive, const QString &entry);
    static std::optional<QJsonObject> jsonAtPath(const QString &path);
    // Digit runs compared as numbers: 1.10.0 is newer than 1.9.3.
    static int compareVersion(const QString &a, const QString &b);

private:
    std::pair<bool, QString> installVSCode(const QString &plugin, const ZundsEditor &editor) const;
    std::pair<bool, QString> copyInto(const QString &source, const QString &destination) const;

    Places m_places;
};

} // namespace zunds
