#pragma once

#include <QList>
#include <QString>

namespace zunds {

// A page language offered to the user: English name and the code stored in
// the project (kept exactly as listed, so a few entries carry two codes).
struct PageLanguage
{
    QString name;
    QString code;
};

// The languages of the page-language menus, in menu order, after "Default".
const QList<PageLanguage> &pageLanguages();

} // namespace zunds
