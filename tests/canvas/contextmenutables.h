/*
 * Builds the expected menus from a few shared groups of titles, which join() strings together with
 * a separator between neighbours. Menus with a single form are constants; those whose first group
 * varies are functions taking a bool. The constants are built from one another at start-up in the
 * order they are defined, so the groups and S must stay above the menus that use them. Changing a
 * shared group changes the expectation for each menu that lists it.
 */
#pragma once

// The canvas context menus as the user sees them, top level only: titles in
// order, "—" for a separator. Shared by the menu's own tests and the tests
// that right-click the real page.

#include <QStringList>

namespace zunds::test::menus {

inline const QStringList classItems = {"Custom Classes", "Open Class Manager", "Copy Classes", "Paste Classes",
                                       "Remove Classes"};
inline const QStringList clipboard = {"Copy", "Cut", "Paste"};
// Multi-select and link menus spell these titles out instead: the first has no "Move", and the
// second puts "Select All Matching" right after it.
inline const QStringList objectItems = {"Move", "Duplicate", "Delete", "Exclude From Export"};
inline const QStringList tail = {"Breakpoint", "Interface"};
// The tests turn separators into this same string, so no real item may have it as its title.
inline const QString S = QStringLiteral("—");

// Two groups {"A", "B"} and {"C"} give A, B, —, C, with no separator at either end.
inline QStringList join(std::initializer_list<QStringList> groups)
{
    QStringList out;
    for (const QStringList &group : groups) {
        // Tests what has been gathered so far, not the group itself: an empty first group adds
        // nothing, but an empty later one would still leave its separator behind. Groups after the
        // first should therefore hold at least one title.
        if (!out.isEmpty())
            out << S;
        out << group;
    }
    return out;
}

inline const QStringList defaultMenu = join({classItems, clipboard, objectItems, tail});
inline const QStringList multiSelect = join({clipboard, {"Duplicate", "Delete", "Exclude From Export"}, tail});
inline const QStringList section = join({{"Padding", "Width", "Divider", "Background Image", "Video Background",
                                          "Change Colour"},
                                         classItems,
                                         clipboard,
                                         objectItems,
                                         {"Page Settings"},
                                         {"Add Zund To Library", "Export Custom Zund"},
                                         tail});
inline QStringList textMenu(bool heading)
{
    // A heading isn't just the text head with "Header Level" added: "Style" and "Alignment" also
    // change places.
    const QStringList head = heading ? QStringList{"Edit in Writer Mode", "Header Level", "Style", "Alignment",
                                                   "Change Colour"}
                                     : QStringList{"Edit in Writer Mode", "Alignment", "Style", "Change Colour"};
    return join({head,
                 {"Clear Formatting", "Reset Alignment"},
                 {"Generate Lorem Ipsum"},
                 classItems,
                 {"Select Parent", "Select All Matching", "Wrap in Div Container"},
                 {"Data Feed"},
                 {"CMS"},
                 clipboard,
                 objectItems,
                 tail});
}
inline const QStringList button = join({{"Style", "Corner", "Size", "Width", "Include Icon", "Alignment", "Change Colour"},
                                        classItems,
                                        {"Select Parent", "Select All Matching", "Wrap in Div Container"},
                                        {"CMS"},
                                        clipboard,
                                        objectItems,
                                        tail});
inline const QStringList link = join({{"Include Icon", "Alignment", "Change Colour"},
                                      classItems,
                                      clipboard,
                                      {"Move", "Select All Matching", "Duplicate", "Delete", "Exclude From Export"},
                                      tail});
inline QStringList image(bool shortMenu)
{
    // The short form drops "Edit Original" and "Reset Image"; the groups after the head are the
    // same for both.
    const QStringList head = shortMenu ? QStringList{"Change Image", "Style"}
                                       : QStringList{"Change Image", "Edit Original", "Style", "Reset Image"};
    return join({head,
                 classItems,
                 {"Select Parent", "Select All Matching", "Wrap in Div Container"},
                 {"Data Feed"},
                 {"CMS"},
                 clipboard,
                 objectItems,
                 tail});
}
inline const QStringList row = join({{"Columns", "Gutter"}, classItems, {"Select Parent"}, {"CMS"}, clipboard,
                                     objectItems, tail});
// The row menu without its first group.
inline const QStringList column = join({classItems, {"Select Parent"}, {"CMS"}, clipboard, objectItems, tail});
inline QStringList formField(bool input)
{
    // Only the input variant has a "Type" choice. Neither offers "Select All Matching", unlike the
    // text, button and image menus.
    return join({input ? QStringList{"Type", "Required"} : QStringList{"Required"},
                 classItems,
                 {"Select Parent", "Wrap in Div Container"},
                 {"CMS"},
                 clipboard,
                 objectItems,
                 tail});
}
inline const QStringList navMenu = {"Custom Classes", "Open Class Manager"};

} // namespace zunds::test::menus
