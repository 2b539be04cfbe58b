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
    if (root->objectName() == name)
        return root;
    return root->findChild<QWidget *>(name);
}

// The panel view by its name; the section panel is built as "zundObjView".
QWidget *panelView(QWidget *root, const QString &panel)
{
    if (panel == QLatin1String("sidebar"))
        return root;
    QWidget *view = named(root, panel);
    if (!view && panel == QLatin1String("zundView"))
        view = named(root, QStringLiteral("zundObjView"));
    return view;
}

// The widget with `tag` inside the panel named `panel`. Panels laid out by
// their forms carry no tags: there the label showing the tag's text stands in.
QWidget *tagged(QWidget *root, const QString &panel, int tag, bool byText = false)
{
    QWidget *view = panelView(root, panel);
    if (!view)
        return nullptr;
    for (QWidget *child : view->findChildren<QWidget *>())
        if (child->property("tag").toInt() == tag)
            return child;
    if (!byText)
        return nullptr;
    for (const PanelLabel &label : panelLabels())
        if (label.panel == panel && label.tag == tag) {
            const QString text = inspectorText(label.key);
            for (QLabel *child : view->findChildren<QLabel *>())
                if (child->text() == text)
                    return child;
        }
    return nullptr;
}

void setText(QWidget *w, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *field = qobject_cast<QLineEdit *>(w))
        field->setText(text);
}

// "panel:tag" or a control's name.
QWidget *fontSource(QWidget *root, const QString &source)
{
    if (source.contains(QLatin1Char(':')))
        return tagged(root, source.section(QLatin1Char(':'), 0, 0), source.section(QLatin1Char(':'), 1).toInt(),
                      true);
    return named(root, source);
}

} // namespace

void applySidebarLabels(QWidget *root, const QString &language)
{
    if (!root)
        return;
    for (const PanelLabel &label : panelLabels())
        if (QWidget *w = tagged(root, label.panel, label.tag))
            setText(w, inspectorText(label.key));
    for (const ControlText &control : controlTexts()) {
        QWidget *w = control.outlet.contains(QLatin1Char('.'))
                         ? tagged(root, control.outlet.section(QLatin1Char('.'), 0, 0),
                                  control.outlet.section(QLatin1Char('.'), 1).toInt())
                         : named(root, control.outlet);
        if (w)
            setText(w, inspectorText(control.key));
    }

    for (const LanguageAdjustment &a : languageAdjustments(language)) {
        QWidget *w = a.control.isEmpty() ? tagged(root, a.panel, a.tag, true) : named(root, a.control);
        if (!w)
            continue;
        if (a.kind == LanguageAdjustment::Text) {
            setText(w, inspectorText(a.text));
            continue;
        }
        // The font's family comes from the named source, else the widget's own.
        QFont font = w->font();
        if (!a.fontSource.isEmpty() && a.fontSource != QLatin1String("current"))
            if (QWidget *source = fontSource(root, a.fontSource))
                font.setFamilies(source->font().families());
        font.setPointSizeF(a.size);
        w->setFont(font);
    }

    for (const ControlText &placeholder : controlPlaceholders())
        if (auto *field = qobject_cast<QLineEdit *>(named(root, placeholder.outlet)))
            field->setPlaceholderText(inspectorText(placeholder.key));
}

} // namespace zunds
