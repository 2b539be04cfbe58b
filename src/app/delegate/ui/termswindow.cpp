/*
 * Shows the terms and turns the user's answer into one of two signals, agreed() or declined().
 * Both buttons set m_answered, close the window and then emit their signal, while closeEvent()
 * counts a close without a button as declining. The shared m_answered flag keeps closeEvent() from
 * adding a second answer to the one a button gives.
 */
#include "app/delegate/ui/termswindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zunds {

TermsWindow::TermsWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("termsWindow"));
    setWindowTitle(tr("Zunds Terms and Conditions"));
    auto *layout = new QVBoxLayout(this);
    auto *headline = new QLabel(tr("Before you start, please read and agree to the terms of use."), this);
    headline->setWordWrap(true);
    auto *text = new QTextBrowser(this);
    text->setOpenExternalLinks(false);
    text->setPlainText(
        tr("Zunds is provided as is, without warranty of any kind. You keep every right to the websites you "
           "build with it. Zunds stores its settings and your libraries in your user account only and sends "
           "nothing about you or your projects anywhere without asking.\n\n"
           "By choosing \"I Agree\" you accept these terms. Choosing \"Cancel\" closes Zunds without changing "
           "anything on this computer."));
    auto *buttons = new QHBoxLayout;
    m_decline = new QPushButton(tr("Cancel"), this);
    m_decline->setObjectName(QStringLiteral("declineButton"));
    m_agree = new QPushButton(tr("I Agree"), this);
    m_agree->setObjectName(QStringLiteral("agreeButton"));
    m_agree->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_decline);
    buttons->addWidget(m_agree);
    layout->addWidget(headline);
    layout->addWidget(text);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(m_agree, &QPushButton::clicked, this, [this] {
        // The flag has to be set before close(), which runs closeEvent() at once: with the flag
        // still false, agreeing would emit declined() first and agreed() after it.
        m_answered = true;
        close();
        Q_EMIT agreed();
    });
    connect(m_decline, &QPushButton::clicked, this, [this] {
        m_answered = true;
        close();
        Q_EMIT declined();
    });
}

void TermsWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!m_answered) {
        m_answered = true;
        Q_EMIT declined();
    }
}

} // namespace zunds
