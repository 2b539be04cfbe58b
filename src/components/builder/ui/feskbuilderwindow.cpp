#include "components/builder/ui/feskbuilderwindow.h"

#include "code/editor/ui/codetextfield.h"
#include "components/builder/feskbuilder.h"
#include "components/feskindexstore.h"
#include "components/feskmarkup.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/feskupdates.h"
#include "platform/prompter.h"

#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;

const QList<QPair<QString, QString>> &detailFields()
{
    static const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("title"), QStringLiteral("Title")},         {QStringLiteral("description"), QStringLiteral("Description")},
        {QStringLiteral("keyword"), QStringLiteral("Keywords")},    {QStringLiteral("version"), QStringLiteral("Version")},
        {QStringLiteral("author"), QStringLiteral("Author")},       {QStringLiteral("infoURL"), QStringLiteral("Info URL")},
        {QStringLiteral("helpURL"), QStringLiteral("Help URL")},    {QStringLiteral("updateURL"), QStringLiteral("Update URL")},
        {QStringLiteral("templateValues"), QStringLiteral("Template Values")}};
    return fields;
}

} // namespace

FeskBuilderWindow::FeskBuilderWindow(Host host, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_host(std::move(host))
    , m_table(new QListWidget(this))
    , m_category(new QComboBox(this))
    , m_html(new CodeTextField(this))
{
    setObjectName(QStringLiteral("feskBuilder"));
    setWindowTitle(tr("Fesk Builder"));
    m_table->setObjectName(QStringLiteral("feskTable"));
    auto *form = new QFormLayout;
    for (const auto &[key, label] : detailFields()) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(key);
        m_fields.insert(key, edit);
        form->addRow(label, edit);
    }
    m_category->addItems({QStringLiteral("misc"), QStringLiteral("text"), QStringLiteral("media"),
                          QStringLiteral("layout"), QStringLiteral("forms"), QStringLiteral("social"),
                          QStringLiteral("ecommerce")});
    m_category->setEditable(true);
    form->addRow(tr("Category"), m_category);
    m_html->setObjectName(QStringLiteral("htmlField"));

    auto button = [this](const QString &title, const char *name, void (FeskBuilderWindow::*run)()) {
        auto *b = new QPushButton(title, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, run);
        return b;
    };
    QPushButton *add = button(tr("New Fesk\u2026"), "addFeskBtn", &FeskBuilderWindow::newFeskSheet);
    m_duplicate = button(tr("Duplicate"), "duplicateFeskBtn", &FeskBuilderWindow::duplicateFesk);
    m_remove = button(tr("Remove"), "removeFeskBtn", &FeskBuilderWindow::removeFesk);
    m_pack = button(tr("Export\u2026"), "compileFeskBtn", &FeskBuilderWindow::packFesk);
    m_save = button(tr("Save"), "saveFeskBtn", &FeskBuilderWindow::saveFesk);

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(m_duplicate);
    listButtons->addWidget(m_remove);
    auto *left = new QVBoxLayout;
    left->addWidget(m_table, 1);
    left->addLayout(listButtons);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_pack);
    actions->addWidget(m_save);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(m_html, 1);
    right->addLayout(actions);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 2);
    resize(900, 600);

    connect(m_table, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            openFesk(item->data(kEntryRole).toMap().value(QStringLiteral("feskID")).toString());
    });
    FeskIndexStore(m_host.feskRoot).ensureExists();
    reloadTable();
}

QLineEdit *FeskBuilderWindow::field(const QString &key) const
{
    return m_fields.value(key);
}

void FeskBuilderWindow::alert(const QString &message)
{
    m_lastMessage = message;
    if (m_host.prompter)
        m_host.prompter->basicAlert(tr("Fesk Builder"), message);
}

void FeskBuilderWindow::reloadTable()
{
    m_installed = FeskIndexStore(m_host.feskRoot).entries();
    QVariantList sorted = m_installed;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QVariant &a, const QVariant &b) {
        return collator.compare(a.toMap().value(QStringLiteral("title")).toString(),
                                b.toMap().value(QStringLiteral("title")).toString())
               < 0;
    });
    const QSignalBlocker block(m_table);
    m_table->clear();
    for (const QVariant &v : sorted) {
        const QVariantMap entry = v.toMap();
        const QString why = feskbuilder::unreadableReason(m_host.feskRoot, entry);
        const QString title = entry.value(QStringLiteral("title")).toString();
        auto *item = new QListWidgetItem(why.isEmpty() ? title : tr("%1 (%2)").arg(title, why), m_table);
        item->setData(kEntryRole, entry);
        // A component that can't be read is listed with the reason but not opened.
        if (!why.isEmpty() && why != QLatin1String("index.html is missing"))
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    }
    enableControls();
}

void FeskBuilderWindow::openFesk(const QString &feskID)
{
    m_open.clear();
    for (int row = 0; row < m_table->count(); ++row) {
        QListWidgetItem *item = m_table->item(row);
        const QVariantMap entry = item->data(kEntryRole).toMap();
        if (!(item->flags() & Qt::ItemIsSelectable))
            continue;
        if (feskID.isEmpty() || entry.value(QStringLiteral("feskID")).toString() == feskID) {
            const QSignalBlocker block(m_table);
            m_table->setCurrentItem(item);
            m_open = entry;
            break;
        }
    }
    const QString dirName = m_open.value(QStringLiteral("feskRootDirName")).toString();
    const std::optional<QVariantMap> record =
        isFeskDirName(dirName) ? readFeskDataFile(m_host.feskRoot + QLatin1Char('/') + dirName + QStringLiteral("/data.fesk"))
                               : std::nullopt;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QString value = record ? feskRecordText(*record, it.key()) : QString();
        if (it.key() == QLatin1String("updateURL") && !value.isEmpty())
            value = checkUpdateXMLPath(value);
        it.value()->setText(value);
    }
    m_category->setCurrentText(record ? feskCategory(*record) : QString());
    m_html->setText(record ? cleanHTMLFeskData(feskRecordText(*record, QStringLiteral("action"))) : QString());
    enableControls();
}

