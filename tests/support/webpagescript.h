#pragma once

// A script's answer from any web page of the tests (the exported site in a
// plain engine page, help pages), waited for.
#include "support/uitesthelpers.h"

#include <QVariant>
#include <QWebEnginePage>

namespace zunds::test {

inline QVariant runInPage(QWebEnginePage &page, const QString &script, int timeoutMs = 10000)
{
    QVariant result;
    bool answered = false;
    page.runJavaScript(script, [&](const QVariant &v) {
        result = v;
        answered = true;
    });
    waitUntil([&] { return answered; }, timeoutMs);
    return result;
}

} // namespace zunds::test
