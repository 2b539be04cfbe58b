#pragma once

#include "pages/pagetemplatesaver.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zunds {

// The options of a new page template: name, keywords, the classes it
// carries and whether the global areas go with it.
class pageTemplateOptionsSheet : public QDialog
{
    Q_OBJECT
public:
    pageTemplateOptionsSheet(const PageTemplateSheetRequest &request, QWidget *parent = nullptr);

    PageTemplateOptions options() const;
    const QStringList &chosenClasses() const { return m_chosen; }

private:
    void reloadTable();

    PageTemplateSheetRequest m_request;
    QStringList m_chosen;
    QLineEdit *m_name, *m_keywords;
    QListWidget *m_table;
    QCheckBox *m_all, *m_top, *m_bottom;
    QPushButton *m_save;
};

} // namespace zunds
