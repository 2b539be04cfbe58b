#pragma once

namespace zunds {

// The windows start-up opens. The delegate decides when; the widget side
// (app/delegate/ui) decides how they look. Each window is created once and
// brought forward on later requests.
class DelegateWindows
{
public:
    virtual ~DelegateWindows() = default;

    virtual bool termsWindowExists() const = 0;
    virtual void showTermsWindow() = 0;
    virtual void openSetUpWindow() = 0;
    // Shows the start window and refreshes its recent-projects list.
    virtual void openStartWindow() = 0;
    virtual void closeStartWindow() = 0;
    // Brings the program's visible window to the front (a second start
    // asked); false when none of its windows is visible.
    virtual bool bringToFront() = 0;
};

} // namespace zunds
