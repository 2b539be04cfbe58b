#pragma once

#include "canvas/scriptview.h"

#include <QHash>
#include <QStringList>

namespace zunds::test {

// Records every script sent to it; evaluate() answers from a table keyed by
// the exact script text (an invalid value when the script is not in it).
class RecordingScriptView : public ScriptView
{
public:
    explicit RecordingScriptView(QString projectID = QStringLiteral("ABCDEF12")) : m_projectID(std::move(projectID)) {}

    QString projectID() const override { return m_projectID; }
    void executeJS(const QString &script) override { scripts.append(script); }
    void executeJS(const QString &script, const QVariantMap &values) override
    {
        scripts.append(script);
        valueCalls.append(values);
    }
    void evaluate(const QString &script, std::function<void(const QVariant &)> callback) override
    {
        scripts.append(script);
        if (callback)
            callback(answers.value(script));
    }

    QStringList scripts;
    QList<QVariantMap> valueCalls;
    QHash<QString, QVariant> answers;

private:
    QString m_projectID;
};

} // namespace zunds::test
