#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace zunds {

// The one way native code talks to a page in a web view: scripts go in,
// answers come back as values (or later as script messages). The web-engine
// implementation lives in platform/ui; tests use a recording fake.
class ScriptView
{
public:
    virtual ~ScriptView() = default;

    // Identifier of the open project this view belongs to (8 characters).
    virtual QString projectID() const = 0;

    // Runs a script, ignoring its result and any error it throws.
    virtual void executeJS(const QString &script) = 0;

    // Runs a script as an async function body with the values bound as named
    // arguments, so long texts reach the page without being quoted into it.
    virtual void executeJS(const QString &script, const QVariantMap &values) = 0;

    // Runs a script and hands its result to the callback on the main thread
    // (an invalid QVariant when the script threw).
    virtual void evaluate(const QString &script, std::function<void(const QVariant &)> callback) = 0;
};

} // namespace zunds
