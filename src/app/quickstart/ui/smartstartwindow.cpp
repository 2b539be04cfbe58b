/*
 * Shows the quick start as a stack of four slides with Back, Next and progress dots. User input
 * goes from a slide's widget to the QuickStartSession, which changes the project, and then to
 * setNextBtnState(), which renames the next button. Moving between slides starts in loadSlide():
 * Navigation decides the step, showSlide() fills the slide from the session and raises it, and
 * refreshButtons() copies the navigation state into the bar. The logo well changes nothing itself;
 * it emits signals, and its preview follows the session's logoChanged. After the last slide the
 * session is wrapped up, the window returns to the first slide and finished is emitted.
 */
#include "app/quickstart/ui/smartstartwindow.h"

#include "app/quickstart/quickstartsession.h"
#include "assets/codecs/imagedecoder.h"
#include "colours/colourtext.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/imageviews.h"
#include "fonts/ui/fontselectbtn.h"
#include "fonts/ui/webfontmenu.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

using quickstart::ColourTheme;

// --- logo well ---

smartStartLogoWell::smartStartLogoWell(QWidget *parent) : QWidget(parent)
{
    // Without this Qt delivers no drag or drop events to the well.
    setAcceptDrops(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_image = new QLabel(this);
    m_image->setFixedSize(72, 72);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_image);
    auto *column = new QVBoxLayout;
    m_pathLabel = new QLabel(this);
    m_pathLabel->setWordWrap(true);
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_pathLabel);
    auto *buttons = new QHBoxLayout;
    m_choose = new QPushButton(tr("Choose…"), this);
    m_clear = new QToolButton(this);
    setAppIcon(m_clear, QStringLiteral("times"), tr("Use the default logo"));
    m_clear->setToolTip(tr("Use the default logo"));
    buttons->addWidget(m_choose);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    column->addLayout(buttons);
    layout->addLayout(column, 1);
    // The buttons only pass their clicks on as signals; the window decides what a choice or a
    // clear does.
    connect(m_choose, &QPushButton::clicked, this, &smartStartLogoWell::chooseRequested);
    connect(m_clear, &QToolButton::clicked, this, &smartStartLogoWell::clearRequested);
}

void smartStartLogoWell::showImage(const QString &path)
{
    m_path = path;
    m_pathLabel->setText(path);
    // Only a preview, decoded small through the one bounded decoder.
    const std::optional<QImage> image = decodeImageThumbnail(path, 72);
    // When the file cannot be decoded the label gets an empty pixmap, so the previous logo does
    // not stay beside the new path. The bound of 72 matches the label's fixed size.
    m_image->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
}

void smartStartLogoWell::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the first URL counts. value(0) gives an empty QUrl for an empty list, which is not a
    // local file, so that case needs no test of its own. Unless the drag is accepted here, no drop
    // event follows.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().value(0).isLocalFile())
        event->acceptProposedAction();
}

void smartStartLogoWell::dropEvent(QDropEvent *event)
{
    const QUrl url = event->mimeData()->urls().value(0);
    if (!url.isLocalFile())
        return;
    event->acceptProposedAction();
    Q_EMIT dropped(url.toLocalFile());
}

// --- window ---

smartStartWindow::smartStartWindow(QuickStartSession *session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("smartStartWindow"));
    setWindowTitle(tr("Quick Start"));
    auto *layout = new QVBoxLayout(this);
    m_slides = new QStackedWidget(this);
    m_slides->setObjectName(QStringLiteral("slidesViewContainer"));
    layout->addWidget(m_slides, 1);
    // The build order must follow the Slide enum, because each slide is appended to the stack and
    // showSlide() uses the navigation index as the stack index.
    buildNameSlide();
    buildLogoSlide();
    buildColoursSlide();
    buildFontsSlide();

    auto *bar = new QHBoxLayout;
    m_back = new QPushButton(tr("Back"), this);
    m_dots = new progressMarkers(this);
    m_dots->setMinimumSize(80, 16);
    m_dots->setDotCount(quickstart::SlideCount);
    m_dots->setFillCount(1);
    // The button has no text yet; refreshButtons() gives it one when setInitialState() runs at the
    // end of this constructor.
    m_next = new QPushButton(this);
    m_next->setDefault(true);
    bar->addWidget(m_back);
    bar->addStretch();
    bar->addWidget(m_dots);
    bar->addStretch();
    bar->addWidget(m_next);
    layout->addLayout(bar);
    connect(m_next, &QPushButton::clicked, this, [this] { loadSlide(true); });
    connect(m_back, &QPushButton::clicked, this, [this] { loadSlide(false); });

    // An empty answer means the dialog was cancelled. The patterns are listed in both cases
    // because some platforms match them case-sensitively; a mixed one such as "Logo.Png" is not
    // covered there.
    selectLogoFile = [this]() {
        QString filter = tr("Images (%1)").arg(QStringLiteral("*.jpeg *.jpg *.png *.gif *.svg *.webp *.JPEG *.JPG "
                                                              "*.PNG *.GIF *.SVG *.WEBP"));
        return QFileDialog::getOpenFileName(this, tr("Select an Asset"), QString(), filter);
    };
    // Choosing, dropping and resetting all reach the preview through this one signal, so the
    // handlers on the logo slide do not draw anything themselves.
    connect(m_session, &QuickStartSession::logoChanged, this, [this](const QString &path) {
        m_logoWell->showImage(path);
    });
    // This has to come last: it shows the first slide and so uses the name field, the stack, the
    // buttons and the dots created above.
    setInitialState();
}

