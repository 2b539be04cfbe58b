#pragma once

#include "assets/ui/dropwebview.h"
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
    explicit assetManagerWKWebView(QWidget *parent = nullptr);
    ~assetManagerWKWebView() override;
    AssetDropHost &host() { return m_host; }
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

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
