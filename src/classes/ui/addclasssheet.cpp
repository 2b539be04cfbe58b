/*
 * Runs the dialog that names a new class and keeps the outcome for its caller to read once it
 * closes. Typing and both menu picks lead to validate(), which sets the warning and enables or
 * disables the add button, and addClass() relies on that button's state. So a new way to change
 * the name must call validate() too. The subclass flag and the library index are shared by the two
 * menu handlers, and each handler clears the other's choice.
 */
#include "classes/ui/addclasssheet.h"

#include "classes/classmanagerrules.h"
#include "classes/classnames.h"

#include <QCollator>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zunds {

namespace {

// Pre-styled items of the frameworks, as menu title and selector.
const QList<std::pair<const char *, const char *>> &subclassItems()
{
    static const QList<std::pair<const char *, const char *>> items = {
        {"Carousel Indicators", "carousel-indicators li"},
        {"Carousel Active Indicator", "carousel-indicators .active"},
        {"Navigation Link", "nav-link"},
        {"Dropdown Item", "dropdown-item"},
        {"Accordion Button", "accordion-button"},
    };
    return items;
}

} // namespace

// The library is sorted before the menu is built, so the index each menu action captures points
// into m_library as it is held here. Reordering m_library later would make the actions pick other
// records.
AddClassSheet::AddClassSheet(const QStringList &projectClassNames, const QString &framework,
                             const QVariantList &library, QWidget *parent)
    : QDialog(parent), m_projectNames(projectClassNames), m_framework(framework), m_library(sortedLibrary(library))
{
    setObjectName(QStringLiteral("classManagerItemSheet"));
    setWindowTitle(tr("Add Class"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Class Name")));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("classNameField"));
    layout->addWidget(m_name);
    m_warning = new QLabel;
    m_warning->setObjectName(QStringLiteral("warningLabel"));
    m_warning->setStyleSheet(QStringLiteral("color:#d93025;"));
    m_warning->hide();
    layout->addWidget(m_warning);

    auto *subRow = new QHBoxLayout;
    subRow->addWidget(new QLabel(tr("Subclass Lib")));
    m_subclassButton = new QToolButton;
    m_subclassButton->setObjectName(QStringLiteral("subclassButton"));
    m_subclassButton->setText(tr("Choose…"));
    m_subclassButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_subclassButton);
    // The lambda outlives the loop, so it captures its own copies of the title and selector.
    for (const auto &[title, selector] : subclassItems()) {
        const QString t = tr(title), s = QString::fromLatin1(selector);
        menu->addAction(t, this, [this, t, s] { chooseSubclass(t, s); });
    }
    if (!m_library.isEmpty()) {
        QMenu *libraryMenu = menu->addMenu(tr("Custom Class Library"));
        libraryMenu->setObjectName(QStringLiteral("customLibraryMenu"));
        for (int i = 0; i < m_library.size(); ++i)
            libraryMenu->addAction(m_library.at(i).toMap().value(QStringLiteral("name")).toString(), this,
                                   [this, i] { chooseLibraryClass(i); });
    }
    m_subclassButton->setMenu(menu);
    subRow->addWidget(m_subclassButton, 1);
    m_help = new QToolButton;
    m_help->setObjectName(QStringLiteral("subClassHelpButton"));
    m_help->setText(QStringLiteral("?"));
    m_help->setAutoRaise(true);
    connect(m_help, &QToolButton::clicked, this, &AddClassSheet::showSubClassInfoHelp);
    subRow->addWidget(m_help);
    layout->addLayout(subRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(tr("Cancel"));
    m_add = new QPushButton(tr("Add Class"));
    m_add->setObjectName(QStringLiteral("addClassButton"));
    m_add->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);
    // The flag is cleared before reject(), so subclassChosen() reads false after Cancel.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_subclass = false;
        reject();
    });
    connect(m_add, &QPushButton::clicked, this, &AddClassSheet::addClass);
    // textEdited fires for the user's edits only, not for setText(), which is why the menu
    // handlers call validate() themselves.
    connect(m_name, &QLineEdit::textEdited, this, &AddClassSheet::validate);
    connect(m_name, &QLineEdit::returnPressed, this, &AddClassSheet::addClass);
    // Brings the warning and the add button in line with the empty field before the first key is
    // typed.
    validate();
}

