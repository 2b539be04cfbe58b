/*
 * Walks one language's list of changes, where a row either replaces a text or sets a font, not
 * both. Controls are found by object name, panel labels by the text they show at that moment.
 * Order therefore matters: the labels must still carry their table text when this runs, and a Text
 * row that rewords a panel label can hide it from later rows with the same panel and tag.
 */
#include "inspector/ui/sidebarlanguage.h"

#include "inspector/sidebarlabels.h"
#include "inspector/sidebarlayout.h"
#include "inspector/sidebartables.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace zunds {

namespace {

// The view a panel name stands for: the sidebar itself, a section, or a tab.
QWidget *panelView(QWidget &root, const QString &panel)
{
    if (panel == QLatin1String("sidebar"))
        return &root;
    for (const SectionRow &row : sidebarSections())
        if (row.outlet == panel)
            return root.findChild<QWidget *>(panel);
    // A tab's widget is looked up as "tab_" plus its id, while a section's uses the outlet name
    // itself.
    for (const PanelTab &tab : panelTabs())
        if (tab.outlet == panel)
            return root.findChild<QWidget *>(QStringLiteral("tab_") + tab.id);
    return nullptr;
}

// The label with this tag of the panel: the one showing its text.
QLabel *panelLabel(QWidget &root, const QString &panel, int tag)
{
    QWidget *view = panelView(root, panel);
    if (!view)
        return nullptr;
    // Several rows may share a panel and tag; when no label shows one row's text, the next is
    // tried.
    for (const PanelLabel &label : panelLabels()) {
        if (label.panel != panel || label.tag != tag)
            continue;
        const QString shown = inspectorText(label.key);
        for (QLabel *candidate : view->findChildren<QLabel *>())
            if (candidate->text() == shown)
                return candidate;
    }
    return nullptr;
}

QWidget *target(QWidget &root, const LanguageAdjustment &change)
{
    if (!change.control.isEmpty())
        return root.findChild<QWidget *>(change.control);
    return panelLabel(root, change.panel, change.tag);
}

// The font whose family the new size takes: the widget's own, another
// control's, or another panel label's.
QFont fontSource(QWidget &root, QWidget &widget, const QString &source)
{
    if (source.isEmpty() || source == QLatin1String("current"))
        return widget.font();
    // A colon marks a panel label, so "size:4" would be the label tagged 4 in panel "size";
    // without one, the source is an object name.
    QWidget *other = source.contains(QLatin1Char(':'))
                         ? panelLabel(root, source.section(QLatin1Char(':'), 0, 0),
                                      source.section(QLatin1Char(':'), 1).toInt())
                         : root.findChild<QWidget *>(source);
    return other ? other->font() : widget.font();
}

} // namespace

void applyLanguageAdjustments(QWidget &sidebarRoot, const QString &language)
{
    for (const LanguageAdjustment &change : languageAdjustments(language)) {
        QWidget *widget = target(sidebarRoot, change);
        if (!widget)
            continue;
        if (change.kind == LanguageAdjustment::Text) {
            if (auto *label = qobject_cast<QLabel *>(widget))
                label->setText(inspectorText(change.text));
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                button->setText(inspectorText(change.text));
            continue;
        }
        QFont font = widget->font();
        // Only the family is borrowed: weight and style stay the widget's own, and the size comes
        // from the row.
        font.setFamily(fontSource(sidebarRoot, *widget, change.fontSource).family());
        font.setPointSizeF(change.size);
        widget->setFont(font);
    }
}

} // namespace zunds
