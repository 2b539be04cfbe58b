#pragma once

#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

class QToolButton;

namespace zunds {

class webFontMenu;

// A font button with a clear button: pressing it opens its own web font
// menu below it; the chosen font becomes its title and is reported by
// fontSelected. The clear button shows while a font other than the default
// ("sans-serif", "sans serif", "inherited", none) is chosen.
class fontSelectBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit fontSelectBtn(QWidget *parent = nullptr);

    // The action the clear button sends; empty: no clear button.
    void setClearAction(const QString &action);
    QString clearAction() const { return m_clearAction; }
    QToolButton *clearBtn() const { return m_clearBtn; }
    // The label beside the button, lit while a font is chosen.
    void setControlLabel(QWidget *label) { m_controlLabel = label; }

    void setTitle(const QString &title);
    void showFontMenu();
    webFontMenu *menu() const { return m_menu; }
    // Reports a choice ({"name", "weight", "value"}).
    void fontSelected(const QVariantMap &font);

Q_SIGNALS:
    void fontChosen(const QVariantMap &font);
    // The clear button was pressed; `action` is the clear action's name.
    void clearRequested(const QString &action);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeClearButton();

    QString m_clearAction;
    QToolButton *m_clearBtn = nullptr;
    QPointer<QWidget> m_controlLabel;
    QPointer<webFontMenu> m_menu;
};

} // namespace zunds
