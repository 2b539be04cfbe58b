/*
 * Answers a class store from plain public members, so class tests can run without a window or a
 * page. The pointers it hands out lead to those members, so a test can seed them beforehand and
 * read afterwards what the store made of them. Calls meant for the canvas are appended to lists in
 * the order they arrive, and the two lookups at the end search the recorded calls and the records.
 */
#pragma once

#include "classes/classstore.h"

#include <QHash>

namespace zunds::test {

// The active project of a class store in memory, recording what goes to the canvas.
class FakeClassHost : public ClassStoreHost
{
public:
    QString activeProjectID() const override { return projectID; }
    ClassRecordList *classRecords() override { return &records; }
    ProjectState *projectState() override { return &state; }
    QVariantMap *renderedProjCSS() override { return &rendered; }
    // An id with no entry gives nullopt, which differs from a listed project whose record list is
    // empty.
    std::optional<ClassRecordList> projectClassRecords(const QString &id) override
    {
        if (others.contains(id))
            return others.value(id);
        return std::nullopt;
    }
    void executeJS(const QString &script) override { scripts << script; }
    // The overload without values leaves valueCalls alone, so scripts and valueCalls do not share
    // indexes.
    void executeJS(const QString &script, const QVariantMap &values) override
    {
        scripts << script;
        valueCalls << values;
    }
    void executeCodePageJS(const QString &script) override { codePageScripts << script; }
    void setProjectStateUnsaved() override { ++unsavedMarks; }
    int activeBreakpoint() const override { return breakpoint; }
    bool activePageIsCodePage() const override { return codePage; }
    QString selectedPageID() const override { return selectedPage; }
    QStringList selectionClassNames() const override { return selection; }
    // The three unnamed texts are dropped; the reply is whatever answer holds, true unless a test
    // changes it.
    bool callBackAlert(const QString &message, const QString &, const QString &, const QString &) override
    {
        alerts << message;
        return answer;
    }
    QString projectAssetFile(const QString &address) const override { return assetFiles.value(address); }

    // The CSS last pushed into a zone ("#custom-classes"...).
    QString zone(const QString &selector) const
    {
        // Runs from the newest call back, so a later push to the same zone wins; with no calls i
        // starts at -1 and the loop is skipped.
        for (qsizetype i = valueCalls.size() - 1; i >= 0; --i)
            if (valueCalls[i].value(QStringLiteral("zone_id")).toString() == selector)
                return valueCalls[i].value(QStringLiteral("css")).toString();
        return QString();
    }

    // The rules of a record, "<none>" when there is none.
    QString rulesOf(const QString &name, const QString &breakpoint = QStringLiteral("1")) const
    {
        // A record with empty rules returns an empty string, hence the separate marker for no
        // record.
        for (const ClassRecord &r : records)
            if (r.name == name && r.breakpoint == breakpoint)
                return r.rules;
        return QStringLiteral("<none>");
    }

    QString projectID = QStringLiteral("ABCDEF12");
    ClassRecordList records;
    ProjectState state;
    QVariantMap rendered;
    QHash<QString, ClassRecordList> others;
    QStringList scripts, codePageScripts, alerts, selection;
    QList<QVariantMap> valueCalls;
    QHash<QString, QString> assetFiles;
    int unsavedMarks = 0;
    int breakpoint = 1;
    bool codePage = false;
    bool answer = true;
    QString selectedPage = QStringLiteral("1");
};

// A class record as the class system stores it.
inline QVariantMap rec(const QString &name, const QString &rules, const QString &bp = QStringLiteral("1"))
{
    // The breakpoint is text here, as in the comparison in rulesOf.
    return {{"name", name}, {"rules", rules}, {"breakpoint", bp}};
}

} // namespace zunds::test
