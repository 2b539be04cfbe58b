#pragma once

#include "inspector/panels/ui/elementspanel.h"

class QPushButton;

namespace zunds {

class TextMeasureField;
class WellImageLoader;
class appImageWell;

// The button tab: label, style, corners, size, width, icon and its alignment.
class ButtonPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ButtonPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_label = nullptr;
    QComboBox *m_style = nullptr;
    appSegmentedControl *m_shape = nullptr;
    appSegmentedControl *m_size = nullptr;
    appSegmentedControl *m_width = nullptr;
    QCheckBox *m_icon = nullptr;
    appSegmentedControl *m_iconAlign = nullptr;
};

// The share button for the X network: address, message and account.
class SharePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit SharePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_url = nullptr;
    QLineEdit *m_message = nullptr;
    QLineEdit *m_via = nullptr;
};

// Links and logos share the tabs "6" and "7"; the link kind decides which
// of the two shows: kinds 0 and 4 the link controls, 1..3 the logo's.
class LinkLogoPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit LinkLogoPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    void buildLinkRows();
    void buildLogoRows();
    void showRows(const QList<QWidget *> &rows, bool visible);
    void fillLink(const QVariantMap &additional, bool fixedWidth);
    void fillLogo(const QVariantMap &selection, const QVariantMap &additional, bool textShown);

    // link
    QLineEdit *m_linkLabel = nullptr;
    appSegmentedControl *m_linkWidth = nullptr;
    QCheckBox *m_linkIcon = nullptr;
    appSegmentedControl *m_linkIconAlign = nullptr;
    // logo
    appSegmentedControl *m_logoType = nullptr;
    QLineEdit *m_logoTitle = nullptr;
    QLineEdit *m_logoHeight = nullptr;
    QLineEdit *m_logoWidth = nullptr;
    QLineEdit *m_logoAlt = nullptr;
    QPushButton *m_logoFont = nullptr;
    TextMeasureField *m_logoSize = nullptr;
    TextMeasureField *m_logoLineHeight = nullptr;
    QWidget *m_clearLogoStyle = nullptr;
    appImageWell *m_logoThumb = nullptr;
    WellImageLoader *m_logoLoader = nullptr;
    int m_kind = -1;

    void showLogoImage(const QString &path);
};

// The link of a hand-written code page: page or address, new tab, no follow.
class CodeLinkPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit CodeLinkPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

    // The selected link page, program-wide.
    static QString &selectedLinkPage();

private:
    void populatePageMenu();
    void setPageMode(bool page);
    void sendAddress(const QString &address);
    void sendFlag(QCheckBox *box, const QString &attribute, const QString &value);

    QComboBox *m_mode = nullptr;
    QComboBox *m_page = nullptr;
    QLineEdit *m_url = nullptr;
    QCheckBox *m_newTab = nullptr;
    QCheckBox *m_noFollow = nullptr;
};

} // namespace zunds
