#pragma once

#include "inspector/editorcall.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace zunds {

// The inspector's interaction panels without widgets: the animation,
// scroll-effect, e-commerce and trigger panels' rules and the calls they
// send, and the program-wide state and services they share.

// What the panels read of the program; set by the document window.
struct InteractionPanelServices
{
    // The active project's interactions ({name, interaction-id, ...}) and pages ({pageId, name}).
    std::function<QVariantList()> interactions;
    std::function<QVariantList()> pages;
    // stripeUserID, paddleUserID, ecwidStoreID, snipcartApiKey, siteWebAddress.
    std::function<QVariantMap()> projectValues;
    std::function<bool()> activePageIsCode;
    std::function<void(const QString &script)> executeCodePageJS;
    std::function<void()> setProjectStateUnsaved;
    std::function<void(int tab)> openProjectSettingTab;
    std::function<void()> reducedMotionAlert;
    std::function<bool()> reduceMotion;
    // A product picture's path as the well shows it (a working copy).
    std::function<QString(const QString &path)> resolvePath;
};
InteractionPanelServices &interactionPanelServices();

// The program-wide relay between the inspector's fills (through the
// interaction hooks), the program's events and the panels.
class InteractionPanelHub : public QObject
{
    Q_OBJECT
public:
    static InteractionPanelHub &instance();

    // The animation panel's program-wide state.
    QString currentAnimStyle, currentAnimModeSuffix, currentAnimDirection;
    int animationMode = 0; // 0 Appear on Screen, 1 Mouse Over

signals:
    void animationFilled(const QVariantMap &fill);
    void scrollFXFilled(const QVariantMap &fill);
    void checkoutAccountChanged(const QString &kind);
    void interactionsChanged();
    void reduceMotionChanged();
};

// Animation panel.
EditorCall animStyleCall(const QString &style, const QString &suffix, const QString &direction);
EditorCall animSettingCall(const QString &function, const QString &suffix, const QString &value);

// Scroll effects panel.
// The class an entering or leaving side sends: its segment's class, the
// fade class for none with fade on, "-fade" appended otherwise.
QString scrollFXSideClass(bool entering, int segment, bool fade);
// What a number field posts: "" for an empty field, else the decimal of
// its leading whole number ("0" without one); the resistance is "" below 1.
QString scrollFXFieldValue(const QString &attribute, const QString &text);
// 455 points, 520 for a section with padding value 6.
int scrollFXPanelHeight(const QVariantMap &selection);

// E-commerce panel.
struct CheckoutWarning
{
    bool shown = false;
    QString message;
};
CheckoutWarning checkoutWarning(const QString &checkoutType, const QVariantMap &projectValues);
// The project settings tab "Open Project Settings" opens: 1 for a Stripe
// button with a key but no web address, else 9.
int checkoutSettingsTab(const QString &shownType, const QVariantMap &projectValues);
// A stored flag: after blanks, a sign and zeros, "Y", "y", "T", "t" or 1-9.
bool shopFlagValue(const QVariant &value);
// What a shop field sends: its text without double quotes, tabs and line
// breaks as blanks (the call's literal takes care of every other character).
QString shopFieldValue(const QString &text);
// The Paddle redirect controls for a success type.
struct PaddleSuccessControls
{
    bool pageShown = false, urlShown = false, labelShown = false;
    QString label;
};
PaddleSuccessControls paddleSuccessControls(const QString &successType);
// The "Single Purchase Only" boxes: Paddle's allows the quantity selector,
// so it sends the opposite of what it shows; Gumroad's sends what it shows.
EditorCall paddleSinglePurchaseCall(bool on);
EditorCall gumroadSinglePurchaseCall(bool on);

// Interaction triggers panel.
inline constexpr int kTriggerCount = 3;
// "click", "mouseover", "mouseleave".
const QStringList &triggerNames();
// The title a trigger's list shows for the entry's identifier: the first
// interaction with that identifier, else "None" ("" stands for None).
QString triggerInteractionName(const QVariantList &interactions, const QString &interactionID);
EditorCall setCustomInteractionTypeCall(const QString &trigger, const QString &interactionID, bool inlineMode);
// The code page's attribute change for a trigger: one {name, value, remove}.
EditorCall codePageTriggerCall(const QString &trigger, const QString &interactionID);

} // namespace zunds
