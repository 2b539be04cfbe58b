#pragma once

#include "model/project/projectstate.h"

#include <QString>

#include <functional>
#include <optional>

namespace zunds::migration {

// The older project form: a JSON object with short keys, all texts.
struct JsonProjectResult
{
    QString pageMarkup;            // BD, ready to start the canvas
    QString pageTableText;         // PT, for the old page menu
    QString oldProjectPageTitle;   // MT
    QString oldProjectKeyWords;    // MKW
    QString oldProjectDescription; // MD
};

// Converts the swatch text of the older form into swatches (the colour
// subsystem's operation); the default gives the single white swatch.
using OldSwatchConverter = std::function<QList<swatchObjectPtr>(const QString &swatchText)>;
QList<swatchObjectPtr> defaultOldSwatchConversion(const QString &swatchText);

// The file error text for a JSON project that does not parse.
QString jsonProjectCorruptMessage();

// Reads the older JSON form into `state` (projectAssets, background styles,
// button style, swatches, analytics code, favicon) and returns what goes to
// the canvas and the page actions. Nothing, with `error` set to the file
// error text, when the text is not a JSON object.
std::optional<JsonProjectResult>
applyJsonProject(const QString &text, ProjectState &state, QString *error,
                 const OldSwatchConverter &convertOldSwatchData = defaultOldSwatchConversion);

} // namespace zunds::migration
