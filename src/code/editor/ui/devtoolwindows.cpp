/*
 * Two developer tool panels: a log view fed by debug notifications, and a sandbox that drives a
 * web view supplied by its host. Log messages arrive over the notification bus and are formatted
 * and added to a read-only text box. The sandbox reaches its web view only through the host's
 * callbacks, which may be left empty and are checked before use; its buttons and input line send
 * scripts through them, and the view is moved in when the panel is first shown.
 */
#include "code/editor/ui/devtoolwindows.h"

#include "canvas/notificationbus.h"
#include "code/editor/devtools.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zunds {

consoleWindow::consoleWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("consoleWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    m_clear = new QPushButton(tr("Clear"), this);
    m_clear->setObjectName(QStringLiteral("clearBtn"));
    m_clear->setToolTip(tr("Clear"));
    m_clear->setFixedWidth(60);
    bar->addWidget(m_clear);
    layout->addLayout(bar);
    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("textViewOutput"));
    // Blocks typing by the user only; text inserted through a cursor on the document, as
    // handleDebugMessage does, still goes in.
    m_output->setReadOnly(true);
    m_output->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(m_output);
    connect(m_clear, &QPushButton::clicked, this, &consoleWindow::clearTextView);
    NotificationBus::instance().addObserver(QStringLiteral("customFeskDebug"), this,
                                            [this](const QVariant &object) { handleDebugMessage(object); });
}

void consoleWindow::handleDebugMessage(const QVariant &object)
{
    // The notification is expected to carry a map with "id" and "message". A missing key gives an
    // empty string, so a line is still written.
    const QVariantMap message = object.toMap();
    const QString line = consoleLine(QDateTime::currentDateTime(), message.value(QStringLiteral("id")).toString(),
                                     message.value(QStringLiteral("message")).toString());
    // Appended as plain text at the end, whatever the caret does.
    QTextCursor end(m_output->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
    // Moves to the newest line after every message, even if the user had scrolled up.
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void consoleWindow::clearTextView()
{
    m_output->clear();
}

developerSandbox::developerSandbox(Host host, QWidget *parent) : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("developerSandbox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("webviewContainer"));
    m_container->setMinimumSize(320, 240);
    layout->addWidget(m_container, 1);
    auto *bar = new QHBoxLayout;
    m_inject = new QLineEdit(this);
    m_inject->setObjectName(QStringLiteral("injectJSField"));
    m_inject->setPlaceholderText(tr("JavaScript"));
    bar->addWidget(m_inject, 1);
    bar->addWidget(actionButton(tr("Inspect"), QStringLiteral("inspect")));
    bar->addWidget(actionButton(tr("Sync"), QStringLiteral("sync")));
    layout->addLayout(bar);
    connect(m_inject, &QLineEdit::returnPressed, this, &developerSandbox::injectJS);
}

// The type serves twice: "inspect" names the button "inspectBtn" and is stored as the property
// that the click handler passes to triggerSandboxAction, so it must match a type tested there.
QPushButton *developerSandbox::actionButton(const QString &title, const QString &type)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(type + QStringLiteral("Btn"));
    button->setProperty("type", type);
    connect(button, &QPushButton::clicked, this, [this, button] {
        triggerSandboxAction(button->property("type").toString());
    });
    return button;
}

void developerSandbox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The view is handed over once. Without a callback the flag stays false, so a later show tries
    // again; with one it is set before the call, so a show event raised during the move does not
    // repeat it.
    if (!m_viewMoved && m_host.moveAPIWebView) {
        m_viewMoved = true;
        m_host.moveAPIWebView(m_container);
    }
}

void developerSandbox::triggerSandboxAction(const QString &type)
{
    // Stays empty for "inspect" and for unknown types, and then nothing is echoed into the web
    // view.
    QString echo;
    if (type == QLatin1String("inspect")) {
        if (m_host.openInspector)
            m_host.openInspector();
    } else if (type == QLatin1String("sync")) {
        if (m_host.executeAPIJS)
            m_host.executeAPIJS(sandboxSyncScript());
        echo = tr("Sandbox sync action triggered.");
    }
    if (!echo.isEmpty() && m_host.executeAPIJS)
        m_host.executeAPIJS(sandboxEchoScript(echo));
}

void developerSandbox::injectJS()
{
    const QString script = m_inject->text();
    if (m_host.executeAPIJS) {
        // The script goes in exactly as typed, ahead of its echo. An empty line is sent too.
        m_host.executeAPIJS(script);
        m_host.executeAPIJS(sandboxEchoScript(tr("Sandbox JS injection: %1").arg(script)));
    }
    // The line is emptied even when there is no callback to run the script.
    m_inject->clear();
}

} // namespace zunds
