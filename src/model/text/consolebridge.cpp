/*
 * Supplies a JavaScript program, kept as one raw literal, that reports what a page logs and what
 * goes wrong in it. Wrapped console methods, event listeners and timer callbacks, together with
 * window-level error and rejection listeners, hand their findings to report(). That filters
 * repeats, turns the arguments into plain data and passes the payload to post(), which talks to
 * the native handler in the top page and to the top window from inside a frame. The closures share
 * the repeat table, the time of the last caught exception and the map of wrappers, so the program
 * has to run as one function.
 */
#include "model/text/consolebridge.h"

namespace zunds {

namespace {

// The install flag is set before anything is patched, so a second run in the same document cannot
// wrap the wrappers. The native addEventListener is saved before its replacement, and listen()
// calls the saved one to keep the bridge's own handlers unwrapped. A wrapped callback rethrows
// what it caught, so the page still sees the exception; if the global error event then says only
// "Script error.", report() drops it within 2000 ms of the caught report. Wrappers are stored per
// callback and context: one function used for "click" and for setTimeout gets two, and
// removeEventListener looks up "event:click" to find its own.
const char kScript[] = R"JS((function () {
  'use strict';
  if (window.__zundsConsoleBridgeInstalled) { return; }
  window.__zundsConsoleBridgeInstalled = true;

  var REPEAT_WINDOW_MS = 500;
  var SCRIPT_ERROR_AFTER_CAUGHT_MS = 2000;
  var MAX_SEEN_KEYS = 200;
  var seen = {};
  var seenCount = 0;
  var lastCaughtAt = 0;

  function serialize(value) {
    try {
      if (value instanceof Error) {
        return { __isError: true, name: String(value.name), message: String(value.message),
                 stack: String(value.stack || '') };
      }
      var kind = typeof value;
      if (kind === 'function' || kind === 'symbol' || kind === 'bigint') { return String(value); }
      if (value !== null && kind === 'object') { return JSON.parse(JSON.stringify(value)); }
      return value;
    } catch (e) {
      try { return String(value); } catch (e2) { return '[unserializable]'; }
    }
  }

  function firstLine(text) {
    var lines = String(text || '').split('\n');
    // Engines that start a stack with the bare error name: skip that line.
    if (lines.length > 1 && /^\s*Error\s*$/.test(lines[0])) { return lines[1].trim(); }
    return lines[0];
  }

  function freshStack() {
    try { return String(new Error().stack || ''); } catch (e) { return ''; }
  }

  function stackOf(extra) {
    if (!extra) { return ''; }
    if (extra.error && extra.error.stack) { return extra.error.stack; }
    if (extra.reason && extra.reason.stack) { return extra.reason.stack; }
    return extra.stackFallback || '';
  }

  // A frame inside the page has no message handlers of its own: its reports
  // go to the top page, whose bridge posts them.
  var inFrame = false;
  try { inFrame = !!window.top && window.top !== window; } catch (e) { inFrame = true; }
  var FRAME_REPORT = '__zundsFrameConsole';

  function post(payload) {
    if (inFrame) {
      var message = {};
      message[FRAME_REPORT] = payload;
      window.top.postMessage(message, '*');
      return;
    }
    window.webkit.messageHandlers.jsConsole.postMessage(payload);
  }

  function report(type, level, args, extra) {
    try {
      var now = Date.now();
      var first = args.length > 0 ? String(args[0]) : '';
      if (type === 'error' && first === 'Script error.' && now - lastCaughtAt < SCRIPT_ERROR_AFTER_CAUGHT_MS) {
        return;
      }
      var key = [type, level, first, extra && extra.context ? extra.context : '',
                 firstLine(stackOf(extra))].join('|');
      if (Object.prototype.hasOwnProperty.call(seen, key) && now - seen[key] < REPEAT_WINDOW_MS) { return; }
      if (!Object.prototype.hasOwnProperty.call(seen, key)) { seenCount++; }
      seen[key] = now;
      if (seenCount > MAX_SEEN_KEYS) {
        seen = {};
        seen[key] = now;
        seenCount = 1;
      }
      if (type === 'caught') { lastCaughtAt = now; }
      var list = [];
      for (var i = 0; i < args.length; i++) { list.push(serialize(args[i])); }
      var payload = { type: type, level: level, url: String(window.location ? window.location.href : ''),
                      ts: now, args: list };
      if (extra !== undefined) { payload.extra = extra; }
      post(payload);
    } catch (e) {
      // Reporting must never disturb the page.
    }
  }

  ['log', 'info', 'warn', 'error', 'debug'].forEach(function (method) {
    var original = console[method];
    console[method] = function () {
      report('console', method, Array.prototype.slice.call(arguments));
      if (typeof original === 'function') { return original.apply(console, arguments); }
    };
  });

