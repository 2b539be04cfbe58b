#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace zunds {

// Gives any top-level window the per-screen frame memory of the document and
// tool windows: its frame comes back at the first show when its screen is
// still connected and the frame still fits there, and is written whenever a
// move or resize has settled. Unlike the document and tool windows it does
// not write on close. Owned by the window.
class appWindowRestorable : public QObject
{
    Q_OBJECT
public:
    appWindowRestorable(QWidget *window, const QString &frameAutosaveName);

    void saveWindowFrame();
    void restoreWindowFrame();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QString m_autosaveName;
    bool m_restored = false;
    QTimer m_saveTimer;
};

} // namespace zunds
