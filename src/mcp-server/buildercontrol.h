#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace zunds::mcp {

// Name of the builder's single-instance local socket for one support folder:
// "zunds-" + the first 16 hex digits of SHA-256 over the support folder's
// absolute, cleaned path (UTF-8) + "-" + the numeric user id. The builder
// listens on it; a line {"action":"activate"} asks it to come to the front.
QString builderSocketName(const QString &supportFolder);

// The Zunds executable in this program's own folder (or, when that folder is
// a build tree's "mcp-server", in its parent), else on PATH.
std::optional<QString> locateMainApp(const QString &programFolder);

// Reaches the running builder through its single-instance socket and starts it.
class BuilderControl : public QObject
{
public:
    explicit BuilderControl(QObject *parent = nullptr);

    // Tells whether the builder answers on its socket.
    void checkRunning(std::function<void(bool running)> done);
    // Sends the activate request; reports false when no builder listens.
    void activate(std::function<void(bool activated)> done);
    // Starts the builder detached from this process, its standard streams on
    // the null device so nothing reaches our protocol stream.
    bool launch(const QString &program, QString *error);

    // Folder searched first for the Zunds executable (default: this program's folder).
    QString programFolder() const;
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

private:
    void reach(const QByteArray &payload, std::function<void(bool)> done);
    QString m_programFolder;
};

} // namespace zunds::mcp
