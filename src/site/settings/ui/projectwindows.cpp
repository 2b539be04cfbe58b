/*
 * Shows two windows on the active project: an editor for its notes and a set of read-only tables
 * with its overview. Both ask their host for the state at each use and cope with getting none. The
 * notes window writes each edit straight back, with a flag that keeps its own filling from
 * counting as an edit. The overview window rebuilds its tables from projectOverview(), then asks
 * the host for names of missing components, which come in later through updateMissingFeskName().
 */
#include "site/settings/ui/projectwindows.h"

#include "model/project/projectstate.h"
#include "site/settings/projectnotes.h"
#include "site/settings/projectoverview.h"
#include "site/themes/themelibrary.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zunds {

namespace {

QTableWidget *makeOverviewTable(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    return table;
}

void addOverviewRow(QTableWidget *table, const QStringList &cells)
{
    // Each cell gets an item, even for an empty text; updateMissingFeskName() reads item(row, 0)
    // without a null check and relies on that.
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

} // namespace

noteEditorWindow::noteEditorWindow(Host host, QWidget *parent) : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("noteEditorWindow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("noteTextView"));
    m_text->setPlaceholderText(tr("Notes about this project, kept in the project file."));
    column->addWidget(m_text);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for setPlainText(), so m_filling must stop the text just loaded
        // from being written back and marking the project unsaved.
        ProjectState *state = m_filling || !m_host.state ? nullptr : m_host.state();
        if (!state)
            return;
        setProjectNoteText(*state, m_text->toPlainText());
        if (m_host.setProjectStateUnsaved)
            m_host.setProjectStateUnsaved();
    });
    resize(420, 360);
    populateNoteData();
}

void noteEditorWindow::populateNoteData()
{
    const ProjectState *state = m_host.state ? m_host.state() : nullptr;
    m_filling = true;
    // Without a project the editor is emptied and disabled, as there is nowhere to store what is
    // typed.
    m_text->setEnabled(state != nullptr);
    const QString text = state ? projectNoteText(*state) : QString();
    // setPlainText() resets the cursor and the undo history, so it is skipped when the text is
    // already the same.
    if (m_text->toPlainText() != text)
        m_text->setPlainText(text);
    m_filling = false;
}

projectOverviewWindow::projectOverviewWindow(Host host, QWidget *parent) : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("projectOverviewWindow"));
    auto *column = new QVBoxLayout(this);
    m_facts = makeOverviewTable(this, QStringLiteral("overviewFactTable"), {tr("Project"), QString()});
    m_components = makeOverviewTable(this, QStringLiteral("overviewComponentTable"), {tr("Component"), tr("Status")});
    m_sessions = makeOverviewTable(this, QStringLiteral("overviewSessionTable"), {tr("Date"), tr("From"), tr("To"),
                                                                              tr("Time")});
    column->addWidget(m_facts, 3);
    column->addWidget(new QLabel(tr("Components"), this));
    column->addWidget(m_components, 1);
    column->addWidget(new QLabel(tr("Editing Sessions"), this));
    column->addWidget(m_sessions, 2);
    resize(460, 640);
}

void projectOverviewWindow::populateValues()
{
    // The tables are emptied before the state is checked, so that rows of an earlier project don't
    // stay when there is none.
    m_facts->setRowCount(0);
    m_components->setRowCount(0);
    m_sessions->setRowCount(0);
    const ProjectState *state = m_host.state ? m_host.state() : nullptr;
    if (!state)
        return;
    OverviewLookups lookups;
    lookups.themeName = [](const QString &id) {
        const SiteTheme *theme = SiteThemeLibrary::instance().themeWithID(id);
        return theme ? theme->name : QString();
    };
    lookups.installedComponents = m_host.installedComponents ? m_host.installedComponents() : QVariantList();
    // Names reported earlier outlive a refill, so a missing component shows its name at once the
    // next time.
    lookups.reportedName = [this](const QString &id) { return m_reportedNames.value(id); };
    const ProjectOverview overview = projectOverview(*state, lookups);
    for (const auto &[label, value] : overview.facts)
        addOverviewRow(m_facts, {label, value});
    QStringList missing;
    for (const OverviewComponent &component : overview.components) {
        // A component without a title is listed by its id, and updateMissingFeskName() later finds
        // the row by that text.
        const QString title = component.title.isEmpty() ? component.id : component.title;
        addOverviewRow(m_components, {title, component.installed ? tr("Installed") : tr("Missing")});
        if (!component.installed)
            missing << component.id;
    }
    for (const OverviewSession &session : overview.sessions)
        addOverviewRow(m_sessions, {session.date, session.start, session.end, overviewDuration(session.seconds)});
    // Asked last, when the rows exist, so that even an answer given during this call finds its
    // row. The list holds every component that is not installed, also those whose names are known.
    if (!missing.isEmpty() && m_host.requestMissingNames)
        m_host.requestMissingNames(missing);
}

void projectOverviewWindow::updateMissingFeskName(const QVariantMap &entry)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    const QString name = entry.value(QStringLiteral("name")).toString();
    // An incomplete answer, or a name already stored for this id, changes nothing.
    if (id.isEmpty() || name.isEmpty() || m_reportedNames.value(id) == name)
        return;
    // Kept as well as shown, because the next populateValues() rebuilds the rows and takes the
    // name from here.
    m_reportedNames.insert(id, name);
    // Only the names change; no second request goes to the page.
    for (int row = 0; row < m_components->rowCount(); ++row)
        if (m_components->item(row, 0)->text() == id)
            m_components->item(row, 0)->setText(name);
}

} // namespace zunds
