/*
 * Declares the inspector panels and embedded widgets that edit an element's animation, scroll
 * effects, checkout and custom interaction triggers. The InspectorPanel subclasses receive the
 * selection as a QVariantMap through fill, while the plain QWidget classes receive their data
 * through populateOptionValues. The plain widgets pass scripts outward through their sendScript
 * signal, so whoever embeds one has to connect it. One of them, customInteractionsVC, holds on to
 * a map so that it can populate itself again, and customInteractionsSidebarController keeps such a
 * widget inside a panel.
 */
#pragma once

#include "inspector/panels/ui/inspectorpanel.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zunds {

// Forward declarations are enough for the pointers and references below, so a source file that
// calls into one of these types has to include its full header.
class PanelRegistry;
class appImageWell;
class appSegmentedControl;
class sidebar;

// The inspector's Animation section: the style an element plays as it comes
// into view or while the mouse is over it, with its direction, speed, delay
// and loops.
class animControlsViewController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit animControlsViewController(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

    // The getters hand out non-const widgets from a const panel without giving up ownership. A
    // caller can therefore change a control directly, but must not delete it.
    QComboBox *animTypeBtn() const { return m_type; }
    QComboBox *animStyleBtn() const { return m_style; }
    appSegmentedControl *animDirectionSeg() const { return m_direction; }
    QWidget *animDirectionOptView() const { return m_directionView; }
    QWidget *lowerAnimControls() const { return m_lower; }
    QComboBox *animSpeedBtn() const { return m_speed; }
    QComboBox *animDelayBtn() const { return m_delay; }
    QComboBox *animLoopsBtn() const { return m_loops; }
    QPushButton *clearStyleBtn() const { return m_clear; }
    QToolButton *reducedMotionBtn() const { return m_reducedMotion; }

private:
    void showFill(const QVariantMap &fill);
    void setAnimationType();
    void setAnimStyle();
    void showStyleEntries(bool hoverMode);
    sidebar *hostSidebar() const;

    // Each name on a shared line needs its own star and its own nullptr, because neither carries
    // over to the next name. A control that is not built yet then reads as null instead of
    // garbage.
    QComboBox *m_type = nullptr, *m_style = nullptr, *m_speed = nullptr, *m_delay = nullptr, *m_loops = nullptr;
    appSegmentedControl *m_direction = nullptr;
    QWidget *m_directionView = nullptr, *m_lower = nullptr;
    QPushButton *m_clear = nullptr;
    QToolButton *m_reducedMotion = nullptr;
    // Held by value, so it does not depend on the lifetime of the map passed to fill.
    QVariantMap m_selection;
};

// The inspector's Scroll FX section.
class scrollFXControlsViewController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit scrollFXControlsViewController(QWidget *parent = nullptr);
    // Unlike the Animation panel, this class has no member of its own to hold the map, so the
    // reference must not be relied on after the call.
    void fill(const QVariantMap &selection) override;

    appSegmentedControl *scrollInDirSeg() const { return m_in; }
    appSegmentedControl *scrollOutDirSeg() const { return m_out; }
    appSegmentedControl *scrollZoomSeg() const { return m_zoom; }
    appSegmentedControl *scrollInRotateSeg() const { return m_rotateIn; }
    appSegmentedControl *scrollOutRotateSeg() const { return m_rotateOut; }
    QCheckBox *scrollFXfadeInCheck() const { return m_fadeIn; }
    QCheckBox *scrollFXfadeOutCheck() const { return m_fadeOut; }
    QCheckBox *scrollFXcontinuousCheck() const { return m_continuous; }
    QLineEdit *resistanceField() const { return m_resistance; }
    QLineEdit *delayField() const { return m_delayField; }
    QLineEdit *lockDistanceField() const { return m_lock; }
    QPushButton *clearStyleBtn() const { return m_clear; }

private:
    void showFill(const QVariantMap &fill);
    void setScrollFXDirection(bool entering);
    void setHasValTitleMarker();
    // The name and the attribute are both passed in, so one helper can serve several line edits
    // that differ only in those two strings.
    QLineEdit *numberField(const char *name, const QString &attribute);

    appSegmentedControl *m_in = nullptr, *m_out = nullptr, *m_zoom = nullptr, *m_rotateIn = nullptr,
                        *m_rotateOut = nullptr;
    QCheckBox *m_fadeIn = nullptr, *m_fadeOut = nullptr, *m_continuous = nullptr;
    QLineEdit *m_resistance = nullptr, *m_delayField = nullptr, *m_lock = nullptr;
    QPushButton *m_clear = nullptr;
    // No getter exposes this button, unlike reducedMotionBtn in the Animation panel.
    QToolButton *m_reducedMotion = nullptr;
};

