/*
 * Three panels turn user input into a Colour and report it by signal: channel sliders with number
 * and hex fields, hue sliders with a saturation and brightness field, and the colour lists read
 * from disk. In sidebar mode a panel emits colourUpdated with a record; otherwise it emits its own
 * signal with the bare Colour. The two slider panels are loaded through populateControls and read
 * their colour back from the sliders, so these hold the current state. Two values are shared by
 * all instances: the HSB update guard and the name of the shown palette list.
 */
#include "colours/ui/colourpanels.h"

#include "colours/colourcontrols.h"
#include "colours/colourtext.h"
#include "colours/ui/colorslider.h"
#include "colours/ui/screensampler.h"
#include "platform/supportpaths.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// True while an HSB panel turns its sliders into a colour: every HSB panel
// then ignores the picker's refresh, so its sliders are not moved back.
bool s_hsbUpdateGuard = false;

QLineEdit *numberField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setFixedWidth(44);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// The shown list is one for every palette panel of the program.
QString &shownListName()
{
    // Built on first use and returned by reference, so callers assign through the function as well
    // as read from it.
    static QString name;
    return name;
}

} // namespace

QVariantMap colourUpdateRecord(const Colour &colour, const QString &name, const QString &control)
{
    return {{QStringLiteral("color"), colour.toQColor()},
            {QStringLiteral("name"), name},
            {QStringLiteral("control"), control}};
}

// --- RGBA ---

rgbaColourControls::rgbaColourControls(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    const char *names[4] = {"R", "G", "B", "A"};
    for (int i = 0; i < 4; ++i) {
        m_sliders[i] = new colorSlider(colorSlider::Track::Gradient, this);
        m_sliders[i]->isAlpha = i == 3;
        // Rows 0 to 2 are colour channels on a 0 to 255 scale; row 3 is alpha on a 0 to 1 scale.
        // The row number is also the channel number used throughout the class.
        m_sliders[i]->setRange(0, i == 3 ? 1 : 255);
        m_fields[i] = numberField(this);
        m_sliders[i]->setOutputLabel(m_fields[i]);
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), this), i, 0);
        grid->addWidget(m_sliders[i], i, 1);
        grid->addWidget(m_fields[i], i, 2);
        // Alpha is raised before sliderMoved reads the sliders, so the reported colour is already
        // opaque: dragging red with alpha at 0 reports alpha 1, while an alpha of 0.2 stays. The
        // alpha slider is exempt, or it could not be dragged down to 0.
        connect(m_sliders[i], &colorSlider::sliderMoved, this, [this, i](double, bool released) {
            if (i != 3)
                showChosenColour();
            sliderMoved(released);
        });
        connect(m_sliders[i], &colorSlider::labelEdited, this, [this, i](const QString &text) { fieldEdited(i, text); });
    }
    m_hex = new QLineEdit(this);
    m_hex->setObjectName(QStringLiteral("hexField"));
    m_capture = new QPushButton(tr("Sample"), this);
    m_capture->setObjectName(QStringLiteral("colorCaptureBtn"));
    m_sampler = new ScreenSampler(this);
    // An empty reason means sampling works here; a non-empty one disables the button and becomes
    // its tooltip.
    const QString reason = ScreenSampler::unavailableReason();
    m_capture->setEnabled(reason.isEmpty());
    m_capture->setToolTip(reason.isEmpty() ? tr("Pick a colour from the screen") : reason);
    grid->addWidget(m_hex, 4, 1);
    grid->addWidget(m_capture, 4, 2);
    connect(m_hex, &QLineEdit::textEdited, this, &rgbaColourControls::hexEdited);
    connect(m_capture, &QPushButton::clicked, m_sampler, &ScreenSampler::start);
    // A sampled colour has no drag that could end later, so it is committed at once.
    connect(m_sampler, &ScreenSampler::picked, this, [this](const Colour &colour) {
        populateControls(colour);
        report(colour, true, false);
    });
    populateControls(Colour::rgb(1, 1, 1));
}

// Composes the four slider values and converts them with allToNSColor, the same function hexEdited
// uses for typed text.
Colour rgbaColourControls::sliderColour() const
{
    return allToNSColor(composeSliderRGBA(m_sliders[0]->floatValue(), m_sliders[1]->floatValue(),
                                          m_sliders[2]->floatValue(), m_sliders[3]->floatValue()),
                        {});
}

