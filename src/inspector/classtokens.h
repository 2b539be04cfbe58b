#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// One class of the element as the class token field shows it.
struct ClassToken
{
    QString key;
    bool autoClass = false; // the element's automatic (freehand) class
    bool isLocked = false;  // on the project's locked-class list
    bool operator==(const ClassToken &) const = default;
};

// An entry of the freehand class menu.
struct FreehandItem
{
    QString title;
    int tag = 0;
    bool checked = false;
    bool header = false; // a section header, not choosable
    bool operator==(const FreehandItem &) const = default;
};

// One line of a text pasted into the class field: the class it names and
// whether the project has that class already (then it joins the element as a
// pasted class; otherwise it is made as if typed). Blank lines, lines that
// clean to nothing and classes the element has are left out.
struct PastedClassLine
{
    QString typed;
    QString name;
    bool known = false;
    bool operator==(const PastedClassLine &) const = default;
};
QList<PastedClassLine> pastedClassLines(const QString &text, const QStringList &projectClasses,
                                        const QStringList &elementClasses);

// The class token field without its widget: the element's class list, the
// tokens and freehand menu built from it, and the answers to typing,
// removing and pasting. What goes to the element (add, remove, paste) is
// returned for the caller to send; the list here follows at once.
class ClassTokenModel
{
public:
    // What a population needs of the sidebar and the project.
    struct Context
    {
        int itemCount = 1;
        QString title;       // the title the sidebar shows
        bool codePage = false;
        QStringList lockedClasses;
    };

    // The selection's class list and automatic class (a new selection).
    void setSelection(const QStringList &classArray, const QString &autoClass);
    const QStringList &classArray() const { return m_classArray; }
    const QString &autoClass() const { return m_autoClass; }

    // Rebuilds the tokens and the freehand menu from the class list.
    void populate(const Context &context);
    const QList<ClassToken> &tokens() const { return m_tokens; }
    QStringList tokenKeys() const;
    // The class names last seen in the field.
    const QStringList &lastKeys() const { return m_keys; }
    void setLastKeys(const QStringList &keys) { m_keys = keys; }
    const QList<FreehandItem> &freehandMenu() const { return m_freehand; }
    bool freehandButtonVisible() const { return m_freehandVisible; }

    // The non-empty names of the class list; the count label shows from 3.
    int classCount() const;
    bool classCountHidden() const { return classCount() < 3; }

    // A class picked in the class system's autocomplete list waits to become
    // the next token.
    void setPendingAutoCompleteClass(const QString &name) { m_pendingAutoComplete = name; }
    const QString &pendingAutoCompleteClass() const { return m_pendingAutoComplete; }

    // Typed text finished as a token.
    struct Commit
    {
        QString name;              // the token's cleaned name
        bool addToElement = false; // send it to the element
        bool rejected = false;     // a reserved name: alert, no token
        bool duplicate = false;    // already on the element: no token, nothing sent
    };
    Commit commitTypedToken(const QString &typed, const Context &context);

    // Backspace (while nothing is typed) left the field with `remaining`: the
    // names that went, in field order.
    QStringList removedByBackspace(const QStringList &remaining);

    // The class list edits.
    void addNewClassToObjClassArray(const QString &name);
    void updateClassName(const QString &oldName, const QString &newName, const Context &context);
    void removeClassToken(const QStringList &names, const Context &context);
    // The canvas gave the element a new automatic class; false when the
    // element already had it (nothing changes).
    bool addFreehandClassToken(const QString &name, const Context &context);

    // The field's height for a measured token height: plus 30, at least 66;
    // with the visibility controls hidden at least the container height - 13.
    static int fieldHeight(int measuredHeight, bool visibilityHidden, int containerHeight);

    // Copied tokens on the clipboard: a private type with a JSON body.
    static QString mimeType() { return QStringLiteral("application/x-zunds-class-tokens"); }
    static QByteArray encodeTokens(const QList<ClassToken> &tokens);
    // The names of pasted tokens (empty for a body that is not ours).
    static QStringList decodeTokens(const QByteArray &body);
    // The text the paste notification carries for several names.
    static QString pasteText(const QStringList &names);

    // Names no class may take.
    void setReservedNames(const QStringList &names) { m_reserved = names; }

private:
    QStringList m_classArray;
    QString m_autoClass;
    QList<ClassToken> m_tokens;
    QStringList m_keys;
    QList<FreehandItem> m_freehand;
    bool m_freehandVisible = false;
    QString m_pendingAutoComplete;
    QStringList m_reserved;
};

} // namespace zunds
