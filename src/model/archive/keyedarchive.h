#pragma once

#include "model/archive/archivevalue.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

namespace zunds::archive {

// The classes a reader accepts, as the system unarchiver's secure coding
// does: every object reached through a modelled value (the root, dictionary
// keys and values, array items, record fields) must be of an allowed kind,
// or decoding fails. What an allowed opaque class carries inside it (the
// fonts, colours and paragraph styles of an attributed string, the
// representations of an image) is kept as part of that object unchecked.
struct ClassPolicy
{
    bool strings = false; // NSString, NSMutableString
    bool numbers = false;
    bool data = false;
    bool dates = false;
    bool dictionaries = false;
    bool arrays = false;
    bool attributedStrings = false;
    bool images = false;
    bool colours = false;
    QSet<QString> records; // keyed-coded model classes: pageObj, swatchObject, ...
    bool anyClass = false; // developer tools: nothing is refused; unknown classes stay opaque

    bool allowsClass(const QString &className) const;
    bool allowsValue(const Value &v) const;

    // Project files: everything of the above and the page and swatch records.
    static ClassPolicy project();
    // Stored custom sections: the project's classes without records and colours.
    static ClassPolicy customSection();
    // Icon-font sets: arrays, dictionaries and strings only.
    static ClassPolicy iconFont();
    // Everything (developer tools): no class is refused, unknown ones stay opaque.
    static ClassPolicy any();
};

// Bounds against hostile files. Each limit is far above what a real project
// reaches; going beyond one is a decode error.
struct DecodeLimits
{
    int maxDepth = 256;                  // nested objects and inline containers
    quint64 maxInlineValues = 4'000'000; // values made from inline plist containers
    // Values the decoded graph holds when every shared object is counted at
    // each place it is used: what walking the result (a JSON dump, a
    // comparison) costs. Objects shared again and again multiply it.
    quint64 maxExpandedValues = 16'000'000;
};

// Decodes a keyed archive (binary property list, "NSKeyedArchiver",
// version 100000) and returns its root object (`$top` / `root`). Never
// crashes, hangs or allocates without bound on damaged input: the error text
// says what is wrong instead.
std::optional<Value> decodeKeyedArchive(const QByteArray &bytes, const ClassPolicy &policy, QString *error,
                                        const DecodeLimits &limits = {});

// Writes `root` as a keyed archive in the binary property-list form. Nodes
// shared between places are archived once.
QByteArray encodeKeyedArchive(const Value &root);

// Whether the bytes start like a binary property list.
bool hasBinaryPlistMagic(const QByteArray &bytes);

// The plain text of an attributed string (its NSString field), or "".
QString attributedStringText(const Value &v);
// A new attributed string object holding plain text and no attributes.
Value makeAttributedString(const QString &text);

} // namespace zunds::archive
