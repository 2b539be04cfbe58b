// The four-sided items: each side a unit field; with the link on, one entry
// drives all four. Every change reports the four sides, which the editor
// joins into the shorthand ("10px no_value 2em no_value").
#include "classes/csscatalogue.h"
#include "classes/cssdeclarations.h"
#include "classes/ui/cssitemfactories.h"
#include "classes/ui/cssunitfield.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"

#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolButton>

namespace zunds {

namespace {

QString linkKey(const QString &property)
{
    // This text is the key in the user's settings, so changing any letter of it would leave saved
    // link states unread.
    return QStringLiteral("css-editor-field-linkd-state-%1").arg(property);
}

// The arrow pointing at a side or corner ("top", "bottom-left"...).
QString edgeArrow(const QString &side)
{
    static const QHash<QString, QString> arrows = {
        {QStringLiteral("top"), QStringLiteral("\u2191")},         {QStringLiteral("right"), QStringLiteral("\u2192")},
        {QStringLiteral("bottom"), QStringLiteral("\u2193")},      {QStringLiteral("left"), QStringLiteral("\u2190")},
        {QStringLiteral("top-left"), QStringLiteral("\u2196")},    {QStringLiteral("top-right"), QStringLiteral("\u2197")},
        {QStringLiteral("bottom-right"), QStringLiteral("\u2198")}, {QStringLiteral("bottom-left"), QStringLiteral("\u2199")}};
    // An unknown side comes back as its own name, so the placeholder is not blank.
    return arrows.value(side, side);
}

// Serves both plain sides and corners: m_corners chooses the keys, how the value is split and the
// grid. m_fields runs clockwise like the CSS shorthand, from top or top-left. The grid positions
// and the list sent by fieldChanged both depend on that order.
class EdgeItem : public CSSPropertyItem
{
public:
    EdgeItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        m_corners = cssItemKind(m_property) == CSSItemKind::Corner;
        auto *box = new QWidget(this);
        box->setObjectName(QStringLiteral("edgeControl"));
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(4);
        m_link = new QToolButton(box);
        m_link->setObjectName(QStringLiteral("linkBtn"));
        m_link->setCheckable(true);
        setLinkTheme();
        connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, [this] { setLinkTheme(); });
        m_link->setAutoRaise(true);
        m_link->setToolTip(tr("Link the four values"));
        const QVariant stored = QSettings().value(linkKey(m_property));
        // Restored before toggled is connected, so loading the state doesn't write it back. With
        // nothing stored the link stays off. The key holds the property alone, so the state is
        // shared by the classes that edit this property.
        if (stored.isValid())
            m_link->setChecked(stored.toBool());
        m_link->setEnabled(!locked());
        connect(m_link, &QToolButton::toggled, this, [this](bool on) { QSettings().setValue(linkKey(m_property), on); });