  // One wrapper per callback and context, so removing a listener finds the
  // wrapper that was added for it.
  var wrappers = typeof WeakMap === 'function' ? new WeakMap() : null;

  function wrap(callback, context) {
    if (typeof callback !== 'function' || callback.__wkWrapped) { return callback; }
    var byContext = wrappers ? wrappers.get(callback) : null;
    if (byContext && byContext[context]) { return byContext[context]; }
    var wrapped = function () {
      try {
        return callback.apply(this, arguments);
      } catch (err) {
        var serialized = serialize(err);
        if (serialized && typeof serialized === 'object' && !serialized.stack) {
          serialized.stack = freshStack();
        }
        var message = err && err.message !== undefined ? err.message : String(err);
        report('caught', 'error', [message], { context: context, error: serialized });
        throw err;
      }
    };
    wrapped.__wkWrapped = true;
    if (wrappers) {
      if (!byContext) { byContext = {}; wrappers.set(callback, byContext); }
      byContext[context] = wrapped;
    }
    return wrapped;
  }

  function wrapperFor(callback, context) {
    if (typeof callback !== 'function' || !wrappers) { return callback; }
    var byContext = wrappers.get(callback);
    return byContext && byContext[context] ? byContext[context] : callback;
  }

  var target = typeof EventTarget === 'function' ? EventTarget.prototype : null;
  var addListener = target && target.addEventListener;
  var removeListener = target && target.removeEventListener;
  if (addListener && removeListener) {
    target.addEventListener = function (type, listener, options) {
      return addListener.call(this, type, wrap(listener, 'event:' + type), options);
    };
    target.removeEventListener = function (type, listener, options) {
      return removeListener.call(this, type, wrapperFor(listener, 'event:' + type), options);
    };
  }

  ['setTimeout', 'setInterval', 'requestAnimationFrame'].forEach(function (name) {
    var original = window[name];
    if (typeof original !== 'function') { return; }
    window[name] = function (callback) {
      var args = Array.prototype.slice.call(arguments);
      args[0] = wrap(callback, name);
      return original.apply(window, args);
    };
  });

  function listen(type, handler, capture) {
    if (addListener) { addListener.call(window, type, handler, capture); }
    else if (typeof window.addEventListener === 'function') { window.addEventListener(type, handler, capture); }
  }

  listen('error', function (event) {
    var message = event && event.message !== undefined ? String(event.message) : '';
    var extra = { filename: event ? event.filename : undefined, lineno: event ? event.lineno : undefined,
                  colno: event ? event.colno : undefined, error: serialize(event ? event.error : undefined) };
    if (message !== '' && message !== 'Script error.') { extra.stackFallback = firstLine(freshStack()); }
    report('error', 'error', [message], extra);
  }, true);

  // A frame's report, as the frame's bridge made it (filtered there).
  if (!inFrame) {
    listen('message', function (event) {
      try {
        if (!event || event.source === window || !event.source) { return; }
        var data = event.data;
        var payload = data && typeof data === 'object' ? data[FRAME_REPORT] : null;
        if (!payload || typeof payload !== 'object' || typeof payload.type !== 'string' ||
            typeof payload.level !== 'string' || !Array.isArray(payload.args)) { return; }
        var copy = { type: payload.type, level: payload.level, url: String(payload.url || ''),
                     ts: Number(payload.ts) || Date.now(), args: serialize(payload.args) };
        if (payload.extra !== undefined) { copy.extra = serialize(payload.extra); }
        post(copy);
      } catch (e) {
        // Reporting must never disturb the page.
      }
    }, true);
  }

  listen('unhandledrejection', function (event) {
    var reason = event ? event.reason : undefined;
    report('unhandledrejection', 'error', [reason],
           { reason: serialize(reason), stackFallback: firstLine(freshStack()) });
  }, false);
})();
)JS";

} // namespace

// Repeats are judged by type, level, first argument, context and first stack line. The time stored
// for a key changes only when a report gets through: the same log call at 0, 300 and 600 ms is
// sent, dropped and sent again, so a steady stream stays visible. The 201st distinct key restarts
// the table with that key alone, which bounds its size. Objects are copied through JSON, with
// String() as the fallback, so a cyclic object arrives as text instead of failing the report.
// Errors are copied field by field because JSON would leave out their message and stack.
QString jsConsoleBridgeScript()
{
    // The literal ends at the first closing parenthesis followed by JS and a double quote, so the
    // script must not contain that sequence. Frame reports come in through the top page's message
    // listener, which requires text for type and level and an array for args, then calls post()
    // directly: the repeat filter already ran in the frame and is not applied again.
    return QString::fromUtf8(kScript);
}

} // namespace zunds
