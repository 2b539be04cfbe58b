#pragma once

#include "model/swatchobject.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace zunds {

class SectionDocument;
class colorPickerWell;

// The section mask panel the inspector shows for a selected section: the
// mask's type, its colour (a colour or a global swatch) and its mirroring.
class zundMaskControlViewController : public QWidget
{
    Q_OBJECT
public:
    explicit zundMaskControlViewController(SectionDocument &sections, QWidget *parent = nullptr);

    QComboBox *maskTypeBtn() const { return m_type; }
    colorPickerWell *colorWell() const { return m_well; }
    QCheckBox *flipXBtn() const { return m_flipX; }
    QCheckBox *flipYBtn() const { return m_flipY; }
    QToolButton *minimizeBtn() const { return m_minimize; }
    QLabel *sectionTitle() const { return m_title; }
    bool hasValues() const { return m_hasValues; }

    // The project's swatches, for a colour given as a swatch variable.
    void setSwatchProvider(std::function<QList<swatchObjectPtr>()> swatches) { m_swatches = std::move(swatches); }
    QVariantMap maskValues() const { return m_values; }
    void setMaskValues(const QVariantMap &values) { m_values = values; }
    // Shows maskValues ({type, color, flipX, flipY}).
    void populateUIValues();
    void enableUI(bool enabled);

    // Each mask type's picture in the type menu, inverted on the dark theme.
    void setWindowThemeColor();

private:
    void adjustLayoutToLanguage(const QString &language, QLabel *orientation, QHBoxLayout *flips);
    void setHasValTitleMarker();

    SectionDocument &m_sections;
    QVariantMap m_values;
    QLabel *m_title;
    QComboBox *m_type;
    colorPickerWell *m_well;
    QCheckBox *m_flipX;
    QCheckBox *m_flipY;
    QToolButton *m_minimize;
    QWidget *m_body;
    bool m_hasValues = false;
    std::function<QList<swatchObjectPtr>()> m_swatches;
};

} // namespace zunds
