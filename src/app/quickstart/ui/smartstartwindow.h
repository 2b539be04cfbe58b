#pragma once

#include "app/quickstart/quickstart.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zunds {

class QuickStartSession;
class colorPickerWell;
class fontSelectBtn;
class progressMarkers;

// The quick start's logo well: the picture and its path, a button to choose a
// file, a clear button, and file drops.
class smartStartLogoWell : public QWidget
{
    Q_OBJECT
public:
    explicit smartStartLogoWell(QWidget *parent = nullptr);
    void showImage(const QString &path);
    QString path() const { return m_path; }
    QToolButton *clearButton() const { return m_clear; }
    QPushButton *chooseButton() const { return m_choose; }

Q_SIGNALS:
    void chooseRequested();
    void dropped(const QString &path);
    void clearRequested();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QLabel *m_image = nullptr;
    QLabel *m_pathLabel = nullptr;
    QPushButton *m_choose = nullptr;
    QToolButton *m_clear = nullptr;
    QString m_path;
};

// The quick start: four slides (site name, logo, brand colours, typefaces)
// with Next/Skip/Done, Back and progress dots. Every change goes straight into
// the open project through the session.
class smartStartWindow : public QWidget
{
    Q_OBJECT
public:
    explicit smartStartWindow(QuickStartSession *session, QWidget *parent = nullptr);

    // The logo chooser ("Select an Asset"); tests replace it.
    std::function<QString()> selectLogoFile;
    // The panel stops dimming while a theme is applied (set by the panel's owner).
    std::function<void(bool)> preventDimming;

    void setInitialState();
    void loadSlide(bool next);
    void setNextBtnState(bool entered);
    void setupComplete();

    int slideIndex() const { return m_nav.index(); }
    QStackedWidget *slidesViewContainer() const { return m_slides; }
    progressMarkers *progressDots() const { return m_dots; }
    QPushButton *nextBtn() const { return m_next; }
    QPushButton *backBtn() const { return m_back; }
    QLineEdit *companyNameField() const { return m_nameField; }
    smartStartLogoWell *logoImageWell() const { return m_logoWell; }
    QToolButton *themeSelectionBtn() const { return m_themeButton; }
    QList<colorPickerWell *> colourWells() const { return m_wells; }
    fontSelectBtn *typefaceMenuButton() const { return m_headingFont; }
    fontSelectBtn *paragraphTypefaceMenuButton() const { return m_paragraphFont; }

Q_SIGNALS:
    // "Done" on the last slide: the panel closes.
    void finished();

private:
    QWidget *makeSlide(const QString &title, const QString &description, QVBoxLayout **body);
    void buildNameSlide();
    void buildLogoSlide();
    void buildColoursSlide();
    void buildFontsSlide();
    void showSlide();
    void populateSwatchTable();
    void populateColourThemeMenu();
    void applyColourTheme(const quickstart::ColourTheme &theme);
    void refreshButtons();

    QuickStartSession *m_session;
    quickstart::Navigation m_nav;
    QStackedWidget *m_slides = nullptr;
    progressMarkers *m_dots = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_back = nullptr;
    QLineEdit *m_nameField = nullptr;
    smartStartLogoWell *m_logoWell = nullptr;
    QToolButton *m_themeButton = nullptr;
    QVBoxLayout *m_swatchRows = nullptr;
    QList<colorPickerWell *> m_wells;
    fontSelectBtn *m_headingFont = nullptr;
    fontSelectBtn *m_paragraphFont = nullptr;
};

} // namespace zunds
