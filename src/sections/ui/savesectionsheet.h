#pragma once

#include "sections/sectionsave.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zunds {

// The save-section sheet: name, keywords, description, author, libraries,
// category, the section to replace, the classes that go with the section.
// Its answers become zundSaveOptions.
class zundCreationOptions : public QDialog
{
    Q_OBJECT
public:
    zundCreationOptions(const SaveSheetRequest &request, const QString &userLibraryRoot, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *keyWordField() const { return m_keywords; }
    QLineEdit *descriptionField() const { return m_description; }
    QLineEdit *authorField() const { return m_author; }
    QLineEdit *libraryField() const { return m_library; }
    QComboBox *categorieBtn() const { return m_category; }
    QComboBox *replaceZundBtn() const { return m_replace; }
    QCheckBox *replaceOriginalCheck() const { return m_replaceOriginal; }
    QCheckBox *templateColorsCheck() const { return m_templateColors; }
    QCheckBox *refreshThumbCheck() const { return m_refreshThumb; }
    QCheckBox *classCheckAll() const { return m_checkAll; }
    QListWidget *classTable() const { return m_classes; }
    QPushButton *saveButton() const { return m_save; }
    QStringList chosenClassNames() const { return m_chosen; }

    // The offered classes: the section's own and every class name with a blank.
    static QStringList filterClassArrayRemoveSpecialClasses(const QStringList &projectClasses,
                                                            const QStringList &sectionClasses);
    // Keywords as saved: ", " turned into ",", the category id in front unless present.
    static QString keywordsForSave(const QString &typed, const QString &category);
    // The id kept for a replaced section: its own, else "<author>-<0..99999>" with blanks as "-".
    static QString idForSave(bool keepID, const QString &storedID, const QString &author, int random);
    // The answers (after Save).
    zundSaveOptions options() const;

    void zundReplaceSelection(int index);
    void toggleAllClassChecks(bool on);
    void toggleEnableSaveBtn();

private:
    void populateCategoryMenu();
    void populateStoredZundMenu(const QString &userLibraryRoot);
    void reloadClassTable();

    SaveSheetRequest m_request;
    QStringList m_offered;
    QStringList m_chosen;
    QString m_idToKeep;
    QImage m_replacedThumb;
    QLineEdit *m_name, *m_keywords, *m_description, *m_author, *m_library;
    QComboBox *m_category, *m_replace;
    QCheckBox *m_replaceOriginal, *m_templateColors, *m_refreshThumb, *m_checkAll;
    QListWidget *m_classes;
    QPushButton *m_save;
};

} // namespace zunds
