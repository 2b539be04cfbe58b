/*
 * Connects a project folder to AI coding applications, each picked by its application ID. One half
 * puts a rule file into the folder: aiRuleFilePath() picks the name for the application, and
 * createZundsAIBridgeSetup() writes the text of zundsAIRuleText() there unless something already
 * has that name. The other half, aiAppDeepLink(), builds a link from the kDeepLinks table. The two
 * halves know different sets of applications: VS Code has a rule file but no link.
 */
#include "code/outside/aicodingapps.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcAICodingApps, "zunds.code.aiapps", QtInfoMsg)

namespace zunds {

namespace {

// The same ID is spelled out again in kDeepLinks, so a change has to be made in both places.
const QString kCursorID = QStringLiteral("com.todesktop.230313mzl4w4u92");

// The two items are templates in which %1 stands for one percent-encoded value; their names differ
// between applications, such as "q" and "prompt".
struct DeepLink
{
    const char *appId;
    const char *address;
    const char *promptItem;
    const char *folderItem;
};

// Each application's link for a new conversation or prompt.
const DeepLink kDeepLinks[] = {
    {"com.anthropic.claudefordesktop", "claude://code/new", "q=%1", "folder=%1"},
    {"com.openai.codex", "codex://new", "prompt=%1", "path=%1"},
    {"com.todesktop.230313mzl4w4u92", "cursor://anysphere.cursor-deeplink/prompt", "prompt=%1", "path=%1"},
};

} // namespace

const QString &zundsAIRuleText()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QString text = QStringLiteral(
        "---\n"
        "description: Zunds current selection context\n"
        "alwaysApply: true\n"
        "---\n"
        "\n"
        "This project is being edited from Zunds.\n"
        "\n"
        "## Zunds Framework Detection\n"
        "\n"
        "If the page contains the shortcode `{zunds-base-css}`, treat the project as a Bootstrap-based website.\n"
        "Prefer Bootstrap-compatible solutions, Bootstrap utility classes, Bootstrap components, and Bootstrap layout "
        "conventions when modifying the page.\n"
        "Do not remove or replace Bootstrap functionality unless explicitly requested.\n"
        "\n"
        "## Current Selection\n"
        "\n"
        "Before answering or editing, check `.zunds/current-selection.json`.\n"
        "\n"
        "That file contains the current selected element or elements in Zunds.\n"
        "\n"
        "The selection data contains:\n"
        "- `selectionType`: `none`, `single`, or `multiple`\n"
        "- `selectionCount`: the number of selected elements\n"
        "- `selections`: an array of selected elements\n"
        "\n"
        "Each selected element may include:\n"
        "- `start`: the start character offset in the open code file\n"
        "- `end`: the end character offset in the open code file\n"
        "- `length`: the selection length\n"
        "- `tag`: the HTML tag name\n"
        "- `id`: the element ID attribute\n"
        "- `classes`: the element CSS classes\n"
        "- `text`: the element text content\n"
        "- `attributes`: additional element attributes\n"
        "\n"
        "When the user says \"this\", \"selected element\", \"current selection\", \"selected section\", \"selected "
        "component\", or similar, use `.zunds/current-selection.json` as the source of truth.\n"
        "\n"
        "To locate the selected element or elements, use this priority:\n"
        "1. Use the `start` and `end` character offsets first.\n"
        "2. If offsets are inaccurate, use `id`, `tag`, `classes`, `text`, and `attributes`.\n"
        "3. If there are multiple selections, treat all items in the `selections` array as selected.\n"
        "4. Prefer the actual open HTML file as the source of truth when making edits.\n"
        "\n"
        "Prefer editing only the selected element or selected elements and their children unless asked otherwise.\n");
    return text;
}

QString aiRuleFilePath(const QString &folder, const QString &appId)
{
    const QDir dir(folder);
    const QString lower = appId.toLower();
    // The first two tests need the exact ID, case included; the later ones look for a word
    // anywhere in the lower-cased ID, so "com.openai.codex" gives AGENTS.md.
    if (appId == kCursorID)
        return dir.filePath(QStringLiteral(".cursor/rules/zunds-selection.mdc"));
    if (appId == u"com.microsoft.VSCode")
        return dir.filePath(QStringLiteral(".github/copilot-instructions.md"));
    if (lower.contains(u"claude"))
        return dir.filePath(QStringLiteral("CLAUDE.md"));
    if (lower.contains(u"codex") || lower.contains(u"openai"))
        return dir.filePath(QStringLiteral("AGENTS.md"));
    return QString();
}

// A link whose target is gone also counts as an existing file: exists() follows links and would
// answer false, so isSymLink() is asked as well.
bool createZundsAIBridgeSetup(const QString &folder, const QString &appId)
{
    if (folder.isEmpty() || appId.isEmpty())
        return false;
    const QString path = aiRuleFilePath(folder, appId);
    if (path.isEmpty()) {
        qCInfo(lcAICodingApps).noquote() << "Unsupported AI bundle ID:" << appId;
        return false;
    }
    // QSaveFile does not create folders, and the Cursor and VS Code files lie in subfolders that
    // may not exist yet.
    if (!QDir().mkpath(QFileInfo(path).path())) {
        qCWarning(lcAICodingApps).noquote() << "Failed to create AI rules folder:" << QFileInfo(path).path();
        return false;
    }
    // The user's own rules are never replaced.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return true;
    QSaveFile file(path);
    const QByteArray bytes = zundsAIRuleText().toUtf8();
    // The text goes to a temporary file that takes the final name at commit(), so a failed write
    // leaves no half-written rule file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcAICodingApps).noquote() << "Failed to create AI rule file:" << file.errorString();
        return false;
    }
    return true;
}

QUrl aiAppDeepLink(const QString &appId, const QString &path, const QString &prompt)
{
    if (appId.isEmpty() || (path.isEmpty() && prompt.isEmpty()))
        return {};
    // A path that is not an existing folder is taken for a file and cut to its parent, so
    // "/w/site/index.html" gives "/w/site".
    QString folder;
    if (!path.isEmpty())
        folder = QFileInfo(path).isDir() ? path : QFileInfo(path).path();
    for (const DeepLink &link : kDeepLinks) {
        if (appId != QLatin1String(link.appId))
            continue;
        // Each item is filled by its own arg() call, since encoded text such as "%20" would look
        // like a place marker to a second one.
        QStringList items;
        if (!prompt.isEmpty())
            items << QString::fromLatin1(link.promptItem).arg(QString::fromLatin1(QUrl::toPercentEncoding(prompt)));
        if (!folder.isEmpty())
            items << QString::fromLatin1(link.folderItem).arg(QString::fromLatin1(QUrl::toPercentEncoding(folder)));
        // For Codex with the folder "/w/my site" and the prompt "Fix it", the part after the
        // question mark becomes prompt=Fix%20it&path=%2Fw%2Fmy%20site.
        QString address = QString::fromLatin1(link.address);
        if (!items.isEmpty())
            address += u'?' + items.join(u'&');
        return QUrl(address, QUrl::StrictMode);
    }
    qCInfo(lcAICodingApps).noquote() << "Unsupported AI app bundle ID:" << appId;
    return {};
}

} // namespace zunds
