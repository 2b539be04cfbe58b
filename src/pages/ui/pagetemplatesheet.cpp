// The options sheet of a new page template.
#include "pages/ui/pagetemplatesheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

// Works on a copy of the request and starts with the page's own classes ticked. The dialog saves
// nothing; its values are read through options().
pageTemplateOptionsSheet::pageTemplateOptionsSheet(const PageTemplateSheetRequest &request, QWidget *parent)
    : QDialog(parent), m_request(request), m_chosen(request.pageClasses), m_name(new QLineEdit(request.name, this)),
      m_keywords(new QLineEdit(request.keywords, this)), m_table(new QListWidget(this)),
      m_all(new QCheckBox(tr("All"), this)),
      m_top(new QCheckBox(tr("Include Top Global Area Content"), this)),
      m_bottom(new QCheckBox(tr("Include Bottom Global Area Content"), this))
{
    setObjectName(QStringLiteral("pageTemplateOptionsSheet"));
    m_name->setObjectName(QStringLiteral("templateNameField"));
    m_keywords->setObjectName(QStringLiteral("templateKeywordsField"));
    m_all->setObjectName(QStringLiteral("classCheckAll"));
    m_top->setObjectName(QStringLiteral("topGlobalAreaCheck"));
    m_bottom->setObjectName(QStringLiteral("bottomGlobalAreaCheck"));
    m_table->setObjectName(QStringLiteral("classTable"));
    auto *title = new QLabel(tr("Page Template Options"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *classesLabel = new QLabel(tr("Required Page Classes"), this);
    setWindowTitle(tr("Add To Template Library"));
    setWindowModality(Qt::WindowModal);
    auto *form = new QFormLayout;
    form->addRow(tr("Name:"), m_name);
    form->addRow(tr("Keywords:"), m_keywords);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(classesLabel);
    layout->addWidget(m_all);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_top);
    layout->addWidget(m_bottom);
    layout->addWidget(buttons);

    // With no classes to offer, the list, its label and the "All" box are hidden and the sheet
    // opens 255 high instead of 480.
    const bool noRows = m_request.rows.isEmpty();
    classesLabel->setVisible(!noRows);
    m_all->setVisible(!noRows);
    m_table->setVisible(!noRows);
    // Keeps the part before the underscore, so "fr_CA" gives "fr" and a width of 430.
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    const int width = language == QLatin1String("fr") || language == QLatin1String("it") ? 430
                      : language == QLatin1String("nl")                                  ? 460
                                                                                         : 400;
    resize(width, noRows ? 255 : 480);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_save->setEnabled(!text.isEmpty()); });
    // textChanged does not fire for the name passed to the constructor, so the button's first
    // state is set here.
    m_save->setEnabled(!m_name->text().isEmpty());
    // Switching off returns to the page's classes, not to earlier hand-made ticks. With rows a, b,
    // c and page class a, on gives a, b, c and off gives a.
    connect(m_all, &QCheckBox::toggled, this, [this](bool on) {
        m_chosen = on ? m_request.rows : m_request.pageClasses;
        reloadTable();
    });
    // Keeps m_chosen in step with the ticks and free of duplicates. A page class that has no row
    // cannot be unticked here and stays chosen.
    connect(m_table, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const QString name = item->text();
        if (item->checkState() == Qt::Checked) {
            if (!m_chosen.contains(name))
                m_chosen << name;
        } else {
            m_chosen.removeAll(name);
        }
    });
    reloadTable();
}

void pageTemplateOptionsSheet::reloadTable()
{
    // Without the block, setFlags would already send itemChanged while the new item has no check
    // state, and the handler would remove its name from m_chosen before the tick is set.
    const QSignalBlocker block(m_table);
    m_table->clear();
    for (const QString &name : m_request.rows) {
        auto *item = new QListWidgetItem(name, m_table);
        // Leaving out ItemIsSelectable means rows can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_chosen.contains(name) ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(tr("Include this class as part of the page template."));
    }
}

// Reads the fields as they are at the time of the call. Classes ticked by hand come at the end of
// the list, not in row order.
PageTemplateOptions pageTemplateOptionsSheet::options() const
{
    return PageTemplateOptions{m_name->text(), m_keywords->text(), m_chosen, m_top->isChecked(),
                               m_bottom->isChecked()};
}

} // namespace zunds
