// The Social Cards tab of the page settings sheet and its image wells.
#include "assets/assetdownload.h"
#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "controls/ui/appstyle.h"
#include "model/text/escaping.h"
#include "pages/pageoperations.h"
#include "pages/pagesettingsrules.h"
#include "pages/ui/pagesettingssheet.h"
#include "platform/supportpaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Gives the site-wide card dictionary for writing. Anything that is not a dictionary is first
// replaced by the defaults, so callers can insert straight away. The result is a reference into
// the state, so an insert changes the project itself; the caller still has to report the project
// as unsaved.
archive::Value &socialData(ProjectState &state)
{
    if (!state.globalSocialCardData.isDictionary())
        state.globalSocialCardData = ProjectState::defaultGlobalSocialCardData();
    return state.globalSocialCardData;
}

// The reading side of socialData: it takes a const state, so it creates no dictionary, and a null
// state gives an empty string.
QString siteWide(const ProjectState *state, const QString &key)
{
    return state ? state->globalSocialCardData.value(key).deref().toString() : QString();
}

// Any target other than "facebook" gets the shared key. The same key names the page's own field
// and the site-wide entry, which is what lets showSocialImage fall back from one to the other.
QString wellKey(const QString &target)
{
    return target == QLatin1String("facebook") ? QStringLiteral("facebookCardImgPath")
                                               : QStringLiteral("socialCardImgPath");
}

// The first image file among dropped URLs, "" for none.
QString droppedImage(const QMimeData *data)
{
    // Web addresses are passed over and the first local file wins, whatever its type. The type is
    // checked later, in processSocialPreviewImgChange.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

// --- the image well ---

socialImageWell::socialImageWell(QWidget *parent) : QWidget(parent)
{
    // Without this Qt sends the widget no drag or drop events.
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    m_image = new QLabel(this);
    // The fixed size also gives showImage a known box to scale into before the layout has run.
    m_image->setFixedSize(200, 105);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setStyleSheet(QStringLiteral("border:1px dashed rgba(128,128,128,120);border-radius:6px;"));
    m_nameLabel = new QLabel(this);
    m_size = new QLabel(this);
    m_global = new QLabel(tr("Site-wide image"), this);
    m_clear = new QToolButton(this);
    setAppIcon(m_clear, QStringLiteral("times-circle"), tr("Clear"));
    m_clear->setToolTip(tr("Clear"));
    layout->addWidget(m_image);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_size);
    layout->addWidget(m_global);
    layout->addWidget(m_clear, 0, Qt::AlignLeft);
    // The well changes no page data itself. It only signals, and the tab stores the change and
    // calls setImagePath again.
    connect(m_clear, &QToolButton::clicked, this, &socialImageWell::clearRequested);
}

// Shows a local file at once, while a web address first shows its file name and gets its picture
// when the download ends. The two flags only steer the Clear button and the site-wide marker.
void socialImageWell::setImagePath(const QString &path, bool ownImage, bool showGlobalMarker)
{
    m_path = path;
    // Counted up before any return, so a local or empty path also makes a running download stale.
    // If a download started as request 3 and another image is set, m_request is 4 and the answer
    // for 3 is dropped.
    ++m_request;
    // The prefix matches both http and https. Such a path is not read from disk.
    const bool web = path.startsWith(QLatin1String("http"));
    showImage(path.isEmpty() || web ? QImage() : QImageReader(path).read());
    // For a web address only the path part counts, so a query does not end up in the name. The
    // base name runs to the last dot: "/img/card.large.png" gives "card.large". A path that ends
    // in a slash gives an empty base and shows "No Image".
    const QString base = QFileInfo(web ? QUrl(path).path() : path).completeBaseName();
    m_nameLabel->setText(path.isEmpty() ? QString() : (base.isEmpty() ? tr("No Image") : base));
    m_clear->setVisible(ownImage);
    m_global->setVisible(showGlobalMarker);
    const QUrl address(path);
    if (!web || !isDownloadableAddress(address, false))
        return;
    // A card image given as a web address is fetched in the background; an
    // answer that comes after the well moved on to another image is dropped.
    DownloadLimits limits;
    // 20 * 1024 * 1024 is 20,971,520 bytes; the time limit below is 20 seconds.
    limits.maxBytes = 20ll * 1024 * 1024;
    limits.timeoutMs = 20000;
    // The request number is copied into the lambda, so it keeps this call's value while m_request
    // moves on.
    downloadAssetData(address, limits, this, [this, request = m_request](DownloadResult result) {
        // Without data, or with bytes that do not decode as an image, the file name put up by the
        // first showImage call stays in place.
        if (request != m_request || !result.data)
            return;
        QImage image;
        if (image.loadFromData(*result.data))
            showImage(image);
    });
}

