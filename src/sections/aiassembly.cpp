// The AI assembly files of the section editor: the export of every user
// section's id, name and markup, the prompt, and the description import.
#include "sections/sectioneditormodel.h"

#include "sections/sectionfile.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

namespace {

// Compared with QString::size(), which counts UTF-16 units, so a character such as an emoji can
// use up two of the 160. The number is also written out in the import's log text and in the
// prompt, so all of them have to change together.
constexpr int kMaxDescription = 160;

// A stored id as text: a text itself, or a number's digits.
QString idText(const archive::Value &data)
{
    // Held in a local of its own because the next line binds a reference to what deref() gives,
    // and that may lie inside this value.
    const archive::Value raw = data.value(QStringLiteral("id"));
    const archive::Value &v = raw.deref();
    if (v.isString())
        return v.toString();
    // The JSON side always has its ids as text, so a stored integer 5754 becomes "5754" here and
    // can match.
    if (v.isInteger() || v.isBool())
        return QString::number(v.toInteger());
    // QString::number writes a double without trailing zeros, so a stored 5754.0 also gives
    // "5754".
    if (v.isReal())
        return QString::number(v.toReal());
    // Empty text stands for "no usable id"; the import counts such a section as skipped.
    return QString();
}

} // namespace

// Walks the section folders in name order and returns an indented JSON array, "[]" when nothing
// qualifies. Entries that can't be used are passed over without a report, and `count` tells how
// many were written, not how many folders exist.
QByteArray SectionEditorModel::generateZundAIAssemblyJSON(int *count) const
{
    QJsonArray out;
    const QStringList entries = QDir(m_userRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        // On Unix entryList already leaves out dot folders, as QDir::Hidden isn't asked for; this
        // test also covers systems where a leading dot doesn't hide a folder.
        if (entry.startsWith(QLatin1Char('.')))
            continue;
        const std::optional<archive::Value> data = readSectionFile(m_userRoot + QLatin1Char('/') + entry + QStringLiteral("/data.znd"));
        if (!data)
            continue;
        const archive::Value id = data->value(QStringLiteral("id"));
        const archive::Value name = data->value(QStringLiteral("name"));
        const archive::Value html = data->value(QStringLiteral("zundHTML"));
        // All three values have to be stored as text; a section with one missing or of another
        // kind is left out whole.
        if (!id.deref().isString() || !name.deref().isString() || !html.deref().isString())
            continue;
        // QJsonObject keeps its keys sorted, so each item is written as html, id, name whatever
        // the order here.
        out.append(QJsonObject{{QStringLiteral("html"), html.deref().toString()},
                               {QStringLiteral("id"), id.deref().toString()},
                               {QStringLiteral("name"), name.deref().toString()}});
    }
    // The caller may pass null when the number isn't wanted.
    if (count)
        *count = int(out.size());
    return QJsonDocument(out).toJson(QJsonDocument::Indented);
}

// Works in two passes: the JSON is first reduced to a table from id to description, then every
// section folder is checked against that table and rewritten on a match. It is const for the model
// only, since it does change the data.znd files on disk.
SectionEditorModel::ImportReport SectionEditorModel::importZundAIDescriptions(const QByteArray &json) const
{
    ImportReport report;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // The only early way out, taken before any file is touched. An empty array passes, and every
    // section then counts as skipped.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        report.log << QStringLiteral("Invalid JSON format. Expected an array.");
        return report;
    }
    QHash<QString, QString> descriptions;
    for (const QJsonValue &value : doc.array()) {
        // An array item that isn't an object gives an empty object here, so the string checks
        // below drop it.
        const QJsonObject item = value.toObject();
        const QJsonValue id = item.value(QStringLiteral("id"));
        const QJsonValue description = item.value(QStringLiteral("description"));
        // The id has to be quoted in the JSON: "5754" is taken, a bare 5754 is dropped without a
        // log line.
        if (!id.isString() || !description.isString())
            continue;
        const QString text = description.toString();
        // An empty description never overwrites the one a section already has.
        if (text.isEmpty())
            continue;
        // Exactly 160 passes and 161 is refused. `skipped` isn't raised here because it counts
        // folders, not JSON items; the second pass counts the section if no other item described
        // it.
        if (text.size() > kMaxDescription) {
            report.log << QStringLiteral("Skipping Zund %1: Description exceeds 160 characters.").arg(id.toString());
            continue;
        }
        // When an id comes twice, the later accepted text replaces the earlier one; a later text
        // that was too long leaves the earlier in place.
        descriptions.insert(id.toString(), text);
    }
    const QStringList entries = QDir(m_userRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.startsWith(QLatin1Char('.')))
            continue;
        const QString path = m_userRoot + QLatin1Char('/') + entry + QStringLiteral("/data.znd");
        // The whole stored value is read and later written back, so the section's other data goes
        // along with the new description.
        std::optional<archive::Value> data = readSectionFile(path);
        const QString id = data ? idText(*data) : QString();
        // An unreadable file, a missing id and an id without a description all count alike. With
        // ten readable sections and three matching descriptions, seven are skipped. Ids in the
        // JSON that no folder has leave no trace in the report.
        if (!data || id.isEmpty() || !descriptions.contains(id)) {
            ++report.skipped;
            continue;
        }
        const QString description = descriptions.value(id);
        data->insert(QStringLiteral("description"), archive::Value::string(description));
        QString why;
        // A failed write is counted and logged with its reason, and the loop goes on; sections
        // written before it keep their new text.
        if (writeSectionFile(path, *data, &why)) {
            ++report.updated;
            // The two-argument arg() fills both places in one pass, so a "%2" inside an id or
            // description stays as it is.
            report.log << QStringLiteral("Updated Zund %1: %2").arg(id, description);
        } else {
            ++report.failed;
            report.log << QStringLiteral("Failed to save Zund %1: %2").arg(id, why);
        }
    }
    // Says that the JSON was usable and all folders were visited, even if some writes failed;
    // `failed` has to be looked at separately.
    report.ok = true;
    report.log << QStringLiteral("Zund Description Import Complete") << QStringLiteral("Updated: %1").arg(report.updated)
               << QStringLiteral("Skipped: %1").arg(report.skipped) << QStringLiteral("Failed: %1").arg(report.failed);
    return report;
}