// A buy button's checkout, shown inside the link interaction section when
// its type is the e-commerce one.
class eCommerceInteractionVC : public QWidget
{
    Q_OBJECT
public:
    explicit eCommerceInteractionVC(QWidget *parent = nullptr);
    void populateOptionValues(const QVariantMap &interaction);
    void toggleCheckoutWarningBtn(const QString &type);

    QComboBox *checkoutSelectBtn() const { return m_checkout; }
    QToolButton *warningBtn() const { return m_warning; }
    QString warningMessage() const { return m_warningText; }
    void openProjectSettings();

signals:
    // Emitting this has no effect until a receiver is connected.
    void sendScript(const QString &script);

private:
    // EditorCall is not declared here and arrives through inspectorpanel.h, so that include is
    // needed even though this class is a plain QWidget.
    void send(const EditorCall &call);
    void edited();
    QLineEdit *attributeField(QFormLayout *form, const char *label, const char *outlet, const QString &attribute,
                              const char *tip);
    QComboBox *pageList(const char *outlet);
    void populatePageMenu(QComboBox *box, bool keepSelection);
    void selectPage(QComboBox *box, const QString &pageID);
    void processPaddleSetSuccessType(const QString &type);
    void setSnipcartImgWell(const QString &path);

    QComboBox *m_checkout = nullptr;
    QToolButton *m_warning = nullptr;
    QString m_warningText;
    QWidget *m_stripe = nullptr, *m_paddle = nullptr, *m_gumroad = nullptr, *m_ecwid = nullptr, *m_snipcart = nullptr;
    QComboBox *m_stripeType = nullptr, *m_stripeSuccess = nullptr, *m_stripeCancel = nullptr;
    QLineEdit *m_stripePrice = nullptr, *m_stripeQuantity = nullptr;
    QLineEdit *m_paddleProduct = nullptr, *m_paddleQuantity = nullptr, *m_paddleCoupon = nullptr, *m_paddleURL = nullptr;
    QCheckBox *m_paddleSingle = nullptr;
    QComboBox *m_paddleSuccessType = nullptr, *m_paddlePage = nullptr;
    QLabel *m_paddleTargetLabel = nullptr;
    QLineEdit *m_gumroadURL = nullptr;
    QCheckBox *m_gumroadSingle = nullptr;
    QLineEdit *m_ecwidProduct = nullptr;
    QLineEdit *m_snipcartProduct = nullptr, *m_snipcartName = nullptr, *m_snipcartPrice = nullptr,
              *m_snipcartDescription = nullptr;
    QComboBox *m_snipcartPage = nullptr;
    appImageWell *m_snipcartImage = nullptr;
    QLabel *m_snipcartImageName = nullptr;
    QLabel *m_snipcartImageSize = nullptr;
    QToolButton *m_snipcartClear = nullptr;
};

// The three trigger lists (click, mouse over, mouse leave) that bind the
// project's custom interactions to the selected element.
class customInteractionsVC : public QWidget
{
    Q_OBJECT
public:
    // Pass the flag explicitly: a lone widget pointer in parentheses would convert to bool, be
    // taken as inlineMode and leave the parent null.
    explicit customInteractionsVC(bool inlineMode, QWidget *parent = nullptr);
    void populateOptionValues(const QVariantMap &entry);
    // The argument is a reference to m_active itself, so populateOptionValues must not clear
    // m_active before it has finished reading its entry.
    void refreshInteractions() { populateOptionValues(m_active); }
    // QList::value returns nullptr for an index outside the list, so callers have to check the
    // result when the trigger may be out of range or the lists are not built yet.
    QComboBox *list(int trigger) const { return m_lists.value(trigger); }
    bool inlineInteractionMode() const { return m_inline; }
    // A reference to the live member: its contents change when m_active does, so take a copy to
    // compare before and after.
    const QVariantMap &activeInteractionData() const { return m_active; }

signals:
    void sendScript(const QString &script);

private:
    void setCustomInteraction(int trigger);

    bool m_inline = true;
    QList<QComboBox *> m_lists;
    QVariantMap m_active;
};

// The inspector's Interactions section: the trigger lists of the selection.
class customInteractionsSidebarController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit customInteractionsSidebarController(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    customInteractionsVC *customInteractionsViewController() const { return m_panel; }

private:
    customInteractionsVC *m_panel = nullptr;
};

// Adds the Animation, Scroll FX and Interactions sections to the inspector.
void registerInteractionPanels(PanelRegistry &registry);

} // namespace zunds
