#pragma once

#include "inspector/fesk/feskbuilder.h"
#include "inspector/panels/ui/inspectorpanel.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zunds {

class WellImageLoader;

class PanelRegistry;
class FeskPanel;

// The custom component panel group.
void registerFeskPanels(PanelRegistry &r);

// The stepper beside a component's number field.
class customFeskStepper : public QWidget
{
    Q_OBJECT
public:
    explicit customFeskStepper(QWidget *parent = nullptr);
    int minimum = 0, maximum = 100, value = 0;
    QPointer<QWidget> primaryField;
    // One step up (+1) or down (-1); with `command` a step of 10. Clamped.
    void step(int direction, bool command);

Q_SIGNALS:
    void stepperChanged(customFeskStepper *stepper);

private:
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

// A component's image well: three paths for 1x, 2x and 3x.
class customFeskImageWell : public QWidget
{
    Q_OBJECT
public:
    explicit customFeskImageWell(QWidget *parent = nullptr);
    QString imagePath1, imagePath2, imagePath3;
    QString targetRes = QStringLiteral("1");
    QPointer<QWidget> clearBtn;
    QString path(int resolution) const;
    void setPath(int resolution, const QString &path);
    // Shows the image of a path: a project file, or a web image (http or
    // https) loaded in the background with the image wells' size cap.
    void showImage(const QString &path);
    bool hasImage() const { return !m_image.isNull(); }
    // The shown image's own pixel size (not the thumbnail's).
    QSize imageSize() const { return m_size; }
    QString shownPath() const { return m_shownPath; }

Q_SIGNALS:
    void clicked(customFeskImageWell *well);
    // A web image arrived after showImage returned.
    void imageShown(customFeskImageWell *well);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QSize m_size;
    QString m_shownPath;
    WellImageLoader *m_loader = nullptr;
};

// The custom component tab ("36"): the controls its control list defines,
// or the missing-component panel with the store's answer. Controls send the
// value to the canvas (`sendScript`) and call the component's function in
// its script view (`sendComponentScript`); the component's script changes
// them back through the five sidebar notifications.
class FeskPanel : public InspectorPanel
{
    Q_OBJECT
public:
    explicit FeskPanel(QWidget *parent = nullptr);

    void fill(const QVariantMap &selection) override;

    // The builder's preview of a control list: the controls drawn as the
    // sidebar draws them, with each record's initial value ("*resource-path"
    // naming `resourcesFolder`). Inert: nothing reaches a canvas or a
    // component, the component notifications leave it alone, and a press on
    // a control reports its record's index.
    void showPreview(const QVariantList &uiArray, const QString &resourcesFolder, int width);
    bool isPreview() const { return m_preview; }
    const FeskPanelPlan &previewPlan() const { return m_previewPlan; }

    QWidget *customFeskView() const { return m_view; }
    int tabHeight() const { return m_tabHeight; }
    int layoutCursor() const { return m_cursor; }

    // The component's messages (JSON text bodies).
    void setSidebarUIItemValueForCustomFesk(const QVariant &body);
    void setSideBarUIitemState(const QVariant &body);
    void setSideBarUIitemEditable(const QVariant &body);
    void setSideBarUIitemHidden(const QVariant &body);
    void populateCustomFeskDropdownMenu(const QVariant &body);
    void sliderValueChanged(const QVariantMap &value);
    // The canvas's element ids for the ID selectors ({"id","area"} JSON texts).
    void processPopIDDropdown(const QStringList &elements);
    void refreshCustomFeskPageMenus();
    void refreshCustomFeskHypeMenus();

    // The missing-component panel.
    void showCustomFeskWorkingUI();
    void handleMissingFeskResults(const QVariantMap &answer);
    // The font chosen for the selector that opened the font menu.
    void applyFontToCustomFesk(const QString &font);
    bool showsWorkingIndicator() const;

Q_SIGNALS:
    // A script for the component's own page.
    void sendComponentScript(const QString &script);
    // The tab's height changed after it was built (hiding, the store's answer).
    void tabHeightChanged(int height);
    // The not-installed panel's button: open a web address, or install a package
    // (the owner asks the user first and calls installFinished).
    void openAddress(const QUrl &address);
    void installRequested(const QUrl &address, const QString &title);
    // A font change shows on the page's thumbnail.
    void refreshPageThumb();
    // The preview's control of that record was pressed.
    void previewEntryClicked(int entry);
    // An include row's button: "Fix" (missing) attaches the component's
    // includes again; "View" opens the attachments of the page or project.
    void attachmentsAction(bool missing, bool projectAttachment);

public:
    // The owner's answer to installRequested: started (working) or refused.
    void installStarted() { showCustomFeskWorkingUI(); }
    void installFinished(bool installed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void clearView();
    static bool previewPieceActs(FeskPiece piece);
    QWidget *makePiece(const FeskPieceSpec &spec);
    // The makers of the pieces, one per kind of control.
    QLabel *feskLabel(const FeskPieceSpec &spec, int pointSize, bool light);
    QWidget *makeTitleLabel(const FeskPieceSpec &spec);
    QWidget *makeSmallLabel(const FeskPieceSpec &spec);
    QWidget *makeMultiLineLabel(const FeskPieceSpec &spec);
    QWidget *makeImageInfoLabel(const FeskPieceSpec &spec);
    QWidget *makeSliderLabel(const FeskPieceSpec &spec);
    QWidget *makeTextField(const FeskPieceSpec &spec);
    QWidget *makeTextArea(const FeskPieceSpec &spec);
    QWidget *makeStepper(const FeskPieceSpec &spec);
    QWidget *makeCheckBox(const FeskPieceSpec &spec);
    QWidget *makePopup(const FeskPieceSpec &spec);
    QWidget *makeButton(const FeskPieceSpec &spec);
    QWidget *makeSegments(const FeskPieceSpec &spec);
    QWidget *makeImageWell(const FeskPieceSpec &spec);
    QWidget *makeImageReset(const FeskPieceSpec &spec);
    QWidget *makeSlider(const FeskPieceSpec &spec);
    QWidget *makeColourWell(const FeskPieceSpec &spec);
    QWidget *makeDivider(const FeskPieceSpec &spec);
    QWidget *makeAttachments(const FeskPieceSpec &spec);
    QList<QWidget *> controls() const;
    void setTabHeight(int height);
    // Control actions.
    void storeAndCall(QWidget *control, const QString &stored, const QVariantList &arguments);
    // Typing in a component field: clamped to its stepper, then stored and
    // sent on (textFieldChanged).
    void componentFieldChanged(QWidget *field);
    void textFieldChanged(QWidget *field);
    void checkBoxAction(QWidget *box);
    void segmentAction(QWidget *control);
    void sliderAction(QWidget *slider);
    void imageWellChosen(customFeskImageWell *well);
    void resetImage(QWidget *button);
    void setImageRes(QWidget *control);
    void resetSegmentedResControl(const QString &attr);
    void setImgInfoLabels(customFeskImageWell *well, const QString &path);
    void showWellImage(customFeskImageWell *well, const QString &path);
    void populatePageMenu(QWidget *popup, bool keep);
    void populateHypeMenu(QWidget *popup, bool keep);

    QWidget *m_view = nullptr;
    int m_layoutWidth = 280; // the width the controls were laid out for
    int m_cursor = 0;
    int m_tabHeight = 0;
    quint64 m_generation = 0;
    QVariantMap m_lastAnswer;
    QString m_storeTitle;
    QPointer<QPushButton> m_fontTarget; // The font selector that opened the font menu
    bool m_preview = false;
    FeskPanelPlan m_previewPlan;
};

} // namespace zunds