QString rgbaColourControls::hexText() const
{
    return m_hex->text();
}

// Colour components run from 0 to 1, so red, green and blue are scaled by 255 (0.2 becomes 51) and
// alpha is passed as it is. The sliders must be set before updateSliderFills, which reads them
// back.
void rgbaColourControls::populateControls(const Colour &colour)
{
    const Colour c = checkColourProfileOld(colour);
    m_sliders[0]->setFloatValue(c.red() * 255.0);
    m_sliders[1]->setFloatValue(c.green() * 255.0);
    m_sliders[2]->setFloatValue(c.blue() * 255.0);
    m_sliders[3]->setFloatValue(c.alpha());
    updateSliderFills();
    m_hex->setText(convertNSColorToHexString(c));
}

// The track colours are worked out from red, green and blue together, so moving one slider means
// all four tracks are set and repainted.
void rgbaColourControls::updateSliderFills()
{
    const auto fills = rgbaSliderFills(m_sliders[0]->floatValue(), m_sliders[1]->floatValue(), m_sliders[2]->floatValue());
    for (int i = 0; i < 4; ++i) {
        m_sliders[i]->colorA = fills[size_t(i)].first;
        m_sliders[i]->colorB = fills[size_t(i)].second;
        m_sliders[i]->update();
    }
}

// Shared last step for slider drags and typed numbers. The released flag becomes the commit flag,
// so a drag sends uncommitted colours until the mouse button goes up.
void rgbaColourControls::sliderMoved(bool released)
{
    const Colour colour = sliderColour();
    m_hex->setText(convertNSColorToHexString(colour));
    updateSliderFills();
    report(colour, released, true);
}

// The text is clamped to the channel's range and the resulting number is written back, so field
// and slider agree even after input that is out of range.
void rgbaColourControls::fieldEdited(int channel, const QString &text)
{
    if (channel == 3) {
        const double alpha = clampAlphaField(text);
        m_sliders[3]->setFloatValue(alpha);
        m_fields[3]->setText(QString::number(alpha));
    } else {
        const int value = clampChannelField(text);
        m_sliders[channel]->setFloatValue(value);
        m_fields[channel]->setText(QString::number(value));
        showChosenColour();
    }
    // Not a mouse-up: the picker commits it only for wells that push field changes.
    sliderMoved(false);
}

void rgbaColourControls::showChosenColour()
{
    // A colour chosen while nothing was set (fully see-through) is meant to
    // be seen: it comes opaque.
    if (m_sliders[3]->floatValue() <= 0)
        m_sliders[3]->setFloatValue(1);
}

void rgbaColourControls::hexEdited(const QString &text)
{
    const QString cleaned = cleanHexFieldText(text);
    // Writing the cleaned text back does not call this method again, because QLineEdit emits
    // textEdited for user edits but not for setText.
    if (cleaned != text)
        m_hex->setText(cleaned);
    // Seven characters is the length of a # with six digits. Until the text has that length, the
    // sliders stay as they are and nothing is reported.
    if (cleaned.size() != 7)
        return;
    const Colour colour = allToNSColor(cleaned, {});
    // populateControls rewrites the hex field from the converted colour, so the typed text is kept
    // and put back afterwards.
    const QString keep = cleaned;
    populateControls(colour);
    m_hex->setText(keep);
    report(colour, false, false);
}

// The record for sidebar mode has no place for commit and fromSlider, so both are dropped there
// and every change looks alike to the receiver.
void rgbaColourControls::report(const Colour &colour, bool commit, bool fromSlider)
{
    if (sidebarMode)
        Q_EMIT colourUpdated(colourUpdateRecord(colour, QString(), QStringLiteral("rgba")));
    else
        Q_EMIT colourEdited(colour, commit, fromSlider);
}

// --- HSB ---

