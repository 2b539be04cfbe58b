/*
 * Shows one code zone at a time in a text field and passes edits on to the CodeZoneSession, which
 * holds the active zone and its text. A zone change sets the active zone, has the session fetch
 * its text with setCodeEditorDataFeed, and on success calls populateCodeData to bring field, menu
 * and labels in line. The zone menu's rows carry a tag and a type, which tie them to the session's
 * zone keys. Edits come back through textChanged, which also closes braces in CSS and updates the
 * preview warning. What lies outside the editor is reached through the Host callbacks, which may
 * be unset.
 */
#include "code/editor/ui/codeeditorwindow.h"

#include "canvas/bridge/ui/canvassettingssheet.h"
#include "code/editor/codebeautifier.h"
#include "code/editor/ui/codetextfield.h"
#include "code/zones/codezones.h"
#include "code/zones/codewidgettext.h"
#include "code/zones/codezonesession.h"
#include "platform/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace zunds {

namespace {

constexpr int kZoneTagRole = Qt::UserRole;
constexpr int kZoneTypeRole = Qt::UserRole + 1;
// adjacentZoneItem tests for 99 as a plain number, so the two have to change together.
constexpr int kWidgetTag = 99;
constexpr int kAttachmentTag = 999;

void addZoneItem(QComboBox *box, const QString &title, int tag, const QString &type)
{
    box->addItem(title);
    box->setItemData(box->count() - 1, tag, kZoneTagRole);
    box->setItemData(box->count() - 1, type, kZoneTypeRole);
}

// Takes the -1 that itemForTag gives for a missing item, so callers need no check of their own.
// The row is disabled as well as hidden, because it stays in the model and moveToZone recognises
// it there by its enabled state.
void setZoneRowHidden(QComboBox *box, int row, bool hidden)
{
    if (row < 0)
        return;
    if (auto *list = qobject_cast<QListView *>(box->view()))
        list->setRowHidden(row, hidden);
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        if (QStandardItem *item = model->item(row))
            item->setEnabled(!hidden);
}

} // namespace

