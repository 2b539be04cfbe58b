#pragma once

#include "controls/settingsviewstyle.h"

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace zunds {

// An icon segmented control built from segment descriptions, used by the
// property grids of the class and theme editors. Every segment is the
// control's width (rounded) divided by the count, less one.
class settingsSegControl : public QWidget
{
    Q_OBJECT
public:
    explicit settingsSegControl(QWidget *parent = nullptr);

    // Builds the segments; the very list already held rebuilds nothing.
    void setSegmentData(const QList<SettingsSegment> &segments);
    QList<SettingsSegment> segmentData() const { return m_segmentData; }
    // A text for a segment whose picture is missing; cut short with an
    // ellipsis while the segment is narrower than it.
    void setSegmentTitle(int index, const QString &title);
    // Selects the segment whose value this is; nothing when none has it.
    void setSelectItem(const QString &value);

    QString cssRuleName() const { return m_cssRuleName; }
    void setCssRuleName(const QString &name) { m_cssRuleName = name; }
    bool responsiveWidth() const { return m_responsiveWidth; }
    void setResponsiveWidth(bool responsive) { m_responsiveWidth = responsive; }

    int segmentCount() const;
    int selectedSegment() const;
    QToolButton *segment(int index) const;
    // How often the segments were rebuilt (a rebuild drops the selection).
    int rebuildCount() const { return m_rebuilds; }

Q_SIGNALS:
    void segmentSelected(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSegments();

    QList<SettingsSegment> m_segmentData;
    QString m_cssRuleName;
    bool m_responsiveWidth = false;
    QButtonGroup *m_group = nullptr;
    QList<QToolButton *> m_buttons;
    QStringList m_titles;
    int m_rebuilds = 0;
};

// A rounded card with a border that shows highlight and selection and
// follows the light or dark interface. A theme or highlight change puts the
// theme border back until the selection is set again.
class settingsCollectionViewCard : public QWidget
{
    Q_OBJECT
public:
    explicit settingsCollectionViewCard(QWidget *parent = nullptr);

    bool selected() const { return m_selected; }
    bool highlight() const { return m_highlight; }
    void setTheme();
    void setHighlight(bool highlight);
    void setSelected(bool selected);
    SettingsCardStyle currentStyle() const { return m_style; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
    bool m_highlight = false;
    SettingsCardStyle m_style;
};

// The plain light or dark background of modal settings screens.
class settingsModalBG : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zunds