        const QStringList keys = m_corners ? QStringList{QStringLiteral("top-left"), QStringLiteral("top-right"),
                                                         QStringLiteral("bottom-right"), QStringLiteral("bottom-left")}
                                           : QStringList{QStringLiteral("top"), QStringLiteral("right"),
                                                         QStringLiteral("bottom"), QStringLiteral("left")};
        const QMap<QString, QString> sides = splitEdgeValues(row.value, m_corners);
        const QString units = cssEdgeUnits(m_property);
        for (const QString &key : keys) {
            auto *field = new CSSUnitField(box);
            field->setObjectName(m_property + QLatin1Char('-') + key);
            field->setToolTip(key);
            // The side as an arrow: a word would not fit three fields to a row.
            field->setPlaceholderText(edgeArrow(key));
            field->setUnits(units);
            // A side absent from the split value gets the bare unit "px" with no number.
            field->setStringValue(sides.value(key, QStringLiteral("px")));
            field->setEnabled(!locked());
            // Three to a row must fit a sidebar: a field gives up width
            // before the row pushes past the editor's edge (its text scrolls).
            field->setMinimumWidth(48);
            connect(field, &CSSUnitField::valueEdited, this, [this, field] { fieldChanged(field); });
            m_fields << field;
        }
        if (m_corners) {
            // top-left, top-right / bottom-left, bottom-right around the link.
            grid->addWidget(m_fields[0], 0, 0);
            grid->addWidget(m_fields[1], 0, 2);
            // The link button spans both rows of the middle column, so it sits at the centre of
            // the four corners.
            grid->addWidget(m_link, 0, 1, 2, 1, Qt::AlignCenter);
            grid->addWidget(m_fields[3], 1, 0);
            grid->addWidget(m_fields[2], 1, 2);
        } else {
            // The sides form a cross around the link. Index 3 is left and index 1 is right,
            // because the list runs clockwise.
            grid->addWidget(m_fields[0], 0, 1);
            grid->addWidget(m_fields[3], 1, 0);
            grid->addWidget(m_link, 1, 1, Qt::AlignCenter);
            grid->addWidget(m_fields[1], 1, 2);
            grid->addWidget(m_fields[2], 2, 1);
        }
        setControl(box);
        // Installed once the fields exist, since the filter goes through m_fields.
        box->installEventFilter(this);
    }

    QToolButton *linkButton() const { return m_link; }

    bool rowHasValue(const CSSPropertyRow &row) const override
    {
        // The long string is what four empty fields produce in fieldChanged once joined with
        // spaces, so it counts as no value, just like an empty one.
        return !row.value.isEmpty() && row.value != QLatin1String("no_value no_value no_value no_value");
    }

protected:
    // Wide fields centre their text, narrow ones keep it left.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the box handles its resize, when the fields still have their old
        // widths. Queuing the work lets the layout finish first; a field of 120 pixels is then
        // centred and one of 119 is left aligned. The queued call is dropped if the item is
        // destroyed before it runs.
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, [this] {
                for (CSSUnitField *f : std::as_const(m_fields))
                    f->setAlignment((f->width() >= 120 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            }, Qt::QueuedConnection);
        return CSSPropertyItem::eventFilter(watched, event);
    }

private:
    // The link in the accent colour, white in the dark appearance.
    void setLinkTheme()
    {
        const QColor tint = appDarkMode() ? QColor(Qt::white) : m_link->palette().color(QPalette::Highlight);
        const QIcon icon = appIcon(QStringLiteral("link"), tint);
        if (icon.isNull()) {
            m_link->setText(tr("Link"));
            return;
        }
        m_link->setIcon(icon);
        m_link->setAccessibleName(tr("Link"));
    }

    // Sends all four sides even when one changed, because the shorthand is written as a whole.
    // With the link off, top at 10 px and bottom at 2 EM give "10px", "no_value", "2em",
    // "no_value". With it on, typing 10 px at the top gives "10px" four times.
    void fieldChanged(CSSUnitField *changed)
    {
        if (m_link->isChecked()) {
            for (CSSUnitField *other : std::as_const(m_fields)) {
                if (other == changed)
                    continue;
                // Keeps the copying from raising signals that would re-enter this method for each
                // side, so one entry makes one report.
                const QSignalBlocker block(other);
                other->setText(changed->text());
                other->setUnit(changed->unit());
            }
        }
        QStringList sides;
        // An empty field is sent as no_value whatever its unit, which keeps the other sides in
        // their places in the list.
        for (CSSUnitField *f : std::as_const(m_fields))
            sides << (f->text().isEmpty() ? QStringLiteral("no_value") : f->text() + f->unit().toLower());
        editor().editSides(m_property, sides);
    }

    bool m_corners = false;
    QToolButton *m_link = nullptr;
    QList<CSSUnitField *> m_fields;
};

} // namespace

// EdgeItem is local to this file, so other code creates it through this function and sees it as a
// CSSPropertyItem.
CSSPropertyItem *makeEdgeItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent)
{
    return new EdgeItem(row, model, parent);
}

} // namespace zunds