void FeskBuilderWindow::enableControls()
{
    const bool open = !m_open.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_save), static_cast<QWidget *>(m_duplicate),
                       static_cast<QWidget *>(m_remove), static_cast<QWidget *>(m_pack)})
        w->setEnabled(open);
}

void FeskBuilderWindow::createFesk(const QString &title, const QString &idStem, const QString &templateName)
{
    feskbuilder::NewFesk request;
    request.title = title;
    request.idStem = cleanMacName(idStem);
    request.feskRef = drawFeskRef();
    request.templateName = templateName;
    request.author = m_host.author;
    showOutcome(feskbuilder::createFesk(request, m_host.feskRoot, m_host.templatesRoot));
}

void FeskBuilderWindow::showOutcome(const feskbuilder::Outcome &outcome)
{
    if (!outcome.ok) {
        alert(outcome.message);
        return;
    }
    reloadTable();
    openFesk(outcome.entry.value(QStringLiteral("feskID")).toString());
    if (m_host.changed)
        m_host.changed();
}

void FeskBuilderWindow::newFeskSheet()
{
    QDialog sheet(this);
    sheet.setWindowTitle(tr("New Fesk"));
    auto *title = new QLineEdit(&sheet);
    auto *id = new QLineEdit(&sheet);
    id->setPlaceholderText(QStringLiteral("%1-custom-fesk").arg(cleanMacNameForFesk(m_host.author)));
    auto *example = new QComboBox(&sheet);
    example->addItems(feskbuilder::templateNames(m_host.templatesRoot));
    example->setCurrentText(QStringLiteral("Blank"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &sheet);
    QPushButton *create = buttons->addButton(tr("Create Fesk"), QDialogButtonBox::AcceptRole);
    create->setEnabled(false);
    auto update = [&] { create->setEnabled(!title->text().isEmpty() && !id->text().isEmpty()); };
    connect(title, &QLineEdit::textChanged, &sheet, update);
    connect(id, &QLineEdit::textChanged, &sheet, update);
    connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    auto *form = new QFormLayout(&sheet);
    form->addRow(tr("Fesk Title"), title);
    form->addRow(tr("Fesk ID"), id);
    form->addRow(tr("Example"), example);
    form->addRow(buttons);
    if (sheet.exec() == QDialog::Accepted)
        createFesk(title->text(), id->text(), example->currentText());
}

void FeskBuilderWindow::duplicateFesk()
{
    if (m_open.isEmpty())
        return;
    showOutcome(feskbuilder::duplicateFesk(m_host.feskRoot, m_open));
}

void FeskBuilderWindow::removeFesk()
{
    if (m_open.isEmpty())
        return;
    const QString title = m_open.value(QStringLiteral("title")).toString();
    if (m_host.prompter
        && !m_host.prompter->question(tr("Are you sure you want to uninstall %1?").arg(title), tr("Fesk Builder"),
                                      tr("Yes, remove Extension"), tr("Cancel")))
        return;
    const feskbuilder::Outcome outcome = feskbuilder::removeFesk(m_host.feskRoot, m_open);
    if (!outcome.ok) {
        alert(outcome.message);
        return;
    }
    reloadTable();
    openFesk(QString());
    if (m_host.changed)
        m_host.changed();
}

void FeskBuilderWindow::saveFesk()
{
    if (m_open.isEmpty())
        return;
    QVariantMap edited;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        edited.insert(it.key(), it.value()->text());
    edited.insert(QStringLiteral("category"), m_category->currentText());
    QString message;
    switch (feskbuilder::saveFesk(m_host.feskRoot, m_open, edited, m_html->text(), &message)) {
    case feskbuilder::SaveResult::Unchanged:
        m_lastMessage = tr("Nothing changed.");
        return;
    case feskbuilder::SaveResult::Written: {
        m_lastMessage = tr("Saved.");
        const QString id = m_open.value(QStringLiteral("feskID")).toString();
        reloadTable();
        openFesk(id);
        if (m_host.changed)
            m_host.changed();
        return;
    }
    case feskbuilder::SaveResult::EntryGone:
    case feskbuilder::SaveResult::Failed:
        alert(message);
        return;
    }
}

void FeskBuilderWindow::packFesk()
{
    if (m_open.isEmpty() || !m_host.packLocation)
        return;
    const QString target = m_host.packLocation(m_fields.value(QStringLiteral("title"))->text());
    if (target.isEmpty())
        return;
    QString error;
    const QString folder = m_host.feskRoot + QLatin1Char('/') + m_open.value(QStringLiteral("feskRootDirName")).toString();
    const QString package = feskbuilder::packFesk(folder, target, &error);
    if (package.isEmpty())
        alert(error);
    else
        m_lastMessage = package;
}

} // namespace zunds