// The host's functions are tested before each call, so a host may leave out those it has no use
// for.
codeEditor::codeEditor(CodeZoneSession &session, Host host, QWidget *parent)
    : QWidget(parent), m_session(session), m_host(std::move(host)), m_zones(new QComboBox(this)),
      m_field(new CodeTextField(this)), m_info(new QLabel(this)), m_cursorPosition(new QWidget(this)),
      m_rowColumn(new QLabel(m_cursorPosition)), m_warningBox(new QFrame(this)), m_warning(new QLabel(m_warningBox)),
      m_fix(new QPushButton(tr("Fix"), m_warningBox)), m_tidy(new QPushButton(tr("Tidy"), this)),
      m_prefs(new QPushButton(tr("Editor Preferences"), this))
{
    setObjectName(QStringLiteral("codeEditor"));
    setWindowTitle(tr("Code Editor"));
    m_zones->setObjectName(QStringLiteral("codeAreaPopBtn"));
    m_field->setObjectName(QStringLiteral("codeEditorView"));
    m_info->setObjectName(QStringLiteral("codeEditorInfoLabel"));
    m_warning->setObjectName(QStringLiteral("contentWarningLabel"));
    m_tidy->setObjectName(QStringLiteral("tidyBtn"));
    m_fix->setObjectName(QStringLiteral("fixBtn"));
    m_prefs->setObjectName(QStringLiteral("codeEditorPrefsBtn"));

    // The order of the rows is the order in which the zone keys walk through them. Tags 0 to 7 are
    // the project and page zones, a range toggleCodePageMode relies on to hide and show them
    // together.
    addZoneItem(m_zones, tr("Project - Header"), 0, codezone::headerGlobal);
    addZoneItem(m_zones, tr("Project - Footer"), 1, codezone::footerGlobal);
    addZoneItem(m_zones, tr("Project - Before <!DOCTYPE>"), 2, codezone::docStartGlobal);
    addZoneItem(m_zones, tr("Project - After </HTML>"), 3, codezone::docEndGlobal);
    m_zones->insertSeparator(m_zones->count());
    addZoneItem(m_zones, tr("Page - Header"), 4, codezone::header);
    addZoneItem(m_zones, tr("Page - Footer"), 5, codezone::footer);
    addZoneItem(m_zones, tr("Page - Before <!DOCTYPE>"), 6, codezone::docStart);
    addZoneItem(m_zones, tr("Page - After </HTML>"), 7, codezone::docEnd);
    m_zones->insertSeparator(m_zones->count());
    addZoneItem(m_zones, tr("Page Code"), 12, codezone::pageCode);
    addZoneItem(m_zones, tr("Additional JS (zunds-additional.js)"), 9, codezone::additionalJS);
    addZoneItem(m_zones, tr(".htaccess"), 10, codezone::htaccess);
    addZoneItem(m_zones, tr("WordPress Functions"), 11, codezone::wpFunctions);
    addZoneItem(m_zones, tr("Additional CSS (style.css)"), 8, codezone::additionalCSS);
    // Page Code stays hidden until toggleCodePageMode(true) shows it. WordPress Functions needs a
    // host that confirms the project kind; without the callback it is hidden.
    setZoneRowHidden(m_zones, itemForTag(12), true);
    setZoneRowHidden(m_zones, itemForTag(11), !(m_host.isWordpressProject && m_host.isWordpressProject()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *top = new QHBoxLayout;
    top->addWidget(m_zones, 1);
    top->addWidget(m_tidy);
    top->addWidget(m_prefs);
    layout->addLayout(top);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_info);
    auto *bottom = new QHBoxLayout;
    auto *position = new QHBoxLayout(m_cursorPosition);
    position->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setObjectName(QStringLiteral("rowColumnLabel"));
    position->addWidget(m_rowColumn);
    auto *warning = new QHBoxLayout(m_warningBox);
    warning->setContentsMargins(6, 2, 6, 2);
    m_warning->setWordWrap(true);
    warning->addWidget(m_warning, 1);
    warning->addWidget(m_fix);
    m_warningBox->setFrameShape(QFrame::StyledPanel);
    m_warningBox->hide();
    auto *done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneBtn"));
    bottom->addWidget(m_cursorPosition);
    bottom->addWidget(m_warningBox, 1);
    bottom->addStretch();
    bottom->addWidget(done);
    layout->addLayout(bottom);
    m_info->setText(codeInfoText(codezone::headerGlobal));
    m_rowColumn->setText(tr("Row %1  Column %2").arg(m_row, m_column));
    // populateCodeData shows the button again for the additional CSS.
    m_tidy->hide();

    // activated comes from the user's choice only, not from setCurrentIndex. populateCodeData can
    // therefore select a row without starting another zone change.
    connect(m_zones, &QComboBox::activated, this,
            [this](int index) { processSettingCodeFeed(m_zones->itemData(index, kZoneTagRole).toInt()); });
    connect(m_field, &CodeTextField::textEdited, this, &codeEditor::textChanged);
    connect(m_field, &CodeTextField::selectionMoved, this, &codeEditor::selectionChanged);
    connect(m_tidy, &QPushButton::clicked, this, &codeEditor::tidyContents);
    connect(m_fix, &QPushButton::clicked, this, &codeEditor::warningFixAction);
    connect(m_prefs, &QPushButton::clicked, this, &codeEditor::showPreferences);
    connect(done, &QPushButton::clicked, this, &codeEditor::closeRequested);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works while the focus is in the editor or one of its children, so Escape
    // elsewhere in the same window does not close it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &codeEditor::closeRequested);
    // Tab itself indents in the text: with Ctrl it moves through the zones.
    auto *nextZone = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this, this, &codeEditor::selectNextKeyView);
    nextZone->setContext(Qt::WidgetWithChildrenShortcut);
    // With Shift held, Tab can arrive as Backtab or as Tab, so both forms are taken.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
        auto *shortcut = new QShortcut(keys, this, this, &codeEditor::selectPreviousKeyView);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    }
    resize(640, 480);
}

int codeEditor::itemForTag(int tag) const
{
    // A separator has no tag data, and toInt() would read that as 0, the tag of the project
    // header. The isValid test keeps the two apart.
    for (int i = 0; i < m_zones->count(); ++i)
        if (m_zones->itemData(i, kZoneTagRole).isValid() && m_zones->itemData(i, kZoneTagRole).toInt() == tag)
            return i;
    return -1;
}

void codeEditor::moveToZone(bool next)
{
    QList<ZoneMenuItem> items;
    auto *model = qobject_cast<QStandardItemModel *>(m_zones->model());
    // Separators go in with an empty title, and rows hidden by setZoneRowHidden count as disabled;
    // adjacentZoneItem goes by both.
    for (int i = 0; i < m_zones->count(); ++i) {
        const QStandardItem *item = model ? model->item(i) : nullptr;
        items.append({m_zones->itemText(i), m_zones->itemData(i, kZoneTagRole).toInt(),
                      !item || item->isEnabled()});
    }
    const int target = adjacentZoneItem(items, m_zones->currentIndex(), next);
    if (target < 0)
        return;
    // Setting the index does not emit activated, so the zone change is started by hand. The tag
    // comes from the copied list, which stays valid when processSettingCodeFeed removes the
    // attachment row.
    m_zones->setCurrentIndex(target);
    processSettingCodeFeed(items.at(target).tag);
}

