/*
 * Asks for the details under which a section is saved to the user's library, and hands them back
 * as one zundSaveOptions. The constructor fills the fields from the request and lists the folders
 * of the library as candidates for replacement; choosing one loads its stored details into the
 * fields. The class list is a view of m_chosen: ticking an item edits m_chosen, and the "All
 * classes" box sets it and rebuilds the list. Nothing is written to disk here; the caller reads
 * options() for the result.
 */
#include "sections/ui/savesectionsheet.h"

#include "model/freenames.h"
#include "model/recordimages.h"
#include "sections/sectionfile.h"
#include "sections/zundobject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace zunds {

namespace {

// Takes the full name from the account's gecos entry, which separates its parts by commas: "Some
// Name,Room 1,555" gives "Some Name". Without an entry the result is empty, and so is the author
// field.
QString userFullName()
{
    const passwd *entry = getpwuid(getuid());
    if (!entry || !entry->pw_gecos)
        return {};
    return QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

// Stands in place of a folder path in the replace menu and in replacePath, and means that no
// stored section is replaced.
const QString kNewSection = QStringLiteral("create.new.zund");

} // namespace

zundCreationOptions::zundCreationOptions(const SaveSheetRequest &request, const QString &userLibraryRoot,
                                         QWidget *parent)
    : QDialog(parent), m_request(request), m_name(new QLineEdit(this)), m_keywords(new QLineEdit(this)),
      m_description(new QLineEdit(this)), m_author(new QLineEdit(this)), m_library(new QLineEdit(this)),
      m_category(new QComboBox(this)), m_replace(new QComboBox(this)),
      m_replaceOriginal(new QCheckBox(tr("Keep the replaced Zund's id"), this)),
      m_templateColors(new QCheckBox(tr("Use the Zund's own colours when it is added"), this)),
      m_refreshThumb(new QCheckBox(tr("New thumbnail from the page"), this)),
      m_checkAll(new QCheckBox(tr("All classes"), this)), m_classes(new QListWidget(this)),
      m_save(new QPushButton(tr("Save"), this))
{
    setObjectName(QStringLiteral("zundCreationOptions"));
    setWindowTitle(tr("Add Zund To Library"));
    setWindowModality(Qt::WindowModal);
    m_name->setObjectName(QStringLiteral("nameField"));
    auto *form = new QFormLayout;
    form->addRow(tr("Replace"), m_replace);
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("Keywords"), m_keywords);
    form->addRow(tr("Description"), m_description);
    form->addRow(tr("Author"), m_author);
    form->addRow(tr("Libraries"), m_library);
    form->addRow(tr("Category"), m_category);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_replaceOriginal);
    layout->addWidget(m_templateColors);
    layout->addWidget(m_refreshThumb);
    auto *classControls = new QWidget(this);
    classControls->setObjectName(QStringLiteral("classControlsContainer"));
    auto *classLayout = new QVBoxLayout(classControls);
    classLayout->setContentsMargins(0, 0, 0, 0);
    classLayout->addWidget(new QLabel(tr("Classes that go with the Zund"), classControls));
    classLayout->addWidget(m_classes);
    classLayout->addWidget(m_checkAll);
    layout->addWidget(classControls, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Worked out before the class table is built, which lists these names. With none to offer, the
    // whole class area is hidden and the window is made smaller.
    m_offered = filterClassArrayRemoveSpecialClasses(request.projectClassNames, request.zundSectionClassList);
    if (m_offered.isEmpty()) {
        classControls->hide();
        resize(400, 500);
    } else {
        resize(460, 640);
    }
    m_author->setText(userFullName());
    m_library->setText(request.activeLibraryName);
    populateCategoryMenu();
    populateStoredZundMenu(userLibraryRoot);
    // Must be set before the table is built, as the ticks come from it. It takes the section's
    // full class list, including names the table does not offer.
    m_chosen = request.zundSectionClassList;
    reloadClassTable();
    m_refreshThumb->setChecked(true);
    // Hidden but ticked: for a new section there is no stored thumbnail to keep, so the choice
    // appears only once a stored section is picked.
    m_refreshThumb->hide();

    for (QLineEdit *field : {m_name, m_keywords, m_description, m_author, m_library})
        connect(field, &QLineEdit::textChanged, this, &zundCreationOptions::toggleEnableSaveBtn);
    // The activated signal comes only from a choice by the user, so filling the menu does not set
    // off a replacement.
    connect(m_replace, &QComboBox::activated, this, &zundCreationOptions::zundReplaceSelection);
    connect(m_checkAll, &QCheckBox::toggled, this, &zundCreationOptions::toggleAllClassChecks);
    // Keeps m_chosen in step with the ticks, without adding a name twice. Names that are not in
    // the table are left alone.
    connect(m_classes, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const QString name = item->text();
        if (item->checkState() == Qt::Checked && !m_chosen.contains(name))
            m_chosen << name;
        else if (item->checkState() != Qt::Checked)
            m_chosen.removeAll(name);
    });
    toggleEnableSaveBtn();
}

