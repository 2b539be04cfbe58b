#pragma once

#include <QHash>
#include <QObject>
#include <functional>

namespace zunds {

// Delete and Duplicate act on whatever has the focus. Windows and sheets
// that answer them register here as they are built; the canvas is the
// answer when none of them has the focus.
class FocusedCommandTargets : public QObject
{
    Q_OBJECT
public:
    enum class Owner
    {
        PublishSheet,        // focus: the server-connections sheet is open
        PageNavigator,       // focus: its page tree has the keyboard focus and the pointer is over it
        InteractionBuilder,  // focus: its window is the key window
        ClassManager,        // focus: its window is the key window (Delete only)
        ExtensionManager,    // focus: its window is the key window (Delete only: uninstall)
        DuplicateMoveWindow, // focus: the window is open; "duplicate" opens it for the selected section
    };

    struct Target
    {
        std::function<bool()> hasFocus;
        std::function<void()> deleteAction;    // empty: the owner has no Delete
        std::function<void()> duplicateAction; // empty: the owner has no Duplicate
        // Who registered it: a later registration of the same owner (another
        // window's) is not removed by an earlier one going away.
        const void *registrant = nullptr;
    };

    static FocusedCommandTargets &instance();

    void setTarget(Owner owner, Target target);
    void removeTarget(Owner owner);
    // Removes the owner's target only while `registrant` registered it.
    void removeTarget(Owner owner, const void *registrant);
    bool hasTarget(Owner owner) const { return m_targets.contains(owner); }
    // The owner is registered and has the focus now.
    bool focused(Owner owner) const;
    // Runs the owner's Delete or Duplicate; false when it has none.
    bool runDelete(Owner owner) const;
    bool runDuplicate(Owner owner) const;

Q_SIGNALS:
    void targetsChanged();

private:
    QHash<Owner, Target> m_targets;
};

// What has the focus when Delete or Duplicate is chosen, besides the
// registered owners.
struct FocusFacts
{
    bool documentWindowKey = false;
    // A text field or text view of the document window has the focus.
    bool textViewFocused = false;
    // Any text input of the key window has the focus.
    bool textInputFocused = false;
    bool activePageIsCodePage = false;
};

enum class CommandRoute
{
    Nothing,
    PublishSheet,
    PageNavigator,
    TextDeleteForward, // delete forward in the focused text
    CodePage,          // the code-page view's selection
    Canvas,            // the canvas selection
    InteractionBuilder,
    ClassManager,
    ExtensionManager,
};

// The first rule that applies, in the order Delete and Duplicate check them.
CommandRoute routeDelete(const FocusFacts &facts, const FocusedCommandTargets &targets);
CommandRoute routeDuplicate(const FocusFacts &facts, const FocusedCommandTargets &targets);

} // namespace zunds
