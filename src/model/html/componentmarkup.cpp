/*
 * Builds ready-made HTML for two components, a row of social links and a three-slide carousel, and
 * pairs each builder with the selector of the element it stands for. The link addresses come from
 * the user's settings, with built-in defaults, while the carousel is fixed text. The builders are
 * handed out as functions, so their markup is made when they are called and not when the list is
 * requested.
 */
#include "model/html/componentmarkup.h"

#include "model/html/serializer.h"

#include <QSettings>

namespace zunds {

namespace {

// One link of the row: its spoken label, CSS class, settings key, fallback address and icon
// outline.
struct SocialLink
{
    const char *label;
    const char *linkClass;
    const char *settingKey;
    const char *defaultURL;
    const char *path;
    // Asks for the even-odd fill rule, under which shapes nested inside the outline alternate
    // between filled and empty. The camera icon needs it to show its frame and lens as rings.
    bool evenOdd;
};

// Icons drawn on a 24 by 24 grid.
const SocialLink kSocialLinks[] = {
    {"Twitter", "twitter-link", "followLinksTwitterURL", "https://twitter.com/zundsapp",
     "M22 5.9a8.2 8.2 0 0 1-2.4.6 4.1 4.1 0 0 0 1.8-2.2 8.3 8.3 0 0 1-2.6 1 4.1 4.1 0 0 0-7 3.7A11.6 11.6 0 "
     "0 1 "
     "3.4 4.7a4.1 4.1 0 0 0 1.3 5.5 4.1 4.1 0 0 1-1.9-.5 4.1 4.1 0 0 0 3.3 4 4.1 4.1 0 0 1-1.8.1 4.1 4.1 0 0 "
     "0 "
     "3.8 2.8A8.2 8.2 0 0 1 2 18.3a11.6 11.6 0 0 0 6.3 1.8c7.5 0 11.7-6.2 11.7-11.7v-.5A8.3 8.3 0 0 0 22 "
     "5.9z",
     false},
    {"Facebook", "facebook-link", "followLinksFacebookURL", "https://www.facebook.com/zundsapp",
     "M13.5 22v-8h2.7l.4-3.2h-3.1V8.8c0-.9.3-1.5 1.6-1.5h1.7V4.4a22 22 0 0 0-2.5-.1c-2.4 0-4.1 1.5-4.1 "
     "4.2v2.3H7.5"
     "V14h2.7v8z",
     false},
    {"Instagram", "instagram-link", "followLinksInstagramURL", "https://www.instagram.com/zundsapp",
     "M7 2h10a5 5 0 0 1 5 5v10a5 5 0 0 1-5 5H7a5 5 0 0 1-5-5V7a5 5 0 0 1 5-5zm0 2a3 3 0 0 0-3 3v10a3 3 0 0 0 "
     "3 3"
     "h10a3 3 0 0 0 3-3V7a3 3 0 0 0-3-3zm5 3.5a4.5 4.5 0 1 1 0 9 4.5 4.5 0 0 1 0-9zm0 2a2.5 2.5 0 1 0 0 5 "
     "2.5 2.5 "
     "0 0 0 0-5zm5.3-4a1.2 1.2 0 1 1 0 2.4 1.2 1.2 0 0 1 0-2.4z",
     true},
};

// Draws an open arrow with strokes and no fill. The previous one runs from 20,6 to 10,16 to 20,26
// and points left; the next one runs from 12,6 to 22,16 to 12,26 and points right.
QString chevron(bool previous)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"26\" height=\"26\" "
                          "viewBox=\"0 0 32 32\" fill=\"none\" stroke=\"white\" stroke-width=\"3\" "
                          "stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"%1\"/></svg>")
        .arg(previous ? QStringLiteral("M20 6 10 16l10 10") : QStringLiteral("M12 6l10 10-10 10"));
}

} // namespace

QString followLinksMarkup()
{
    QSettings settings(QStringLiteral("pelmora"), QStringLiteral("Zunds"));
    QString markup;
    for (const SocialLink &link : kSocialLinks) {
        // The default applies only when the key is absent; an address stored as empty is used as
        // it is. Settings are read on each call, so an edited address shows up the next time the
        // markup is built.
        const QString url =
            settings.value(QLatin1String(link.settingKey), QString::fromLatin1(link.defaultURL)).toString();
        // The values are passed in a single arg() call on purpose. Chained calls would search text
        // already inserted, and a "%20" in an address could then be taken for a place marker.
        // Escaping keeps a quote in the address from ending the attribute.
        markup +=
            QStringLiteral("<a href=\"%1\" aria-label=\"%2\" class=\"%3\" target=\"_blank\">"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" "
                           "viewBox=\"0 0 24 24\" fill=\"#646464\" style=\"margin-left:0;margin-right:0\">"
                           "<path%4 d=\"%5\"/></svg></a>")
                .arg(html::escapeAttributeValue(url), QLatin1String(link.label),
                     QLatin1String(link.linkClass),
                     link.evenOdd ? QStringLiteral(" fill-rule=\"evenodd\"") : QString(),
                     QLatin1String(link.path));
    }
    return markup;
}

QString carouselMarkup()
{
    QString indicators;
    QString items;
    for (int i = 0; i < 3; ++i) {
        // Just the first slide and its indicator are marked active, because Bootstrap shows only
        // the active item and expects one at the start.
        const QString active = i == 0 ? QStringLiteral(" class=\"active\" aria-current=\"true\"") : QString();
        // Slide positions count from 0 and labels from 1, so the first button has position 0 and
        // the label "Slide 1". Each chained arg() fills the lowest marker left, so the calls must
        // stay in this order.
        indicators +=
            QStringLiteral("<button type=\"button\" data-target=\"#carousel-1\" data-slide-to=\"%1\"%2 "
                           "aria-label=\"Slide %3\"></button>")
                .arg(i)
                .arg(active)
                .arg(i + 1);
        items += QStringLiteral(
                     "<div class=\"carousel-item%1\"><img class=\"d-inline-block w-100\" alt=\"slide %2\" "
                     "src=\"{app-placeholders}/img/placeholder-image-wide.png\"></div>")
                     .arg(i == 0 ? QStringLiteral(" active") : QString())
                     .arg(i + 1);
    }
    // The id here, the indicator targets and both arrow links must all name "carousel-1", or the
    // controls lose their carousel. prepareFeskForCodePage looks for that same text when it gives
    // a Carousel a fresh id.
    return QStringLiteral(
               "<div id=\"carousel-1\" class=\"carousel slide\" data-ride=\"carousel\">"
               "<div class=\"carousel-indicators\">%1</div>"
               "<div class=\"carousel-inner\">%2</div>"
               "<a class=\"carousel-nav-controls carousel-control-prev\" href=\"#carousel-1\" "
               "role=\"button\" data-slide=\"prev\">%3<span class=\"visually-hidden\">Previous</span></a>"
               "<a class=\"carousel-nav-controls carousel-control-next\" href=\"#carousel-1\" "
               "role=\"button\" data-slide=\"next\">%4<span class=\"visually-hidden\">Next</span></a>"
               "</div>")
        .arg(indicators, items, chevron(true), chevron(false));
}

std::vector<ComponentReplacement> componentReplacements()
{
    return {{QStringLiteral("customfesk[custom-fesk-name=\"Follow Links\"]"), &followLinksMarkup},
            {QStringLiteral("div.carousel"), &carouselMarkup}};
}

} // namespace zunds
