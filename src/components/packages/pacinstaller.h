#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zunds {

class ExtensionInstaller;

// Installs package bundles (".zexpac"): the ".zex" and ".zundstheme" files at
// the bundle's top (read through the package checks into a private folder)
// each go to their installer, quietly, and every item that installs joins
// the bundle's record in pacs/. A bundle with a failed item records what did
// install.
class PacInstaller : public QObject
{
    Q_OBJECT
public:
    explicit PacInstaller(ExtensionInstaller &installer, QObject *parent = nullptr);

    // The items a bundle would install (top-level names), or nothing with the
    // reason when the bundle is refused.
    static std::optional<QStringList> bundleItems(const QString &bundlePath, QString *error);
    // Asks once, naming the bundle, its items and its folder.
    bool confirmBundle(const QString &bundlePath);
    // Unpacks and installs; false (reported) when the bundle is refused.
    // bundleInstalled() follows once every item has ended.
    bool installZexPac(const QString &bundlePath);

    // An item ended: the manager advances its progress by one of `count`.
    std::function<void(int done, int count)> progress;
    // A bundle the user agreed to outside the extension manager (opened,
    // from an install link): the program opens the manager and installs it
    // there. False when there is no manager to open.
    std::function<bool(const QString &bundlePath)> installInManager;
    // That, or a plain install when no manager can open.
    bool quickInstallPac(const QString &bundlePath);

Q_SIGNALS:
    void bundleInstalled(const QString &recordPath, int installed, int items);

private:
    ExtensionInstaller &m_installer;
};

} // namespace zunds