// Builds the part the slides share, a bold title over a wrapped description, and appends the slide
// to the stack. The caller gets the layout back through body and adds its own widgets below the
// two labels; body must not be null.
QWidget *smartStartWindow::makeSlide(const QString &title, const QString &description, QVBoxLayout **body)
{
    auto *slide = new QWidget(m_slides);
    auto *layout = new QVBoxLayout(slide);
    auto *titleLabel = new QLabel(title, slide);
    QFont font = titleLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    titleLabel->setFont(font);
    auto *descLabel = new QLabel(description, slide);
    descLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    layout->addWidget(descLabel);
    *body = layout;
    m_slides->addWidget(slide);
    return slide;
}

void smartStartWindow::buildNameSlide()
{
    QVBoxLayout *body = nullptr;
    QWidget *slide = makeSlide(tr("Name your site"), tr("The name appears wherever the template shows the site name."),
                               &body);
    slide->setObjectName(QStringLiteral("smartStartNameView"));
    m_nameField = new QLineEdit(slide);
    m_nameField->setObjectName(QStringLiteral("companyNameField"));
    body->addWidget(m_nameField);
    body->addStretch();
    // textEdited fires for typing but not for changes made by code. With textChanged, the clear()
    // in setInitialState() would write an empty site name into the project.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString &text) {
        setNextBtnState(!text.isEmpty());
        m_session->setSiteName(text);
    });
}

void smartStartWindow::buildLogoSlide()
{
    QVBoxLayout *body = nullptr;
    QWidget *slide =
        makeSlide(tr("Add your logo"), tr("Choose or drop a picture; the navigation bars show it."), &body);
    slide->setObjectName(QStringLiteral("smartStartLogoView"));
    m_logoWell = new smartStartLogoWell(slide);
    m_logoWell->setObjectName(QStringLiteral("logoImageWell"));
    body->addWidget(m_logoWell);
    body->addStretch();
    connect(m_logoWell, &smartStartLogoWell::chooseRequested, this, [this] {
        const QString path = selectLogoFile ? selectLogoFile() : QString();
        if (path.isEmpty())
            return;
        m_session->selectLogo(path);
        setNextBtnState(true);
    });
    // The title turns to "Next" only when the session accepted the picture; after an unreadable
    // drop the button keeps its title.
    connect(m_logoWell, &smartStartLogoWell::dropped, this, [this](const QString &path) {
        if (m_session->processSettingLogo(path))
            setNextBtnState(true);
    });
    connect(m_logoWell, &smartStartLogoWell::clearRequested, this, [this] { m_session->resetLogoToDefault(); });
}

void smartStartWindow::buildColoursSlide()
{
    QVBoxLayout *body = nullptr;
    QWidget *slide = makeSlide(tr("Choose your colours"),
                               tr("Pick a theme or set each brand colour; the whole site follows."), &body);
    slide->setObjectName(QStringLiteral("smartStartColorsView"));
    m_themeButton = new QToolButton(slide);
    m_themeButton->setObjectName(QStringLiteral("themeSelectionBtn"));
    m_themeButton->setText(tr("Colour Theme"));
    m_themeButton->setPopupMode(QToolButton::InstantPopup);
    // The menu is created empty and kept; populateColourThemeMenu() refills it when the slide is
    // shown, since the default theme and the palette icons depend on the project's swatches.
    m_themeButton->setMenu(new QMenu(m_themeButton));
    body->addWidget(m_themeButton, 0, Qt::AlignLeft);
    auto *table = new QWidget(slide);
    table->setObjectName(QStringLiteral("mainTable"));
    // The rows come later from populateSwatchTable(), as the swatches are not known while the
    // window is being built.
    m_swatchRows = new QVBoxLayout(table);
    m_swatchRows->setContentsMargins(0, 0, 0, 0);
    body->addWidget(table);
    body->addStretch();
}

