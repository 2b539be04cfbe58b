#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// A call of an editor-page function: "name(a,b,...);". The arguments are
// script text as given: values go in through jsLiteral(), bare tokens
// (true, false, numbers) as they are. Built by joining, never by filling
// placeholders, so no value can be read as a placeholder of another.
inline QString scriptCall(const QString &function, const QStringList &arguments)
{
    return function + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QStringLiteral(");");
}

} // namespace zunds
