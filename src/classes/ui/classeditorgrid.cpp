// The class editor's property grid: sections of items (two to a row when
// wide enough), the flat list while searching, and order mode's list of set
// properties that the user drags into a new order.
#include "classes/csscatalogue.h"
#include "controls/appicons.h"
#include "controls/staggeredentrance.h"
#include "controls/ui/entranceeffect.h"
#include "classes/ui/classeditorview.h"
#include "code/editor/ui/codetextfield.h"
#include "classes/ui/csspropertyitems.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The settings key of the collapsed sections. Renaming it would drop the stored state and bring
// back the defaults.
const char kCollapsedKey[] = "CSSClassEditorCollapsedSections";

QList<int> collapsedSections()
{
    const QVariant stored = QSettings().value(QLatin1String(kCollapsedKey));
    QList<int> out;
    // With nothing stored, positions 2 to 18 are collapsed, so the first two sections start open.
    if (!stored.isValid()) {
        for (int i = 2; i <= 18; ++i)
            out << i;
        return out;
    }
    for (const QVariant &v : stored.toList())
        out << v.toInt();
    return out;
}

void storeCollapsedSections(const QList<int> &sections)
{
    // Stored as a list of variants, the form collapsedSections() reads back. The numbers are
    // positions in the section catalogue, so reordering the catalogue would shift the stored state
    // to other sections.
    QVariantList list;
    for (int s : sections)
        list << s;
    QSettings().setValue(QLatin1String(kCollapsedKey), list);
}

bool sharesARow(const QString &property)
{
    // Only these kinds may stand two to a row, and even they do not when the property is marked as
    // full width.
    switch (cssItemKind(property)) {
    case CSSItemKind::Field:
    case CSSItemKind::Dropdown:
    case CSSItemKind::Colour:
    case CSSItemKind::Font:
    case CSSItemKind::Segmented: return !isFullWidthProperty(property);
    default: return false;
    }
}

} // namespace

void ClassEditorView::refreshItem(const QString &property)
{
    const CSSPropertyRow *row = m_model.row(property);
    CSSPropertyItem *old = item(property);
    if (!row || !old)
        return;
    QWidget *focus = old->window()->focusWidget();
    QLayout *layout = old->parentWidget() ? old->parentWidget()->layout() : nullptr;
    // The order of the tests matters: the old item first gets the chance to show the new value
    // itself. If it can't, it is still kept while it holds the keyboard focus, since replacing it
    // would interrupt the user's typing. In both cases only its markers are refreshed.
    if (old->showRowInPlace(*row) || (focus && old->isAncestorOf(focus)) || !layout) {
        old->refreshMarkers(*row);
        return;
    }
    CSSPropertyItem *fresh = makeCSSPropertyItem(*row, m_model, old->parentWidget());
    fresh->setOrderMode(m_uiMode == OrderMode);
    // replaceWidget() also searches nested layouts, so it finds items inside a two-to-a-row line.
    // It hands back the old layout item, which the caller must delete, or null if the widget was
    // not found.
    QLayoutItem *replaced = layout->replaceWidget(old, fresh);
    if (!replaced) {
        delete fresh;
        old->refreshMarkers(*row);
        return;
    }
    delete replaced;
    // Overwrites the map's entry, so later lookups by property reach the new item and not the one
    // about to go.
    m_items.insert(property, fresh);
    fresh->show();
    // The old item may be the sender of this very change.
    old->hide();
    old->deleteLater();
}

