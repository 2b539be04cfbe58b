/*
 * Keeps the list in the preferences, oldest first, so a file chosen again moves to the end and is
 * dropped later.
 */
#include "export/chosenfiles.h"

#include "platform/preferences.h"

#include <QFileInfo>

namespace zunds {

namespace {

const QString kChosenAttachmentsKey = QStringLiteral("chosenAttachmentFiles");
constexpr int kChosenAttachmentsKept = 2000;

} // namespace

void rememberChosenAttachment(const QString &path)
{
    // The canonical path is empty for a file that does not exist, so such a path is not
    // remembered; links are resolved, giving one entry per file.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    Preferences prefs;
    QVariantList files = prefs.arrayValue(kChosenAttachmentsKey);
    files.removeAll(QVariant(canonical));
    files.append(canonical);
    while (files.size() > kChosenAttachmentsKept)
        files.removeFirst();
    prefs.setArray(kChosenAttachmentsKey, files);
}

QStringList chosenAttachmentFiles()
{
    QStringList out;
    for (const QVariant &file : Preferences().arrayValue(kChosenAttachmentsKey))
        out << file.toString();
    return out;
}

} // namespace zunds