// Draws the picture, or the file name in its place when the image is null. For a web address it
// can run twice: first with a null image, then with the downloaded one.
void socialImageWell::showImage(const QImage &image)
{
    // The whole picture is fitted into the 200 x 105 box: 1200 x 630 fills it exactly, 1000 x 1000
    // becomes 105 x 105. Smaller pictures are enlarged the same way.
    m_image->setPixmap(image.isNull() ? QPixmap()
                                      : QPixmap::fromImage(image.scaled(m_image->size(), Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation)));
    const QString file = m_path.startsWith(QLatin1String("http")) ? QUrl(m_path).path() : m_path;
    // This text keeps the extension, unlike the name label below the picture. An empty path leaves
    // the well blank.
    m_image->setText(image.isNull() && !m_path.isEmpty() ? QFileInfo(file).fileName() : QString());
    // The height goes first here: a picture 1200 wide and 630 high is passed as (630, 1200). The
    // size is that of the source image, not of the scaled preview.
    m_size->setText(image.isNull() ? QString() : imageSizeDetails(image.height(), image.width()));
}

// Reacts to the press, not the release, and only to the left button, so a right click opens the
// context menu without also choosing an image.
void socialImageWell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

// Qt delivers the drop only if the drag was accepted here, so a drag without a local file never
// reaches dropEvent.
void socialImageWell::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedImage(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void socialImageWell::dropEvent(QDropEvent *event)
{
    const QString path = droppedImage(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT imageDropped(path);
}

// The menu opens for a site-wide image too, but setSocialCardImageGlobal then returns early
// because the page has no image of its own.
void socialImageWell::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_path.isEmpty())
        return;
    QMenu menu(tr("Image Menu"));
    menu.addAction(tr("Set as Global Social Card Value"), this, &socialImageWell::makeGlobalRequested);
    menu.exec(event->globalPos());
}

// --- the tab ---

