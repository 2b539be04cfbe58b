#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QWebEngineView;

namespace zunds {

class HeldTyping;
class ScriptMessageBridge;

// The code text field every code-editing place of the program uses: a
// CodeMirror page in a web view of its own (line numbers, colouring of
// HTML, CSS or JavaScript, Tab/Shift+Tab indenting of whole lines,
// Shift+Backspace outdenting, tag, property and image completion) and a
// native copy of its text, kept exact by each change the page posts.
// text() is that copy: synchronous, and every character the user typed
// stays (carriage returns, U+2028, tabs).
class CodeTextField : public QWidget
{
    Q_OBJECT
public:
    // Colouring: 0 HTML, 1 CSS, 3 JavaScript, anything else none.
    enum Syntax { HTML = 0, CSS = 1, JavaScript = 3, Plain = 2 };

    explicit CodeTextField(QWidget *parent = nullptr);
    ~CodeTextField() override;

    QString text() const { return m_text; }
    // Loads a text: the undo history starts again and no textEdited follows.
    void setText(const QString &text);

    int syntaxType() const { return m_syntaxType; }
    void setSyntaxType(int type);
    bool enableAutoComplete() const { return m_autoComplete; }
    void setEnableAutoComplete(bool on);
    // The text is CSS: property completion after "{" and ";" everywhere.
    bool cssMode() const { return m_cssMode; }
    void setCssMode(bool on);
    bool noWrap() const { return m_noWrap; }
    void setNoWrap(bool on);
    // Above 0: lines wrap at this fixed width (the text scrolls sideways in
    // a narrower view); below 0: at the view's width whatever noWrap says;
    // 0: noWrap decides.
    int wrapWidth() const { return m_wrapWidth; }
    void setWrapWidth(int width);
    // Off: the field keeps no typing history; its undo and redo keys are
    // handed to the host as undoKey.
    void setOwnHistory(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // The project's asset paths, offered after "img/".
    void setAssetPaths(const QStringList &paths);
    // Typeface and size from the user's code preferences (codeTextTypeFace,
    // codeTextSize, wrapLines), read again.
    void setEditorFont();

    // Selects every given [start, end] range that lies in the text; the
    // first of them is scrolled into view. None that does leaves the selection.
    void setSelectionRanges(const QList<QPair<int, int>> &ranges);
    // Text put in as if typed, so it flows out as textEdited: the whole text
    // replaced, or the selection.
    void replaceContent(const QString &text);
    void appendContent(const QString &text);

    // The selection as the page last reported it (UTF-16 offsets).
    int anchor() const { return m_anchor; }
    int caret() const { return m_head; }
    bool completionOpen() const { return m_completionOpen; }
    QStringList completionItems() const { return m_completionItems; }

    // The editor page is loaded when the field first shows, or by this.
    void loadPage();
    bool isReady() const { return m_ready; }
    // The page holds the text last given to setText (no load on its way).
    bool textInPage() const { return m_ready && !m_textPending && m_loadsPending == 0; }
    // The text inside the page has the keyboard focus.
    bool textHasFocus() const { return m_textFocused; }
    QWebEngineView *webView() const { return m_view; }
    // Runs a script in the page (after it is ready).
    void runScript(const QString &script);

Q_SIGNALS:
    void ready();
    // The user (or replaceContent/appendContent) changed the text.
    void textEdited();
    // A text from setText is in the page.
    void textLoaded();
    void selectionMoved(int anchor, int caret);
    void completionChanged(bool open, const QStringList &items);
    void completionAccepted();
    void undoKey(bool redo);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleMessage(const QString &name, const QVariant &body);
    void applyChanges(const QVariantList &changes, int length);
    void configure(const QVariantMap &options);
    bool darkPalette() const;
    // Keys held until the page is ready join the scripts waiting for it.
    void queueHeldKeys();

    QWebEngineView *m_view;
    ScriptMessageBridge *m_bridge;
    QString m_text;
    QString m_pageText; // what the page was last given
    bool m_ready = false;
    bool m_pageLoading = false;
    bool m_textPending = false;
    QStringList m_waiting;
    // Of m_waiting: how many came before the text waiting to go in.
    qsizetype m_textAt = 0;
    HeldTyping *m_heldKeys;
    int m_syntaxType = HTML;
    bool m_autoComplete = false;
    bool m_cssMode = false;
    bool m_noWrap = false;
    int m_wrapWidth = 0;
    bool m_dark = false;
    bool m_readOnly = false;
    bool m_textFocused = false;
    int m_loadsPending = 0;
    bool m_ownHistory = true;
    QWidget *m_watchedProxy = nullptr;
    QStringList m_assets;
    int m_anchor = 0;
    int m_head = 0;
    bool m_completionOpen = false;
    QStringList m_completionItems;
};

} // namespace zunds
