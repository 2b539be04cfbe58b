#pragma once

#include <QList>
#include <QString>

namespace zunds {

// One rule of the project's class CSS: a selector at one breakpoint with its
// declaration text. An opaque record holds a piece of stored CSS that is not a
// rule (an at-rule or a comment): it is written back verbatim and is never a class.
struct ClassRecord
{
    QString name;  // ".card", ".card:hover", "h1,h2,h3,h4,h5,h6"; the verbatim text when opaque
    QString rules; // "color:red;margin:0 auto;"; for an opaque piece that never closes, non-empty
    QString breakpoint = QStringLiteral("1");
    bool opaque = false;

    bool operator==(const ClassRecord &) const = default;
};
using ClassRecordList = QList<ClassRecord>;

} // namespace zunds
