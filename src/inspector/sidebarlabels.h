#pragma once

#include <QList>
#include <QString>

namespace zunds {

// The fixed texts of the sidebar: section labels by panel and tag, texts of
// controls by name, placeholders, tool tips, and the per-language changes.
// Keys are the English texts; they are translated where they are shown.

// The translation of an inspector text (the key itself when there is none).
QString inspectorText(const QString &key);

struct PanelLabel
{
    QString panel; // the panel view ("sidebar" for the sidebar's own view)
    int tag;       // the label's tag inside the panel (from 100)
    QString key;
};
const QList<PanelLabel> &panelLabels();

struct ControlText
{
    QString outlet;
    QString key;
};
// Check boxes, buttons and notices titled by name.
const QList<ControlText> &controlTexts();
// Fields showing a placeholder.
const QList<ControlText> &controlPlaceholders();

// The delete button's tool tip: the translated word and the shortcut.
QString deleteButtonToolTip();
QString helpButtonToolTip();

// A change one language makes to one label or control.
struct LanguageAdjustment
{
    enum Kind
    {
        Text,     // `text` (a key) replaces the label's text
        FontSize, // the point size becomes `size`
    };
    QString panel;  // the panel view, or "" for a control named by `control`
    int tag = 0;    // the label's tag in the panel
    QString control; // a control by name
    Kind kind = FontSize;
    QString text;
    double size = 0;
    // Where the font name comes from: "" the control's own typeFace, "current"
    // its current font, or another control's name ("interactionTargetCheck"),
    // or "panel:tag" for another label's typeFace.
    QString fontSource;
};
// The language of a locale name ("pt_BR" -> "pt") as the adjustments read it.
QString adjustmentLanguage(const QString &localeName);
// The adjustments of the first of es, fr, de, nl, pt, it that matches; none
// for any other language.
QList<LanguageAdjustment> languageAdjustments(const QString &language);

} // namespace zunds
