#include "code/codepages/codefolder.h"

#include <QDir>

namespace zunds {

// Lists which bundled resource supplies each shared preview file, and builds the path of a
// project's own code folder from its session name and id.
const QList<std::pair<QString, QString>> &sharedCodeFiles()
{
    static const QList<std::pair<QString, QString>> files = {
        {QStringLiteral("css/bootstrap.css"), QStringLiteral("styles/BS5/bootstrap.css")},
        {QStringLiteral("css/bootstrap-4.css"), QStringLiteral("styles/BS4/bootstrap.css")},
        {QStringLiteral("css/wireframe-mode.css"), QStringLiteral("styles/wireframe-mode.css")},
        {QStringLiteral("css/zunds-base.css"), QStringLiteral("styles/zunds-base.css")},
        {QStringLiteral("css/zunds-editor.css"), QStringLiteral("code/css/zunds-editor.css")},
        {QStringLiteral("js/zunds-editor.js"), QStringLiteral("code/js/zunds-editor.js")},
    };
    return files;
}

QString projectCodeFolder(const QString &supportFolder, const QString &sessionProjectName, const QString &projectID)
{
    // The name is one folder: a "/" in a project's name cannot lead elsewhere.
    QString name = sessionProjectName;
    name.replace(u'/', u'-');
    name.replace(QChar(0), u'-');
    if (name == u"." || name == u"..")
        name = QStringLiteral("Zunds");
    // Both values go in with one arg call, so a "%2" inside a project's name stays plain text.
    // Name "a/b" with id "7" gives "code/a-b [7]/"; the ending slash lets callers append a file
    // name directly.
    return QDir(supportFolder).filePath(QStringLiteral("code/%1 [%2]").arg(name, projectID)) + u'/';
}

} // namespace zunds
