#pragma once

#include <QStringList>
#include <functional>

namespace zunds {

class Prompter;

// What the font windows ask of the document window, set when it starts;
// each request does nothing while unset (no document window is open).
struct FontWindowHost
{
    std::function<void()> refreshHostedFonts;
    std::function<void()> refreshAllFonts;
    std::function<void(const QString &entry, bool refresh)> processInstallGoogleFont;
    std::function<void(const QString &family)> removeFontFromProject;
    std::function<QStringList()> hostedFontNames;
    // The missing font manager drops a family and reloads (after an install).
    std::function<void(const QString &family)> missingFontResolved;
    Prompter *prompter = nullptr;

    static FontWindowHost &shared();
    void requestRefreshHostedFonts() const
    {
        if (refreshHostedFonts)
            refreshHostedFonts();
    }
    void requestRefreshAllFonts() const
    {
        if (refreshAllFonts)
            refreshAllFonts();
    }
};

} // namespace zunds
