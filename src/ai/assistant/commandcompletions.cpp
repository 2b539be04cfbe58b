/*
 * Suggests endings for the word being typed in the command field. populateCompletionArray() looks
 * backwards from the cursor for an anchor word, which chooses between the element and colour
 * lists, then filters that list by the partial word. Matching is case-sensitive throughout.
 */
#include "ai/assistant/commandcompletions.h"

#include <QRegularExpression>

namespace zunds {

QString findAnchorAction(const QString &textBeforeCursor)
{
    static const QStringList anchors = {"add", "insert", "make", "create", "color", "colour"};
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = textBeforeCursor.split(blanks, Qt::SkipEmptyParts);
    // Searched from the end, so the latest anchor wins: "add row color" gives "color".
    for (auto it = words.crbegin(); it != words.crend(); ++it)
        if (anchors.contains(*it))
            return *it;
    return {};
}

QString partialCompletionWord(const QString &text, int cursor)
{
    const QString before = text.left(cursor);
    const qsizetype blank = before.lastIndexOf(QLatin1Char(' '));
    // Only a plain space ends the word. In "add he" with the cursor at 6 the blank is at 3, so
    // mid(4, 2) gives "he".
    return blank < 0 ? before : text.mid(blank + 1, cursor - blank - 1);
}

QStringList populateCompletionArray(const QString &text, int cursor)
{
    if (text.size() < 2)
        return {};
    static const QStringList elements = {"zund",   "row",   "column",   "header",   "heading", "title",  "paragraph",
                                         "image",  "button", "link",    "video",    "code widget", "grid", "carousel",
                                         "list",   "dropdown", "gallery", "form",   "icon"};
    static const QStringList colours = {"red",    "blue",    "green",  "pink",      "black",  "white",
                                        "sky blue", "cyan",  "gray",   "indigo",    "magenta", "orange",
                                        "silver", "teal",    "turquoise", "violet", "yellow", "beige",
                                        "maroon", "purple",  "brown",  "primary",   "primary-variant",
                                        "secondary", "secondary-variant"};
    const QString anchor = findAnchorAction(text.left(cursor));
    const QStringList *candidates = nullptr;
    if (anchor == QLatin1String("add") || anchor == QLatin1String("insert") || anchor == QLatin1String("create") ||
        anchor == QLatin1String("make"))
        candidates = &elements;
    else if (anchor == QLatin1String("color") || anchor == QLatin1String("colour"))
        candidates = &colours;
    const QString partial = partialCompletionWord(text, cursor);
    QStringList out;
    // The partial word is empty right after a space; without this test it would match the whole
    // list.
    if (!candidates || partial.isEmpty())
        return out;
    // The length test drops a word already typed in full: "add row" offers nothing, "add he"
    // offers "header" and "heading".
    for (const QString &word : *candidates)
        if (word.size() > partial.size() && word.startsWith(partial))
            out << word;
    return out;
}

} // namespace zunds