// Shows what the session holds for its active zone. Callers set the zone and run
// setCodeEditorDataFeed first; this method fetches nothing itself.
void codeEditor::populateCodeData()
{
    const QString key = m_session.activeCodeZone();
    m_field->setSyntaxType(zoneSyntax(key));
    m_tidy->setVisible(key == codezone::additionalCSS);
    m_field->setText(m_session.codeEditorFeedText());
    // Growth is measured from the text loaded, not from the zone shown before.
    m_lastCodeTextLength = m_session.codeEditorFeedText().size();
    // Has to come before the search for the row to select below, since a code widget's or
    // attachment's row may only be added here.
    refreshCodeWidgetMenuItem();
    m_field->setCssMode(zoneCSSMode(key));
    m_field->setEnableAutoComplete(zoneCompletes(key));
    if (m_host.assetPaths)
        m_field->setAssetPaths(m_host.assetPaths());
    // Asked again on each load, as the answer can differ from the one given at construction.
    setZoneRowHidden(m_zones, itemForTag(11), !(m_host.isWordpressProject && m_host.isWordpressProject()));
    for (int i = 0; i < m_zones->count(); ++i) {
        const QString type = m_zones->itemData(i, kZoneTypeRole).toString();
        // Fixed zones match by their key. The widget and attachment rows carry only a general
        // type, so for them the kind of the active zone decides.
        if (type == key || (type == QLatin1String("codeWidget") && isCodeWidgetZone(key)) ||
            ((type == QLatin1String("project-attachment") || type == QLatin1String("page-attachment")) &&
             isAttachmentZone(key))) {
            m_zones->setCurrentIndex(i);
            break;
        }
    }
    m_info->setText(codeInfoText(key));
    checkForCodeWidgetInAppPreviewWarning(m_session.codeEditorFeedText());
}

// Brings the extra rows in line with the active zone. The widget row is added once, then hidden
// and shown again, while the attachment row is reused for whichever attachment is open. For any
// other zone nothing changes here.
void codeEditor::refreshCodeWidgetMenuItem()
{
    const QString key = m_session.activeCodeZone();
    if (isCodeWidgetZone(key)) {
        if (itemForTag(kWidgetTag) < 0)
            addZoneItem(m_zones, tr("Code Widget"), kWidgetTag, QStringLiteral("codeWidget"));
        setZoneRowHidden(m_zones, itemForTag(kWidgetTag), false);
        removeAttachmentMenuItem();
    } else if (isAttachmentZone(key)) {
        const ParsedZoneKey parsed = parseCodeZoneKey(key);
        int row = itemForTag(kAttachmentTag);
        // A new row is appended, so it is the last one. An existing row may still show another
        // attachment, which is why title and type are set again below.
        if (row < 0) {
            addZoneItem(m_zones, parsed.additional, kAttachmentTag, parsed.zoneID);
            row = m_zones->count() - 1;
        }
        m_zones->setItemText(row, parsed.additional);
        m_zones->setItemData(row, parsed.zoneID, kZoneTypeRole);
    }
}

void codeEditor::removeAttachmentMenuItem()
{
    if (const int row = itemForTag(kAttachmentTag); row >= 0)
        m_zones->removeItem(row);
}

// Leads from a menu row to its zone. The attachment row goes first, as it belongs to the zone
// being left; populateCodeData adds it again if the new zone calls for it.
void codeEditor::processSettingCodeFeed(int tag)
{
    removeAttachmentMenuItem();
    // A widget's text depends on the canvas selection, so no zone is set here. If a code widget is
    // selected, the canvas is told to click it; otherwise nothing happens.
    if (tag == kWidgetTag) {
        if (m_host.selectionIsCodeWidget && m_host.selectionIsCodeWidget() && m_host.executeCanvasJS)
            m_host.executeCanvasJS(QStringLiteral("TIO.click();"));
        return;
    }
    m_session.setActiveCodeZone(zoneForTag(tag));
    // If the session has no feed to give, the field keeps its present text.
    if (m_session.setCodeEditorDataFeed())
        populateCodeData();
}

