#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <memory>

class QTextBoundaryFinder;

namespace zunds {

// Find-and-replace building blocks shared by the text helpers.
//
// Most transforms compare whole characters: a base character together with the
// combining marks that follow it is one character, so a lone apostrophe does not
// match an apostrophe that carries an accent. Carriage return and line feed stay
// two characters even when they stand together.

// Replaces every non-overlapping occurrence of `find` (scanning left to right)
// whose start and end both fall on character boundaries.
QString replaceWholeCharacters(const QString &text, QStringView find, QStringView with);

// One row of a replacement table: `find` becomes `with`.
struct ReplaceStep
{
    const char16_t *find;
    const char16_t *with;
};

// Applies the rows in order, each through replaceWholeCharacters.
QString applyWholeCharacterSteps(QString text, const ReplaceStep *begin, const ReplaceStep *end);
inline QString applyWholeCharacterSteps(QString text, std::initializer_list<ReplaceStep> steps)
{
    return applyWholeCharacterSteps(std::move(text), steps.begin(), steps.end());
}
template <size_t N> QString applyWholeCharacterSteps(QString text, const ReplaceStep (&steps)[N])
{
    return applyWholeCharacterSteps(std::move(text), steps, steps + N);
}

// True when `find` occurs in `text` as a run of whole characters.
bool containsWholeCharacters(const QString &text, QStringView find);

// Answers "is this position a character boundary?" for one text, which must
// outlive it. The grapheme table is built on the first question that needs it.
class CharacterBoundaries
{
public:
    explicit CharacterBoundaries(const QString &text);
    ~CharacterBoundaries();
    CharacterBoundaries(const CharacterBoundaries &) = delete;
    CharacterBoundaries &operator=(const CharacterBoundaries &) = delete;

    bool isBoundary(qsizetype pos);

private:
    const QString &m_text;
    bool m_simple = true;
    std::unique_ptr<QTextBoundaryFinder> m_finder;
};

// Removes every UTF-16 unit that is not in `allowed`.
QString keepOnly(const QString &text, QStringView allowed);

// The number at the start of `text` (after leading white space), as text
// readers commonly parse it: "12.5px" gives 12.5, "abc" gives 0.
double leadingDouble(const QString &text);

// As leadingDouble, but a whole number, clamped to the range of qint64.
qint64 leadingInteger(const QString &text);

} // namespace zunds
