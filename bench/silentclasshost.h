/*
 * Answers the class store's questions with fixed values and hands it pointers to its own plain
 * members, so a benchmark can fill those members first and read them afterwards. Of the calls that
 * send script, only the one with values leaves a trace, in sent. Alerts return true at once, so no
 * run waits for a user.
 */
#pragma once

// The class store's host for benchmarks: a document in memory that only
// counts what the store sends it.
#include "classes/classstore.h"

namespace zunds::bench {

class SilentHost : public ClassStoreHost
{
public:
    QString activeProjectID() const override { return QStringLiteral("BENCH001"); }
    ClassRecordList *classRecords() override { return &records; }
    ProjectState *projectState() override { return &state; }
    QVariantMap *renderedProjCSS() override { return &rendered; }
    std::optional<ClassRecordList> projectClassRecords(const QString &) override { return std::nullopt; }
    void executeJS(const QString &) override {}
    // Counts map entries, not calls: a map of three values adds 3.
    void executeJS(const QString &, const QVariantMap &values) override { sent += values.size(); }
    void executeCodePageJS(const QString &) override {}
    void setProjectStateUnsaved() override {}
    int activeBreakpoint() const override { return 1; }
    bool activePageIsCodePage() const override { return false; }
    QString selectedPageID() const override { return {}; }
    QStringList selectionClassNames() const override { return {}; }
    bool callBackAlert(const QString &, const QString &, const QString &, const QString &) override { return true; }

    ClassRecordList records;
    ProjectState state;
    QVariantMap rendered;
    qint64 sent = 0;
};

} // namespace zunds::bench
