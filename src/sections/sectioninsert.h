#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace zunds {

// What adding library content needs of the document window.
struct SectionInsertHost
{
    std::function<bool()> activePageIsCodePage;
    std::function<void(const QString &script)> executeJS;
    std::function<void(const QString &script)> executeCodePageJS;
    std::function<QString()> codePageFramework;
    std::function<QStringList()> projectAssetPaths;
};


// The canvas calls, every value a script literal.
// "<templateAssetPath>" replaced by the section folder's "assets/" (the
// folder ends with "/"; only its non-ASCII characters are percent-encoded,
// as the section files store them).
QString activateSectionAssetPath(const QString &text, const QString &folderWithSlash);

QString addZundToPageScript(const QString &markup, const QString &bgExport, const QString &bgCanvas,
                            qlonglong position, const QString &framework);
QString addEmptyZundScript(const QString &markup, const QString &framework, qlonglong position);
QString insertHTMLAtSelectionScript(const QString &markup, qlonglong position);
QString addFeskToPageScript(const QString &type, const QString &action, const QString &feskID,
                            qlonglong position, bool optionOnly);

// Inserts a library section (its data.znd) at the position: swatches are
// imported (records without an id skipped), the class and background texts
// remapped in one pass, the section sent to the canvas (or, on a code page,
// to the code editor), its classes merged, its assets added and the fonts
// checked. False, with the reason, when the file can't be read.
bool processAddZundToPage(const QString &dataPath, qlonglong position, const SectionInsertHost &host,
                          QString *error = nullptr);
// Inserts the markup of a structure section alone (no classes, swatches,
// widgets or assets).
bool addEmptyZund(const QString &dataPath, qlonglong position, const SectionInsertHost &host,
                  QString *error = nullptr);

// The asset files of a section or template folder ("assets/", listed
// suffixes only, case-sensitive) join the project's assets; one the project
// already embeds is refreshed on the canvas. Answers the paths added.
QStringList addAllTemplateAssetsToProjectAssets(const QString &folder, const QStringList &projectAssetPaths,
                                                const std::function<void(const QString &)> &executeJS);

} // namespace zunds
