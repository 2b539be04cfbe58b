/*
 * Builds the mask controls and keeps two one-way paths between them and the data. Values come in
 * through setMaskValues and appear only once populateUIValues copies them into the controls. User
 * edits go out from the signal handlers straight to the SectionDocument and leave m_values as it
 * was. The handlers listen to signals that only user actions raise, so filling the controls
 * doesn't write back to the document. The menu pictures are drawn separately, at construction and
 * on each theme change.
 */
#include "sections/ui/zundmaskpanel.h"

#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/controltheme.h"
#include "controls/imageoperations.h"
#include "controls/ui/appstyle.h"
#include "sections/sectiondocument.h"
#include "sections/sectionwindowrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

// The order in here matters: the type menu is filled before its pictures are drawn, and the flip
// boxes are in their row before the language adjustment inserts a gap between them.
zundMaskControlViewController::zundMaskControlViewController(SectionDocument &sections, QWidget *parent)
    : QWidget(parent), m_sections(sections), m_title(new QLabel(tr("Zund Mask"), this)), m_type(new QComboBox(this)),
      m_well(new colorPickerWell(this)), m_flipX(new QCheckBox(tr("Flip X"), this)),
      m_flipY(new QCheckBox(tr("Flip Y"), this)), m_minimize(new QToolButton(this)), m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("zundMaskControlViewController"));
    m_type->setObjectName(QStringLiteral("maskTypeBtn"));
    for (const MaskType &type : maskTypes())
        m_type->addItem(tr(qPrintable(type.title)), type.id);
    // Set before the pictures are drawn, because setWindowThemeColor reads this size for its
    // canvas. The 1440 by 120 shape is squeezed by 30 across but only by 10 down, so it looks
    // three times as tall as its true proportions and stays readable.
    m_type->setIconSize(QSize(48, 12));
    setWindowThemeColor();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
            &zundMaskControlViewController::setWindowThemeColor);
    // The property tells the shared click handler below which flip a box stands for.
    m_flipX->setProperty("classType", kFlipXClass);
    m_flipY->setProperty("classType", kFlipYClass);
    m_well->classType = QStringLiteral("zund-mask");
    m_well->awakeFromNib();
    setAppIcon(m_minimize, QStringLiteral("chevron-down"), tr("Collapse"));
    m_minimize->setToolTip(tr("Collapse"));
    m_minimize->setAutoRaise(true);

    auto *header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(m_minimize);
    auto *form = new QFormLayout(m_body);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Type"), m_type);
    form->addRow(tr("Colour"), m_well);
    auto *flips = new QHBoxLayout;
    flips->addWidget(m_flipX);
    flips->addWidget(m_flipY);
    flips->addStretch(1);
    auto *orientation = new QLabel(tr("Orientation"), m_body);
    orientation->setObjectName(QStringLiteral("orientationTitle"));
    form->addRow(orientation, flips);
    // Only the language part of the locale name is passed on, so "de_DE" becomes "de".
    adjustLayoutToLanguage(QLocale().name().section(QLatin1Char('_'), 0, 0), orientation, flips);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addLayout(header);
    layout->addWidget(m_body);

    // Visibility is read again after the toggle, so the icon and its text describe the new state:
    // chevron-down while the body is open, chevron-left once it is closed.
    connect(m_minimize, &QToolButton::clicked, this, [this] {
        m_body->setVisible(!m_body->isVisible());
        setAppIcon(m_minimize, m_body->isVisible() ? QStringLiteral("chevron-down") : QStringLiteral("chevron-left"),
                   m_body->isVisible() ? tr("Collapse") : tr("Expand"));
    });
    // Choosing a type also switches the dependent controls at once, without waiting for the values
    // to be shown again.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QString id = m_type->itemData(index).toString();
        m_sections.setZundMaskType(id);
        enableUI(id != QLatin1String("none"));
    });
    // The well's colour and swatch id are handed over together, so a colour picked from a global
    // swatch can keep its link to it.
    connect(m_well, &colorPickerWell::action, this, [this] {
        m_sections.setZundMaskColor(maskColourValue(m_well->color(), m_well->globalSwatchID));
    });
    for (QCheckBox *flip : {m_flipX, m_flipY})
        connect(flip, &QCheckBox::clicked, this, [this, flip](bool on) {
            m_sections.toggleMaskFlip(flip->property("classType").toString(), on);
        });
    // A panel that has not been given a section yet starts as "none", with the colour and flips
    // disabled and the title not bold.
    m_values = {{QStringLiteral("type"), QStringLiteral("none")}};
    populateUIValues();
}

