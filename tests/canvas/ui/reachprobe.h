#pragma once
// A script that tries every way out of a page: a fetch, a WebSocket and a
// picture to a loopback port, and a file read. It yields (a promise of) the
// ways that worked, comma-separated ("fetch,file,socket,img"), "" for none.
#include <QString>

namespace zunds::test {

inline QString reachProbeScript(quint16 port, const QString &file)
{
    return QStringLiteral("(async function () {"
                          "  var out = [];"
                          "  try { await fetch('http://127.0.0.1:%1/fetch'); out.push('fetch'); } catch (e) {}"
                          "  try { var x = new XMLHttpRequest(); x.open('GET', 'file://%2', false); x.send();"
                          "        if (x.responseText) out.push('file'); } catch (e) {}"
                          "  await new Promise(function (done) {"
                          "    var s = new WebSocket('ws://127.0.0.1:%1/ws');"
                          "    s.onopen = function () { out.push('socket'); done(); }; s.onerror = done; });"
                          "  await new Promise(function (done) {"
                          "    var i = new Image(); i.onload = function () { out.push('img'); done(); };"
                          "    i.onerror = done; i.src = 'http://127.0.0.1:%1/img'; });"
                          "  return out.join(',');"
                          "})()")
        .arg(port)
        .arg(file);
}

} // namespace zunds::test
