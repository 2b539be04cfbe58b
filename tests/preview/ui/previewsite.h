#pragma once

#include "model/pageobj.h"

#include <QString>

namespace zunds::test {

// A page record of a test site.
inline pageObjPtr makePreviewPage(const QString &id, const QString &name)
{
    pageObjPtr page = pageObj::create();
    page->setPageId(id);
    page->setName(name);
    page->setTitle(name);
    return page;
}

} // namespace zunds::test
