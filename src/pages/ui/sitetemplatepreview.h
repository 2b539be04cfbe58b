#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QWebEngineProfile;
class QWebEngineUrlSchemeHandler;
class QWebEngineView;

namespace zunds {

// The preview of a site template in the new-project sheet: its exported
// site (the template folder's preview/) in a web view of its own. The view
// has a private profile that keeps nothing on disk, no message channel to
// the program, and reaches nothing but the files of that one preview folder;
// it stays on the page it was given (links, redirects and new windows are
// refused).
class siteTemplatePreview : public QWidget
{
    Q_OBJECT
public:
    explicit siteTemplatePreview(QWidget *parent = nullptr);
    ~siteTemplatePreview() override;

    // The address the view loads for a template folder's preview/index.html.
    static QUrl previewURL();

    // Shows the preview of the template whose template.zund is `templatePath`.
    // False, with nothing shown, when the template has no preview/index.html.
    // The same template again shows without reloading and without the note.
    bool previewSiteTemplate(const QString &templatePath);
    // Hides the preview; `searchEnabled` is told true.
    void closeSiteTemplatePreview();

    QWebEngineView *previewWebView() const { return m_view; }
    QPushButton *openTemplateBtn() const { return m_open; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *previewNote() const { return m_note; }
    bool previewLoading() const { return m_loading; }
    // The template the open button opens (the path of its template.zund).
    QString templatePath() const { return m_templatePath; }

    // The open button: the sheet opens the template.
    std::function<void(const QString &templatePath)> openTemplate;
    // The sheet's search field follows the preview (off while it shows).
    std::function<void(bool enabled)> searchEnabled;

Q_SIGNALS:
    // The preview page finished loading (ok false when it could not be shown).
    void previewLoaded(bool ok);

private:
    void setupPreviewWebView();
    void showPreviewNote();
    void hidePreviewNote();

    QWidget *m_container = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_open = nullptr;
    QLabel *m_note = nullptr;
    QTimer *m_noteTimer = nullptr;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineUrlSchemeHandler *m_files = nullptr;
    QWebEngineView *m_view = nullptr;
    QString m_templatePath;
    QString m_previewFolder;
    bool m_loading = false;
};

} // namespace zunds