// Swaps the eight project and page zones for the single Page Code row, or back. An active zone
// that the new mode does not keep is replaced, so the field does not go on editing it.
void codeEditor::toggleCodePageMode(bool codePage)
{
    m_codePageMode = codePage;
    setZoneRowHidden(m_zones, itemForTag(12), !codePage);
    for (int tag = 0; tag <= 7; ++tag)
        setZoneRowHidden(m_zones, itemForTag(tag), codePage);
    const QString key = m_session.activeCodeZone();
    // An open attachment stays open. Of the other zones, page code, additional CSS and additional
    // JS are kept, and anything else, .htaccess for example, gives way to the page code.
    if (codePage && !isAttachmentZone(key)) {
        if (key != codezone::pageCode && key != codezone::additionalCSS && key != codezone::additionalJS)
            m_session.setActiveCodeZone(codezone::pageCode);
        if (m_session.setCodeEditorDataFeed())
            populateCodeData();
        // The ranges are offsets into the page's source, so they are set after that text has been
        // loaded, and not for CSS or JS.
        if (m_session.activeCodeZone() == codezone::pageCode && m_host.codePageSelectionRanges)
            setSelectionRanges(m_host.codePageSelectionRanges());
    } else if (!codePage && key == codezone::pageCode) {
        // The Page Code row is hidden by now, so the editor moves to the page's document start.
        // Other zones stay as they are.
        m_session.setActiveCodeZone(codezone::docStart);
        if (m_session.setCodeEditorDataFeed())
            populateCodeData();
    }
}

void codeEditor::resetCodeEditorFeed()
{
    // A hidden editor keeps its zone and loads nothing; only the attachment row is removed in both
    // cases.
    if (isVisible() || (window() && window()->isVisible())) {
        m_session.setActiveCodeZone(codezone::headerGlobal);
        if (m_session.setCodeEditorDataFeed())
            populateCodeData();
    }
    removeAttachmentMenuItem();
}

void codeEditor::hideCodeWidgetZoneMenuItem()
{
    setZoneRowHidden(m_zones, itemForTag(kWidgetTag), true);
}

void codeEditor::setSelectionRanges(const QList<QPair<int, int>> &ranges)
{
    m_field->setSelectionRanges(ranges);
}

void codeEditor::replaceContent(const QString &text)
{
    m_field->replaceContent(text);
}

void codeEditor::appendContent(const QString &text)
{
    m_field->appendContent(text);
}

void codeEditor::textChanged()
{
    const QString text = m_field->text();
    // With a selection this is its start, whichever end the caret is on.
    const int caret = qMin(m_field->anchor(), m_field->caret());
    // Only growth closes a brace: deleting text until the caret stands behind a "{" adds nothing.
    // The test on caret keeps at(caret - 1) inside the text.
    if (text.size() > m_lastCodeTextLength && m_session.activeCodeZone() == codezone::additionalCSS && caret > 0 &&
        caret <= text.size() && text.at(caret - 1) == QLatin1Char('{')) {
        // The closing brace comes as if typed; its own change is no growth
        // to close again.
        m_lastCodeTextLength = text.size() + 1;
        // Typing "{" after "p" gives length 2 and caret 2, so "}" goes in at 2 and the stored
        // length is 3. The change this causes has length 3, which is no growth. With 2 stored, the
        // "{" before the caret would be closed again and again.
        m_field->runScript(QStringLiteral("zundsCodeEditor.insertAt(%1, \"}\", %1)").arg(caret));
    } else {
        m_lastCodeTextLength = text.size();
    }
    // The text is passed along because the session gets it only on the next line.
    checkForCodeWidgetInAppPreviewWarning(text);
    m_session.setCodeZoneChange(text);
}

void codeEditor::selectionChanged()
{
    const RowColumn at = caretRowColumn(m_field->text(), qMin(m_field->anchor(), m_field->caret()));
    m_row = QString::number(at.row);
    m_column = QString::number(at.column);
    m_rowColumn->setText(tr("Row %1  Column %2").arg(m_row, m_column));
}

// The warning takes the place of the row and column display, so just one of the two is visible.
// m_fixAction is 1 while it shows, and warningFixAction does nothing at any other value.
void codeEditor::checkForCodeWidgetInAppPreviewWarning(const QString &text)
{
    const bool warn = isCodeWidgetZone(m_session.activeCodeZone()) && m_session.codeWidgetCanvasPreview() &&
                      stringContainsScript(text);
    m_fixAction = warn ? 1 : 0;
    m_warning->setText(warn ? tr("Canvas preview is HTML only, disable for JS & PHP.") : QString());
    m_warningBox->setVisible(warn);
    m_cursorPosition->setVisible(!warn);
}