// Keeps a project class if its name has a space in it or the section uses it, in the project's
// order. From "hero", "my card" and "btn", with the section using "btn", it returns "my card" and
// "btn".
QStringList zundCreationOptions::filterClassArrayRemoveSpecialClasses(const QStringList &projectClasses,
                                                                      const QStringList &sectionClasses)
{
    QStringList out;
    for (const QString &name : projectClasses)
        if (name.contains(QLatin1Char(' ')) || sectionClasses.contains(name))
            out << name;
    return out;
}

// Puts the category in front unless it is already one of the keywords: "red, wide" saved under
// "structure" becomes "structure,red,wide". The comparison is exact, so "Structure" does not count
// as "structure".
QString zundCreationOptions::keywordsForSave(const QString &typed, const QString &category)
{
    QString keywords = typed;
    keywords.replace(QStringLiteral(", "), QStringLiteral(","));
    if (!keywords.split(QLatin1Char(',')).contains(category))
        keywords = category + QLatin1Char(',') + keywords;
    return keywords;
}

// Returns an empty id unless the id is to be kept. A stored id is passed through unchanged; if
// there is none, one is made from the author and the number, with hyphens for spaces: "Some Name"
// and 42 give "Some-Name-42".
QString zundCreationOptions::idForSave(bool keepID, const QString &storedID, const QString &author, int random)
{
    if (!keepID)
        return {};
    if (!storedID.isEmpty())
        return storedID;
    return QStringLiteral("%1-%2").arg(author).arg(random).replace(QLatin1Char(' '), QLatin1Char('-'));
}

void zundCreationOptions::populateCategoryMenu()
{
    m_category->clear();
    for (const ZundCategory &category : zundCategoryList())
        if (category.id != QLatin1String("favourites"))
            m_category->addItem(tr(qPrintable(category.title)), category.id);
    m_category->setCurrentIndex(m_category->findData(QStringLiteral("structure")));
}

