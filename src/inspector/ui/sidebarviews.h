#pragma once

#include "inspector/sidebarlayout.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace zunds {

class sidebarCollapseBtn;
class sidebarTitleCell;

// A section title or control label of the sidebar: its colour follows the
// interface theme (grey at 0.8 alpha; a section title the system's text
// colour).
class sidebarTitle : public QLabel
{
    Q_OBJECT
public:
    explicit sidebarTitle(const QString &text = QString(), bool isTitle = false, QWidget *parent = nullptr);
    bool isTitle() const { return m_isTitle; }
    void setTheme();

private:
    bool m_isTitle = false;
};

// One collapsible section below the panel tab: a 38-point title bar with its
// value marker and collapse arrow, then the section's panel. A section of a
// later panel shows a short note until that panel is placed into it.
class collapseSectionView : public QWidget
{
    Q_OBJECT
public:
    collapseSectionView(const SectionRow &row, QWidget *parent = nullptr);

    SidebarSection section() const { return m_section; }
    sidebarCollapseBtn *minimizeBtn() const { return m_minimize; }
    sidebarTitleCell *sectionTitle() const { return m_title; }
    QWidget *body() const { return m_body; }
    // The title bar and the rows of the section's controls at the current width.
    int expandedHeight() const;
    // Replaces the body's content by a panel.
    void setPanel(QWidget *panel);
    bool hasPanel() const { return m_hasPanel; }
    void setHasValues(bool hasValues);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SidebarSection m_section;
    sidebarTitleCell *m_title = nullptr;
    sidebarCollapseBtn *m_minimize = nullptr;
    QWidget *m_body = nullptr;
    bool m_hasPanel = false;
};

// A rounded, tinted background behind a group of switches.
class switchContainerView : public QWidget
{
    Q_OBJECT
public:
    explicit switchContainerView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One page of the panel tab view, with the heights the layout chooses among.
class sideBarOptionTabs : public QWidget
{
    Q_OBJECT
public:
    sideBarOptionTabs(const QString &identifier, const QString &title, const TabHeights &heights,
                      QWidget *parent = nullptr);
    QString identifier() const { return m_identifier; }
    // The stored heights of the tab's variants; a tab that holds a panel is
    // as tall as the panel's shown rows instead.
    TabHeights heights;
    // Replaces the placeholder by the tab's panel.
    void setPanel(QWidget *panel);
    bool hasPanel() const { return m_hasPanel; }

private:
    QString m_identifier;
    bool m_hasPanel = false;
};

} // namespace zunds