QWidget *pageOptions::buildSocialTab()
{
    // Creates and connects the widgets but fills in no page values. populateSocialValues does that
    // and uses the members set here, so this has to run first.
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    m_socialTitle = new QLineEdit(tab);
    // The object names double as data keys: the context menu below stores the text under
    // field->objectName(), and populateSocialValues reads the same keys. Change them together.
    m_socialTitle->setObjectName(QStringLiteral("socialCardTitle"));
    m_socialTitle->setToolTip(tr("The social card title."));
    form->addRow(tr("Title:"), m_socialTitle);
    m_socialDescription = new QLineEdit(tab);
    m_socialDescription->setObjectName(QStringLiteral("socialCardDesc"));
    m_socialDescription->setToolTip(tr("The social card description."));
    m_socialCounter = new QLabel(tab);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(m_socialDescription, 1);
    descriptionRow->addWidget(m_socialCounter);
    m_generateSocial = addGenerateButton(tab, QStringLiteral("social"));
    descriptionRow->addWidget(m_generateSocial);
    form->addRow(tr("Description:"), descriptionRow);
    for (QLineEdit *field : {m_socialTitle, m_socialDescription}) {
        auto *info = new QLabel(field == m_socialTitle ? tr("Empty: the site-wide card title is used.")
                                                       : tr("Empty: the site-wide card description is used."),
                                tab);
        info->setObjectName(field->objectName() + QStringLiteral("Info"));
        QFont small = info->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        info->setFont(small);
        info->setEnabled(false);
        m_socialInfo.insert(field, info);
        // On the first pass the form has two rows, so the title's note goes to row 2 - 1 = 1,
        // between title and description. On the second pass there are three rows and the note goes
        // to row 3, the end.
        form->insertRow(form->rowCount() - (field == m_socialTitle ? 1 : 0), QString(), info);
        // textChanged also fires for setText, so the note follows values filled in by
        // populateSocialValues as well as typing.
        connect(field, &QLineEdit::textChanged, info, [info](const QString &text) { info->setVisible(text.isEmpty()); });
    }
    m_cardChooser = new QComboBox(tab);
    m_cardChooser->setToolTip(tr("The social network card type."));
    // The item data is the target name that the view switch below compares with, so it must stay
    // the same when the visible label changes.
    m_cardChooser->addItem(tr("X (Twitter)"), QStringLiteral("twitter"));
    m_cardChooser->addItem(tr("Facebook"), QStringLiteral("facebook"));
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(m_cardChooser, 1);
    m_socialWarning = new QLabel(tab);
    setAppIconLabel(m_socialWarning, QStringLiteral("exclamation-triangle"), QStringLiteral("!"));
    m_socialWarning->setToolTip(
        tr("This feature requires the web address to be populated in the main project "
           "settings, otherwise it will not be included in the exported code."));
    cardRow->addWidget(m_socialWarning);
    form->addRow(tr("Card:"), cardRow);
    layout->addLayout(form);

    m_twitterView = new QWidget(tab);
    auto *twitter = new QFormLayout(m_twitterView);
    m_twitterType = new QComboBox(m_twitterView);
    m_twitterType->setToolTip(tr("The Twitter social card type."));
    m_twitterType->addItem(QStringLiteral("Summary"), QStringLiteral("summary"));
    m_twitterType->addItem(QStringLiteral("Summary - Large Image"), QStringLiteral("summary_large_image"));
    twitter->addRow(tr("Type:"), m_twitterType);
    m_twitterWell = new socialImageWell(m_twitterView);
    twitter->addRow(tr("Preview:"), m_twitterWell);
    layout->addWidget(m_twitterView);
    m_facebookView = new QWidget(tab);
    auto *facebook = new QFormLayout(m_facebookView);
    m_facebookType = new QComboBox(m_facebookView);
    m_facebookType->setToolTip(tr("The Facebook Open Graph social card type."));
    // The raw type is stored as item data and the readable title is only shown.
    // populateSocialValues looks for both, in that order.
    for (const char *type : {"website", "article", "profile", "book", "video.movie", "music.song"})
        m_facebookType->addItem(socialCardTypeTitle(QLatin1String(type)), QLatin1String(type));
    facebook->addRow(tr("Type:"), m_facebookType);
    m_facebookWell = new socialImageWell(m_facebookView);
    facebook->addRow(tr("Preview:"), m_facebookWell);
    layout->addWidget(m_facebookView);
    layout->addWidget(
        addCheckBox(tab, QStringLiteral("twitterCard"), tr("Include X (Twitter) Card"), QString(), false));
    layout->addWidget(addCheckBox(tab, QStringLiteral("openGraphCard"),
                                  tr("Include Facebook Open Graph Card"), QString(), false));
    layout->addStretch(1);

    for (QLineEdit *field : {m_socialTitle, m_socialDescription}) {
        field->installEventFilter(this);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        // textEdited fires for typing but not for setText, so filling the fields from the page
        // does not write the values back to it.
        connect(field, &QLineEdit::textEdited, this, [this, field] { textChanged(field); });
        // The standard menu belongs to the caller, so the unique_ptr deletes it after exec,
        // together with the added action, which is its child.
        connect(field, &QLineEdit::customContextMenuRequested, this, [this, field](const QPoint &at) {
            // The field's own menu, with "Set as Global Social Card Value" on top while it holds text.
            std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            ProjectState *s = m_pages.state();
            if (!field->text().isEmpty() && s) {
                QAction *global = new QAction(tr("Set as Global Social Card Value"), menu.get());
                connect(global, &QAction::triggered, this, [this, field, s] {
                    socialData(*s).insert(field->objectName(), archive::Value::string(field->text()));
                    // The new site-wide text becomes the placeholder at once, since
                    // populateSocialValues is not run again here.
                    field->setPlaceholderText(field->text());
                    if (m_pages.host().setProjectStateUnsaved)
                        m_pages.host().setProjectStateUnsaved();
                });
                // value(0) is null for an empty menu, and Qt then appends. Otherwise the action
                // and the separator both go in before the old first entry, which gives the order
                // action, separator, standard entries.
                QAction *first = menu->actions().value(0);
                menu->insertAction(first, global);
                menu->insertSeparator(first);
            }
            menu->exec(field->mapToGlobal(at));
        });
    }
    // activated reports only the user's choice, not setCurrentIndex, so code that sets the box
    // must switch the two views itself.
    connect(m_cardChooser, &QComboBox::activated, this, [this](int index) {
        m_socialTarget = m_cardChooser->itemData(index).toString();
        m_twitterView->setVisible(m_socialTarget == QLatin1String("twitter"));
        m_facebookView->setVisible(m_socialTarget == QLatin1String("facebook"));
    });
    for (QComboBox *types : {m_twitterType, m_facebookType})
        connect(types, &QComboBox::activated, this, [this, types](int index) {
            if (m_page)
                m_pages.setPageField(m_page->pageId(),
                                     types == m_twitterType ? QStringLiteral("socialCardTypeTwitter")
                                                            : QStringLiteral("socialCardTypeFacebook"),
                                     types->itemData(index).toString());
        });
    // One set of connections per well. The target is captured by value because the loop variable
    // is gone by the time a signal arrives.
    for (const QString &target : {QStringLiteral("twitter"), QStringLiteral("facebook")}) {
        socialImageWell *well = target == QLatin1String("twitter") ? m_twitterWell : m_facebookWell;
        connect(well, &socialImageWell::clicked, this, [this, target] { chooseSocialImage(target); });
        connect(well, &socialImageWell::imageDropped, this,
                [this, target](const QString &path) { processSocialPreviewImgChange(path, target); });
        connect(well, &socialImageWell::clearRequested, this, [this, target] { resetSocialImage(target); });
        connect(well, &socialImageWell::makeGlobalRequested, this,
                [this, target] { setSocialCardImageGlobal(target); });
    }
    // The chooser starts on its first item, Twitter, without sending activated, so the other view
    // is hidden by hand.
    m_facebookView->hide();
    return tab;
}

