#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace zunds {

// The one builder of the scripts the inspector sends to a page (the canvas,
// the code-page view, the preview views). A call names a function of a fixed
// table; texts go in through jsLiteral, numbers as numbers, JSON through
// QJsonDocument. Anything else makes the call invalid and nothing is sent:
// a function outside the table, an attribute name that is not one, a number
// that is not finite.
class EditorCall
{
public:
    explicit EditorCall(const QString &function);

    EditorCall &text(const QString &value);
    // An HTML attribute or CSS property name: ^[A-Za-z_][A-Za-z0-9_:.-]*$.
    EditorCall &attribute(const QString &name);
    EditorCall &integer(qint64 value);
    EditorCall &number(double value);
    EditorCall &flag(bool value);
    EditorCall &json(const QJsonValue &value);

    bool isValid() const { return m_error.isEmpty() && m_arguments.size() == m_expected; }
    // Why the call is invalid ("" when valid).
    QString error() const;
    // The script, or "" for an invalid call.
    QString script() const;

    // A custom component's own function (a script identifier) in its
    // script view, taking `arguments` arguments; any other name is invalid.
    static EditorCall componentFunction(const QString &name, int arguments);

    // The functions the table knows.
    static QStringList functionNames();
    static bool isAttributeName(const QString &name);

private:
    EditorCall &add(const QString &literal);
    EditorCall refuse(const QString &why);

    QString m_function;
    QString m_template; // "" for a plain call
    QStringList m_arguments;
    qsizetype m_expected = -1;
    QString m_error;
};

} // namespace zunds
