#pragma once

#include "controls/ui/dropwebview.h"
#include "assets/assethooks.h"
#include "assets/wells/assetdroprules.h"

namespace zunds {

class Prompter;

// A drop area for asset windows: files, folders and web addresses dropped
// on it become assets of the open project. It shows a page of its own whose
// loadingData(true|false) shows that work is under way.
class assetManagerWKWebView : public dropWebView
{
    Q_OBJECT
public:
    // The page's idle texts are `title` and `line` (a default when empty).
    explicit assetManagerWKWebView(QWidget *parent = nullptr, const QString &title = {}, const QString &line = {});
    ~assetManagerWKWebView() override;
    AssetDropHost &host() { return m_host; }
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // The page's idle texts: a title and a line under it.
    void showPage(const QString &title, const QString &line);

Q_SIGNALS:
    // A drop was taken in (the paths it added).
    void assetsDropped(const QStringList &added);

protected:
    bool handleDragEvent(QEvent *event) override;

private:
    Prompter &prompter();
    AssetDropHost m_host;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<Prompter> m_ownPrompter;
    AssetDropCheck m_check;
};

} // namespace zunds