// Lists each folder of the library with its name and picture, and stores the folder's path as item
// data. A folder whose data file cannot be read is still listed, under its folder name and without
// a picture.
void zundCreationOptions::populateStoredZundMenu(const QString &userLibraryRoot)
{
    m_replace->clear();
    m_replace->addItem(tr("New Zund"), kNewSection);
    QStringList entries = QDir(userLibraryRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortLibraryEntries(entries, false);
    for (const QString &entry : entries) {
        const QString folder = userLibraryRoot + QLatin1Char('/') + entry;
        const std::optional<archive::Value> data = readSectionFile(folder + QStringLiteral("/data.znd"));
        const QString name = data ? capitalizedString(storedText(*data, QStringLiteral("name"))) : entry;
        const QImage thumb = data ? QImage::fromData(storedImageData(*data, QStringLiteral("thumb"))) : QImage();
        m_replace->addItem(QIcon(QPixmap::fromImage(thumb.scaled(65, 40, Qt::KeepAspectRatio))),
                           name.isEmpty() ? entry : name, folder);
    }
}

// Fills the form from the chosen section, or resets it for a new one. Details typed before are
// overwritten either way.
void zundCreationOptions::zundReplaceSelection(int index)
{
    const QString path = m_replace->itemData(index).toString();
    // Cleared first, so the picture of an earlier choice cannot end up in options().
    m_replacedThumb = QImage();
    if (path == kNewSection) {
        m_idToKeep.clear();
        m_replaceOriginal->setChecked(false);
        for (QLineEdit *field : {m_name, m_author, m_keywords, m_description})
            field->clear();
        m_library->setText(m_request.activeLibraryName);
        m_category->setCurrentIndex(m_category->findData(QStringLiteral("structure")));
        m_templateColors->setChecked(false);
        m_refreshThumb->hide();
    } else {
        const std::optional<archive::Value> data = readSectionFile(path + QStringLiteral("/data.znd"));
        // An unreadable file counts as an empty dictionary, so the lines below need no case of
        // their own for it.
        const archive::Value d = data ? *data : archive::Value::dictionary();
        m_name->setText(storedText(d, QStringLiteral("name")));
        QString keywords = storedText(d, QStringLiteral("keywords")).replace(QStringLiteral(", "), QStringLiteral(","));
        // Drops repeated keywords and keeps the first of each: "a, b,a" becomes "a,b". A single
        // keyword needs no such pass.
        if (keywords.contains(QLatin1Char(','))) {
            QStringList unique;
            for (const QString &k : keywords.split(QLatin1Char(',')))
                if (!unique.contains(k))
                    unique << k;
            keywords = unique.join(QLatin1Char(','));
        }
        m_keywords->setText(keywords);
        m_description->setText(storedText(d, QStringLiteral("description")));
        m_author->setText(storedText(d, QStringLiteral("author")));
        // Joined by commas, since options() splits the field at commas again.
        m_library->setText(storedTextList(d, QStringLiteral("library")).join(QLatin1Char(',')));
        const QString category = storedText(d, QStringLiteral("categorie")).toLower();
        const int at = m_category->findData(category);
        // A category that is not in the menu leaves the current choice standing.
        if (at >= 0)
            m_category->setCurrentIndex(at);
        m_templateColors->setChecked(storedFlag(d, QStringLiteral("useTemplateColors")));
        m_replacedThumb = QImage::fromData(storedImageData(d, QStringLiteral("thumb")));
        // May be empty; idForSave then makes a new id while the box ticked below stays on.
        m_idToKeep = storedText(d, QStringLiteral("id"));
        m_replaceOriginal->setChecked(true);
        m_refreshThumb->show();
    }
    m_refreshThumb->setChecked(true);
    toggleEnableSaveBtn();
}

void zundCreationOptions::reloadClassTable()
{
    // Setting up an item that is already in the list emits itemChanged. Without the blocker the
    // handler would see it unticked and take its name out of m_chosen before the tick is worked
    // out below.
    const QSignalBlocker block(m_classes);
    m_classes->clear();
    for (const QString &name : std::as_const(m_offered)) {
        if (name.isEmpty())
            continue;
        auto *item = new QListWidgetItem(name, m_classes);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setToolTip(tr("Include this class."));
        item->setCheckState(m_chosen.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
}

// Switching off goes back to the classes the section itself uses, not to an empty list, so those
// offered stay ticked.
void zundCreationOptions::toggleAllClassChecks(bool on)
{
    m_chosen = on ? m_offered : m_request.zundSectionClassList;
    reloadClassTable();
}

void zundCreationOptions::toggleEnableSaveBtn()
{
    // The name is the one field required for saving; the others may be empty.
    m_save->setEnabled(!m_name->text().isEmpty());
}

// Reads the form as it stands. Where the id has to be made up, each call draws a new number, so
// two calls can return different ids.
zundSaveOptions zundCreationOptions::options() const
{
    zundSaveOptions o;
    o.name = m_name->text();
    o.categorie = m_category->currentData().toString();
    // Needs the category set just above, which is added to the keywords.
    o.keywords = keywordsForSave(m_keywords->text(), o.categorie);
    o.description = m_description->text();
    o.classes = m_chosen;
    o.replacePath = m_replace->currentData().toString();
    if (o.replacePath.isEmpty())
        o.replacePath = kNewSection;
    o.library = m_library->text().split(QLatin1Char(','));
    o.author = m_author->text();
    o.id = idForSave(m_replaceOriginal->isChecked(), m_idToKeep, o.author,
                     int(QRandomGenerator::global()->bounded(100000)));
    o.useTemplateColors = m_templateColors->isChecked();
    o.refreshThumb = m_refreshThumb->isChecked();
    // The stored thumbnail is used only if the user turned off the new one and the replaced
    // section had a readable picture. In the other cases the default picture is filled in, with
    // refreshThumb telling the caller whether a new one is wanted.
    o.thumbnail = o.refreshThumb || m_replacedThumb.isNull() ? applicationImage(QStringLiteral("zund-default-thumb"))
                                                              : m_replacedThumb;
    return o;
}

} // namespace zunds
