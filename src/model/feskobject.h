#pragma once

#include "model/modelrecord.h"

namespace zunds {

class feskObject;
using feskObjectPtr = std::shared_ptr<feskObject>;

// One entry of the element and component library bars: a core element, an
// installed custom component or a favourite. Built by the library bars, never
// archived or copied. Fields, with the values create() gives them:
//   thumb          image  the "page-icon.png" image (QImage)
//   thumbName      text   "page-icon.png"
//   feskID         text   "0" ("0" for anything that is not a custom component)
//   cleanFeskID    text   "" (component identifier without its "-reference" suffix)
//   title          text   "Fesk Title"
//   description    text   "Fesk description"
//   keyword        text   "No Path" (search text: title and keywords, comma-joined)
//   action         text   "1,1" (insert action code, two numbers)
//   type           text   "normal" ("core" / "custom" from the library bars)
//   catergory      text   "misc" (library category; the name is spelled so)
//   framework      text   "bootstrap4"
//   templateValues text   ""
//   html           text   nil (markup inserted for the entry)
class feskObject : public ModelRecord
{
public:
    enum Field
    {
        Thumb,
        ThumbName,
        FeskID,
        CleanFeskID,
        Title,
        Description,
        Keyword,
        Action,
        Type,
        Catergory,
        Framework,
        TemplateValues,
        Html,
        FieldCount
    };

    static feskObjectPtr create();
    static const RecordSchema &recordSchema();

    static QVariantMap getDictionary(const ModelRecord &object, const QStringList &keys)
    {
        return zunds::getDictionary(object, keys);
    }

    ZUNDS_RECORD_VALUE(thumb, setThumb, Thumb)
    ZUNDS_RECORD_TEXT(thumbName, setThumbName, ThumbName)
    ZUNDS_RECORD_TEXT(feskID, setFeskID, FeskID)
    ZUNDS_RECORD_TEXT(cleanFeskID, setCleanFeskID, CleanFeskID)
    ZUNDS_RECORD_TEXT(title, setTitle, Title)
    ZUNDS_RECORD_TEXT(description, setDescription, Description)
    ZUNDS_RECORD_TEXT(keyword, setKeyword, Keyword)
    ZUNDS_RECORD_TEXT(action, setAction, Action)
    ZUNDS_RECORD_TEXT(type, setType, Type)
    ZUNDS_RECORD_TEXT(catergory, setCatergory, Catergory)
    ZUNDS_RECORD_TEXT(framework, setFramework, Framework)
    ZUNDS_RECORD_TEXT(templateValues, setTemplateValues, TemplateValues)
    ZUNDS_RECORD_TEXT(html, setHtml, Html)

private:
    feskObject();
};

} // namespace zunds
