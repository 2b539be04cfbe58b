#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <functional>

namespace zunds {

// The answer of an attachment text update.
struct AttachmentUpdate
{
    bool success = false;
    QString message;
};
// Replaces the bytes of the attachment named `name` in a list of attachment
// records ({Name, Data, Path, modDate}) with `content` as UTF-8.
AttachmentUpdate updateAttachmentContent(QVariantList &attachments, const QString &name, const QString &content,
                                         bool pageAttachment);

// Which code zone the code editor shows, its text, and where each change of
// it goes: the project's containers, the selected page, the canvas's style
// elements and code widgets, or an attachment's bytes. Code-page code is
// pushed to the code-page view 0.4 s after the last change, attachment bytes
// 0.25 s after it; every other zone is stored at once.
class CodeZoneSession : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<QString()> activeProjectID;
        std::function<QString()> activePageID;
        std::function<bool()> activePageIsCodePage;
        // null: no such page.
        std::function<bool(const QString &pageID)> pageExists;
        std::function<QString(const QString &key)> projectZone;
        std::function<void(const QString &key, const QString &text)> setProjectZone;
        std::function<QString(const QString &pageID, const QString &key)> pageField;
        std::function<void(const QString &pageID, const QString &key, const QString &text)> setPageField;
        std::function<void(const QString &script)> executeCanvasJS;
        // Reloads a code page into its view (and its layer tree).
        std::function<void(const QString &pageID)> reloadCodePage;
        // The code page's working file for outside editors takes its code
        // (with the reload, 0.4 s after the last change); unset: none.
        std::function<void(const QString &pageID)> pushCodePageDocument;
        // The code page's preview takes the additional CSS again.
        std::function<void()> refreshAdditionalCSS;
        std::function<QVariantList()> codeWidgets;
        std::function<void(const QVariantList &)> setCodeWidgets;
        // Embedded asset references made showable on the canvas; unset: kept.
        std::function<QString(const QString &)> applyAssetPaths;
        // Attachments of the project the text was typed for, which need not
        // be the active one when its pause ends.
        std::function<QVariantList(const QString &projectID)> projectAttachments;
        std::function<void(const QString &projectID, const QVariantList &)> setProjectAttachments;
        std::function<QVariantList(const QString &projectID, const QString &pageID)> pageAttachments;
        std::function<void(const QString &projectID, const QString &pageID, const QVariantList &)> setPageAttachments;
        // A CSS attachment of the shown code page changed.
        std::function<void(const QString &name)> reloadCSSAttachment;
        // After every change: the used-code button and the unsaved mark.
        std::function<void()> changed;
        // A project that is not the active one changed; unset: nothing.
        std::function<void(const QString &projectID)> projectChanged;
        // The canvas's embedded-asset folder, which the editor reads as "img".
        std::function<QString()> embeddedAssetFolder;
    };

    explicit CodeZoneSession(Host host, QObject *parent = nullptr);

    QString activeCodeZone() const { return m_zone; }
    void setActiveCodeZone(const QString &key) { m_zone = key; }
    QString codeEditorFeedText() const { return m_feed; }
    void setCodeEditorFeedText(const QString &text) { m_feed = text; }
    bool codeWidgetCanvasPreview() const { return m_widgetPreview; }
    void setCodeWidgetCanvasPreview(bool on) { m_widgetPreview = on; }

    // Loads the feed text of the active zone; false (feed untouched) when
    // the active page is not found. A code widget key falls back to the
    // page's header zone.
    bool setCodeEditorDataFeed();
    // A change of the active zone's text.
    void setCodeZoneChange(const QString &text) { applyChange(m_zone, text); }
    // A change of a zone named by its own key (text from outside editors
    // never goes through the active zone).
    void applyChange(const QString &key, const QString &text);

    // Ask the canvas to send the selected element's HTML, or the CSS of one
    // of its style elements (by tag: 2 tablet, 3 mobile, 4 small mobile
    // classes, 5 swatches, 6 live backgrounds, 7 backgrounds, any other the
    // desktop classes), back as an "edit" message.
    void editZundHTML();
    void editProjectCSS(int tag);
    static QString styleElementForTag(int tag);

    // The canvas's "edit" message: zone key, separator, HTML.
    void editHandler(const QString &body);
    // Canvas widget messages.
    void loadHTMLWidgetData(const QString &body);
    void storeCodeWidgetData(const QString &body);
    void removeCodeWidgetData(const QString &id);
    void duplicateCodeWidgetData(const QString &body);
    void insertPastedCodeWidget(const QVariantList &records);
    void setHTMLWidgetPreview(bool live);

    bool codePageUpdatePending() const { return m_codePageTimer.isActive(); }
    bool attachmentUpdatePending() const { return m_attachmentTimer.isActive(); }
    // Writes attachment text still waiting for its pause now.
    void flushPendingAttachment();

Q_SIGNALS:
    // The editor should show the zone now in activeCodeZone/codeEditorFeedText.
    void zoneOpened();
    // A widget message changed the feed of the zone shown.
    void feedChanged();
    // An attachment update answered (its message).
    void attachmentUpdated(bool success, const QString &message);

private:
    QString loadFromCanvas(const QString &markup, const QString &key, bool setLive);
    void scheduleAttachment(const QString &key, const QString &text);
    void applyPendingAttachment();

    Host m_host;
    QString m_zone = QStringLiteral("headerExtraCodeGlobal");
    QString m_feed;
    bool m_widgetPreview = false;
    QTimer m_codePageTimer;
    QString m_codePageID;
    QTimer m_attachmentTimer;
    QString m_attachmentKey;
    QString m_attachmentProjectID;
    QString m_attachmentText;
};

} // namespace zunds
