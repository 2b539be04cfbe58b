/*
 * Asks the installed language model for three kinds of text: page descriptions, ALT texts made
 * from tags, and chat answers. Each generator first checks that the model is available, then
 * builds its instructions and prompt and sends them through askModel, which brings one answer back
 * to the main thread. Page descriptions and ALT texts are cleaned up before the caller gets them;
 * chat answers are passed on as they come. Refusals found before the model is asked call the
 * completion directly, inside the caller's own call, while model answers come later through the
 * event queue.
 */
#include "ai/generators/textgenerators.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTime>

#include <atomic>
#include <memory>

namespace zunds {

namespace {

// The domain names the generator and the code tells its failures apart: 1 for no model, 400 for a
// bad word limit, 500 when cleaning leaves nothing.
OnDeviceError generatorError(const char *domain, int code, const QString &message)
{
    return {QString::fromLatin1(domain), code, message};
}

// The model may answer on any thread; the caller hears back on the main
// thread, once, and never before its call has returned.
void askModel(const QString &instructions, const QString &prompt,
              std::function<void(std::optional<QString>, std::optional<OnDeviceError>)> onMainThread)
{
    // Shared, because the callback may be copied and all copies must see the same flag.
    auto answered = std::make_shared<std::atomic_bool>(false);
    const QPointer<QCoreApplication> app(QCoreApplication::instance());
    LanguageModel::installed()->respond(
        instructions, prompt,
        [answered, app, onMainThread](std::optional<QString> text, std::optional<OnDeviceError> error) {
            // exchange() sets the flag and returns its old value in one step, so of two answers
            // racing on different threads only the first gets through. Once the application object
            // is gone there is no main thread to report to, and the answer is dropped.
            if (answered->exchange(true) || !app)
                return;
            // Makes sure that a missing text always comes with an error, which the callers rely on
            // when they pass the error on unchecked.
            if (!text && !error)
                error = OnDeviceError{QStringLiteral("LanguageModel"), 0,
                                      QCoreApplication::translate("LanguageModel", "The model gave no answer.")};
            QMetaObject::invokeMethod(
                app.data(), [onMainThread, text, error] { onMainThread(text, error); }, Qt::QueuedConnection);
        });
}

// Drops every character of `set` from both ends.
QString trimCharacters(const QString &text, const QString &set)
{
    // The two ends never cross, so a text made up only of characters from the set gives an empty
    // string.
    qsizetype start = 0, end = text.size();
    while (start < end && set.contains(text.at(start)))
        ++start;
    while (end > start && set.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// --- SEO meta ---

FMSEOMetaGenerator &FMSEOMetaGenerator::shared()
{
    static FMSEOMetaGenerator generator;
    return generator;
}

QString FMSEOMetaGenerator::instructions(int maxChars, const QString &brand, const QString &type)
{
    QString text = type == QLatin1String("social")
                       ? QStringLiteral("You are an social media content assistant. Produce EXACTLY ONE description "
                                        "for a webpage social card.")
                       : QStringLiteral("You are an SEO assistant. Produce EXACTLY ONE meta description.");
    // The limit is only a request to the model here; cleanUp does the actual cutting. Number and
    // brand are filled into their own pieces before these are joined, so a "%1" in the brand is
    // not replaced.
    text += QStringLiteral("Use a Maximum of %1 characters (never exceed).").arg(maxChars);
    text += QStringLiteral("\nDo not include quotes, emojis, hashtags or HTML."
                           "\nDo NOT include explanations, labels, quotes, code fences or extra text."
                           "\nReturn only the final result with no explanation."
                           "\nIf you are unable to fulfill this request return a generic website meta description. ");
    if (!brand.isEmpty())
        text += QStringLiteral("\nPrefer to include the brand: %1.").arg(brand);
    return text;
}

QString FMSEOMetaGenerator::prompt(const QString &content, const QString &type)
{
    // Any type other than these two leaves the task empty, and the prompt is then the outline
    // alone.
    QString task;
    if (type == QLatin1String("description"))
        task = QStringLiteral("Task: Write one meta description that accurately reflects this page.");
    else if (type == QLatin1String("social"))
        task = QStringLiteral("Task: Write a short, engaging description for a webpage social card.\n"
                              "Tone: clear, friendly, and action-oriented.\n"
                              "Purpose: entice users to visit website.\n"
                              "Avoid: hashtags, emojis, or quotation marks.");
    return QStringLiteral("Page outline (H1/H2/H3/PARAGRAPHS):\n") + content + task;
}

QString FMSEOMetaGenerator::cleanUp(const QString &answer, int maxChars)
{
    // Wrapping quotes and blanks go before the length is measured, so they don't use up the limit.
    QString text = trimCharacters(answer.trimmed(), QStringLiteral("\"'\u201C\u201D\u2018\u2019 "));
    if (text.size() > maxChars) {
        qsizetype cut = qMax(0, maxChars);
        if (cut > 0 && cut < text.size() && text.at(cut).isLowSurrogate())
            --cut; // never split a character in two
        text.truncate(cut);
        // Backs up to the last blank so that no half word remains. With maxChars 10, "Fresh bread
        // daily" is cut to "Fresh brea", then to "Fresh", and ends as "Fresh." with the full stop.
        // A text without a blank keeps the hard cut.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
        if (blank >= 0)
            text.truncate(blank);
    }
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

void FMSEOMetaGenerator::generateMeta(const QString &content, int maxChars, const QString &brand,
                                      const QString &type, GeneratorCompletion completion)
{
    const LanguageModel::Availability availability = LanguageModel::installed()->availability();
    if (!availability.available) {
        completion(std::nullopt,
                   generatorError("FMSEOMetaGenerator", 1, QStringLiteral("Model unavailable: ") + availability.reason));
        return;
    }
    askModel(instructions(maxChars, brand, type), prompt(content, type),
             [completion, maxChars](std::optional<QString> text, std::optional<OnDeviceError> error) {
                 if (!text)
                     completion(std::nullopt, error);
                 else
                     completion(cleanUp(*text, maxChars), std::nullopt);
             });
}

// --- ALT text ---

FMDescriptionGenerator &FMDescriptionGenerator::shared()
{
    static FMDescriptionGenerator generator;
    return generator;
}

QString FMDescriptionGenerator::joinedTags(const QString &tags)
{
    // Commas and blanks both separate, so a label of two words is taken apart: "dog,blue sky"
    // becomes "dog, blue, sky". Skipping empty parts keeps ", " from giving an empty word, and
    // trimmed() drops other white space such as line breaks.
    static const QRegularExpression separators(QStringLiteral("[, ]"));
    QStringList words;
    for (const QString &piece : tags.split(separators, Qt::SkipEmptyParts)) {
        const QString word = piece.trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words.join(QStringLiteral(", "));
}

QString FMDescriptionGenerator::instructions(int maxWords)
{
    // The word limit is left to the model; cleanUp does not count words.
    return QStringLiteral("You generate ultra-concise image descriptions (good for ALT text) based on the words that "
                          "are provided.\n"
                          "Use only the most significant words; you do NOT need to use them all.\n"
                          "Return ONE short sentence in plain text, max %1 words.\n"
                          "Do NOT include explanations, labels, quotes, code fences, or extra text.\n"
                          "Avoid listy wording; prefer natural phrasing. No leading 'A photo of' or trailing 'in "
                          "image'. No hashtags.")
        .arg(maxWords);
}

QString FMDescriptionGenerator::prompt(const QString &joinedTags, int maxWords)
{
    // One pass over the template: a tag read off a picture may itself hold "%2".
    return QStringLiteral("Words: %1\nWrite the description now. Max %2 words. Plain text only.")
        .arg(joinedTags, QString::number(maxWords));
}

QString FMDescriptionGenerator::cleanUp(const QString &answer)
{
    QString text = answer.trimmed();
    static const QRegularExpression fenced(QStringLiteral("```\\w*[\\s\\S]*?```"));
    // When the answer holds a fenced block, the first one is taken as the answer and any text
    // around it is dropped.
    const QRegularExpressionMatch fence = fenced.match(text);
    if (fence.hasMatch())
        text = fence.captured(0).remove(QStringLiteral("```"));
    // Quotes must go before the label: that pattern matches only at the very start, so in
    // "Caption: A dog" with quotes around it, the opening quote would hide the word.
    static const QRegularExpression outerQuotes(QStringLiteral("^[\"'`]+|[\"'`]+$"));
    text.remove(outerQuotes);
    static const QRegularExpression label(QStringLiteral("^(?:Description|Caption)\\s*:?\\s*"));
    text.remove(label);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    text = text.replace(spaces, QStringLiteral(" ")).trimmed();
    // The full stop goes before the search for a colon, so the part taken after the colon has lost
    // it too.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // What stands before the last colon is taken for an introduction: "Here it is: A red kite."
    // becomes "A red kite". An answer that ends in a colon leaves an empty string, which
    // generateFromTags reports as an error.
    const qsizetype last = qMax(text.lastIndexOf(QLatin1Char(':')), text.lastIndexOf(QLatin1Char('\n')));
    if (last >= 0)
        return trimCharacters(text.mid(last + 1).trimmed(), QStringLiteral("."));
    return text.trimmed();
}

void FMDescriptionGenerator::generateFromTags(const QString &tags, int maxWords, GeneratorCompletion completion)
{
    // Checked before the model's availability, so a bad limit gives the same error on every
    // system.
    if (maxWords < 1) {
        completion(std::nullopt, generatorError("FMDescriptionGenerator", 400, QStringLiteral("maxWords must be > 0.")));
        return;
    }
    const LanguageModel::Availability availability = LanguageModel::installed()->availability();
    if (!availability.available) {
        completion(std::nullopt, generatorError("FMDescriptionGenerator", 1,
                                                QStringLiteral("Model unavailable: ") + availability.reason));
        return;
    }
    askModel(instructions(maxWords), prompt(joinedTags(tags), maxWords),
             [completion](std::optional<QString> text, std::optional<OnDeviceError> error) {
                 if (!text) {
                     completion(std::nullopt, error);
                     return;
                 }
                 const QString cleaned = cleanUp(*text);
                 // Cleaning can use up the whole answer, for example one that is just a pair of
                 // quotes. That counts as a failure, so a caller who gets a text never gets an
                 // empty one.
                 if (cleaned.isEmpty())
                     completion(std::nullopt,
                                generatorError("FMDescriptionGenerator", 500, QStringLiteral("Empty description.")));
                 else
                     completion(cleaned, std::nullopt);
             });
}

// --- chat ---

FMchatBot &FMchatBot::shared()
{
    static FMchatBot bot;
    return bot;
}

// Type 2 is the general assistant, type 1 edits the source content, and any other number generates
// new content. The source content is used by type 1 only and is ignored otherwise.
QString FMchatBot::instructions(const QString &sourceContent, int type)
{
    if (type == 2) {
        const QLocale locale;
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        // Takes the zone letters and the blanks before them out of the locale's long format:
        // "HH:mm:ss t" becomes "HH:mm:ss". Date and time are read on each call, so every question
        // carries the current ones.
        static const QRegularExpression zone(QStringLiteral("\\s*t+"));
        timeFormat.remove(zone); // the time with seconds, without its zone
        return QStringLiteral("You are a helpful assistant. Answer clearly and concisely.\n"
                              "You are integrated into the Zunds Website Builder, The best website builder for the "
                              "Mac.\n"
                              "The current date is %1 and the current time is %2.")
            .arg(locale.toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy")),
                 locale.toString(QTime::currentTime(), timeFormat.trimmed()));
    }
    // The source content is appended and not filled in with arg(), so percent signs in it reach
    // the model unchanged.
    if (type == 1)
        return QStringLiteral("You are a precise content editor. \n"
                              "Always return ONLY the requested edited content, with no explanation, no preamble, \n"
                              "no markdown formatting, no labels, and no extra commentary. \n"
                              "Output must be plain text only.\n"
                              "Never add headers, introductions, or closing statements.\n"
                              "You can completly adapt the source content to improve it and carry out the request.\n"
                              "This is the source content you are requested to edit: ") +
               sourceContent + QStringLiteral("; ");
    return QStringLiteral("You are a precise content generator. \n"
                          "Always return ONLY the requested content, with no explanation, no preamble, \n"
                          "no markdown formatting, no labels, and no extra commentary. \n"
                          "Output must be plain text only. \n"
                          "Follow the user\u2019s request exactly: if asked for a paragraph, return only the "
                          "paragraph; \n"
                          "if asked for a list, return only the list items; if asked for code, return only the "
                          "code. \n"
                          "Never add headers, introductions, or closing statements.");
}

void FMchatBot::ask(const QString &question, const QString &sourceContent, int type, GeneratorCompletion completion)
{
    const LanguageModel::Availability availability = LanguageModel::installed()->availability();
    if (!availability.available) {
        completion(std::nullopt, generatorError("FMchatBot", 1, QStringLiteral("Unavailable: ") + availability.reason));
        return;
    }
    // The completion goes to askModel as it is: the answer gets no trimming and no check for
    // emptiness, so line breaks and code in it stay intact.
    askModel(instructions(sourceContent, type), question, completion);
}

} // namespace zunds
