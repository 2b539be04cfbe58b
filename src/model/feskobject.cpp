/*
 * Defines the record layout of a library bar entry and creates entries filled with placeholder
 * values for the caller to replace.
 */
#include "model/feskobject.h"

#include "model/recordimages.h"

namespace zunds {

const RecordSchema &feskObject::recordSchema()
{
    static const RecordSchema schema = [] {
        // Names and kinds are matched by position, so the name list must keep the order of the
        // Field enum. Its 13 names equal FieldCount, and Thumb, at index 0, is the one image
        // field; a new field needs both an enum value and a name.
        QList<RecordFieldKind> kinds(FieldCount, RecordFieldKind::Text);
        kinds[Thumb] = RecordFieldKind::Image;
        return RecordSchema(QStringLiteral("feskObject"),
                            {"thumb", "thumbName", "feskID", "cleanFeskID", "title", "description", "keyword",
                             "action", "type", "catergory", "framework", "templateValues", "html"},
                            kinds);
    }();
    return schema;
}

feskObject::feskObject() : ModelRecord(recordSchema())
{
}

feskObjectPtr feskObject::create()
{
    // The constructor is private, so std::make_shared cannot reach it.
    feskObjectPtr entry(new feskObject());
    entry->setThumb(applicationImage(QStringLiteral("page-icon.png")));
    entry->setThumbName(QStringLiteral("page-icon.png"));
    entry->setFeskID(QStringLiteral("0"));
    entry->setCleanFeskID(QLatin1String(""));
    entry->setTitle(QStringLiteral("Fesk Title"));
    entry->setDescription(QStringLiteral("Fesk description"));
    entry->setKeyword(QStringLiteral("No Path"));
    entry->setAction(QStringLiteral("1,1"));
    entry->setType(QStringLiteral("normal"));
    entry->setCatergory(QStringLiteral("misc"));
    entry->setFramework(QStringLiteral("bootstrap4"));
    entry->setTemplateValues(QLatin1String(""));
    return entry;
}

} // namespace zunds
