/*
 * Holds the device table of the preview, the arithmetic that fits devices into a workspace, and
 * both ends of the device synchronisation. The injected script turns scrolling, clicks and input
 * on one page into small messages; previewSyncCall checks such a message and rebuilds it as a
 * script call for the other pages. The script's apply function then performs it there. Both ends
 * must agree on the message fields: type, ratio, path and value.
 */
#include "preview/workspace/previewdevices.h"


#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSizeF>

namespace zunds {

const QList<PreviewDevice> &previewDevices()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // order matters: the canvas places devices from left to right in it.
    static const QList<PreviewDevice> devices = {
        {1, QStringLiteral("LG"), 1200, 860},
        {2, QStringLiteral("MD"), 768, 1024},
        {3, QStringLiteral("SM"), 576, 860},
        {4, QStringLiteral("XS"), 320, 640},
    };
    return devices;
}

double previewFitZoom(const QList<QSizeF> &deviceSizes, double workspaceWidth, double workspaceHeight)
{
    // One gap leads and one follows each device. The four standard devices need 2864 + 5 * 60 =
    // 3164 by 1024 + 2 * 60 = 1144, so a workspace of 1582 by 1144 gives min(0.5, 1.0) = 0.5.
    double width = kPreviewDeviceGap, height = 0;
    for (const QSizeF &s : deviceSizes) {
        width += s.width() + kPreviewDeviceGap;
        height = qMax(height, s.height());
    }
    height += 2 * kPreviewDeviceGap;
    // A workspace that has no size yet gets the largest zoom instead of a zero or negative one.
    if (width <= 0 || height <= 0 || workspaceWidth <= 0 || workspaceHeight <= 0)
        return kPreviewZoomMax;
    const double zoom = qMin(workspaceWidth / width, workspaceHeight / height);
    return qBound(kPreviewZoomMin, zoom, kPreviewZoomMax);
}

QString previewSyncScript()
{
    // An element is named by its 1-based child positions below the root element: [2, 1] is the
    // first child of body when head comes first. Events raised inside apply run at once and are
    // muted by `applying`. Scroll events arrive later, so the applied ratio is remembered and
    // anything within 0.003 of it is swallowed: after 0.5 is applied, 0.501 is not reported. The
    // guard at the top keeps a second run from adding the listeners twice.
    return QStringLiteral(R"JS(
(function () {
    if (window.__zundsPreviewSync)
        return;
    var applying = false;
    var appliedRatio = -1;
    function post(message) {
        if (!applying && window.webkit && window.webkit.messageHandlers)
            window.webkit.messageHandlers.zundsPreviewSync.postMessage(message);
    }
    function pathOf(element) {
        var path = [];
        while (element && element.nodeType === 1 && element !== document.documentElement) {
            var index = 1, sibling = element;
            while ((sibling = sibling.previousElementSibling))
                index++;
            path.unshift(index);
            element = element.parentElement;
        }
        return path;
    }
    function elementAt(path) {
        var element = document.documentElement;
        for (var i = 0; element && i < path.length; ++i)
            element = element.children[path[i] - 1];
        return element;
    }
    function scrollRatio() {
        var room = document.documentElement.scrollHeight - window.innerHeight;
        return room > 0 ? window.scrollY / room : 0;
    }
    window.addEventListener('scroll', function () {
        var ratio = scrollRatio();
        if (appliedRatio >= 0 && Math.abs(ratio - appliedRatio) < 0.003)
            return;
        appliedRatio = -1;
        post({ type: 'scroll', ratio: ratio });
    }, { passive: true });
    document.addEventListener('click', function (event) {
        if (!event.isTrusted || (event.target.closest && event.target.closest('a[href]')))
            return;
        post({ type: 'click', path: pathOf(event.target) });
    }, true);
    document.addEventListener('input', function (event) {
        var field = event.target;
        if (!event.isTrusted || !('value' in field))
            return;
        var checkable = field.type === 'checkbox' || field.type === 'radio';
        post({ type: 'input', path: pathOf(field), value: checkable ? (field.checked ? '1' : '0') : String(field.value) });
    }, true);
    window.__zundsPreviewSync = {
        apply: function (message) {
            applying = true;
            try {
                if (message.type === 'scroll') {
                    var room = document.documentElement.scrollHeight - window.innerHeight;
                    appliedRatio = message.ratio;
                    window.scrollTo(window.scrollX, Math.round(room * message.ratio));
                } else if (message.type === 'click') {
                    var target = elementAt(message.path);
                    if (target && !(target.closest && target.closest('a[href]')))
                        target.click();
                } else if (message.type === 'input') {
                    var field = elementAt(message.path);
                    if (field && 'value' in field) {
                        if (field.type === 'checkbox' || field.type === 'radio')
                            field.checked = message.value === '1';
                        else
                            field.value = message.value;
                        field.dispatchEvent(new Event('input', { bubbles: true }));
                    }
                }
            } finally {
                applying = false;
            }
        }
    };
})();
)JS");
}

std::optional<QString> previewSyncCall(const QVariantMap &message, bool scroll, bool clicks, bool input)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    // Only fields checked here are copied, so extra entries of the page's message don't travel on
    // to the other devices.
    QJsonObject clean;
    clean.insert(QStringLiteral("type"), type);
    if (type == QLatin1String("scroll") && scroll) {
        bool ok = false;
        const double ratio = message.value(QStringLiteral("ratio")).toDouble(&ok);
        if (!ok || ratio < 0 || ratio > 1)
            return std::nullopt;
        clean.insert(QStringLiteral("ratio"), ratio);
    } else if ((type == QLatin1String("click") && clicks) || (type == QLatin1String("input") && input)) {
        QJsonArray path;
        const QVariantList raw = message.value(QStringLiteral("path")).toList();
        // Element paths longer than 200 steps are refused before they are walked.
        if (raw.size() > 200)
            return std::nullopt;
        for (const QVariant &step : raw) {
            bool ok = false;
            const int n = step.toInt(&ok);
            // Steps count from 1, so one step that is 0, negative or no number drops the whole
            // message.
            if (!ok || n < 1)
                return std::nullopt;
            path.append(n);
        }
        clean.insert(QStringLiteral("path"), path);
        if (type == QLatin1String("input"))
            clean.insert(QStringLiteral("value"), message.value(QStringLiteral("value")).toString().left(100000));
    } else {
        return std::nullopt;
    }
    // The leading test makes the call do nothing in a page where the script hasn't run yet. JSON
    // quotes and escapes the values, so they arrive as data: a scroll to the middle becomes
    // apply({"ratio":0.5,"type":"scroll"}).
    return QStringLiteral("window.__zundsPreviewSync && window.__zundsPreviewSync.apply(%1);")
        .arg(QString::fromUtf8(QJsonDocument(clean).toJson(QJsonDocument::Compact)));
}

} // namespace zunds
