/*
 * Runs the editing session of one code page between the parsed source, the preview and the host's
 * callbacks. Loading splits PHP out of the body where needed, tags the elements with ids, builds a
 * preview document and hands it to the host; once that has loaded, scripts restore scroll,
 * selection and view modes. Messages from the page come back through one handler, which updates
 * the selection or applies edits to the source and records an undo step. PHP runs and selection
 * dictionaries finish later, so a generation counter, raised by each load, lets late results be
 * recognised and dropped. The host's callbacks are optional and are tested before use.
 */
#include "code/codepages/codepagesession.h"

#include "code/codepages/codepageedits.h"
#include "code/codepages/codepageselection.h"
#include "code/codepages/phprunner.h"
#include "code/codepages/selectionfile.h"
#include "model/text/jsliteral.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcCodePage, "zunds.code.page", QtInfoMsg)

namespace zunds {

namespace {

// Compact JSON is also a valid JavaScript array, so the result can be placed straight into a
// script as an argument.
QString jsonArray(const QStringList &ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

QString textOf(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// An undo step is a variant map, so the PHP blocks travel in it in this form; blocksFromMap turns
// them back.
QVariantMap blocksAsMap(const PhpBlocks &blocks)
{
    QVariantMap map;
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Entries that aren't strings are skipped, and a value that is no map gives no blocks.
PhpBlocks blocksFromMap(const QVariant &value)
{
    PhpBlocks blocks;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            blocks.insert(it.key(), it.value().toString());
    return blocks;
}

} // namespace

// Gives the start and the end (not included) of the text between the body tags. For
// "<body><p>a</p></body>" the ">" is at 5 and the closing tag at 14, so the result is {6, 14}.
// Without an opening tag the whole code is the range; without a closing one it runs to the end of
// the code.
std::pair<qsizetype, qsizetype> bodyInnerRange(const QString &code)
{
    const qsizetype open = code.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype gt = open < 0 ? -1 : code.indexOf(u'>', open);
    if (gt < 0)
        return {0, code.size()};
    // The last closing tag counts, so the same text earlier in the body, in a script string for
    // instance, doesn't cut the range short.
    const qsizetype close = code.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (close < 0)
        return {gt + 1, code.size()};
    // A closing tag found before the end of the opening one can't bound a body, so the whole code
    // is used.
    return gt < close ? std::make_pair(gt + 1, close) : std::make_pair(qsizetype(0), code.size());
}

CodePageSession::CodePageSession(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    // One selection after another, in the order the page reported them.
    m_selectionThread.setMaxThreadCount(1);
}

// Jobs use nothing of the session but a guarded pointer. A result still queued after this wait
// finds that pointer null and does nothing.
CodePageSession::~CodePageSession()
{
    m_selectionThread.waitForDone();
}

void CodePageSession::run(const QString &script) const
{
    if (m_host.executeJS)
        m_host.executeJS(script);
}

// --- loading ---

void CodePageSession::loadPage(const pageObjPtr &page)
{
    if (!page)
        return;
    // Results still under way for an earlier load compare their own number with this one and drop
    // out.
    const quint64 generation = ++m_generation;
    // Tagged against the page as it was: unchanged elements keep their ids.
    std::unique_ptr<CodePageSource> previous;
    // Only a reload after a code edit keeps ids. The old source is copied because m_source is
    // overwritten when the new code is loaded.
    if (codeEditorReload && m_source.editable()) {
        previous = std::make_unique<CodePageSource>();
        previous->loadTagged(m_source.taggedCode(), m_source.phpBlocks());
    }
    m_page = page;
    m_phpNotice.clear();
    const QString code = page->pageCode();
    // A page without the php suffix needs no tokenizer and is shown within this call; for a PHP
    // page the rest happens in the callback.
    if (page->pageSuffix() != u"php") {
        tagAndShow(code, {}, std::move(previous));
        return;
    }
    // Only the body's inside is tokenized; the text before and after it is put back unchanged
    // around the result.
    const std::pair<qsizetype, qsizetype> body = bodyInnerRange(code);
    const qsizetype from = body.first, to = body.second;
    // A lambda that holds a unique_ptr can't be copied, so the old source sits behind a shared
    // pointer until the callback moves it out.
    auto shared = std::make_shared<std::unique_ptr<CodePageSource>>(std::move(previous));
    php::tokenizePHP(code.mid(from, to - from), {}, 0, this,
                     [this, generation, code, from, to, shared](std::optional<PhpTokens> tokens) {
                         if (generation != m_generation)
                             return;
                         QString marked = code;
                         PhpBlocks blocks;
                         if (tokens) {
                             marked = code.left(from) + tokens->html + code.mid(to);
                             blocks = tokens->blocks;
                             // The markers must give back the code byte for byte.
                             if (restorePHPBlocks(marked, blocks) != code) {
                                 // The page is then loaded with its PHP as ordinary text, as a
                                 // marker that doesn't restore exactly would alter the code on the
                                 // next save.
                                 qCWarning(lcCodePage) << "PHP blocks did not give the code back; shown as text";
                                 marked = code;
                                 blocks.clear();
                             }
                         } else if (code.mid(from, to - from).contains(QLatin1String("<?"))) {
                             // Reached only when tokenizing failed and the body has a "<?". A body
                             // without one loses nothing, so no notice is made.
                             m_phpNotice = php::interpreterPath().isEmpty()
                                               ? tr("PHP is not installed, so this page's PHP is shown as text.")
                                               : tr("This page's PHP could not be read, so it is shown as text.");
                         }
                         tagAndShow(marked, blocks, std::move(*shared));
                     });
}

// Second half of loading, shared by plain and PHP pages: fills m_source, sets the baseline for
// undo and starts the preview.
void CodePageSession::tagAndShow(const QString &markedCode, const PhpBlocks &blocks,
                                 std::unique_ptr<CodePageSource> previous)
{
    m_source.load(markedCode, blocks, previous.get());
    // The returned flag is ignored because the whole preview is built anew below.
    m_source.takePreviewStale();
    // Must come before the baseline is replaced: pageCodeEdited stores the old
    // m_sourceCodeOriginal as the step's "old-live". The flag is cleared so that one load records
    // one step.
    if (logExternalUndo) {
        pageCodeEdited();
        logExternalUndo = false;
    }
    m_sourceCodeOriginal = m_source.taggedCode();
    m_blocksOriginal = m_source.phpBlocks();
    // A fresh load empties the inspector. A reload leaves it as it is and covers the view with a
    // snapshot while the preview is replaced.
    if (!codeEditorReload) {
        setNoSelection();
    } else if (m_host.coverWithSnapshot) {
        m_host.coverWithSnapshot();
    }
    processLoadingPageCode();
    if (m_host.codeFolder)
        ensureCurrentSelectionFile(m_host.codeFolder(), getPageFramework());
}

// Puts the state held in an undo step back without tagging anew: the tagged code is loaded with
// the ids it had, so the ids in the step's selection still find their elements.
void CodePageSession::loadPageUndoState(const pageObjPtr &page, const QVariantMap &step)
{
    if (!page)
        return;
    ++m_generation;
    m_undoingCodeState = false;
    m_page = page;
    // A step without stored blocks falls back on the current ones, which the markers in its code
    // need to turn into PHP again.
    const PhpBlocks blocks = step.contains(QStringLiteral("phpBlocksOld"))
                                 ? blocksFromMap(step.value(QStringLiteral("phpBlocksOld")))
                                 : m_source.phpBlocks();
    m_source.loadTagged(step.value(QStringLiteral("old-live")).toString(), blocks);
    m_source.takePreviewStale();
    m_sourceCodeOriginal = m_source.taggedCode();
    m_blocksOriginal = m_source.phpBlocks();
    m_selection = step.value(QStringLiteral("selection")).toStringList();
    m_scrollY = step.value(QStringLiteral("scrollY")).toDouble();
    m_scrollX = step.value(QStringLiteral("scrollX")).toDouble();
    // The inspector stays empty until the new preview reports the restored selection.
    if (m_host.setSelection)
        m_host.setSelection(codePageNoSelection());
    codeEditorReload = false;
    // Read when the page reports that the selection is restored, where it picks the fade values
    // used after an undo.
    m_undoingCodeState = true;
    if (m_host.coverWithSnapshot)
        m_host.coverWithSnapshot();
    processLoadingPageCode();
    if (m_host.populateLayerTree)
        m_host.populateLayerTree();
}

// Builds the preview again from the source already held; the page's code isn't read or tagged
// again. Raising the generation drops results meant for the preview being replaced.
void CodePageSession::reloadPreview()
{
    if (!m_page)
        return;
    ++m_generation;
    processLoadingPageCode();
}

// Joins the notice about the page's structure and the one about PHP into one text. With neither,
// the host gets an empty text, so an earlier notice doesn't linger.
void CodePageSession::showNoticeForState()
{
    if (!m_host.showNotice)
        return;
    QStringList lines;
    switch (m_source.state()) {
    case CodePageSource::State::NoBody:
        lines << tr("This page has no <body> tag, so it is shown as written and its elements can't be edited "
                    "here. Edit its code instead.");
        break;
    case CodePageSource::State::TooDeep:
        lines << tr("This page is nested too deeply to edit element by element. It is shown as written and "
                    "nothing of it is changed.");
        break;
    default:
        break;
    }
    if (!m_phpNotice.isEmpty())
        lines << m_phpNotice;
    if (m_host.showNotice)
        m_host.showNotice(lines.join(u' '));
}

// Turns m_source into a document and hands it to the host, directly or after a PHP run. Nothing
// happens without a page or a host that can show one.
void CodePageSession::processLoadingPageCode()
{
    if (!m_page || !m_host.showPreview)
        return;
    const quint64 generation = m_generation;
    const CodePagePreviewInputs inputs = m_host.previewInputs ? m_host.previewInputs(m_page) : CodePagePreviewInputs();
    const QString styles = inputs.sharedStylesURL;
    const QString editorStyle = styles + QStringLiteral("zunds-editor.css");
    // The editor script lies next to the styles' folder, in js/.
    QString scripts = styles;
    // "css/" is four characters, so ".../css/" becomes ".../" and the script address
    // ".../js/zunds-editor.js". An address with another ending is kept and "js/" is added to it.
    if (scripts.endsWith(QLatin1String("css/")))
        scripts.chop(4);
    const QString editorScript = scripts + QStringLiteral("js/zunds-editor.js");
    QString document = buildCodePagePreview(m_source.taggedCode(), inputs, editorStyle);
    // Common end of both paths. It may run after a PHP process has finished, so the generation is
    // tested again. The notice is updated here because the PHP outcome may have set it just
    // before.
    auto show = [this, generation, editorScript](const QString &text) {
        if (generation != m_generation || !m_host.showPreview)
            return;
        showNoticeForState();
        m_host.showPreview(finishCodePagePreview(text, editorScript));
        ++m_loadsFinished;
        Q_EMIT previewShown();
    };
    if (m_page->pageSuffix() == u"php" && m_source.isPhpPage()) {
        // The markers become PHP code again before the run, so the output stands where the blocks
        // were, between the tagged elements.
        document = wrapPHPMarkers(document, m_source.phpBlocks());
        php::processPHPString(document, this, [this, generation, document, show](const PhpRunResult &result) {
            if (generation != m_generation)
                return;
            if (result.outcome == PhpRunResult::Outcome::Finished) {
                show(result.output);
                return;
            }
            // The run failed, yet the page is still shown, with the document as it was before the
            // run. The time limit is in milliseconds, so 5000 would read as 5 seconds.
            m_phpNotice = result.outcome == PhpRunResult::Outcome::TimedOut
                              ? tr("This page's PHP ran longer than %1 seconds and was stopped, so the page is "
                                   "shown without its output.")
                                    .arg(php::runTimeLimit() / 1000)
                              : tr("PHP could not run, so this page is shown without its output.");
            show(document);
        });
        return;
    }
    show(document);
}

// To be called once the document given to showPreview has loaded, since the scripts below call
// functions and set variables of the editor script in it.
void CodePageSession::previewLoaded()
{
    if (!m_page)
        return;
    ++m_previewsLoaded;
    // Fixed notation with one decimal keeps large offsets out of exponent form: 1234567 is written
    // as 1234567.0.
    const QString scroll = QStringLiteral("window.scrollTo({ top: %1, left: %2, behavior: 'instant' });")
                               .arg(m_scrollY, 0, 'f', 1)
                               .arg(m_scrollX, 0, 'f', 1);
    // Sent before the selection is restored, so the page knows it can't be edited by the time
    // elements are selected.
    if (!m_source.editable())
        run(QStringLiteral("zundsappReadOnly = true;"));
    if (!m_selection.isEmpty()) {
        // The restore waits for the next animation frame, after the scroll has been requested.
        run(scroll + QStringLiteral("requestAnimationFrame(function () { restoreSelection(%1, true); });")
                         .arg(jsonArray(m_selection)));
    } else {
        QString script = scroll;
        // After a reload nothing is selected on the user's behalf. As no restoreSelection runs in
        // this branch, the script itself posts the completion message that lets handleMessage fade
        // out the cover.
        if (!codeEditorReload)
            script += QStringLiteral("zundsappSelectFirstItemOnPage();");
        script += QStringLiteral("window.webkit.messageHandlers.state.postMessage({type: 'restore-selection-complete'});");
        run(script);
    }
    const QString theme = m_host.projectThemeID ? m_host.projectThemeID() : QString();
    if (!theme.isEmpty() && theme != u"none")
        run(QStringLiteral("document.body.setAttribute('data-zundsapp-theme', %1);").arg(jsLiteral(theme)));
    // Without a host callback the breakpoint defaults to 1.
    run(QStringLiteral("zundsappProjectFramework = %1;zundsappActiveBreakpoint = %2;")
            .arg(jsLiteral(getPageFramework()))
            .arg(m_host.activeBreakpoint ? m_host.activeBreakpoint() : 1));
    if (m_host.darkSiteMode && m_host.darkSiteMode())
        run(QStringLiteral("document.body.classList.add('site-dark-mode', 'dark-theme');"));
    if (m_host.outlineMode && m_host.outlineMode())
        run(QStringLiteral("document.documentElement.classList.add('outline-mode');"));
    if (m_host.wireframeMode && m_host.wireframeMode())
        run(QStringLiteral("document.documentElement.classList.add('wireframe-mode');"));
}

// --- messages ---

void CodePageSession::handleMessage(const QString &name, const QVariant &body)
{
    // A body that is a list gives an empty map here, so the selection branch reads the body
    // itself.
    const QVariantMap map = body.toMap();
    if (name == u"zundsElementsSelected") {
        // A host without this callback counts as having the code page active.
        if (m_host.isActivePageCodePage && !m_host.isActivePageCodePage())
            return;
        if (body.typeId() != QMetaType::QVariantList)
            return;
        // Only elements of this page: records of ids it does not have are dropped.
        QVariantList records;
        // Runs parallel to the records and also filters repeats: the ids a, b, a leave a and b,
        // each with its first record.
        QStringList ids;
        for (const QVariant &r : body.toList()) {
            const QString id = textOf(r.toMap(), "zundsId");
            if (m_source.element(id) && !ids.contains(id)) {
                records << r;
                ids << id;
            }
        }
        // Must be set before processSelection, which looks up the first id here to read the
        // element's HTML.
        m_selection = ids;
        if (m_host.selectLayers)
            m_host.selectLayers(ids);
        if (records.isEmpty()) {
            setNoSelection();
            // With an empty selection applySelection isn't reached, so the reload is ended here.
            codeEditorReload = false;
            return;
        }
        processSelection(records);
    } else if (name == u"zundsScrollEvent") {
        m_scrollY = qRound(map.value(QStringLiteral("y")).toDouble());
        m_scrollX = qRound(map.value(QStringLiteral("x")).toDouble());
    } else if (name == u"zundsEditor") {
        if (body.typeId() != QMetaType::QVariantMap)
            return;
        // The logged text is cut to 500 characters, as an edit can carry the markup of a whole
        // element.
        qCInfo(lcCodePage).noquote() << "Edit Item:" << QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(
                                                             QJsonDocument::Compact)).left(500);
        processCodePageEdit(map);
    } else if (name == u"selectElementInCodeEditor") {
        selectElementInCodeEditor();
    } else if (name == u"zundsWindows") {
        const QString window = textOf(map, "window");
        const bool open = map.value(QStringLiteral("open")).toBool();
        if (window == u"asset" && m_host.showAsset)
            m_host.showAsset(open, textOf(map, "path"));
        else if (window == u"icon" && m_host.showIcon)
            m_host.showIcon(open, textOf(map, "iconID"));
    } else if (name == u"insertBar") {
        // An action other than "open" closes the bar, and so does a missing one.
        if (textOf(map, "action") != u"open") {
            if (m_host.closeInsertBar)
                m_host.closeInsertBar();
            return;
        }
        QVariantMap request = map;
        const QString type = textOf(map, "type");
        // Only a page whose code has this placeholder gets a "zundCount" of 1 and true as the
        // second argument, and only for the type "zund".
        const bool framework = m_source.storedCode().contains(QLatin1String("{zunds-base-css}"));
        if (type == u"zund" && framework)
            request.insert(QStringLiteral("zundCount"), 1);
        if ((type == u"fesk" || type == u"zund") && m_host.openInsertBar)
            m_host.openInsertBar(request, type == u"zund" && framework);
    } else if (name == u"zundsContextMenu") {
        // Stored before the host is told, so the target is already known while the menu is being
        // opened.
        m_contextMenuTarget = map;
        if (m_host.contextMenu)
            m_host.contextMenu(map);
    } else if (name == u"zundsEditorState") {
        if (textOf(map, "type") == u"editingText")
            m_textElementEditing = map.value(QStringLiteral("active")).toBool();
    } else if (name == u"dragWebElement") {
        if (textOf(map, "type") == u"leave" && m_host.startElementDrag)
            m_host.startElementDrag();
    } else if (name == u"feedback") {
        if (textOf(map, "type") == u"haptic" && m_host.haptic)
            m_host.haptic();
    } else if (name == u"state") {
        if (textOf(map, "type") != u"restore-selection-complete" || !m_host.fadeOutWorkingView)
            return;
        // After an undo the cover fades at once. Otherwise it stays while the host's update timer
        // is running, as another update is then still due.
        if (m_undoingCodeState) {
            m_host.fadeOutWorkingView(0.1, 0.2);
            m_undoingCodeState = false;
        } else if (!(m_host.codePageUpdateTimerActive && m_host.codePageUpdateTimerActive())) {
            m_host.fadeOutWorkingView(0.1, 0.3);
        }
    }
}

// Collects the values here and builds the dictionary on the worker thread. The job holds copies
// only, so edits made meanwhile can't change what it reads.
void CodePageSession::processSelection(const QVariantList &records)
{
    CodeSelectionInputs inputs;
    inputs.records = records;
    inputs.pageCode = m_source.storedCode();
    inputs.phpWithBlocks = m_page && m_page->pageSuffix() == u"php" && m_source.isPhpPage();
    inputs.frameworkVersion = m_host.frameworkVersion ? m_host.frameworkVersion() : QString();
    if (records.size() == 1)
        if (const html::Element *e = m_source.element(m_selection.value(0)))
            inputs.elementHTML = m_source.storedHTML(*e, true);
    // Numbers the requests so that applySelection can tell a newer result from an older one.
    const quint64 sequence = ++m_selectionSequence;
    const quint64 generation = m_generation;
    QPointer<CodePageSession> self(this);
    m_selectionThread.start([self, inputs, sequence, generation, records] {
        const QVariantMap dictionary = codePageSelectionDictionary(inputs);
        // The result is queued to the application object, not to the session, which may be gone by
        // then. The guarded pointer is tested on the thread that runs the queued call.
        QMetaObject::invokeMethod(
            qApp,
            [self, sequence, generation, dictionary, records] {
                if (self && generation == self->m_generation)
                    self->applySelection(sequence, dictionary, records);
            },
            Qt::QueuedConnection);
    });
}

void CodePageSession::applySelection(quint64 sequence, const QVariantMap &dictionary, const QVariantList &records)
{
    // A result that isn't newer than the last one applied is ignored: once 5 is shown, 4 has no
    // effect.
    if (sequence <= m_selectionApplied)
        return;
    m_selectionApplied = sequence;
    if (m_host.setSelection)
        m_host.setSelection(dictionary);
    // An element without classes passes an empty name on.
    const QString firstClass = dictionary.value(QStringLiteral("classes")).toString().section(u' ', 0, 0);
    if (m_host.classEditorFollow)
        m_host.classEditorFollow(firstClass);
    if (dictionary.value(QStringLiteral("tag")).toString() == u"img" && m_host.selectAsset)
        m_host.selectAsset(textOf(records.value(0).toMap(), "path"));
    // The ranges are positions in the stored code, so they are computed anew for each selection
    // and written to the selection file with the records.
    m_ranges = getTextRangesForSelectedElements(m_selection);
    if (m_host.codeFolder)
        writeCurrentSelectionFile(m_host.codeFolder(), records, m_ranges, getPageFramework());
    // The first selection applied after a reload ends it; later loads start fresh unless the flag
    // is set again.
    codeEditorReload = false;
    Q_EMIT selectionApplied(dictionary);
}

// Changes only what the inspector shows; m_selection keeps its ids.
void CodePageSession::setNoSelection()
{
    if (m_host.setSelection)
        m_host.setSelection(codePageNoSelection());
}

// --- edits ---

bool CodePageSession::processCodePageEdit(const QVariantMap &edit)
{
    // The edit works on m_source alone. The undo step, the preview and the layers follow only when
    // it reports a change.
    CodeEditContext context;
    context.selection = m_selection;
    context.textChanged = m_host.elementHTMLChanged;
    context.storedAssetPaths = m_host.storedAssetPaths;
    if (!applyCodeEdit(m_source, edit, context))
        return false;
    pageCodeEdited();
    // Markup written out anew may read differently from what the page
    // shows: the preview follows the code.
    if (m_source.takePreviewStale()) {
        // Makes previewLoaded leave the first element unselected if there is no selection to
        // restore.
        codeEditorReload = true;
        processLoadingPageCode();
    }
    if (codeEditChangesLayers(edit.value(QStringLiteral("type")).toString()) && m_host.populateLayerTree)
        m_host.populateLayerTree();
    return true;
}

// Records the change from the last baseline to the current source as one undo step. The "live"
// texts are tagged code, the plain ones the code as stored.
void CodePageSession::pageCodeEdited()
{
    if (!m_page)
        return;
    const QString tagged = m_source.taggedCode();
    QVariantMap step;
    // Read from the page object before new code is written to it, so it still holds the state
    // before the edit.
    step.insert(QStringLiteral("old"), m_page->pageCode());
    step.insert(QStringLiteral("new"), m_source.storedCode());
    step.insert(QStringLiteral("old-live"), m_sourceCodeOriginal);
    step.insert(QStringLiteral("new-live"), tagged);
    step.insert(QStringLiteral("htmlDoc"), extractBodyInnerHTML(tagged));
    step.insert(QStringLiteral("htmlDocOld"), extractBodyInnerHTML(m_sourceCodeOriginal));
    step.insert(QStringLiteral("phpBlocks"), blocksAsMap(m_source.phpBlocks()));
    step.insert(QStringLiteral("phpBlocksOld"), blocksAsMap(m_blocksOriginal));
    step.insert(QStringLiteral("scrollY"), m_scrollY);
    step.insert(QStringLiteral("scrollX"), m_scrollX);
    step.insert(QStringLiteral("selection"), m_selection);
    // With an undo callback the host receives the step and the page isn't written here; without
    // one the new code goes straight into the page and no step is kept.
    if (m_host.createUndoState)
        m_host.createUndoState(step);
    else
        m_page->setPageCode(m_source.storedCode());
    // The next step starts from this state. Without it, each step would reach back to the code as
    // first loaded.
    m_sourceCodeOriginal = tagged;
    m_blocksOriginal = m_source.phpBlocks();
    Q_EMIT pageCodeChanged();
}

// Replaces an element's content, for instance from the element HTML panel. True means the request
// was accepted: on a PHP page the change follows when the tokenizer answers, and may still be
// dropped.
bool CodePageSession::setInnerHTML(const QString &html, const QString &nodeID)
{
    if (nodeID.isEmpty() || !m_source.editable() || !m_source.element(nodeID))
        return false;
    const quint64 generation = m_generation;
    auto apply = [this, generation, nodeID](const QString &markup, const PhpBlocks &blocks) {
        // The element is looked up again by id, as the tree may have changed while the tokenizer
        // ran and an earlier pointer could be dangling.
        html::Element *e = m_source.element(nodeID);
        if (generation != m_generation || !e)
            return;
        // The new blocks go in before the markup that refers to them, so its markers can be
        // resolved from then on.
        m_source.addPhpBlocks(blocks);
        const QString tagged = tagCodePageFragment(markup, QString());
        if (!m_source.replaceContentHTML(*e, tagged))
            return;
        const QString preview = tagged;
        auto update = [this, nodeID](const QString &text) {
            // One JSON array carries both arguments, which takes care of quotes and line breaks in
            // the markup. The script reads the array's item 0 as the id and item 1 as the text.
            const QString json = QString::fromUtf8(
                QJsonDocument(QJsonArray{nodeID, text}).toJson(QJsonDocument::Compact));
            run(QStringLiteral("zundsappUpdateElementInnerHTML(%1[0], %1[1]);").arg(json));
        };
        if (m_page && m_page->pageSuffix() == u"php" && m_source.isPhpPage()) {
            // Only the preview waits for this run; the undo step below is recorded without it. If
            // PHP fails, the markup is shown as it was before the run.
            php::processPHPString(wrapPHPMarkers(preview, m_source.phpBlocks()), this,
                                  [update, preview](const PhpRunResult &r) {
                                      update(r.outcome == PhpRunResult::Outcome::Finished ? r.output : preview);
                                  });
        } else {
            update(preview);
        }
        pageCodeEdited();
        if (m_host.populateLayerTree)
            m_host.populateLayerTree();
    };
    if (m_page && m_page->pageSuffix() == u"php") {
        // New PHP blocks take new numbers: the old ones stay as undo needs them.
        const int start = nextPHPBlockIndex(m_source.phpBlocks().keys());
        // If the new markup can't be tokenized, it is applied as plain text without blocks.
        php::tokenizePHP(html, {}, start, this, [apply, html](std::optional<PhpTokens> tokens) {
            if (tokens)
                apply(tokens->html, tokens->blocks);
            else
                apply(html, {});
        });
    } else {
        apply(html, {});
    }
    return true;
}

// --- selection and page calls ---

void CodePageSession::refreshSelectedItemsAndScroll(bool scroll)
{
    // With a selection the page is asked to restore it; without one the inspector is emptied and a
    // pending reload ended, as in handleMessage.
    if (!m_selection.isEmpty()) {
        run(QStringLiteral("restoreSelection(%1, %2);").arg(jsonArray(m_selection), scroll ? "true" : "false"));
        return;
    }
    setNoSelection();
    codeEditorReload = false;
}

void CodePageSession::updateSelectionOverlayPositions()
{
    if (!m_selection.isEmpty())
        run(QStringLiteral("updateSelectionOverlays();"));
}

void CodePageSession::updateProjectCSS(const QString &key, const QString &css)
{
    // Both texts are filled in by one arg call, so a "%2" inside the CSS isn't taken for a
    // placeholder. If the page has no element with this id, the script does nothing.
    run(QStringLiteral("var tag = document.getElementById(%1);if (tag) {tag.textContent = %2;}")
            .arg(jsLiteral(QStringLiteral("zundsapp-proj-css-breakpoint-") + key), jsLiteral(css)));
}

void CodePageSession::updateProjectSwatchCSS(const QString &css)
{
    run(QStringLiteral("var tag = document.getElementById('zundsapp-proj-css-swatches');if (tag) {tag.textContent = "
                       "%1;}")
            .arg(jsLiteral(css)));
}

void CodePageSession::updateHostedFonts(const QString &css)
{
    run(QStringLiteral("var tag = document.getElementById('google-fonts');if (tag) {tag.textContent = %1;}")
            .arg(jsLiteral(css)));
}

// Worked out anew from the stored code on each call, so an edit that changes the page's framework
// placeholders takes effect at once.
QString CodePageSession::getPageFramework() const
{
    return codePageFrameworkKey(m_source.storedCode(), m_host.frameworkVersion ? m_host.frameworkVersion() : QString());
}

layerTreeLayerList CodePageSession::getCodePageLayerTreeArray() const
{
    return codePageLayers(m_source);
}

// Ids without an element or a stored range are skipped, so the result can be shorter than the
// list; each entry therefore carries its id.
QVariantList CodePageSession::getTextRangesForSelectedElements(const QStringList &ids) const
{
    QVariantList ranges;
    for (const QString &id : ids) {
        const html::Element *e = m_source.element(id);
        const auto range = e ? m_source.storedRange(*e) : std::nullopt;
        if (!range)
            continue;
        ranges.append(QVariantMap{{QStringLiteral("start"), range->first},
                                  {QStringLiteral("end"), range->second},
                                  {QStringLiteral("zundID"), id}});
    }
    return ranges;
}

// Refreshes the ranges, as edits since the last selection may have shifted the positions.
void CodePageSession::selectElementInCodeEditor()
{
    m_ranges = getTextRangesForSelectedElements(m_selection);
}

// Joins the stored markup in the order of the selection, one element after another on new lines.
// Missing elements and empty texts add no blank lines.
QString CodePageSession::selectedElementsHTML() const
{
    QStringList pieces;
    for (const QString &id : m_selection)
        if (const html::Element *e = m_source.element(id)) {
            const QString text = m_source.storedHTML(*e, false);
            if (!text.isEmpty())
                pieces << text;
        }
    return pieces.join(u'\n');
}

} // namespace zunds
