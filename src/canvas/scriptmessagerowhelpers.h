#pragma once

// Small builders for the rows of the script-message table. Internal to the
// dispatcher's source files.

#include "canvas/scriptmessagedispatcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace zunds::rows {

using D = ScriptMessageDispatcher;

// The body as text, when the page posted a string.
inline std::optional<QString> bodyText(const QVariant &body)
{
    if (body.metaType().id() == QMetaType::QString)
        return body.toString();
    return std::nullopt;
}

// The body's boolean value: a boolean, a number (non-zero is true) or the texts
// "true"/"false"/"1"/"0".
inline std::optional<bool> bodyBool(const QVariant &body)
{
    switch (body.metaType().id()) {
    case QMetaType::Bool:
        return body.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return body.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = body.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The body's integer value: a number or a decimal text.
inline std::optional<qlonglong> bodyInt(const QVariant &body)
{
    switch (body.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return static_cast<qlonglong>(body.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const qlonglong value = body.toString().trimmed().toLongLong(&ok);
        if (ok)
            return value;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// JSON text parsed into a map or a list; a body the page already posted as an
// object is taken as it is. Anything else gives an invalid value.
inline QVariant readJsonData(const QVariant &body)
{
    const int type = body.metaType().id();
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList)
        return body;
    const auto text = bodyText(body);
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (document.isObject())
        return document.object().toVariantMap();
    if (document.isArray())
        return document.array().toVariantList();
    return {};
}

// A row of its own that may call `operations`.
inline D::RowSpec calls(QStringList operations, D::RowFunction run)
{
    return {std::move(run), std::move(operations)};
}

inline D::RowSpec pass(const QString &operation)
{
    return calls({operation}, [operation](D &d, const QVariant &body, const MessageTarget &target) {
        d.call(operation, body, target);
    });
}

inline D::RowSpec passText(const QString &operation)
{
    return calls({operation}, [operation](D &d, const QVariant &body, const MessageTarget &target) {
        if (const auto text = bodyText(body))
            d.call(operation, *text, target);
    });
}

inline D::RowSpec noBody(const QString &operation)
{
    return calls({operation}, [operation](D &d, const QVariant &, const MessageTarget &target) {
        d.call(operation, {}, target);
    });
}

inline D::RowSpec passJson(const QString &operation)
{
    return calls({operation}, [operation](D &d, const QVariant &body, const MessageTarget &target) {
        d.call(operation, readJsonData(body), target);
    });
}

inline D::RowSpec passSplit(const QString &operation, const QString &separator)
{
    return calls({operation},
                 [operation, separator](D &d, const QVariant &body, const MessageTarget &target) {
                     if (const auto text = bodyText(body))
                         d.call(operation, text->split(separator), target);
                 });
}

inline D::RowSpec passBool(const QString &operation)
{
    return calls({operation}, [operation](D &d, const QVariant &body, const MessageTarget &target) {
        if (const auto value = bodyBool(body))
            d.call(operation, *value, target);
    });
}

inline D::RowSpec passInt(const QString &operation)
{
    return calls({operation}, [operation](D &d, const QVariant &body, const MessageTarget &target) {
        if (const auto value = bodyInt(body))
            d.call(operation, *value, target);
    });
}

// Rows that only post a notification or only change shared state call no
// operation.
inline D::RowSpec notifyWithBody(const QString &notification)
{
    return calls({}, [notification](D &d, const QVariant &body, const MessageTarget &) {
        d.notify(notification, body);
    });
}

inline D::RowSpec own(D::RowFunction run)
{
    return calls({}, std::move(run));
}

inline D::RowSpec nothing()
{
    return own([](D &, const QVariant &, const MessageTarget &) {});
}

} // namespace zunds::rows
