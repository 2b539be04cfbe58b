/*
 * Draws the About window: icon, name, version, credits and a row of link buttons. The link
 * addresses are worked out once, in the constructor, and kept as a property on each button. A
 * click on a button or in the credits passes isOpenableWebLink before it reaches m_open, which
 * starts as the function that opens the browser. The colours are set at the end of construction
 * and again whenever the delegate signals a change.
 */
#include "app/help/ui/aboutwindow.h"

#include "app/delegate/appdelegate.h"
#include "app/help/helpsites.h"
#include "app/help/ui/helpwebpage.h"
#include "platform/supportpaths.h"
#include "platform/ui/qtprompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zunds {

QPixmap zundsAppIcon(int size)
{
    const QString shipped = resourceRootPath() + QStringLiteral("/icons/zunds-icon.png");
    QPixmap image;
    // An image that is missing or fails to load leads to the drawn icon below. Scaling keeps the
    // proportions, so an image that is not square comes out smaller than size on one side.
    if (QFileInfo::exists(shipped) && image.load(shipped))
        return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = QPixmap(size, size);
    // A new pixmap has undefined contents; without this the corners outside the rounded square
    // could show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size, size);
    fill.setColorAt(0, QColor(0x7b, 0x4d, 0xff));
    fill.setColorAt(1, QColor(0xff, 0x4d, 0x8d));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    // The measures follow the size: at 128 the corner radius is 28.16 and the letter is 76 pixels
    // high, cut down from 76.8.
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(int(size * 0.6));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Z"));
    return image;
}

aboutWindow::aboutWindow(AppDelegate &delegate, QWidget *parent)
    : QWidget(parent, Qt::Window), m_delegate(delegate), m_open(openWebLinkInBrowser)
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(tr("About Zunds"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("mainAppIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon);
    auto *name = new QLabel(QStringLiteral("Zunds"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    m_version = new QLabel(QStringLiteral("v%1").arg(delegate.appVersion()), this);
    m_version->setObjectName(QStringLiteral("versionNumber"));
    m_version->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_version);

    m_credits = new QTextBrowser(this);
    m_credits->setObjectName(QStringLiteral("creditTextView"));
    // Credits link nowhere inside the window; web links go to the browser.
    m_credits->setOpenLinks(false);
    m_credits->setFrameShape(QFrame::NoFrame);
    m_credits->setHtml(aboutCreditsHtml());
    connect(m_credits, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (m_open && isOpenableWebLink(url))
            m_open(url);
    });
    layout->addWidget(m_credits, 1);

    const Preferences &prefs = delegate.prefs();
    auto *links = new QHBoxLayout;
    m_releaseNotes = addLink(tr("View Release Notes"), helpSiteURL(prefs, QStringLiteral("release-notes/")));
    m_releaseNotes->setObjectName(QStringLiteral("releaseNotesBtn"));
    links->addWidget(m_releaseNotes);
    links->addStretch();
    // An empty path gives the help site's base address.
    links->addWidget(addLink(tr("Website"), helpSiteURL(prefs, QString())));
    links->addWidget(addLink(tr("Support"), helpSiteURL(prefs, QStringLiteral("support/"))));
    layout->addLayout(links);

    setStartWindowAppIcon();
    // Needs m_credits, so it follows the building of the widgets. The direct call sets the first
    // colours, as the connection below only covers later changes.
    setWindowThemeColor();
    connect(&delegate, &AppDelegate::changeAppColour, this, &aboutWindow::setWindowThemeColor);
    resize(420, 460);
}

QPushButton *aboutWindow::addLink(const QString &title, const QUrl &url)
{
    auto *button = new QPushButton(title, this);
    // openUrl reads this property by the same name, so the two have to be changed together.
    button->setProperty("urlLinkData", url.toString());
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, button] { openUrl(button); });
    m_links << button;
    return button;
}

void aboutWindow::setStartWindowAppIcon()
{
    m_icon->setPixmap(zundsAppIcon(128));
}

void aboutWindow::setWindowThemeColor()
{
    const bool dark = m_delegate.darkInterface();
    if (dark)
        QtPrompter::applyDarkAppearance(this);
    else
        setPalette(QApplication::palette());
    QPalette credits = m_credits->palette();
    // The alpha values make the text about half opaque on dark and 80 percent opaque on light (204
    // of 255).
    const QColor text = dark ? QColor(255, 255, 255, 128) : QColor(0, 0, 0, 204);
    credits.setColor(QPalette::Text, text);
    credits.setColor(QPalette::Base, Qt::transparent);
    m_credits->setPalette(credits);
    // The viewport would otherwise paint its own background; together with the transparent base
    // this lets the window show through.
    m_credits->viewport()->setAutoFillBackground(false);
}

void aboutWindow::openUrl(QObject *sender)
{
    // A null sender or a missing property gives an empty address, which has no host and so opens
    // nothing.
    const QUrl url(sender ? sender->property("urlLinkData").toString() : QString());
    if (m_open && isOpenableWebLink(url))
        m_open(url);
}

} // namespace zunds