void zundMaskControlViewController::adjustLayoutToLanguage(const QString &language, QLabel *orientation,
                                                           QHBoxLayout *flips)
{
    // Longer words of some languages: Flip Y moves left (the gap after Flip X
    // shrinks), widens, and the fonts get smaller.
    int shiftLeft = 0, wider = 0;
    // Zero means the widget keeps its font; languages without a branch keep every default.
    double orientationSize = 0, flipXSize = 0, flipYSize = 0;
    if (language == QLatin1String("es")) {
        shiftLeft = 8;
    } else if (language == QLatin1String("de")) {
        orientationSize = 10;
        flipXSize = 10;
        shiftLeft = 18;
        wider = 5;
        flipYSize = 9.6;
    } else if (language == QLatin1String("fr")) {
        flipXSize = 10;
        shiftLeft = 18;
        wider = 5;
        flipYSize = 10;
    } else if (language == QLatin1String("nl")) {
        shiftLeft = 18;
        wider = 5;
    }
    auto resize = [](QWidget *w, double size) {
        if (size <= 0)
            return;
        QFont font = w->font();
        font.setPointSizeF(size);
        w->setFont(font);
    };
    // The fonts change before the width is measured further down, since the size hint depends on
    // them.
    resize(orientation, orientationSize);
    resize(m_flipX, flipXSize);
    resize(m_flipY, flipYSize);
    // The gap between the two boxes is their layout's spacing plus a fixed
    // lead before Flip Y; moving left takes from that lead.
    const int lead = 20;
    // With the layout's own spacing gone, the lead alone makes the gap: 20 by default, 12 for
    // Spanish and 2 for German, French and Dutch.
    flips->setSpacing(0);
    // Position 1 lies between Flip X and Flip Y, so both must already be in the row. The lower
    // bound keeps a larger shift from giving a negative gap.
    flips->insertSpacing(1, std::max(0, lead - shiftLeft));
    if (wider > 0)
        m_flipY->setMinimumWidth(m_flipY->sizeHint().width() + wider);
}

// Redraws every picture from its shape instead of inverting the current icon, so repeated theme
// changes can't add up.
void zundMaskControlViewController::setWindowThemeColor()
{
    const QSize size = m_type->iconSize();
    for (int i = 0; i < m_type->count(); ++i) {
        const QString id = m_type->itemData(i).toString();
        QString shape;
        for (const MaskType &type : maskTypes())
            if (type.id == id)
                shape = type.shape;
        // A type without a shape gets no picture.
        if (shape.isEmpty())
            continue;
        QSvgRenderer renderer(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1440 120\" "
                                             "preserveAspectRatio=\"none\"><path fill=\"#000\" d=\"%1\"/></svg>")
                                  .arg(shape)
                                  .toUtf8());
        // A new QImage holds undefined pixels, so it is cleared before the shape is drawn on it.
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        // Painting ends before the image is passed on, so no painter is still active on it.
        painter.end();
        m_type->setItemIcon(i, QIcon(QPixmap::fromImage(invertImage(picture, appDarkMode(), size))));
    }
}

void zundMaskControlViewController::populateUIValues()
{
    m_flipX->setChecked(m_values.value(QStringLiteral("flipX")).toBool());
    m_flipY->setChecked(m_values.value(QStringLiteral("flipY")).toBool());
    const QString type = m_values.value(QStringLiteral("type")).toString();
    // A type the menu doesn't list gives -1, and the current choice then stays selected.
    const int at = m_type->findData(type);
    if (at >= 0)
        m_type->setCurrentIndex(at);
    const QString colour = m_values.value(QStringLiteral("color")).toString();
    // The provider is optional; without one, the colour is resolved against an empty swatch list.
    const QList<swatchObjectPtr> swatches = m_swatches ? m_swatches() : QList<swatchObjectPtr>();
    // No stored colour shows as white. The swatch id is put into the well too, because the next
    // colour edit sends it along.
    m_well->setColor(colour.isEmpty() ? Colour::rgb(1, 1, 1) : allToNSColor(colour, swatches));
    m_well->globalSwatchID = getGlobalSwatchID(colour);
    enableUI(type != QLatin1String("none"));
    setHasValTitleMarker();
}

void zundMaskControlViewController::enableUI(bool enabled)
{
    m_flipX->setEnabled(enabled);
    m_flipY->setEnabled(enabled);
    m_well->setEnabled(enabled);
    // The opacity effect is created once and reused. The well owns it after setGraphicsEffect, so
    // it needs no deletion here.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_well->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_well);
        m_well->setGraphicsEffect(effect);
    }
    effect->setOpacity(enabled ? 1.0 : 0.5);
}

// The bold title and hasValues follow m_values, not the type menu, so they change when the values
// are shown again.
void zundMaskControlViewController::setHasValTitleMarker()
{
    m_hasValues = m_values.value(QStringLiteral("type")).toString() != QLatin1String("none");
    QFont font = m_title->font();
    font.setBold(m_hasValues);
    m_title->setFont(font);
}

} // namespace zunds
