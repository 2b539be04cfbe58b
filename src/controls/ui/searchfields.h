#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidgetAction>

class QMenu;
class QToolButton;

namespace zunds {

class searchMenuItem;

// Receiver of a search menu item's reports; every operation is optional
// (the defaults do nothing). `menu` is the item's menu, or the program's main
// menu when the item belongs to none.
class searchMenuItemDelegate
{
public:
    virtual ~searchMenuItemDelegate() = default;
    virtual void searchMenuItemDidChangeSearch(searchMenuItem *, const QString &, QMenu *) {}
    virtual void searchMenuItemDidSubmitSearch(searchMenuItem *, const QString &, QMenu *) {}
    virtual void searchMenuItemDidCancel(searchMenuItem *, QMenu *) {}
};

// A menu item hosting a search field at the top of a long menu: every text
// change, Return and Escape is reported to its delegate.
class searchMenuItem : public QWidgetAction
{
    Q_OBJECT
public:
    explicit searchMenuItem(QObject *parent = nullptr);
    static searchMenuItem *searchItem(QObject *parent = nullptr);

    QString searchText() const { return m_searchText; }
    void setSearchDelegate(searchMenuItemDelegate *delegate) { m_delegate = delegate; }
    QLineEdit *searchField() const { return m_field; }
    QWidget *itemView() const { return m_view; }
    QString placeholderString() const { return m_placeholder; }
    void setPlaceholderString(const QString &text);
    double fieldWidth() const { return m_fieldWidth; }
    void setFieldWidth(double width);
    bool sendsContinuousUpdates() const { return m_continuous; }
    void setSendsContinuousUpdates(bool continuous) { m_continuous = continuous; }

    // The program's main menu, passed when the item is in no menu.
    static void setMainMenu(QMenu *menu);
    QMenu *resolvedMenu() const;

    // What Return and Escape do in the field.
    void submit();
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildView();
    void notifyDidChange();

    QString m_searchText;
    searchMenuItemDelegate *m_delegate = nullptr;
    QWidget *m_view = nullptr;
    QLineEdit *m_field = nullptr;
    QString m_placeholder;
    double m_fieldWidth = 180;
    bool m_continuous = true;
};

// A search field with the recent-searches menu when it has an autosave name.
class appSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit appSearchField(QWidget *parent = nullptr);
    // Recent searches are kept under this user-defaults key; an empty name
    // means no recents menu.
    void setRecentsAutosaveName(const QString &name);
    QMenu *searchMenu() const { return m_menu; }
    QStringList recentSearches() const;
    void addRecentSearch(const QString &text);
    void clearRecentSearches();

private:
    void rebuildMenu();
    QString m_autosaveName;
    QMenu *m_menu = nullptr;
};

// A small rounded search field with the program's outline and placeholder
// colours.
class appMiniSearchField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString typeFace MEMBER typeFace)
    Q_PROPERTY(QString PaddingLeft MEMBER PaddingLeft)
public:
    explicit appMiniSearchField(QWidget *parent = nullptr);
    QString typeFace, PaddingLeft;
    void setPlaceholderText(const QString &text);
    QColor outlineColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QColor m_fill;
};

// The preview window's address field: a clean centred address while idle,
// the full text left-aligned while editing, and a page pop-up at its right.
class webAddressSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit webAddressSearchField(QWidget *parent = nullptr);
    QString cleanAddress, originalString;
    QMenu *pageMenu() const { return m_pageMenu; }
    QToolButton *pageSelectBtn() const { return m_pageSelectBtn; }
    // Shows the clean address (idle state).
    void setAddress(const QString &clean, const QString &original);
    void activateField();
    void endEditing();
    bool isEditingAddress() const { return m_editing; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QMenu *m_pageMenu = nullptr;
    QToolButton *m_pageSelectBtn = nullptr;
    QToolButton *m_activateBtn = nullptr;
    bool m_editing = false;
};

} // namespace zunds
