#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace zunds {

class AppDelegate;

// The About window: the program's icon, version and credits, and links to the
// maker's site. It follows the interface theme and re-colours at once when the
// theme changes.
class aboutWindow : public QWidget
{
    Q_OBJECT
public:
    explicit aboutWindow(AppDelegate &delegate, QWidget *parent = nullptr);

    QLabel *mainAppIcon() const { return m_icon; }
    QLabel *versionNumber() const { return m_version; }
    QTextBrowser *creditTextView() const { return m_credits; }
    QPushButton *releaseNotesBtn() const { return m_releaseNotes; }
    // The link buttons; each carries its address in the property "urlLinkData".
    QList<QPushButton *> linkButtons() const { return m_links; }

    void setStartWindowAppIcon();
    void setWindowThemeColor();
    // Opens the address the sending control carries under "urlLinkData".
    void openUrl(QObject *sender);
    // How addresses reach the browser (tests record instead).
    void setURLOpener(std::function<bool(const QUrl &)> opener) { m_open = std::move(opener); }

private:
    QPushButton *addLink(const QString &title, const QUrl &url);

    AppDelegate &m_delegate;
    QLabel *m_icon = nullptr;
    QLabel *m_version = nullptr;
    QTextBrowser *m_credits = nullptr;
    QPushButton *m_releaseNotes = nullptr;
    QList<QPushButton *> m_links;
    std::function<bool(const QUrl &)> m_open;
};

// The program's icon at `size` points: the shipped image when there is one,
// else a drawn stand-in.
QPixmap zundsAppIcon(int size);

} // namespace zunds