HSBColorControls::HSBColorControls(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_field = new hueView(this);
    layout->addWidget(m_field, 1);
    // Each slider with its letter and the value it stands at.
    auto *rows = new QGridLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    // Hue is in degrees, saturation and brightness are percentages, and alpha runs from 0 to 1.
    // The Colour functions take fractions, hence the divisions by 360 and 100 further down.
    const double maxima[4] = {360, 100, 100, 1};
    const char *letters[4] = {"H", "S", "B", "A"};
    const char *labelNames[4] = {"hueOutputLabel", "saturationOutputLabel", "brightnessOutputLabel", "alphaOutputLabel"};
    for (int i = 0; i < 4; ++i) {
        m_sliders[i] = new colorSlider(i == 0 ? colorSlider::Track::Hue : colorSlider::Track::Gradient, this);
        m_sliders[i]->isAlpha = i == 3;
        m_sliders[i]->setRange(0, maxima[i]);
        QLineEdit *value = numberField(this);
        value->setObjectName(QLatin1String(labelNames[i]));
        value->setReadOnly(true);
        value->setFrame(false);
        value->setFocusPolicy(Qt::NoFocus);
        m_sliders[i]->setOutputLabel(value);
        rows->addWidget(new QLabel(QString::fromLatin1(letters[i]), this), i, 0);
        rows->addWidget(m_sliders[i], i, 1);
        rows->addWidget(value, i, 2);
        // The slider's own value and release flag are ignored, as updateColorSlider reads all four
        // sliders again.
        connect(m_sliders[i], &colorSlider::sliderMoved, this, [this](double, bool) { updateColorSlider(); });
    }
    layout->addLayout(rows);
    // The transparent end of the alpha track is fixed; only the other end, colorB, follows the
    // colour.
    m_sliders[3]->colorA = Colour::clear();
    connect(m_field, &hueView::updateColourFromHueView, this, &HSBColorControls::updateColourFromHueView);
}

void HSBColorControls::populateControls(const Colour &colour)
{
    // The report in updateColorSlider can lead straight back here. Loading the sliders from the
    // converted colour at that point would move them under the user's hand.
    if (s_hsbUpdateGuard)
        return;
    const HSBValues values = hsbValuesFor(colour);
    // A clear colour gives the alpha track a black end and leaves the tracks and field on the hue
    // they had.
    if (colour.isClearColour()) {
        m_sliders[3]->colorB = Colour::rgb(0, 0, 0);
    } else {
        // updateUIForHue computes the alpha track's end from the saturation and brightness
        // sliders, which still hold the previous colour here. The real colour therefore has to be
        // assigned after the call.
        updateUIForHue(values.hue / 360.0);
        m_sliders[3]->colorB = colour;
    }
    m_sliders[0]->setFloatValue(values.hue);
    m_sliders[2]->setFloatValue(values.brightness);
    m_sliders[1]->setFloatValue(values.saturation);
    m_sliders[3]->setFloatValue(values.alpha);
    m_sliders[3]->update();
    m_field->posHandle(values.saturation, values.brightness);
}

void HSBColorControls::updateColorSlider()
{
    // The guard covers the emit and the refresh after it. It is a plain flag, so it only holds
    // back slots that run directly inside the emit, and a return added before the last line would
    // leave every HSB panel ignoring new colours.
    s_hsbUpdateGuard = true;
    const HSBValues values{m_sliders[0]->floatValue(), m_sliders[1]->floatValue(), m_sliders[2]->floatValue(),
                           m_sliders[3]->floatValue()};
    const Colour colour = colourFromHSBValues(values);
    if (sidebarMode)
        Q_EMIT colourUpdated(colourUpdateRecord(colour, QString(), QStringLiteral("hsba")));
    else
        Q_EMIT selectHSBColor(colour);
    for (colorSlider *slider : m_sliders)
        slider->setFloatValue(slider->floatValue());
    updateUIForHue(values.hue / 360.0);
    m_field->posHandle(values.saturation, values.brightness);
    s_hsbUpdateGuard = false;
}

// Takes both values on the sliders' 0 to 100 scale. Both sliders are set before the update, which
// reads all four, so hue and alpha carry over unchanged.
void HSBColorControls::updateColourFromHueView(double saturation, double brightness)
{
    m_sliders[2]->setFloatValue(brightness);
    m_sliders[1]->setFloatValue(saturation);
    updateColorSlider();
}

