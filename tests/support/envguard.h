#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace zunds::test {

// Sets (or, with a null value, removes) one environment variable for the
// life of the object, then puts back what was there.
struct EnvGuard
{
    QByteArray name, old;
    bool had;
    EnvGuard(const char *n, const QByteArray &value)
        : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        if (value.isNull())
            qunsetenv(n);
        else
            qputenv(n, value);
    }
    EnvGuard(const char *n, const QString &value) : EnvGuard(n, value.toUtf8()) {}
    EnvGuard(const char *n, const char *value) : EnvGuard(n, QByteArray(value)) {}
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;
    ~EnvGuard()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};

} // namespace zunds::test