void ClassEditorView::rebuildRows()
{
    if (codeMode()) {
        // What the user typed stays as typed; other changes of the class show.
        if (!m_model.applyingCodeText()) {
            // The flag is up only while the program itself fills the field.
            m_updating = true;
            m_code->setText(m_model.codeText());
            m_updating = false;
        }
        m_noResults->hide();
        m_gridStale = true; // the grid shows again only after a rebuild
        return;
    }
    m_gridStale = false;
    // Must run before the items are dropped, so that no entrance goes on over widgets that are
    // being deleted.
    finishItemEntrance();
    m_items.clear();
    // takeAt() passes ownership of the layout entry to this loop. Widgets go through
    // deleteLater(), because one of them may be the sender of the change that led here, and a
    // section's box takes its items with it.
    while (QLayoutItem *entry = m_gridLayout->takeAt(0)) {
        if (entry->widget())
            entry->widget()->deleteLater();
        else if (entry->layout())
            delete entry->layout();
        delete entry;
    }
    const bool order = m_uiMode == OrderMode;
    const QString search = m_search->text();
    CSSPropertyRows rows = order ? m_model.orderedRows() : m_model.search(search);
    // In order mode the search only filters: the rows come from orderedRows() and keep that order,
    // and those the search did not find are removed.
    if (order && !search.trimmed().isEmpty()) {
        const CSSPropertyRows found = m_model.search(search);
        rows.removeIf([&](const CSSPropertyRow &r) {
            return std::none_of(found.begin(), found.end(), [&](const CSSPropertyRow &f) { return f.property == r.property; });
        });
    }
    const QString noText = m_model.activeState() == QLatin1String("normal")
                               ? tr("No Properties Found")
                               : tr("No %1 State Properties Found").arg(cssPropertyTitle(m_model.activeState()));
    m_noResults->setText(noText);
    m_noResults->setVisible(rows.isEmpty());
    // The count picks the ending: 1 gives "Search 1 Style Property", 12 gives "Search 12 Style
    // Properties".
    m_search->setPlaceholderText(
        tr("Search %1 Style Propert%2").arg(rows.size()).arg(rows.size() == 1 ? QStringLiteral("y") : QStringLiteral("ies")));
    // Every row gets its item (order mode lists them, and menus reach them).
    auto addItems = [this](const CSSPropertyRows &list, QVBoxLayout *into, QWidget *parent, bool pairs) {
        // Holds a line that has its first item and waits for a second. Two narrow items, a wide
        // one and a narrow one give a full pair, the wide item on its own line, and a half-filled
        // line.
        QHBoxLayout *open = nullptr;
        for (const CSSPropertyRow &r : list) {
            CSSPropertyItem *it = makeCSSPropertyItem(r, m_model, parent);
            it->setOrderMode(m_uiMode == OrderMode);
            // Each kind has its height (lists by their layers); an item whose
            // controls need more grows past it.
            it->setMinimumHeight(cssItemHeight(r.property, r.value, m_grid->width() - 20));
            m_items.insert(r.property, it);
            if (pairs && sharesARow(r.property)) {
                if (open) {
                    open->addWidget(it, 1);
                    open = nullptr;
                    continue;
                }
                open = new QHBoxLayout;
                open->addWidget(it, 1);
                into->addLayout(open);
                continue;
            }
            // A wide item ends the waiting line. The stretch fills the empty half so the single
            // item does not spread, and forgetting the line keeps a later item from landing above
            // the wide one.
            if (open)
                open->addStretch(1);
            open = nullptr;
            into->addWidget(it);
        }
        // The list may end on a half-filled line, which gets the same filler.
        if (open)
            open->addStretch(1);
    };
    m_lastTwoPerRow = twoPerRow();
    // A search of blanks alone counts as no search and keeps the sections.
    const bool flat = order || !search.trimmed().isEmpty();
    if (flat) {
        addItems(rows, m_gridLayout, m_grid, false);
    } else {
        const QList<int> collapsed = collapsedSections();
        const QList<CSSSectionDefinition> &sections = cssSectionCatalogue();
        // The loop position is also the number stored for a collapsed section, so it goes on
        // counting past sections that are skipped as empty.
        for (int s = 0; s < sections.size(); ++s) {
            CSSPropertyRows own;
            for (const CSSPropertyRow &r : rows)
                if (r.section == QLatin1String(sections[s].type))
                    own.append(r);
            if (own.isEmpty())
                continue;
            // A value of four "no_value" words counts as unset, just like an empty one. With
            // "10px", an empty value and that placeholder, the count is 1.
            int valued = 0;
            for (const CSSPropertyRow &r : own)
                valued += (!r.value.isEmpty() && r.value != QLatin1String("no_value no_value no_value no_value")) ? 1 : 0;
            // The header: the section's icon and title, a pill with the count
            // of set values (none when 0) and the open/closed chevron.
            auto *header = new QToolButton(m_grid);
            header->setObjectName(QStringLiteral("sectionHeader_") + QLatin1String(sections[s].type));
            header->setText(tr(sections[s].title));
            header->setIcon(appIcon(iconGlyphForImageName(QLatin1String(sections[s].icon))));
            header->setCheckable(true);
            // Checked means open. It is set before toggled is connected, so building the grid does
            // not write to the settings.
            header->setChecked(!collapsed.contains(s));
            header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            header->setStyleSheet(QStringLiteral("QToolButton { text-align: left; }"));
            // The count and chevron lie in a layout on the button itself, pushed to its right end
            // by the stretch. Labels pass mouse presses on to their parent, so a click on them
            // still toggles the section.
            auto *headerLayout = new QHBoxLayout(header);
            headerLayout->setContentsMargins(0, 0, 6, 0);
            headerLayout->addStretch(1);
            auto *count = new QLabel(QString::number(valued), header);
            count->setObjectName(QStringLiteral("labelCount"));
            count->setAlignment(Qt::AlignCenter);
            count->setMinimumWidth(18);
            // The colours are read from the palette now and written into the style sheet as fixed
            // names, so they stay as they are until the next rebuild.
            count->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 7px; padding: 0 5px;"
                                                " font-size: 10px; }")
                                     .arg(header->palette().color(QPalette::Highlight).name(),
                                          header->palette().color(QPalette::HighlightedText).name()));
            count->setVisible(valued > 0);
            headerLayout->addWidget(count);
            auto *chevron = new QLabel(header);
            chevron->setObjectName(QStringLiteral("sectionChevron"));
            auto showChevron = [chevron](bool open) {
                chevron->setPixmap(appIcon(open ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right")).pixmap(10, 10));
            };
            showChevron(!collapsed.contains(s));
            headerLayout->addWidget(chevron);
            m_gridLayout->addWidget(header);
            auto *box = new QWidget(m_grid);
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 6);
            addItems(own, boxLayout, box, m_lastTwoPerRow);
            box->setVisible(!collapsed.contains(s));
            m_gridLayout->addWidget(box);
            connect(header, &QToolButton::toggled, this, [box, s, showChevron](bool open) {
                box->setVisible(open);
                showChevron(open);
                // Read afresh at each toggle, because other sections may have been toggled since
                // the grid was built. With 2, 3, 5 stored, opening section 3 leaves 2, 5, and
                // closing it again gives 2, 5, 3. Removing the number first prevents duplicates.
                QList<int> list = collapsedSections();
                list.removeAll(s);
                if (!open)
                    list << s;
                storeCollapsedSections(list);
            });
        }
    }
    // Takes up the spare height below, so the rows stay together at the top.
    m_gridLayout->addStretch(1);
    if (order)
        rebuildOrderList();
    // Once the grid has laid the new items out.
    QTimer::singleShot(0, this, &ClassEditorView::animateItemsIn);
}

