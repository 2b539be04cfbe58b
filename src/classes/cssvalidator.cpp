#include "classes/cssvalidator.h"

#include "platform/supportpaths.h"

#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>

#include <mutex>

Q_LOGGING_CATEGORY(lcCSSValidator, "zunds.classes.validator")

namespace zunds {

namespace {

QString readResourceScript(const QString &relative)
{
    QFile file(resourceRootPath() + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The two scripts are read once per run; each validation still gets a fresh
// engine.
struct Scripts
{
    QString library, validator;
};

Scripts shippedScripts()
{
    static QMutex mutex;
    static std::optional<Scripts> scripts;
    QMutexLocker lock(&mutex);
    if (!scripts || scripts->library.isEmpty() || scripts->validator.isEmpty())
        scripts = Scripts{readResourceScript(QStringLiteral("js/csstree.js")),
                          readResourceScript(QStringLiteral("js/zunds-css-parser.js"))};
    return *scripts;
}

// The grammar library is a bundle whose hoisted variables the script
// compiler warns about on every evaluation; those warnings say nothing about
// the user's CSS, so they stay out of the log. Other categories pass to the
// filter that was there before.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void quietScriptCompiler(QLoggingCategory *category)
{
    if (qstrcmp(category->categoryName(), "qt.qml.compiler") == 0) {
        category->setEnabled(QtWarningMsg, false);
        category->setEnabled(QtInfoMsg, false);
        category->setEnabled(QtDebugMsg, false);
        return;
    }
    if (previousFilter)
        previousFilter(category);
}

void installQuietCompilerFilter()
{
    static std::once_flag once;
    std::call_once(once, [] { previousFilter = QLoggingCategory::installFilter(quietScriptCompiler); });
}

QString errorText(const QJSValue &error)
{
    return error.property(QStringLiteral("message")).toString().isEmpty() ? error.toString()
                                                                           : error.property(QStringLiteral("message")).toString();
}

} // namespace

std::optional<CSSValidation> validateCSSTextWith(const QString &text, const QString &libraryScript,
                                                 const QString &validatorScript)
{
    if (text.isEmpty())
        return std::nullopt;
    if (libraryScript.isEmpty() || validatorScript.isEmpty()) {
        qCWarning(lcCSSValidator) << "CSS Validator JS Error: the validator scripts are missing";
        return std::nullopt;
    }
    installQuietCompilerFilter();
    QJSEngine engine;
    for (const QString *script : {&libraryScript, &validatorScript}) {
        const QJSValue result = engine.evaluate(*script);
        if (result.isError() || engine.hasError()) {
            qCWarning(lcCSSValidator).noquote() << "CSS Validator JS Error:" << errorText(result);
            return std::nullopt;
        }
    }
    QJSValue validate = engine.globalObject().property(QStringLiteral("validateCSS"));
    if (validate.isUndefined() || validate.isNull() || !validate.isCallable()) {
        qCWarning(lcCSSValidator) << "validateCSS() not found";
        return std::nullopt;
    }
    const QJSValue answer = validate.call({QJSValue(text)});
    if (answer.isError() || engine.hasError()) {
        qCWarning(lcCSSValidator).noquote() << "CSS Validation JS Error:" << errorText(answer);
        return std::nullopt;
    }
    const QString json = answer.toString();
    if (json.isEmpty())
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcCSSValidator).noquote() << "CSS Validation JSON Error:" << parseError.errorString();
        return std::nullopt;
    }
    const QJsonObject object = doc.object();
    return CSSValidation{object.value(QStringLiteral("css")).toString(), object.value(QStringLiteral("removed")).toInt(),
                         object.value(QStringLiteral("valid")).toBool()};
}

std::optional<CSSValidation> validateCSSText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const Scripts scripts = shippedScripts();
    return validateCSSTextWith(text, scripts.library, scripts.validator);
}

} // namespace zunds
