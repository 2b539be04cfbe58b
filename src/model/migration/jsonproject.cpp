/*
 * Parses an older JSON project text and spreads its values over two targets: lasting settings go
 * straight into the caller's ProjectState, while markup, page table and page texts come back in
 * the result. The text is validated before the first write, so a refused file leaves the state
 * untouched. A key that is absent or not a string skips its assignment, so the state keeps
 * whatever value it had before the call.
 */
#include "model/migration/jsonproject.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zunds::migration {

QList<swatchObjectPtr> defaultOldSwatchConversion(const QString &)
{
    auto white = swatchObject::create();
    white->setHexValue(QStringLiteral("#FFFFFF"));
    white->setSwatchID(QStringLiteral("-1"));
    white->setRgbaValue(QStringLiteral("rgba(255,255,255,1.0)"));
    return {white};
}

QString jsonProjectCorruptMessage()
{
    return QStringLiteral(
        "Zunds was unable to open this file due to a data corruption issue with the files content.");
}

std::optional<JsonProjectResult> applyJsonProject(const QString &text, ProjectState &state, QString *error,
                                                  const OldSwatchConverter &convertOldSwatchData)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = jsonProjectCorruptMessage();
        return std::nullopt;
    }
    const QJsonObject json = doc.object();
    // Every value of this form is a text; anything else reads as absent.
    auto get = [&json](const char *key, QString *out) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (!v.isString())
            return false;
        *out = v.toString();
        return true;
    };
    auto quotesToDouble = [](QString s) { return s.replace(QLatin1Char('\''), QLatin1Char('"')); };

    JsonProjectResult r;
    QString value;
    // The first pass takes the comma along with the marker, so "a,(null),b" becomes "a,b"; the
    // second catches a marker at the start, so "(null)" alone becomes empty.
    if (get("PA", &value))
        state.projectAssets = value.remove(QStringLiteral(",(null)")).remove(QStringLiteral("(null)"));
    if (get("BD", &value)) {
        // Apostrophes become backslash plus double quote here, unlike the plain double quotes of
        // the other texts: class='a' turns into class=\"a\".
        value.replace(QLatin1Char('\''), QStringLiteral("\\\""));
        r.pageMarkup = value.replace(QStringLiteral("**0!0**"), QString(QChar(0x2019)));
    }
    if (get("PT", &value))
        r.pageTableText = quotesToDouble(value);
    if (get("CBS", &value))
        state.customBackgroundStyles = quotesToDouble(value);
    if (get("LCBS", &value))
        state.customBackgroundStylesLive = quotesToDouble(value);
    if (get("GBS", &value))
        state.globalButtonStyle = value;
    if (get("MT", &value))
        r.oldProjectPageTitle = quotesToDouble(value);
    if (get("MKW", &value))
        r.oldProjectKeyWords = quotesToDouble(value);
    if (get("MD", &value))
        r.oldProjectDescription = quotesToDouble(value);
    // The converter is called only for a real swatch text, so an empty std::function would throw
    // at this point and not earlier.
    if (get("SWT", &value) && value != QLatin1String("(null)"))
        state.swatchThumb = convertOldSwatchData(value);
    if (get("GA", &value))
        state.googleTrackingCode = value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    if (get("FAVD", &value)) {
        const QString path = QUrl(value).path();
        if (path != QLatin1String("undefined"))
            state.favicon = path;
    }
    return r;
}

} // namespace zunds::migration