void AddClassSheet::showSubClassInfoHelp()
{
    // The frame deletes itself on close, which sets this pointer to null, and deleting null does
    // nothing. A frame that is still open is replaced.
    delete m_helpPopover.data();
    auto *popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(QStringLiteral("popoverMoreInfo"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    m_helpPopover = popover;
    auto *column = new QVBoxLayout(popover);
    auto *info = new QLabel(tr("Subclasses allow you to style core Zunds pre-styled items."), popover);
    info->setObjectName(QStringLiteral("subClassHelpInfo"));
    info->setWordWrap(true);
    info->setMaximumWidth(240);
    auto *guide = new QPushButton(tr("View Subclass Guide"), popover);
    guide->setObjectName(QStringLiteral("subClassOpenGuideBtn"));
    connect(guide, &QPushButton::clicked, popover, [this, popover] {
        if (m_openHelp)
            m_openHelp(QStringLiteral("/knowledge-base/subclass-reference-guide/"));
        popover->close();
    });
    column->addWidget(info);
    column->addWidget(guide);
    // Beside the button, at its right edge.
    popover->move(m_help->mapToGlobal(QPoint(m_help->width(), 0)));
    popover->show();
}

QString AddClassSheet::warning() const
{
    // Asks for isHidden(), not isVisible(): a label inside a sheet that is not on screen yet is
    // not visible, although its warning applies.
    return m_warning->isHidden() ? QString() : m_warning->text();
}

QVariantList AddClassSheet::sortedLibrary(QVariantList library)
{
    // The collator ignores case, so "beta" comes before "Card", where a comparison by character
    // code would put the capital first.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(library.begin(), library.end(), [&](const QVariant &a, const QVariant &b) {
        return collator.compare(a.toMap().value(QStringLiteral("name")).toString(),
                                b.toMap().value(QStringLiteral("name")).toString()) < 0;
    });
    return library;
}

void AddClassSheet::chooseSubclass(const QString &title, const QString &selector)
{
    // The button and the description take the readable title, while the name field gets the
    // selector fitted to the framework.
    m_subclassButton->setText(title);
    m_name->setText(checkSubClassForFramework(selector, m_framework));
    m_subclass = true;
    m_libraryIndex = -1;
    m_subclassDescription = title;
    validate();
}

void AddClassSheet::chooseLibraryClass(int index)
{
    if (index < 0 || index >= m_library.size())
        return;
    const QString name = m_library.at(index).toMap().value(QStringLiteral("name")).toString();
    m_subclassButton->setText(name);
    m_name->setText(name);
    m_libraryIndex = index;
    m_subclass = false;
    validate();
}

void AddClassSheet::validate()
{
    const NewClassNameCheck check = checkNewClassName(m_name->text(), m_projectNames);
    m_warning->setText(check.warning);
    m_warning->setVisible(!check.warning.isEmpty());
    m_add->setEnabled(check.canAdd);
}

void AddClassSheet::addClass()
{
    // Return in the name field reaches this method even while the add button is disabled, so the
    // state is tested here again.
    if (!m_add->isEnabled())
        return;
    m_cleaned = checkNewClassName(m_name->text(), m_projectNames).cleaned;
    if (m_libraryIndex >= 0) {
        // Works on a copy, so m_library keeps the original name. With no library pick the index is
        // -1 and the record stays empty.
        m_libraryRecord = m_library.at(m_libraryIndex).toMap();
        m_libraryRecord.insert(QStringLiteral("name"), m_cleaned);
    }
    accept();
}

} // namespace zunds