// The text has to agree with the import above: an array of items with the keys "id" and
// "description", ids as quoted text, and at most 160 characters. A change to what the import
// accepts needs the same change here.
QString SectionEditorModel::aiAssemblyPrompt()
{
    const QStringList lines = {
        QStringLiteral("I have exported a JSON file containing custom Zunds from Zunds, a visual website builder for Mac."),
        QStringLiteral("Each JSON item contains id, name and html."),
        QString(),
        QStringLiteral("Your task is to analyse every Zund and generate a concise, accurate description that will help an "
                       "AI assistant select the most appropriate Zund when assembling website pages."),
        QString(),
        QStringLiteral("DESCRIPTION REQUIREMENTS"),
        QString(),
        QStringLiteral("1. Maximum 160 characters per description, including spaces and punctuation. Aim for 100\u2013140 "
                       "characters where possible."),
        QStringLiteral("2. Describe the Zund's actual layout, content and functionality based on its HTML."),
        QStringLiteral("3. Mention important structural details, such as columns, cards, images, headings, buttons, "
                       "navigation, forms or scrolling behaviour."),
        QStringLiteral("4. Where useful, briefly explain the Zund's intended purpose, such as product showcases, "
                       "testimonials, pricing, portfolios or landing pages."),
        QStringLiteral("5. Use clear, natural British English."),
        QStringLiteral("6. Avoid unnecessary marketing language such as beautiful, stunning, amazing or elegant."),
        QStringLiteral("7. Do not describe placeholder text or sample content unless it reveals the intended purpose of "
                       "the Zund."),
        QStringLiteral("8. Do not invent functionality or visual features that cannot reasonably be determined from the "
                       "HTML."),
        QStringLiteral("9. Make descriptions distinctive enough to help an AI distinguish between similar Zunds."),
        QStringLiteral("10. Do not include the Zund's name in the description unless it adds meaningful information."),
        QString(),
        QStringLiteral("PROCESSING INSTRUCTIONS"),
        QString(),
        QStringLiteral("- Read and process every Zund in the source JSON file."),
        QStringLiteral("- Preserve each Zund's original ID exactly."),
        QStringLiteral("- Do not modify the source JSON file."),
        QStringLiteral("- Do not include the original HTML in the output."),
        QStringLiteral("- Generate exactly one description per Zund."),
        QStringLiteral("- Do not skip Zunds, even if their HTML is minimal."),
        QStringLiteral("- Base each description on the individual Zund's HTML rather than generating generic descriptions "
                       "from its name."),
        QString(),
        QStringLiteral("OUTPUT"),
        QString(),
        QStringLiteral("Create a new file named Zunds-AI-Custom-Zund-Descriptions.json."),
        QString(),
        QStringLiteral("Each item must contain only the original id and generated description."),
        QString(),
        QStringLiteral("Example:"),
        QStringLiteral("["),
        QStringLiteral("  {"),
        QStringLiteral("    \"id\": \"5754\","),
        QStringLiteral("    \"description\": \"Horizontally scrolling row of six rounded cards with alternating colours, "
                       "each containing a heading and paragraph. Ideal for features or services.\""),
        QStringLiteral("  }"),
        QStringLiteral("]"),
        QString(),
        QStringLiteral("VALIDATION"),
        QString(),
        QStringLiteral("After generating the descriptions, programmatically verify that:"),
        QStringLiteral("- Every source Zund has a corresponding output entry."),
        QStringLiteral("- Every original ID is preserved exactly."),
        QStringLiteral("- There are no duplicate or missing IDs."),
        QStringLiteral("- Every description is a non-empty string."),
        QStringLiteral("- No description exceeds 160 characters."),
        QStringLiteral("- The output is valid JSON."),
        QStringLiteral("- The output entries follow the same order as the source JSON."),
        QString(),
        QStringLiteral("If any description exceeds the limit, rewrite it without losing important structural information."),
        QString(),
        QStringLiteral("FINAL RESPONSE"),
        QString(),
        QStringLiteral("Report the total number of Zunds processed, descriptions generated, descriptions exceeding 160 "
                       "characters (must be zero), and the output file location."),
        QStringLiteral("Do not print the entire JSON file in your response."),
    };
    // Each entry becomes one line and an empty QString() a blank line, so "A", "", "B" gives
    // "A\n\nB", with no line break at the end.
    return lines.join(QLatin1Char('\n'));
}

} // namespace zunds