// Loads the page into the tab. m_page must be set before the call, as it is used without a check;
// a null project state only leaves the placeholders empty and shows the warning.
void pageOptions::populateSocialValues()
{
    const ProjectState *s = m_pages.state();
    m_socialTitle->setPlaceholderText(siteWide(s, QStringLiteral("socialCardTitle")));
    m_socialDescription->setPlaceholderText(siteWide(s, QStringLiteral("socialCardDesc")));
    m_socialTitle->setText(m_page->socialCardTitle());
    m_socialDescription->setText(m_page->socialCardDesc());
    // Measures the text in the field, so it must come after setText.
    m_socialCounter->setText(
        lengthWarningText(int(m_socialDescription->text().size()), kDescriptionFillLimit));
    m_socialWarning->setVisible(!s || s->siteWebAddress.isEmpty());
    // The item that stores the page's type; a value written some other way
    // is matched by its title.
    for (QComboBox *types : {m_twitterType, m_facebookType}) {
        const QString stored = types == m_twitterType ? m_page->socialCardTypeTwitter()
                                                      : m_page->socialCardTypeFacebook();
        int at = types->findData(stored);
        if (at < 0)
            at = types->findText(socialCardTypeTitle(stored));
        // No match by data or title leaves -1, which becomes the first entry. This changes only
        // the display: setCurrentIndex does not send activated, so the page keeps its stored
        // value.
        types->setCurrentIndex(std::max(0, at));
    }
    showSocialImage(QStringLiteral("twitter"));
    showSocialImage(QStringLiteral("facebook"));
}

// The page's own image wins over the site-wide one. The Clear button appears only for an own
// image, as a site-wide one cannot be removed from here.
void pageOptions::showSocialImage(const QString &target)
{
    if (!m_page)
        return;
    const QString key = wellKey(target);
    const QString own = m_page->value(key).toString();
    const QString shown = own.isEmpty() ? siteWide(m_pages.state(), key) : own;
    socialImageWell *well = target == QLatin1String("facebook") ? m_facebookWell : m_twitterWell;
    // The path is unescaped for display only; setSocialCardImageGlobal copies the stored form
    // unchanged.
    well->setImagePath(safeUnEscapeString(shown), !own.isEmpty(), own.isEmpty());
}

// Takes a dropped path and ignores it when no page is set or it is not accepted as a card image,
// leaving the current image in place.
void pageOptions::processSocialPreviewImgChange(const QString &path, const QString &type)
{
    if (!m_page || path.isEmpty() || !isSocialCardImage(path))
        return;
    // One of the program's own images ("img/...") is stored as its file.
    const QString stored = checkForCoreAsset(path, resourceRootPath()).value_or(path);
    // Written before showSocialImage, which reads the value back from the page.
    m_pages.setPageField(m_page->pageId(), wellKey(type), stored);
    showSocialImage(type);
}

// Storing an empty string is what marks the page as having no image of its own, so the refresh
// falls back to the site-wide one.
void pageOptions::resetSocialImage(const QString &target)
{
    if (!m_page)
        return;
    m_pages.setPageField(m_page->pageId(), wellKey(target), QString());
    showSocialImage(target);
}

// Copies the page's own image to the site-wide entry. The page keeps its own value, so the well
// needs no refresh.
void pageOptions::setSocialCardImageGlobal(const QString &target)
{
    ProjectState *s = m_pages.state();
    if (!m_page || !s)
        return;
    const QString key = wellKey(target);
    const QString own = m_page->value(key).toString();
    if (own.isEmpty())
        return;
    socialData(*s).insert(key, archive::Value::string(own));
    if (m_pages.host().setProjectStateUnsaved)
        m_pages.host().setProjectStateUnsaved();
}

// The call to the asset manager carries no target, so the well that asked is remembered in
// m_socialTarget, the member the card chooser also sets.
void pageOptions::chooseSocialImage(const QString &target)
{
    // The image is picked in the asset manager; its choice comes back while
    // this sheet is open (the "pageSocialImageChosen" notification).
    m_socialTarget = target;
    assetHooks().activateAssetManager();
}

} // namespace zunds
