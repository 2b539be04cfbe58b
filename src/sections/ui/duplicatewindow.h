/*
 * Declares the destination dialog, whose mode flag decides between copying and moving, and whose
 * widgets are reachable through accessors.
 */
#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zunds {

class SectionDocument;

// Sends the selected section to a page: as copies (up to 20) or moved.
class duplicateObjectWindow : public QDialog
{
    Q_OBJECT
public:
    explicit duplicateObjectWindow(SectionDocument &sections, QWidget *parent = nullptr);

    QComboBox *targetPagePop() const { return m_pages; }
    QLineEdit *duplicateAmountField() const { return m_copies; }
    QPushButton *actionBtn() const { return m_action; }
    bool duplicateMode() const { return m_duplicateMode; }
    // Changes the flag alone; call setActionMode afterwards to bring the button text and the
    // copies field into line.
    void setDuplicateMode(bool duplicate) { m_duplicateMode = duplicate; }

    void populatePageDropdown();
    void setActionMode();
    void duplicateZund();

private:
    // Held by reference, so the document must outlive the window.
    SectionDocument &m_sections;
    QComboBox *m_pages;
    QLineEdit *m_copies;
    QPushButton *m_action;
    bool m_duplicateMode = true;
};

} // namespace zunds
