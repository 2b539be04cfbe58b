// The project image wells.
#include "assets/ui/imagewell.h"

#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "platform/supportpaths.h"
#include "platform/ui/qtprompter.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace zunds {

// --- imageWellBase ---------------------------------------------------------------------

imageWellBase::imageWellBase(QWidget *parent) : QLabel(parent), m_host(ImageWellHost::standard())
{
    m_host.resourceRoot = resourceRootPath();
    // Calls prompter() when the question is asked, not now, so a prompter set after construction
    // is used too.
    m_host.question = [this](const QString &message, const QString &title, const QString &first,
                             const QString &second) { return prompter().question(message, title, first, second); };
    setAlignment(Qt::AlignCenter);
}

// Defined here and not in the header, where Prompter is only declared: the unique_ptr needs the
// full type to delete it.
imageWellBase::~imageWellBase() = default;

// The prompter given by the owner goes first; it is not owned and must live as long as it is set.
// Otherwise the well makes its own at the first need and keeps it.
Prompter &imageWellBase::prompter()
{
    if (m_prompter)
        return *m_prompter;
    if (!m_ownPrompter)
        m_ownPrompter = std::make_unique<QtPrompter>([] { return appDarkMode(); });
    return *m_ownPrompter;
}

void imageWellBase::mousePressEvent(QMouseEvent *event)
{
    // Swallowed, so the image can not be dragged out of the well.
    if (event->button() == Qt::LeftButton) {
        // Accepting the press also makes sure that the release comes to this well, where the click
        // is decided.
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void imageWellBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // A click counts only when the button is let go inside the well, so the user can still back
    // out by moving away.
    if (rect().contains(event->position().toPoint()))
        clicked();
}

// Decides once for the whole drag and keeps the answer in m_accepted and m_refusal, which the
// move, leave and drop handlers read. There are three outcomes: accepted, refused with a reason to
// tell, and refused in silence.
void imageWellBase::dragEnterEvent(QDragEnterEvent *event)
{
    const WellDragCheck check = checkImageWellDrag(event->mimeData()->urls(), gifOnly());
    m_accepted = check.accepted;
    m_refusal = check.refusal;
    if (m_accepted) {
        event->acceptProposedAction();
    } else if (!m_refusal.isEmpty()) {
        // Nothing may be dropped, but the well stays the drag's target so
        // that it hears the drag end and can say why.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void imageWellBase::dragMoveEvent(QDragMoveEvent *event)
{
    // Uses the answer from dragEnterEvent; the URLs are not checked again.
    if (m_accepted) {
        event->acceptProposedAction();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void imageWellBase::dragLeaveEvent(QDragLeaveEvent *event)
{
    // A refused drag explains itself when it ends.
    if (!m_refusal.isEmpty()) {
        // Copied and cleared before the alert opens, so that another leave event during the alert
        // can not show the same message twice.
        const QString message = m_refusal;
        m_refusal.clear();
        prompter().basicAlert(message, QString());
    }
    m_accepted = false;
    QLabel::dragLeaveEvent(event);
}

void imageWellBase::dropEvent(QDropEvent *event)
{
    if (!m_accepted) {
        event->ignore();
        return;
    }
    ImageWellDrop drop(m_host, [this](const QString &path) { handOver(path); });
    // Qt gives a source only for drags that began in this program, so these are asset tiles rather
    // than files or web images from outside.
    if (event->source())
        drop.dropInternalUrls(event->mimeData()->urls());
    else
        drop.dropUrls(event->mimeData()->urls());
    // Replaces the list of the drop before, it does not add to it.
    m_lastAdded = drop.added();
    m_accepted = false;
    event->acceptProposedAction();
}

// --- appImageWell ----------------------------------------------------------------------

appImageWell::appImageWell(QWidget *parent) : imageWellBase(parent)
{
    // The icons and the clear button are not made here: they depend on properties that the owner
    // sets after construction, so they wait for awakeFromNib.
    setAcceptDrops(true);
    setToolTip(tr("Click To Select Image."));
}

// Each part is made only while its pointer is null, so a second call adds no doubles. The theme
// connection sits in the cloud's branch and is thus made once as well.
void appImageWell::awakeFromNib()
{
    if (!m_plus) {
        m_plus = new QLabel(this);
        m_plus->setPixmap(QPixmap::fromImage(controlImage(QStringLiteral("img-well-plus"))));
        m_plus->setScaledContents(true);
        // Lets clicks on the plus reach the well beneath it.
        m_plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!m_cloud) {
        m_cloud = new QLabel(this);
        m_cloud->setPixmap(QPixmap::fromImage(controlImage(QStringLiteral("cloud-mini-icon"))));
        m_cloud->setScaledContents(true);
        m_cloud->hide();
        // The marks are drawn in the theme's colour: again when it changes.
        connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, [this] {
            if (m_plus)
                m_plus->setPixmap(QPixmap::fromImage(controlImage(QStringLiteral("img-well-plus"))));
            if (m_cloud)
                m_cloud->setPixmap(QPixmap::fromImage(controlImage(QStringLiteral("cloud-mini-icon"))));
        });
    }
    if (!m_clear && clearFunctionName != QLatin1String("no-close-btn")) {
        m_clear = new QToolButton(this);
        m_clear->setObjectName(clearBtnID);
        m_clear->setAutoRaise(true);
        m_clear->setToolTip(tr("Remove Image"));
        m_clear->setAccessibleDescription(tr("Clear"));
        setAppIcon(m_clear, QStringLiteral("times-circle"), tr("Clear"));
        m_clear->hide();
        // The well does not empty itself. It sends the action name as it is at the time of the
        // click, and the owner answers, for example with setImage and a null image.
        connect(m_clear, &QToolButton::clicked, this, [this] { Q_EMIT clearRequested(clearFunctionName); });
    }
    placeSubviews();
}

// In a 100x80 well the plus goes to (42, 32), the exact middle for its 16x16, and the cloud to x =
// 80, 4 from the right edge. The null checks matter because a resize may come before awakeFromNib.
void appImageWell::placeSubviews()
{
    if (m_plus)
        m_plus->setGeometry(width() / 2 - 8, height() / 2 - 8, 16, 16);
    if (m_cloud)
        m_cloud->setGeometry(width() - 20, 4, 16, 13);
    if (m_clear)
        m_clear->setGeometry(2, 2, 20, 20);
}

void appImageWell::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    placeSubviews();
}

// Set currentImagePath first: the tooltip, the cloud badge and the clear button's special case are
// all taken from it here.
void appImageWell::setImage(const QImage &image)
{
    m_hasImage = !image.isNull();
    if (m_hasImage)
        setPixmap(QPixmap::fromImage(image.scaled(scaledWellImageSize(image.size(), width()), Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)));
    else
        clear();
    // The part after the last slash: "images/pic.png" shows "pic.png", and an empty path gives no
    // tooltip.
    setToolTip(currentImagePath.section(QLatin1Char('/'), -1));
    if (m_cloud)
        m_cloud->setVisible(m_hasImage && currentImagePath.startsWith(QLatin1String("http")));
    if (m_clear)
        m_clear->setVisible(m_hasImage);
    if (m_plus)
        m_plus->setVisible(!m_hasImage);
    // Must stay last, as it may overrule the clear button's visibility set above.
    handleSpecialRemoveBtnCases();
}

void appImageWell::handleSpecialRemoveBtnCases()
{
    // No value means the path is no special case, and the button stays as setImage left it.
    // Otherwise true hides the button and false shows it.
    const auto hide = defaultImageHidesClearButton(clearBtnID, currentImagePath, m_host.resourceRoot);
    if (m_clear && hide)
        m_clear->setVisible(!*hide);
}

// The well's notification decides, and it is read at every drag enter, so the owner may change it
// later.
bool appImageWell::gifOnly() const
{
    return notifactionToCall == QLatin1String("updatePreloaderImage");
}

void appImageWell::clicked()
{
    // The type is added only when the well has one; otherwise listeners get an empty map.
    QVariantMap object;
    if (!wellType.isEmpty())
        object.insert(QStringLiteral("type"), wellType);
    if (m_host.post)
        m_host.post(notifactionToCall, object);
    if (m_plus)
        m_plus->setPixmap(QPixmap::fromImage(controlImage(QStringLiteral("img-well-drop"))));
    // Stays until the next setImage, which puts the file name there again.
    setToolTip(tr("Drag image here."));
}

void appImageWell::handOver(const QString &path)
{
    setThumbImgTargetType(m_host, notifactionToCall, wellType, path);
}

void appImageWell::paintEvent(QPaintEvent *event)
{
    {
        // The extra block ends this painter before QLabel opens its own on the same widget; two
        // painters may not be active on it at once. The frame thus lies under the image.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor line = appDarkMode() ? Qt::white : Qt::black;
        line.setAlphaF(0.3);
        painter.setPen(QPen(line, 2));
        // The pen is 2 wide and the frame is set in by 2, so the stroke covers 1 to 3 from the
        // edge and is not cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
    }
    QLabel::paintEvent(event);
}

// --- sidebarImgFeskWell ----------------------------------------------------------------

sidebarImgFeskWell::sidebarImgFeskWell(QWidget *parent) : imageWellBase(parent)
{
    setAcceptDrops(true);
}

void sidebarImgFeskWell::clicked()
{
    // Posts the resolution slot itself as the object, not a map as appImageWell does.
    if (m_host.post)
        m_host.post(notifactionToCall, targetRes);
}

// Every path takes the same way here, whatever notifactionToCall says.
void sidebarImgFeskWell::handOver(const QString &path)
{
    processSetImageInDoc(m_host, path);
}

void sidebarImgFeskWell::paintEvent(QPaintEvent *event)
{
    // Only dark mode gets a fill, about 31, 32, 33 in RGB. It is painted first so that the image
    // lies over it, and its painter ends with the block, before QLabel paints.
    if (appDarkMode()) {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.121f, 0.126f, 0.129f));
    }
    QLabel::paintEvent(event);
}

} // namespace zunds