// Takes the hue as a fraction, so 240 degrees arrives as about 0.667. Saturation runs from white
// to the full hue and brightness from black to the full hue, while alpha ends in the colour the
// sliders stand at. The hue track does not depend on the hue, so the repaint starts at slider 1.
void HSBColorControls::updateUIForHue(double hue)
{
    m_sliders[1]->colorA = Colour::fromHSB(hue, 0, 1);
    m_sliders[1]->colorB = Colour::fromHSB(hue, 1, 1);
    m_sliders[2]->colorA = Colour::fromHSB(hue, 1, 0);
    m_sliders[2]->colorB = Colour::fromHSB(hue, 1, 1);
    m_sliders[3]->colorB =
        Colour::fromHSB(hue, m_sliders[1]->floatValue() / 100.0, m_sliders[2]->floatValue() / 100.0);
    m_field->hueValue = float(hue);
    for (int i = 1; i < 4; ++i)
        m_sliders[i]->update();
    m_field->update();
}

// --- system colour lists ---

systemColorPalettes::systemColorPalettes(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_select = new QComboBox(this);
    m_table = new QListWidget(this);
    m_import = new QPushButton(tr("Import as Global Swatches"), this);
    layout->addWidget(m_select);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_import);
    // QComboBox emits activated only when the user chooses, so filling the menu in
    // populatePaletteMenu does not come through here. Menu rows and m_lists share one order, which
    // lets the index pick the list.
    connect(m_select, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_lists.size())
            shownListName() = m_lists.at(index).name;
        reloadTable();
    });
    connect(m_table, &QListWidget::itemClicked, this, [this] { selectColor(m_table->currentRow()); });
    connect(m_import, &QPushButton::clicked, this, [this] {
        // Without lists, shownList returns an empty placeholder, which must not go out as an
        // import.
        if (!m_lists.isEmpty())
            Q_EMIT importColorPalette(shownList());
    });
    populatePaletteMenu();
}

void systemColorPalettes::setSidebarMode(bool on)
{
    sidebarMode = on;
    m_import->setHidden(on);
}

QList<ColourPalette> systemColorPalettes::availableColorLists()
{
    QList<ColourPalette> lists;
    const QDir folder(supportFolderPath() + QStringLiteral("/Colors"));
    for (const QString &name : folder.entryList({QStringLiteral("*.clr"), QStringLiteral("*.CLR")}, QDir::Files,
                                                QDir::Name)) {
        // A file that yields no list is left out, and the null argument means no error text is
        // asked for.
        if (const auto list = readColourPaletteFile(folder.filePath(name), nullptr))
            lists.append(*list);
    }
    return lists;
}

// Reads the folder again and keeps the shown list if its name is still there. Otherwise the first
// list takes over, or an empty name if there are none; as the name is shared, this changes it for
// the other panels too.
void systemColorPalettes::populatePaletteMenu()
{
    m_lists = availableColorLists();
    m_select->clear();
    bool found = false;
    for (const ColourPalette &list : std::as_const(m_lists)) {
        m_select->addItem(list.name);
        found = found || list.name == shownListName();
    }
    if (!found)
        shownListName() = m_lists.isEmpty() ? QString() : m_lists.first().name;
    m_select->setCurrentText(shownListName());
    reloadTable();
}

// The result refers into m_lists or to a static empty palette, so a reference must not be kept
// across populatePaletteMenu, which replaces m_lists. If two lists share a name, the first is
// returned.
const ColourPalette &systemColorPalettes::shownList() const
{
    static const ColourPalette none;
    for (const ColourPalette &list : m_lists)
        if (list.name == shownListName())
            return list;
    return none;
}

// Adds one row per entry in entry order, because selectColor uses the table row as the index into
// entries. The chip goes through the same checkColourProfile call as the reported colour.
void systemColorPalettes::reloadTable()
{
    m_table->clear();
    for (const PaletteEntry &entry : shownList().entries) {
        QPixmap chip(14, 14);
        chip.fill(checkColourProfile(entry.colour).toQColor());
        m_table->addItem(new QListWidgetItem(QIcon(chip), entry.name));
    }
}

void systemColorPalettes::selectColor(int row)
{
    const ColourPalette &list = shownList();
    // currentRow is -1 when no row is current, so the row is checked before it is used as an
    // index.
    if (row < 0 || row >= list.entries.size())
        return;
    const PaletteEntry &entry = list.entries.at(row);
    const Colour colour = checkColourProfile(entry.colour);
    if (sidebarMode)
        Q_EMIT colourUpdated(colourUpdateRecord(colour, entry.name, QStringLiteral("palette")));
    else
        Q_EMIT selectPaletteColor(colour);
}

} // namespace zunds
