#pragma once

#include "inspector/panels/ui/elementspanel.h"

namespace zunds {

// The card tab: corners, header, footer and border.
class CardPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit CardPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    appSegmentedControl *m_corners = nullptr;
    QCheckBox *m_header = nullptr;
    QCheckBox *m_footer = nullptr;
    QCheckBox *m_border = nullptr;
};

// The alert tab: its colour kind.
class AlertPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit AlertPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_type = nullptr;
};

// The modal tab: parts, animation, position and size.
class ModalPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ModalPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QCheckBox *m_header = nullptr;
    QCheckBox *m_footer = nullptr;
    QCheckBox *m_close = nullptr;
    QCheckBox *m_animate = nullptr;
    appSegmentedControl *m_position = nullptr;
    QComboBox *m_size = nullptr;
};

// The Disqus comments tab: the site's shortname.
class DisqusPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit DisqusPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_name = nullptr;
};

// The Code Widget tab: whether the widget previews its code on the canvas,
// the notice about script, and Edit Code.
class CodeWidgetPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit CodeWidgetPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QCheckBox *m_preview = nullptr;
};

// The Pulse CMS block tab: what the block shows and its ID.
class PulsePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit PulsePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_type = nullptr;
    QLineEdit *m_id = nullptr;
};

// The October CMS content block tab: the block's name, which names its
// content file in the theme.
class OctoberPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit OctoberPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_id = nullptr;
};

// The tab of an item the Menu Manager owns: a notice, no controls.
class MenuManagerNoticePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit MenuManagerNoticePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &) override {}
};

} // namespace zunds
