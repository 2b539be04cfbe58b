#pragma once

#include "model/pageobj.h"

#include <QString>
#include <QStringList>

namespace zunds {

// Rules of the page settings sheet that need no widgets.

// The length counter beside a text: "" (hidden) for no text, the count while
// it is within `maximum`, else "Will be truncated at <max> characters - <count>".
// It only warns; nothing is cut.
QString lengthWarningText(int count, int maximum);
// The Browser Title and the descriptions: limits while typing and when the sheet fills.
inline constexpr int kTitleLimit = 70;
inline constexpr int kDescriptionTypingLimit = 160;
inline constexpr int kDescriptionFillLimit = 300;
inline constexpr int kSocialDescriptionTypingLimit = 200;

// Whether a typed name is taken: never for an empty name or the page's own
// name in any case; else when the names hold it as typed, in lower case or
// capitalised.
bool settingsNameTaken(const QString &typed, const QString &initialName, const QStringList &names);

// A tab's width for the interface language: 467 grows to fit longer labels.
int settingsTabWidth(int width, const QString &languageCode);

// The language entry a stored `pageLang` shows: the first with that code
// ("Default" and unknown codes: -1, the menu's first item).
int pageLanguageIndex(const QString &pageLang);

// The X card type as its pop-up shows it: capitalised, "Summary - Large
// Image" for the large-image type.
QString socialCardTypeTitle(const QString &type);
// Image wells take these picture types only.
bool isSocialCardImage(const QString &path);
// "<height>x<width>px" of an image.
QString imageSizeDetails(int pixelHeight, int pixelWidth);

// The code zones of the Code tab: 0 header, 1 footer, 2 before the
// doctype, 3 after </html>, 4 the whole code page.
QString codeZoneField(int zone);
QString codeZoneInfo(int zone);
// The warning a code text gets when it seems to load jQuery again.
bool codeLoadsJQuery(const QString &code);

} // namespace zunds
