/*
 * Resolves each row of two tables to a widget under the root and gives it the text that
 * inspectorText returns for the row's key. Titles go to buttons and labels, placeholders to line
 * edits, and a widget of another type is left alone.
 */
#include "inspector/ui/sidebarlabelsetup.h"

#include "inspector/sidebarlabels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace zunds {

namespace {

QWidget *named(QWidget *root, const QString &name)
{
    // findChild searches only descendants, so the root's own name is tested first.
    return root->objectName() == name ? root : root->findChild<QWidget *>(name);
}

// "panel.tag": the control carrying `tag` inside the panel; else by name.
QWidget *control(QWidget *root, const QString &outlet)
{
    if (!outlet.contains(QLatin1Char('.')))
        return named(root, outlet);
    QWidget *panel = named(root, outlet.section(QLatin1Char('.'), 0, 0));
    // "panel.3" gives tag 3. Tags need to be nonzero, because a child without the property also
    // reads as 0.
    const int tag = outlet.section(QLatin1Char('.'), 1).toInt();
    if (panel)
        for (QWidget *child : panel->findChildren<QWidget *>())
            if (child->property("tag").toInt() == tag)
                return child;
    return nullptr;
}

} // namespace

void applySidebarTexts(QWidget *root)
{
    if (!root)
        return;
    for (const ControlText &text : controlTexts()) {
        QWidget *w = control(root, text.outlet);
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(inspectorText(text.key));
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(inspectorText(text.key));
    }
    for (const ControlText &placeholder : controlPlaceholders())
        if (auto *field = qobject_cast<QLineEdit *>(named(root, placeholder.outlet)))
            field->setPlaceholderText(inspectorText(placeholder.key));
}

} // namespace zunds