void smartStartWindow::buildFontsSlide()
{
    QVBoxLayout *body = nullptr;
    QWidget *slide =
        makeSlide(tr("Choose your typefaces"), tr("One typeface for the headings, one for the paragraphs."), &body);
    slide->setObjectName(QStringLiteral("smartStartFontsView"));
    // This lambda may capture by reference because it runs only inside this function. The handlers
    // it connects outlive the call, so they capture the button and the flag by value.
    auto addButton = [&](const QString &label, const QString &clearAction, bool paragraphs) {
        auto *row = new QHBoxLayout;
        auto *caption = new QLabel(label, slide);
        auto *button = new fontSelectBtn(slide);
        button->setClearAction(clearAction);
        button->setControlLabel(caption);
        row->addWidget(caption);
        row->addWidget(button, 1);
        body->addLayout(row);
        connect(button, &fontSelectBtn::fontChosen, this, [this, button, paragraphs](const QVariantMap &font) {
            QString text = font.value(QStringLiteral("value")).toString();
            // Without a ready "value", the text is put together in the form setTypeFace() splits
            // again: name "Lato" and weight "700" give "Lato:700", and without a weight the name
            // stands alone.
            if (text.isEmpty()) {
                text = font.value(QStringLiteral("name")).toString();
                const QString weight = font.value(QStringLiteral("weight")).toString();
                if (!weight.isEmpty())
                    text += QLatin1Char(':') + weight;
            }
            // The title is the session's answer rather than the raw text, so the button shows the
            // font name that belongs to the family and weight.
            button->setTitle(m_session->setTypeFace(text, paragraphs));
        });
        connect(button, &fontSelectBtn::clearRequested, this, [this, button, paragraphs](const QString &) {
            button->setTitle(tr("Sans Serif"));
            m_session->clearTypeface(paragraphs);
        });
        return button;
    };
    m_headingFont = addButton(tr("Headings"), QStringLiteral("clearTypeface"), false);
    m_paragraphFont = addButton(tr("Paragraphs"), QStringLiteral("clearParagraphTypeface"), true);
    body->addStretch();
}

void smartStartWindow::setInitialState()
{
    // Navigation and session are reset before showSlide(), which reads the index and asks for a
    // placeholder. The field is emptied because Qt shows a placeholder only in an empty line edit.
    m_nav.reset();
    m_session->setInitialState();
    m_nameField->clear();
    showSlide();
}

void smartStartWindow::loadSlide(bool next)
{
    const quickstart::Navigation::Step step = next ? m_nav.next() : m_nav.back();
    if (step == quickstart::Navigation::Step::Complete) {
        // The window is already back on its first slide when finished is emitted, so a receiver
        // may hide it and show it again later without resetting it.
        setupComplete();
        Q_EMIT finished();
        return;
    }
    if (step == quickstart::Navigation::Step::Show)
        showSlide();
    refreshButtons();
}

void smartStartWindow::showSlide()
{
    switch (m_nav.index()) {
    case quickstart::NameSlide:
        m_nameField->setPlaceholderText(m_session->siteNamePlaceholder());
        m_nameField->setFocus();
        break;
    case quickstart::LogoSlide:
        m_logoWell->showImage(m_session->logoPath());
        break;
    case quickstart::ColoursSlide:
        // The copies must exist before the table and the menu are built, as both read them from
        // the session.
        m_session->populateSwatches();
        populateSwatchTable();
        populateColourThemeMenu();
        // A project without brand swatches has nothing to show here.
        if (m_session->swatchArray().isEmpty()) {
            // The index moves from the colours slide to the fonts slide, so the nested call takes
            // another case and the recursion ends after one step. It also sets the stack and the
            // buttons, which is why this call returns at once.
            m_nav.skipEmptySlide();
            showSlide();
            return;
        }
        break;
    case quickstart::FontsSlide:
        m_headingFont->setTitle(tr("Sans Serif"));
        m_paragraphFont->setTitle(tr("Sans Serif"));
        break;
    default:
        break;
    }
    m_slides->setCurrentIndex(m_nav.index());
    refreshButtons();
}

void smartStartWindow::refreshButtons()
{
    // The widgets do not follow Navigation by themselves, so this has to run after a change to it
    // for the title, the back button and the dots to agree.
    m_next->setText(m_nav.nextTitle());
    m_back->setVisible(m_nav.backVisible());
    m_dots->setFillCount(m_nav.fillCount());
    m_dots->update();
}

void smartStartWindow::setNextBtnState(bool entered)
{
    m_nav.setNextState(entered);
    refreshButtons();
}

