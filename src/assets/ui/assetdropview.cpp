// The asset drop area.
#include "assets/ui/assetdropview.h"

#include "controls/controltheme.h"
#include "platform/ui/qtprompter.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace zunds {

namespace {

// %1 the title, %2 the line under it, %3 the text while files are added.
const char kDropPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
html,body{margin:0;height:100%;font:13px sans-serif;color:#888;background:transparent}
body{display:flex;align-items:center;justify-content:center;text-align:center}
#idle b{display:block;font-size:16px;margin-bottom:4px}
#busy{display:none}body.loading #busy{display:block}body.loading #idle{display:none}
</style></head><body><div id="idle"><b>%1</b>%2</div><div id="busy">%3</div>
<script>function loadingData(on){document.body.classList.toggle('loading',!!on);}</script></body></html>)";

} // namespace

assetManagerWKWebView::assetManagerWKWebView(QWidget *parent, const QString &title, const QString &line)
    : dropWebView(parent), m_host(AssetDropHost::standard())
{
    // The prompter is looked up when a question is asked, not here, so one given to setPrompter
    // after construction is still used.
    m_host.well.question = [this](const QString &message, const QString &title, const QString &first,
                                  const QString &second) { return prompter().question(message, title, first, second); };
    page()->setBackgroundColor(Qt::transparent);
    // Only the title has a default; an empty line leaves the space under it blank.
    showPage(title.isEmpty() ? tr("Drop files, folders or web images here") : title, line);
}

void assetManagerWKWebView::showPage(const QString &title, const QString &line)
{
    // Both texts are escaped so that markup in them shows as plain characters. The three-argument
    // arg() fills all places in one pass, so a title containing "%2" is not expanded again.
    setHtml(QString::fromUtf8(kDropPage).arg(title.toHtmlEscaped(), line.toHtmlEscaped(), tr("Adding…").toHtmlEscaped()));
}

// Defined here because the header only forward-declares Prompter, and the unique_ptr needs the
// complete type to delete it.
assetManagerWKWebView::~assetManagerWKWebView() = default;

Prompter &assetManagerWKWebView::prompter()
{
    if (m_prompter)
        return *m_prompter;
    // Made at the first question when none was set, then kept for later ones.
    if (!m_ownPrompter)
        m_ownPrompter = std::make_unique<QtPrompter>([] { return appDarkMode(); });
    return *m_ownPrompter;
}

// The check made on entering is kept in m_check and decides the later events of the same drag. The
// four drag events return true whether taken or refused; other events return false.
bool assetManagerWKWebView::handleDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        m_check = checkAssetDrop(drag->mimeData()->urls());
        if (m_check.accepted) {
            drag->acceptProposedAction();
        } else if (!m_check.largeImage.isEmpty()) {
            // Stays the drag's target to offer the editor when the drag ends.
            drag->setDropAction(Qt::IgnoreAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (m_check.accepted)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        if (!m_check.largeImage.isEmpty()) {
            // Copied out first, since resetting m_check clears the path the hook needs.
            const QString path = m_check.largeImage;
            m_check = {};
            assetHooks().largeImageEditInAppPrompt(path);
        }
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Drags from inside the program are not taken in here.
        if (drop->source() || !m_check.accepted) {
            // A refused drop also ends the drag, so the editor offer is made here as it is on
            // leaving.
            const QString large = m_check.largeImage;
            m_check = {};
            if (!large.isEmpty())
                assetHooks().largeImageEditInAppPrompt(large);
            drop->ignore();
            return true;
        }
        m_check = {};
        executeJS(QStringLiteral("loadingData(true)"));
        const QStringList added = dropAssets(m_host, drop->mimeData()->urls());
        executeJS(QStringLiteral("loadingData(false)"));
        drop->acceptProposedAction();
        // Emitted for each accepted drop, even if the list of added paths is empty.
        Q_EMIT assetsDropped(added);
        return true;
    }
    default:
        return false;
    }
}

} // namespace zunds
