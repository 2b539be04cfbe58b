#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zunds {

// The component debug console: one line per debug message a component
// script sends ("customFeskDebug"), with its time, newest at the end; Clear
// empties it. The log lives as long as the window.
class consoleWindow : public QWidget
{
    Q_OBJECT
public:
    explicit consoleWindow(QWidget *parent = nullptr);

    QPlainTextEdit *textViewOutput() const { return m_output; }
    QPushButton *clearButton() const { return m_clear; }
    // Appends the line for a notification object {"id", "message"}.
    void handleDebugMessage(const QVariant &object);
    void clearTextView();

private:
    QPlainTextEdit *m_output = nullptr;
    QPushButton *m_clear = nullptr;
};

// The developer sandbox: the component API web view in a window of its own,
// with the web inspector, a sync of the component's HTML and a field whose
// JavaScript runs in that page. What it does is echoed to the console.
class developerSandbox : public QWidget
{
    Q_OBJECT
public:
    struct Host
    {
        // Moves the API web view into `container`.
        std::function<void(QWidget *container)> moveAPIWebView;
        std::function<void()> openInspector;
        std::function<void(const QString &script)> executeAPIJS;
    };

    explicit developerSandbox(Host host, QWidget *parent = nullptr);

    QWidget *webviewContainer() const { return m_container; }
    QLineEdit *injectJSField() const { return m_inject; }
    // Runs what the button of that type does ("inspect", "sync"); any other
    // type does nothing.
    void triggerSandboxAction(const QString &type);
    // Runs the field's text in the API page, echoes it and empties the field.
    void injectJS();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *actionButton(const QString &title, const QString &type);
    Host m_host;
    QWidget *m_container = nullptr;
    QLineEdit *m_inject = nullptr;
    bool m_viewMoved = false;
};

} // namespace zunds