void smartStartWindow::setupComplete()
{
    // The session goes first: it refreshes the thumbnails and brings the other tool windows back
    // before this window starts over. Its own state is then reset a second time through
    // setInitialState(), which does no harm.
    m_session->setupComplete();
    setInitialState();
}

void smartStartWindow::populateSwatchTable()
{
    // takeAt() hands over the layout item, and deleting that does not delete the widget inside, so
    // both are released here. deleteLater() leaves a row alive until control is back in the event
    // loop, in case one of its events is still being handled.
    while (QLayoutItem *item = m_swatchRows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // The old entries belong to the rows just given up, and applyColourTheme() must not reach
    // them.
    m_wells.clear();
    for (const swatchObjectPtr &copy : m_session->swatchArray()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("MainCell"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        auto *label = new QLabel(quickstart::swatchLabel(copy->swatchName()), row);
        auto *well = new colorPickerWell(row);
        const QString key = copy->swatchName().toLower();
        // The object name doubles as the theme key: applyColourTheme() looks the well's colour up
        // by it, so it must stay the lower-case swatch name.
        well->setObjectName(key);
        well->globalSwatchID = copy->swatchID();
        well->clearAction = QStringLiteral("resetSwatch");
        well->clearID = copy->swatchID();
        well->awakeFromNib();
        well->setToolTip(quickstart::swatchTooltip(key));
        // The rgba text is preferred because it can carry transparency; the hex value steps in
        // when that text gives no colour.
        well->setColor(rgbaToNSColorWithAlpha(copy->rgbaValue()).value_or(hexToNSColor(copy->hexValue())));
        if (well->clearBtn())
            well->clearBtn()->hide();
        layout->addWidget(label, 1);
        layout->addWidget(well);
        m_swatchRows->addWidget(row);
        m_wells << well;
        // The handler works on the well passed in and its globalSwatchID, so it needs nothing from
        // this loop once the rows are built.
        connect(well, &colorPickerWell::action, this, [this](colorPickerWell *w) {
            m_session->editColourValue(w->globalSwatchID, convertNSColorToHexString(w->color()),
                                       convertNSColorToRGBAString(w->color()));
            setNextBtnState(true);
            if (w->clearBtn())
                w->clearBtn()->show();
        });
        connect(well, &colorPickerWell::clearActionTriggered, this,
                [this](colorPickerWell *w, const QString &, const QString &id) {
                    m_session->resetSwatch(id);
                    // The session's copies still hold the starting colours, because edits are
                    // written to the project's swatches, so the well can take its colour back from
                    // them.
                    for (const swatchObjectPtr &c : m_session->swatchArray()) {
                        if (c->swatchID() == id)
                            w->setColor(hexToNSColor(c->hexValue()));
                    }
                    if (w->clearBtn())
                        w->clearBtn()->hide();
                });
    }
}

void smartStartWindow::populateColourThemeMenu()
{
    QMenu *menu = m_themeButton->menu();
    // Clearing deletes the actions the menu owns together with their connections, so themes do not
    // pile up when the slide is shown again.
    menu->clear();
    const QStringList keys = m_session->availableBrandKeys();
    for (const ColourTheme &theme : m_session->themeMenu()) {
        QAction *action = menu->addAction(quickstart::themeTitle(theme));
        action->setIcon(QIcon(QPixmap::fromImage(quickstart::paletteImage(theme, keys, devicePixelRatioF()))));
        // The theme is captured by value: the list it comes from is a temporary that is gone when
        // the loop ends, long before the action is triggered.
        connect(action, &QAction::triggered, this, [this, theme] { applyColourTheme(theme); });
    }
}

void smartStartWindow::applyColourTheme(const ColourTheme &theme)
{
    if (preventDimming) {
        preventDimming(true);
        // Passing this as context drops the timer call if the window is destroyed within the 200
        // ms. The callable is tested again because it may have been emptied in the meantime.
        QTimer::singleShot(200, this, [this] {
            if (preventDimming)
                preventDimming(false);
        });
    }
    m_session->applyColourTheme(theme);
    const bool isDefault = theme.name == QLatin1String("default");
    // The session does not report back to the wells, so their colours are set here. A well whose
    // key the theme lacks keeps its colour, just as applyColourTheme() in the session passes over
    // that swatch.
    for (colorPickerWell *well : std::as_const(m_wells)) {
        if (!theme.colours.contains(well->objectName()))
            continue;
        well->setColor(hexToNSColor(theme.colours.value(well->objectName())));
        // The default theme is made from the starting colours, so after it there is nothing to
        // clear; after a theme such as "red" the button appears.
        if (well->clearBtn())
            well->clearBtn()->setVisible(!isDefault);
    }
    setNextBtnState(true);
}

} // namespace zunds
