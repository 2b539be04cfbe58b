#pragma once

#include "classes/classeditormodel.h"
#include "controls/ui/settingsviews.h"

#include <QPointer>

class QLabel;
class QToolButton;
class QBoxLayout;

namespace zunds {

// One property of the class editor's grid: its title, the value marker that
// opens the property menu (!important, reset), the important marker and the
// control the property's kind gets. Items write through the editor model.
// The item is a settings card: highlighted while its row holds a value.
class CSSPropertyItem : public settingsCollectionViewCard
{
    Q_OBJECT
public:
    CSSPropertyItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent = nullptr);

    QString propertyName() const { return m_property; }
    QToolButton *valueMarker() const { return m_marker; }
    QLabel *importantMarker() const { return m_important; }
    // The control that edits the value (tests reach it by object name too).
    QWidget *control() const { return m_control; }
    // Markers and highlight for the row as it is now.
    void refreshMarkers(const CSSPropertyRow &row);
    // Whether the row counts as set for this kind of item.
    virtual bool rowHasValue(const CSSPropertyRow &row) const;
    // Shows a changed row without being made again; false when the item
    // cannot (it is then made again from the row). Items that hold working
    // state of their own (a list's chosen entry, the background's editor, a
    // colour well the picker is editing) do.
    virtual bool showRowInPlace(const CSSPropertyRow &row)
    {
        Q_UNUSED(row);
        return false;
    }
    // Fills the property menu (also used by tests).
    void fillPropertyMenu(QMenu *menu, bool orderMode);
    void setOrderMode(bool order) { m_orderMode = order; }

protected:
    void setControl(QWidget *control);
    QBoxLayout *bodyLayout() const { return m_body; }
    ClassEditorModel &editor() { return m_model; }
    bool locked() const { return m_model.locked(); }

    QString m_property;

private:
    ClassEditorModel &m_model;
    QLabel *m_title = nullptr;
    QLabel *m_important = nullptr;
    QToolButton *m_marker = nullptr;
    QBoxLayout *m_body = nullptr;
    QPointer<QWidget> m_control;
    bool m_orderMode = false;
};

// The item of a row's kind (colour, edge, corner, lists, dropdown, segments,
// font, image or gradient, multi-line or plain field).
CSSPropertyItem *makeCSSPropertyItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent);

} // namespace zunds