void ClassEditorView::setUpItemEntrance()
{
    m_itemEntrance = new StaggeredEntrance(this);
    connect(m_itemEntrance, &StaggeredEntrance::frame, this, [this] {
        // The position in m_entering is the index the entrance counts by, so entries whose item
        // has been deleted are skipped here, not removed.
        for (int i = 0; i < m_entering.size(); ++i) {
            const EnteringItem &e = m_entering.at(i);
            if (!e.item)
                continue;
            const qreal progress = m_itemEntrance->progress(i);
            // The offset runs from -10 to 0 with the progress: halfway through it is -5.
            if (auto *entering = qobject_cast<EntranceEffect *>(e.item->graphicsEffect()))
                entering->setState(progress, -10.0 * (1.0 - progress));
        }
    });
    connect(m_itemEntrance, &StaggeredEntrance::finished, this, [this] {
        // Setting a null effect deletes the installed one, so items paint directly again once they
        // are in place.
        for (const EnteringItem &e : std::as_const(m_entering))
            if (e.item)
                e.item->setGraphicsEffect(nullptr);
        m_entering.clear();
    });
}

void ClassEditorView::animateItemsIn()
{
    // The entrance runs once per view, and not at all unless m_reduceMotion is set and returns
    // false. Leaving here does not raise the flag, so a grid that was hidden or in code mode can
    // still animate after a later rebuild.
    if (m_hasAnimatedItems || !m_reduceMotion || m_reduceMotion() || codeMode() || !m_grid->isVisible())
        return;
    m_hasAnimatedItems = true;
    // The items in sight, top to bottom and left to right.
    QList<CSSPropertyItem *> shown;
    // An item in a collapsed section or scrolled out of sight has no visible region and is left
    // out.
    for (const QPointer<CSSPropertyItem> &it : std::as_const(m_items))
        if (it && it->isVisibleTo(this) && !it->visibleRegion().isEmpty())
            shown.append(it);
    // Items lie in different section boxes, so their positions are compared in the grid's
    // coordinates. Those at the same height go by x.
    std::sort(shown.begin(), shown.end(), [this](const QWidget *a, const QWidget *b) {
        const QPoint pa = a->mapTo(m_grid, QPoint()), pb = b->mapTo(m_grid, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (CSSPropertyItem *it : std::as_const(shown)) {
        auto *entering = new EntranceEffect(it);
        // The starting state is set before the effect is installed, so no item shows at its final
        // place first. The item then owns the effect.
        entering->setState(0.0, -10.0);
        it->setGraphicsEffect(entering);
        m_entering.append({it});
    }
    m_itemEntrance->start(int(m_entering.size()));
}

void ClassEditorView::finishItemEntrance()
{
    if (m_itemEntrance)
        m_itemEntrance->finish();
}

void ClassEditorView::rebuildOrderList()
{
    m_updating = true;
    m_orderList->clear();
    const QString search = m_search->text();
    const CSSPropertyRows found = m_model.search(search);
    for (const CSSPropertyRow &r : m_model.orderedRows()) {
        if (!search.trimmed().isEmpty() &&
            std::none_of(found.begin(), found.end(), [&](const CSSPropertyRow &f) { return f.property == r.property; }))
            continue;
        // All three parts are filled in at once, so a percent sign followed by a digit inside a
        // value is not taken for a placeholder. An important value reads like "Color: red
        // !important".
        auto *row = new QListWidgetItem(QStringLiteral("%1: %2%3").arg(r.title, r.value,
                                                                       r.important ? QStringLiteral(" !important") : QString()),
                                        m_orderList);
        // The visible text holds the title, so the property's own name is kept here for
        // applyOrderFromList() to read back.
        row->setData(Qt::UserRole, r.property);
        row->setToolTip(r.property);
    }
    // Dragging is off during a search, because the list then holds only part of the properties,
    // and applying it would pass on an incomplete order.
    m_orderList->setDragEnabled(!m_model.locked() && search.trimmed().isEmpty());
    m_noResults->setVisible(m_orderList->count() == 0);
    m_updating = false;
}

void ClassEditorView::applyOrderFromList()
{
    // The order is taken from the rows as they now stand, top to bottom, so this must run after
    // the list has moved the dragged row.
    QStringList properties;
    for (int i = 0; i < m_orderList->count(); ++i)
        properties << m_orderList->item(i)->data(Qt::UserRole).toString();
    m_model.reorderRules(properties);
}

} // namespace zunds
