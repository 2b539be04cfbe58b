#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

namespace zunds {

// The program's tile in the task bar: the application's window icon, which
// task bars and window switchers show. "normal" is the program's own icon;
// the other states ("working", "cross", "tick", "export", "play",
// "download") draw a badge for the state over it. A word with no badge shows
// the program's own icon.
class DockTile : public QObject
{
    Q_OBJECT
public:
    static DockTile &instance();

    void setDockIconState(const QString &state);
    // "tick", then "normal" one second later.
    void resetDockIconProcessComplete();

    QString state() const { return m_state; }
    // The icon shown for a state word.
    static QIcon iconForState(const QString &state);

Q_SIGNALS:
    void stateChanged(const QString &state);

private:
    DockTile() = default;

    QString m_state = QStringLiteral("normal");
};

} // namespace zunds
