#include "classes/cssvalidator.h"

#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QPromise>

#include <atomic>
#include <memory>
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

// The two scripts as shipped, read once per run.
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

// A script engine with the grammar library and validateCSS evaluated. It is
// used on the thread that made it only.
class ValidatorEngine
{
public:
    // Null when the scripts are missing or do not run.
    static std::unique_ptr<ValidatorEngine> make(const QString &libraryScript, const QString &validatorScript)
    {
        if (libraryScript.isEmpty() || validatorScript.isEmpty()) {
            qCWarning(lcCSSValidator) << "CSS Validator JS Error: the validator scripts are missing";
            return nullptr;
        }
        installQuietCompilerFilter();
        auto engine = std::unique_ptr<ValidatorEngine>(new ValidatorEngine);
        for (const QString *script : {&libraryScript, &validatorScript}) {
            const QJSValue result = engine->m_engine.evaluate(*script);
            if (result.isError() || engine->m_engine.hasError()) {
                qCWarning(lcCSSValidator).noquote() << "CSS Validator JS Error:" << errorText(result);
                return nullptr;
            }
        }
        engine->m_validate = engine->m_engine.globalObject().property(QStringLiteral("validateCSS"));
        if (engine->m_validate.isUndefined() || engine->m_validate.isNull() || !engine->m_validate.isCallable()) {
            qCWarning(lcCSSValidator) << "validateCSS() not found";
            return nullptr;
        }
        return engine;
    }

    // `failed` is set when the call threw: the engine is not used again.
    std::optional<CSSValidation> validate(const QString &text, bool *failed)
    {
        const QJSValue answer = m_validate.call({QJSValue(text)});
        if (answer.isError() || m_engine.hasError()) {
            qCWarning(lcCSSValidator).noquote() << "CSS Validation JS Error:" << errorText(answer);
            *failed = true;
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
        return CSSValidation{object.value(QStringLiteral("css")).toString(),
                             object.value(QStringLiteral("removed")).toInt(),
                             object.value(QStringLiteral("valid")).toBool()};
    }

private:
    ValidatorEngine() = default;
    QJSEngine m_engine;
    QJSValue m_validate;
};

// The validator's one thread: a pool that never grows past one thread nor
// lets it go, so the engine made there serves every later call.
QThreadPool &validatorPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        p->setObjectName(QStringLiteral("cssValidator"));
        return p;
    }();
    return *pool;
}

// Touched by the pool's thread only.
std::unique_ptr<ValidatorEngine> &sharedEngine()
{
    static std::unique_ptr<ValidatorEngine> engine;
    return engine;
}

std::atomic<QThread *> poolThread{nullptr};

// Runs on the pool's thread.
std::optional<CSSValidation> validateOnPool(const QString &text)
{
    poolThread.store(QThread::currentThread());
    std::unique_ptr<ValidatorEngine> &engine = sharedEngine();
    if (!engine) {
        const Scripts scripts = shippedScripts();
        engine = ValidatorEngine::make(scripts.library, scripts.validator);
        if (!engine)
            return std::nullopt;
    }
    bool failed = false;
    std::optional<CSSValidation> result = engine->validate(text, &failed);
    // A call that threw may have left the engine in any state: the next call
    // starts from a new one.
    if (failed)
        engine.reset();
    return result;
}

// The engine goes before the application does, on its own thread.
void releaseSharedEngine()
{
    QThreadPool &pool = validatorPool();
    pool.start([] { sharedEngine().reset(); });
    pool.waitForDone();
}

void registerRelease()
{
    static std::once_flag once;
    if (QCoreApplication::instance())
        std::call_once(once, [] { qAddPostRoutine(releaseSharedEngine); });
}

} // namespace

std::optional<CSSValidation> validateCSSTextWith(const QString &text, const QString &libraryScript,
                                                 const QString &validatorScript)
{
    if (text.isEmpty())
        return std::nullopt;
    std::unique_ptr<ValidatorEngine> engine = ValidatorEngine::make(libraryScript, validatorScript);
    if (!engine)
        return std::nullopt;
    bool failed = false;
    return engine->validate(text, &failed);
}

QFuture<std::optional<CSSValidation>> validateCSSTextLater(const QString &text)
{
    if (text.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<CSSValidation>());
    registerRelease();
    // A promise, not a concurrent run: waiting on a run's future can run the
    // task on the waiting thread, and the engine must stay on its own.
    auto promise = std::make_shared<QPromise<std::optional<CSSValidation>>>();
    QFuture<std::optional<CSSValidation>> future = promise->future();
    promise->start();
    validatorPool().start([promise, text] {
        promise->addResult(validateOnPool(text));
        promise->finish();
    });
    return future;
}

std::optional<CSSValidation> validateCSSText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Called on the validator's own thread it could never wait for itself.
    if (QThread::currentThread() == poolThread.load())
        return validateOnPool(text);
    return validateCSSTextLater(text).result();
}

} // namespace zunds
