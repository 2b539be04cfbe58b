#pragma once

#include <QHash>
#include <QKeySequence>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace zunds {

class MainMenu;

// The keyboard shortcuts overlay the document window shows over its canvas
// area. Its labels are localised, and the key combination beside each is
// read from the main menu, so the overlay always shows what the menu really
// does; a last section lists the menu's other key equivalents.
class shortcutsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit shortcutsWindow(const MainMenu &menu, QWidget *parent = nullptr);

    // Sets the language's width of the view (wider where its texts need
    // more) and gives it its size, keeping its centre while it shows.
    void setViewWidth(int width);
    QSize sizeHint() const override;
    // Reads the menu's key equivalents again (the menu may have changed).
    void reloadShortcuts();

    // The shown text and key combination of a label by its outlet name
    // ("zoomInLabel"); the extra section's rows are named "menu:<command>"
    // or "menu:<title>" for entries without a command.
    QString labelText(const QString &outlet) const;
    QKeySequence shortcutFor(const QString &outlet) const;
    // Every key combination the overlay lists, in order.
    QList<QKeySequence> listedShortcuts() const;
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_languageWidth = 0;
    QLabel *addSectionTitle(QGridLayout *grid, int column, int &row, const QString &text);
    void addRow(QGridLayout *grid, int column, int &row, const QString &name, const QString &text,
                const QKeySequence &keys);

    const MainMenu &m_menu;
    QWidget *m_card = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_close = nullptr;
    QHash<QString, QLabel *> m_texts;
    QHash<QString, QKeySequence> m_keys;
    QList<QKeySequence> m_listed;
};

} // namespace zunds