void codeEditor::warningFixAction()
{
    if (m_fixAction != 1)
        return;
    // The preview is turned off in the session before the canvas is asked to store the widget. The
    // check at the end then reads the new setting and takes the warning away.
    m_session.setCodeWidgetCanvasPreview(false);
    if (m_host.executeCanvasJS)
        m_host.executeCanvasJS(selectedCodeWidgetPostScript(QStringLiteral("storeCodeWidget")));
    checkForCodeWidgetInAppPreviewWarning(m_field->text());
}

void codeEditor::tidyContents()
{
    const QString key = m_session.activeCodeZone();
    const QString tidy = beautifyCodeString(m_field->text(), key == codezone::additionalCSS ? QStringLiteral("css")
                                                                                           : QStringLiteral("html"));
    // Session and field both get the tidied text, so a later populateCodeData does not bring back
    // the old layout.
    m_session.setCodeZoneChange(tidy);
    m_session.setCodeEditorFeedText(tidy);
    m_field->setText(tidy);
    // If tidying grows the text from 20 to 30 characters, a stale 20 would make a deletion down to
    // 29 look like growth, and textChanged could add a brace.
    m_lastCodeTextLength = tidy.size();
}

void codeEditor::showPreferences()
{
    // A second call closes the open popup instead of stacking another one.
    if (m_prefsPopup) {
        m_prefsPopup->close();
        return;
    }
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("editorPrefsPop"));
    // The popup is deleted with its controls when it closes. The connections below capture those
    // controls, but end with them, as the controls are the senders.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout(popup);
    Preferences prefs;
    auto *face = new QComboBox(popup);
    face->setObjectName(QStringLiteral("typeFacePopBtn"));
    QStringList faces = QFontDatabase::families();
    const QString current = prefs.stringValue(QStringLiteral("codeTextTypeFace"));
    // The list takes only entries it holds as current text. The default and the stored face are
    // therefore added when they are not installed, or the box would show some other family.
    for (const QString &name : {QStringLiteral("FiraMono-Regular"), current})
        if (!name.isEmpty() && !faces.contains(name))
            faces.prepend(name);
    face->addItems(faces);
    // Long family names do not widen the popover.
    face->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    face->setMinimumContentsLength(12);
    face->setCurrentText(current.isEmpty() ? QStringLiteral("FiraMono-Regular") : current);
    auto *size = new QComboBox(popup);
    size->setObjectName(QStringLiteral("textSizePopBtn"));
    for (int s : {10, 11, 12, 13, 14, 16, 18, 20, 24})
        size->addItem(QString::number(s));
    size->setCurrentText(prefs.stringValue(QStringLiteral("codeTextSize")).isEmpty()
                             ? QStringLiteral("14")
                             : prefs.stringValue(QStringLiteral("codeTextSize")));
    auto *wrap = new QCheckBox(tr("Wrap lines"), popup);
    wrap->setObjectName(QStringLiteral("wrapLinesCheck"));
    // The box says "wrap" and the field "no wrap", so the value is turned round here and in the
    // handler. It is set before the connection is made, so opening the popup writes no preference.
    wrap->setChecked(!m_field->noWrap());
    form->addRow(tr("Typeface:"), face);
    form->addRow(tr("Font Size:"), size);
    form->addRow(QString(), wrap);
    // setEditorFont is given neither face nor size, so the choice is stored before the call.
    connect(face, &QComboBox::activated, this, [this, face](int) {
        Preferences().setText(QStringLiteral("codeTextTypeFace"), face->currentText());
        m_field->setEditorFont();
    });
    connect(size, &QComboBox::activated, this, [this, size](int) {
        Preferences().setText(QStringLiteral("codeTextSize"), size->currentText());
        m_field->setEditorFont();
    });
    connect(wrap, &QCheckBox::toggled, this, [this](bool on) {
        Preferences().setBool(QStringLiteral("wrapLines"), on);
        m_field->setNoWrap(!on);
    });
    // Sized before it is placed, as the move below uses its width and height. The language is the
    // first two letters of the system locale, "fr" for "fr_CA".
    popup->adjustSize();
    // Wider in languages whose labels are longer.
    setPopoverWidth(popup, codeEditorPrefsPopoverWidth(QLocale::system().name().left(2)));
    // Right edges line up and the popup stands on top of the button: with a button 120 wide and a
    // popup 253 wide, x is -133 from the button's left edge.
    popup->move(m_prefs->mapToGlobal(QPoint(m_prefs->width() - popup->width(), -popup->height())));
    m_prefsPopup = popup;
    popup->show();
}

} // namespace zunds
