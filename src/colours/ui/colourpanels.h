#pragma once

#include "colours/colour.h"
#include "colours/palettefile.h"

#include <QVariantMap>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zunds {

class colorSlider;
class hueView;
class ScreenSampler;

// The colour update record a panel in sidebar mode reports:
// {color (QColor), name, control ("rgba", "hsba" or "palette")}.
QVariantMap colourUpdateRecord(const Colour &colour, const QString &name, const QString &control);

// Red, green, blue and alpha sliders with number fields, a hex field and the
// screen-sample button. In sidebar mode it reports `colourUpdated`; otherwise
// `colourEdited` goes to the picker (committed on mouse-up or field entry).
class rgbaColourControls : public QWidget
{
    Q_OBJECT
public:
    explicit rgbaColourControls(QWidget *parent = nullptr);

    bool sidebarMode = false;
    void setSidebarMode(bool on) { sidebarMode = on; }
    // Shows a colour without reporting it.
    void populateControls(const Colour &colour);
    Colour sliderColour() const;
    QString hexText() const;
    colorSlider *slider(int channel) const { return m_sliders[channel]; }
    QLineEdit *hexField() const { return m_hex; }
    QPushButton *colorCaptureBtn() const { return m_capture; }
    ScreenSampler *sampler() const { return m_sampler; }
    // The number field of a slider typed into (channel 0-3).
    void fieldEdited(int channel, const QString &text);
    void hexEdited(const QString &text);

Q_SIGNALS:
    void colourUpdated(const QVariantMap &record);
    // `commit`: the change ends (mouse-up, field entry, hex entry, a pick).
    void colourEdited(const Colour &colour, bool commit, bool fromSlider);

private:
    void sliderMoved(bool released);
    void showChosenColour();
    void updateSliderFills();
    void report(const Colour &colour, bool commit, bool fromSlider);

    colorSlider *m_sliders[4] = {};
    QLineEdit *m_fields[4] = {};
    QLineEdit *m_hex = nullptr;
    QPushButton *m_capture = nullptr;
    ScreenSampler *m_sampler = nullptr;
};

// Hue, saturation, brightness and alpha sliders over a saturation and
// brightness field.
class HSBColorControls : public QWidget
{
    Q_OBJECT
public:
    explicit HSBColorControls(QWidget *parent = nullptr);

    bool sidebarMode = false;
    void setSidebarMode(bool on) { sidebarMode = on; }
    // Shows a colour without reporting it; skipped while any HSB panel is
    // turning its sliders into a colour.
    void populateControls(const Colour &colour);
    void updateColorSlider();
    void updateColourFromHueView(double saturation, double brightness);
    colorSlider *slider(int index) const { return m_sliders[index]; }
    hueView *field() const { return m_field; }

Q_SIGNALS:
    void colourUpdated(const QVariantMap &record);
    void selectHSBColor(const Colour &colour);

private:
    void updateUIForHue(double hue);
    colorSlider *m_sliders[4] = {}; // hue, saturation, brightness, alpha
    hueView *m_field = nullptr;
};

// The colour lists in the support folder's Colors/ folder: pick one colour,
// or import the shown list as global swatches.
class systemColorPalettes : public QWidget
{
    Q_OBJECT
public:
    explicit systemColorPalettes(QWidget *parent = nullptr);

    bool sidebarMode = false;
    void setSidebarMode(bool on);
    // The readable lists, in file name order.
    static QList<ColourPalette> availableColorLists();
    void populatePaletteMenu();
    const ColourPalette &shownList() const;
    void selectColor(int row);
    QComboBox *paletteSelectBtn() const { return m_select; }
    QListWidget *colorTable() const { return m_table; }

Q_SIGNALS:
    void colourUpdated(const QVariantMap &record);
    void selectPaletteColor(const Colour &colour);
    // Import the shown list as swatches.
    void importColorPalette(const ColourPalette &list);

private:
    void reloadTable();
    QComboBox *m_select = nullptr;
    QListWidget *m_table = nullptr;
    QPushButton *m_import = nullptr;
    QList<ColourPalette> m_lists;
};

} // namespace zunds
