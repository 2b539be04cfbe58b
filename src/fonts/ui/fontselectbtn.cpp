/*
 * A push button that opens a web font menu, made on the first click and kept for later ones. The
 * menu hands a choice back through setTitle and fontSelected, and the latter passes it on as
 * fontChosen.
 */
#include "fonts/ui/fontselectbtn.h"

#include "controls/controltheme.h"
#include "fonts/ui/webfontmenu.h"

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace zunds {

fontSelectBtn::fontSelectBtn(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &fontSelectBtn::showFontMenu);
}

void fontSelectBtn::setClearAction(const QString &action)
{
    // The clear button is made once. Its click handler reads m_clearAction when pressed, so a
    // later call with another action needs no new connection.
    m_clearAction = action;
    if (m_clearAction.isEmpty() || m_clearBtn)
        return;
    m_clearBtn = new QToolButton(this);
    m_clearBtn->setAutoRaise(true);
    m_clearBtn->setFixedSize(16, 16);
    m_clearBtn->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    m_clearBtn->setToolTip(tr("Clear"));
    m_clearBtn->hide();
    connect(m_clearBtn, &QToolButton::clicked, this, [this] { Q_EMIT clearRequested(m_clearAction); });
    placeClearButton();
}

void fontSelectBtn::placeClearButton()
{
    // Runs on each resize, as no layout holds the clear button. In a button of 200 by 30 it lands
    // at x 173, y 6, which leaves 11 pixels to its right.
    if (m_clearBtn)
        m_clearBtn->move(width() - 27, (height() - 16) / 2 - 1);
}

void fontSelectBtn::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeClearButton();
}

void fontSelectBtn::setTitle(const QString &title)
{
    setText(title);
    const QString lower = title.toLower();
    // The comparison is made on the lower-case title, so "Sans Serif" counts as plain too.
    const bool plain = lower.isEmpty() || lower == QLatin1String("sans-serif") ||
                       lower == QLatin1String("sans serif") || lower == QLatin1String("inherited");
    if (m_clearBtn)
        m_clearBtn->setVisible(!plain);
    if (m_controlLabel)
        m_controlLabel->setProperty("activated", m_clearBtn && !plain);
}

void fontSelectBtn::showFontMenu()
{
    if (!m_menu) {
        m_menu = new webFontMenu(window());
    }
    m_menu->showFontMenu(this, FontMenuTarget::Button);
}

void fontSelectBtn::fontSelected(const QVariantMap &font)
{
    Q_EMIT fontChosen(font);
}

} // namespace zunds
