#pragma once

#include <QList>
#include <QString>

namespace zunds::migration {

// One step of the canvas fixes for old file versions, in order.
struct OldFileStep
{
    enum Kind
    {
        Script,                 // run `text` in the canvas
        ErrorAlert,             // show `text` in the error alert
        UpdateLegacyAssetArray, // hand `text` (the legacy asset text) to the asset manager
    };
    Kind kind = Script;
    QString text;

    bool operator==(const OldFileStep &o) const { return kind == o.kind && text == o.text; }
};

// The fixes a file of `version` needs. `legacyAssetText` is the cleaned
// projectAssets text; `homePageName` the name of the page whose id is the
// home page id (empty when no page has it: the rename step is then left
// out). A version without a minor number counts as minor 0.
QList<OldFileStep> oldFileFixes(const QString &version, const QString &legacyAssetText,
                                const QString &homePageName);

// The text of the 3.1 to 3.3 alert.
QString updatedFor34Message();

} // namespace zunds::migration
