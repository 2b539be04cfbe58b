/*
 * Builds a small tool dialog that sends the selected section to a chosen page. The constructor
 * fills the page list and sets the labels for the current mode, so both can be called again before
 * a later showing. The action button hands mode, page and copy count to SectionDocument, which
 * does the actual work, and then closes the dialog.
 */
#include "sections/ui/duplicatewindow.h"

#include "sections/sectiondocument.h"
#include "sections/sectionwindowrules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

duplicateObjectWindow::duplicateObjectWindow(SectionDocument &sections, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_sections(sections), m_pages(new QComboBox(this)), m_copies(new QLineEdit(this)),
      m_action(new QPushButton(this))
{
    setObjectName(QStringLiteral("duplicateObjectWindow"));
    setWindowTitle(tr("Select Destination"));
    m_pages->setObjectName(QStringLiteral("targetPagePop"));
    m_copies->setObjectName(QStringLiteral("duplicateAmountField"));
    m_copies->setToolTip(tr("The number of copies you would like to generate."));
    auto *form = new QFormLayout;
    form->addRow(tr("Destination:"), m_pages);
    form->addRow(tr("Copies:"), m_copies);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_action);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    m_action->setDefault(true);
    // textEdited reports typing but not setText, so writing the clamped text back does not run
    // this handler again.
    connect(m_copies, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString clamped = clampCopiesText(text);
        if (clamped != text)
            m_copies->setText(clamped);
    });
    connect(m_action, &QPushButton::clicked, this, &duplicateObjectWindow::duplicateZund);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    populatePageDropdown();
    setActionMode();
}

void duplicateObjectWindow::populatePageDropdown()
{
    m_pages->clear();
    const QVariantList pages = m_sections.host().pages ? m_sections.host().pages() : QVariantList();
    for (const DestinationPage &page : destinationPages(pages))
        m_pages->addItem(page.name, page.pageID);
    const QString selected = m_sections.host().selectedPageID ? m_sections.host().selectedPageID() : QString();
    // findData gives -1 when the selected page is not listed; the combo box then keeps its own
    // current entry.
    const int at = m_pages->findData(selected);
    if (at >= 0)
        m_pages->setCurrentIndex(at);
}

void duplicateObjectWindow::setActionMode()
{
    m_copies->setEnabled(m_duplicateMode);
    // Each call puts the count back to 1, so a number typed earlier is lost.
    m_copies->setText(QStringLiteral("1"));
    m_action->setText(m_duplicateMode ? tr("Duplicate") : tr("Move Zund"));
}

void duplicateObjectWindow::duplicateZund()
{
    const QString pageID = m_pages->currentData().toString();
    // The count is passed as a function that reads the field when it is called, not as a number
    // taken here.
    m_sections.sendDuplicateOrMove(m_duplicateMode, pageID, [this] { return copiesValue(m_copies->text()); });
    close();
}

} // namespace zunds
