/*
 * Decides which decoded values a reader accepts, and builds the ready-made policies. allowsValue()
 * judges plain values by their kind and passes objects on to allowsClass(), which judges by class
 * name. Both look at one value and not at its contents, so a caller has to ask again for each
 * nested value. The last two functions read and build attributed strings.
 */
#include "model/archive/keyedarchive.h"

namespace zunds::archive {

namespace {
bool isAttributedStringClass(const QString &c)
{
    return c == QLatin1String("NSAttributedString") || c == QLatin1String("NSMutableAttributedString");
}
} // namespace

bool ClassPolicy::allowsClass(const QString &c) const
{
    if (anyClass)
        return true;
    // Class names with a flag are settled by that flag alone; listing one of them in `records` has
    // no effect.
    if (c == QLatin1String("NSDictionary") || c == QLatin1String("NSMutableDictionary"))
        return dictionaries;
    if (c == QLatin1String("NSArray") || c == QLatin1String("NSMutableArray"))
        return arrays;
    if (c == QLatin1String("NSString") || c == QLatin1String("NSMutableString"))
        return strings;
    if (c == QLatin1String("NSData") || c == QLatin1String("NSMutableData"))
        return data;
    if (c == QLatin1String("NSDate"))
        return dates;
    if (c == QLatin1String("NSNumber"))
        return numbers;
    if (isAttributedStringClass(c))
        return attributedStrings;
    if (c == QLatin1String("NSImage"))
        return images;
    if (c == QLatin1String("NSColor"))
        return colours;
    return records.contains(c);
}

bool ClassPolicy::allowsValue(const Value &v) const
{
    switch (v.kind()) {
    case Kind::Null:
        return true;
    // Booleans count as numbers, so there is no flag for them.
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Real:
        return numbers;
    case Kind::String:
        return strings;
    case Kind::Data:
        return data;
    case Kind::Date:
        return dates;
    case Kind::Array:
        return arrays;
    case Kind::Dictionary:
        return dictionaries;
    case Kind::Object:
        return allowsClass(v.className());
    // A reference is as acceptable as the value it points to.
    case Kind::Uid:
        return allowsValue(v.target());
    }
    return false;
}

ClassPolicy ClassPolicy::project()
{
    ClassPolicy p;
    p.strings = p.numbers = p.data = p.dates = p.dictionaries = p.arrays = true;
    p.attributedStrings = p.images = p.colours = true;
    p.records = {QStringLiteral("pageObj"), QStringLiteral("pageObject"), QStringLiteral("swatchObject"),
                 QStringLiteral("swatchTile")};
    return p;
}

ClassPolicy ClassPolicy::customSection()
{
    ClassPolicy p = project();
    p.records.clear();
    p.colours = false;
    return p;
}

ClassPolicy ClassPolicy::iconFont()
{
    ClassPolicy p;
    p.strings = p.dictionaries = p.arrays = true;
    return p;
}

ClassPolicy ClassPolicy::any()
{
    // Starts from project() because allowsValue() checks the flags, not anyClass, for plain
    // strings, numbers and containers.
    ClassPolicy p = project();
    p.anyClass = true;
    return p;
}

QString attributedStringText(const Value &v)
{
    // Both the object and its text field may sit behind a reference, hence the two deref() calls.
    // Anything but an attributed string gives an empty result.
    const Value &obj = v.deref();
    if (!obj.isObject() || !isAttributedStringClass(obj.className()))
        return {};
    return obj.value(QStringLiteral("NSString")).deref().toString();
}

Value makeAttributedString(const QString &text)
{
    Value obj = Value::object(QStringLiteral("NSAttributedString"),
                              {QStringLiteral("NSAttributedString"), QStringLiteral("NSObject")}, true);
    // The text is held through a reference rather than inline; attributedStringText() looks
    // through it.
    obj.appendEntry(QStringLiteral("NSString"), Value::uid(Value::string(text)));
    return obj;
}

} // namespace zunds::archive
