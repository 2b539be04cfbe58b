#pragma once

#include "model/archive/archivevalue.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// The section editor without widgets: the user library's sections, one
// loaded for editing, its change test and save, uninstall, the thumbnail
// export, packages and the AI assembly files.
class SectionEditorModel
{
public:
    struct Row
    {
        QString title;
        QString customZundDirName;
    };
    // The editable values of one section. The markup is shown as plain
    // markup (the file keeps it as a script-literal body).
    struct Fields
    {
        QString title;
        QString author;
        QString keywords;
        QString description;
        QString library; // names joined by ","
        QString categoryID;
        QString framework;
        QString id;
        bool codePageDisable = false;
        QString html;
        QStringList classes = {QString(), QString(), QString(), QString()};
    };

    void setRoots(const QString &coreRoot, const QString &userRoot);
    QString userRoot() const { return m_userRoot; }
    QString coreRoot() const { return m_coreRoot; }

    // The user library in editor order (case-insensitive, then numeric).
    void populateInstalledZundArray();
    const QList<Row> &installedZundList() const { return m_rows; }

    // Loads a row's section; false (fields empty) when its file can't be read.
    bool processLoadZundData(int row);
    bool loaded() const { return !m_folder.isEmpty(); }
    QString selectedZundFolder() const { return m_folder; }
    int selectedRow() const { return m_selectedRow; }
    const Fields &storedFields() const { return m_stored; }
    QImage thumbImage() const { return m_thumb; }
    QImage previewImage() const { return m_preview; }

    Fields fields; // what the editor's controls hold
    void replaceThumb(const QImage &image);
    void replacePreview(const QImage &image);
    bool imagesReplaced() const { return m_thumbReplaced || m_previewReplaced; }

    // Whether anything differs from the file.
    bool hasChanges() const;
    // Writes the changes (every other key kept). Nothing is written when
    // nothing changed; false with the reason when the write failed.
    bool saveZundChanges(bool *written, QString *error);

    // Removes a row's folder (only a folder directly inside the user library).
    bool uninstall(int row, QString *error);
    // The folder of a row, or "" when it is not inside the user library.
    QString folderOfRow(int row) const;
    // Writes the thumbnail (or preview) as "<path>.png" in sRGB.
    bool exportThumbnail(bool preview, const QString &path, QString *error) const;

    // Packages: one row to the chosen path, several into a folder (each under
    // its stored name, from the highest row down). Answers the packages made.
    QStringList compileRows(const QList<int> &rows, const QString &chosenPath, QStringList *errors);

    // The AI assembly export: [{html, id, name}] of every section with text
    // id, name and markup, pretty JSON with sorted keys.
    QByteArray generateZundAIAssemblyJSON(int *count) const;
    struct ImportReport
    {
        bool ok = false;
        int updated = 0;
        int skipped = 0;
        int failed = 0;
        QStringList log;
    };
    // Descriptions [{id, description}] (1-160 UTF-16 units) written into the
    // sections with those ids.
    ImportReport importZundAIDescriptions(const QByteArray &json) const;
    static QString aiAssemblyPrompt();
    // Older core sections keep their thumbnail as an image object: it becomes
    // JPEG data. Answers how many files were rewritten.
    int updateZundLibrary(QStringList *log) const;

private:
    QString m_coreRoot;
    QString m_userRoot;
    QList<Row> m_rows;
    QString m_folder;
    int m_selectedRow = -1;
    Fields m_stored;
    QStringList m_storedLibrary;
    QImage m_thumb;
    QImage m_preview;
    bool m_thumbReplaced = false;
    bool m_previewReplaced = false;
};

} // namespace zunds
