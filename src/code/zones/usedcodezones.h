#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace zunds {

// One zone that holds code, for the "Page Contains Custom Code" list.
struct UsedCodeZone
{
    QString title; // untranslated; shown through tr
    QString content;
    QString zone;
};

// The zones listed for the selected page: a code page lists exactly its code
// and the additional CSS and JavaScript; a design page every project zone and
// every set page zone with more than one character (all of them while an
// outside editor is chosen). `page` holds only the page fields that are set.
QList<UsedCodeZone> usedCodeZones(const QMap<QString, QString> &project, const QMap<QString, QString> &page,
                                  bool codePage, bool outsideEditor);
// Lines of a zone's text: parts split at line feeds, 0 for an empty text.
int usedZoneLineCount(const QString &content);

} // namespace zunds
