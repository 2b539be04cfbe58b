/*
 * Maps a helper's enum value to the JavaScript function text that generated interactions call in
 * the browser; no state is kept on the C++ side. Most helpers are plain literals, the class
 * helpers are derived from one template by replacing a word, and the element setters are filled
 * into another. The literals join without line breaks, so a statement needs its own semicolon or
 * brace. The two carousel helpers define the same function name, as do the two notification
 * helpers, so a script should carry one of each pair.
 */
#include "interactions/interactionhelpers.h"

namespace zunds {

namespace {

// Toggles, adds or removes classes on the first element of each selector.
const char kClassHelper[] =
    "function toggleElementClasses(idString, classString){idString.split(' ').forEach(function(id){if(!id){return;}"
    "var el = id === 'body' ? document.body : document.querySelector(id);if(!el){return;}"
    "classString.split(' ').forEach(function(c){if(c){el.classList.toggle(c);}});});}";

// Fills a helper's name, second parameter and statement into one loop over a blank-separated
// selector list. The statement sees the found element as el and must use the same parameter name
// as passed here. Blank parts are skipped because querySelector throws on an empty selector, and a
// selector without a match is passed over.
QString eachSelector(const char *name, const char *parameter, const char *body)
{
    return QStringLiteral("function %1(idString, %2){idString.split(' ').forEach(function(id){"
                          "var el = id ? document.querySelector(id) : null;if(el){%3}});}")
        .arg(QLatin1String(name), QLatin1String(parameter), QLatin1String(body));
}

} // namespace

QString interactionHelperText(InteractionHelper helper, bool secureCookies)
{
    using H = InteractionHelper;
    switch (helper) {
    // The computed display of an element does not show that an ancestor is hidden, but such an
    // element has no size, which the last test catches. An element with only one side at zero
    // still counts as visible.
    case H::Visible:
        return QStringLiteral(
            "function isElementVisible(elementId){var el = document.querySelector(elementId);if(!el){return false;}"
            "var style = window.getComputedStyle(el);if(style.display === 'none' || style.visibility !== 'visible' || "
            "style.opacity === '0'){return false;}return !(el.offsetWidth === 0 && el.offsetHeight === 0);}");
    // The whole box must lie inside the window, so an element taller than the window never passes.
    case H::OnScreen:
        return QStringLiteral(
            "function isElementOnScreen(elementId){var el = document.querySelector(elementId);if(!el){return false;}"
            "var r = el.getBoundingClientRect();return r.top >= 0 && r.left >= 0 && "
            "r.bottom <= (window.innerHeight || document.documentElement.clientHeight) && "
            "r.right <= (window.innerWidth || document.documentElement.clientWidth);}");
    // The added "; " lets the first cookie match like the others: for b in "a=1; b=2" the split
    // gives "; a=1" and "2", and "2" is returned. An absent cookie gives one part and the function
    // returns undefined.
    case H::GetCookie:
        return QStringLiteral(
            "function getWebsiteCookie(name){var parts = ('; ' + document.cookie).split('; ' + name + '=');"
            "if(parts.length === 2){return parts.pop().split(';').shift();}}");
    // The order matters: iPhone user agents also mention Mac, and Android ones mention Linux, so
    // the narrower names are tested first.
    case H::OS:
        return QStringLiteral(
            "function detectOS(){var ua = navigator.userAgent;if(/iPhone|iPad|iPod/.test(ua)){return 'ios';}"
            "if(/Android/.test(ua)){return 'android';}if(/Mac/.test(ua) && !/Mobile/.test(ua)){return 'macos';}"
            "if(/Win/.test(ua)){return 'windows';}if(/Linux/.test(ua) && !/Android/.test(ua)){return 'linux';}"
            "return 'other';}");
    // Day first, two digits each: 5 March 2024 gives "05/03/2024". One is added because getMonth
    // counts from 0.
    case H::Date:
        return QStringLiteral(
            "function getDate(){var d = new Date();return String(d.getDate()).padStart(2, '0') + '/' + "
            "String(d.getMonth() + 1).padStart(2, '0') + '/' + d.getFullYear();}");
    // One function serves both name conditions: a true argument gives the weekday, a false one the
    // month. getDay counts from 0 for Sunday, so the list has to start there.
    case H::DayName:
        return QStringLiteral(
            "function getCurrentDayName(getDayName){var d = new Date();if(getDayName){return ['sunday','monday',"
            "'tuesday','wednesday','thursday','friday','saturday'][d.getDay()];}return ['january','february',"
            "'march','april','may','june','july','august','september','october','november','december']"
            "[d.getMonth()];}");
    // Day runs from 6:00 up to but not including 18:00, so 17:59 is day and 18:00 is night. The
    // remainder by 24 turns an hour written as 24 into 0.
    case H::TimeOfDay:
        // Without a zone: the visitor's own time.
        return QStringLiteral(
            "function isDesiredTimeType(checkForDaytime, timeZone = null){var o = {hour: 'numeric', hourCycle: 'h23'};"
            "if(timeZone){o.timeZone = timeZone;}var hour = parseInt(new Date().toLocaleString('en-US', o), 10) % 24;"
            "var day = hour >= 6 && hour < 18;return checkForDaytime ? day : !day;}");
    // Times are compared as minutes since midnight, with the start included and the end not. A
    // range past midnight takes the last return: 22:00 to 06:00 is 1320 to 360, so 23:30 (1410)
    // and 05:00 (300) pass and 12:00 (720) does not. Equal times mean the whole day, and a time
    // that cannot be parsed gives false.
    case H::TimeRange:
        return QStringLiteral(
            "function isWithinTimeRange(startTime, endTime, timeZone = null){var o = {hour: 'numeric', minute: "
            "'numeric', hourCycle: 'h23'};if(timeZone){o.timeZone = timeZone;}var p = new Date()"
            ".toLocaleTimeString('en-US', o).split(':');var now = (parseInt(p[0], 10) % 24) * 60 + parseInt(p[1], 10);"
            "var minutes = function(t){var q = String(t).split(':');return parseInt(q[0], 10) * 60 + parseInt(q[1], 10);};"
            "var start = minutes(startTime), end = minutes(endTime);if(isNaN(start) || isNaN(end)){return false;}"
            "if(start === end){return true;}if(start < end){return now >= start && now < end;}"
            "return now >= start || now < end;}");
    case H::DayType:
        return QStringLiteral(
            "function isDesiredDayType(checkForWeekday){var day = new Date().getDay();var weekday = day >= 1 && "
            "day <= 5;return checkForWeekday ? weekday : !weekday;}");
    // The function only returns a promise, so the calling script has to await it for the pause to
    // take effect.
    case H::Pause:
        return QStringLiteral(
            "function pauseInteraction(ms){return new Promise(function(resolve){setTimeout(resolve, ms);});}");
    case H::ToggleClass:
        return QString::fromLatin1(kClassHelper);
    // The replacement changes both the function's name and the classList call, giving
    // addElementClasses and classList.add. The word "toggle" must therefore not be used for
    // anything else in the template.
    case H::AddClass:
        return QString::fromLatin1(kClassHelper).replace(QStringLiteral("toggle"), QStringLiteral("add"));
    case H::RemoveClass:
        return QString::fromLatin1(kClassHelper).replace(QStringLiteral("toggle"), QStringLiteral("remove"));
    // With 0 days no expiry is written and the cookie lasts for the browser session; a negative
    // number gives a past date, which deletes it. The placeholder at the end takes the Secure
    // attribute or nothing.
    case H::SetCookie:
        return QStringLiteral(
                   "function setWebsiteCookie(name, value, days){var cookie = name + '=' + value + '; path=/';"
                   "if(days !== 0){var d = new Date();d.setTime(d.getTime() + days * 24 * 60 * 60 * 1000);"
                   "cookie += '; expires=' + d.toUTCString();}document.cookie = cookie%1;}")
            .arg(secureCookies ? QStringLiteral(" + '; Secure'") : QString());
    case H::Remove:
        return QStringLiteral(
            "function removeElements(idString){idString.split(' ').forEach(function(id){var el = id ? "
            "document.querySelector(id) : null;if(el && el.parentNode){el.parentNode.removeChild(el);}});}");
    case H::Attribute:
        return QStringLiteral(
            "function setObjCustomAttribute(idString, attributeName, attributeValue){idString.split(' ')"
            ".forEach(function(id){var el = id ? document.querySelector(id) : null;if(el){el.setAttribute("
            "attributeName, attributeValue);}});}");
    case H::SetValue:
        return eachSelector("setElementValue", "textValue", "el.value = textValue;");
    case H::SetHTML:
        return eachSelector("setElementHTML", "htmlValue", "el.innerHTML = htmlValue;");
    case H::SetText:
        return eachSelector("setElementText", "textValue", "el.textContent = textValue;");
    // Does nothing when jQuery or its carousel plugin is not loaded. A carousel set not to move by
    // itself has to be disposed and created again with an interval before "cycle" can start it.
    case H::CarouselBootstrap4:
        return QStringLiteral(
            "function zundsCarouselAction(t, e){var el = document.querySelector(t);if(!el || !window.jQuery || "
            "!jQuery.fn.carousel){return;}var c = jQuery(el);if(e === 'cycle' && c.attr('data-interval') === "
            "'false'){c.attr('data-interval', '5000');c.carousel('dispose');c.carousel({interval: 5000});}"
            "c.carousel(e);}");
    // Bootstrap reads the interval when it creates the instance, so changing the attribute alone
    // would not affect a carousel that already exists; its configuration is changed too. An action
    // that is not a method of the carousel is ignored.
    case H::Carousel:
        return QStringLiteral(
            "function zundsCarouselAction(t, e){var el = document.querySelector(t);if(!el || !window.bootstrap)"
            "{return;}var c = bootstrap.Carousel.getOrCreateInstance(el);if(e === 'cycle' && "
            "el.getAttribute('data-bs-interval') === 'false'){el.setAttribute('data-bs-interval', '5000');"
            "c._config.interval = 5000;}if(typeof c[e] === 'function'){c[e]();}}");
    // The file is joined to the resource path without a separator, so it has to start with a
    // slash, unlike the path given to zundsSitePath. Browsers reject play() when they block sound
    // before a user gesture; the empty catch keeps that from surfacing as an unhandled rejection.
    case H::Sound:
        return QStringLiteral(
            "var soundFXInstances = [];function playSoundFX(file){var audio = new Audio((window.zundsResourcePath "
            "|| '.') + file);soundFXInstances.push(audio);var playing = audio.play();if(playing && playing.catch)"
            "{playing.catch(function(){});}}");
    // Reads an attribute of the element held in the global trigger variable, whose spelling must
    // match the script that sets it. A missing trigger, one without attributes such as the
    // document, or an absent attribute gives an empty text.
    case H::ElementData:
        return QStringLiteral(
            "function getZundsElemData(attr){var t = window.zundsIntercationTrigger;if(!t || !t.hasAttribute || "
            "!t.hasAttribute(attr)){return '';}return t.getAttribute(attr);}");
    // Shows the message at once when permission was granted, asks first when the visitor has not
    // decided, and stays silent after a refusal.
    case H::SiteNotification:
        return QStringLiteral(
            "function sendNotification(messageString){if(!('Notification' in window)){return;}var show = function()"
            "{new Notification('Notification', {body: messageString});};if(Notification.permission === 'granted')"
            "{show();}else if(Notification.permission !== 'denied'){Notification.requestPermission().then("
            "function(p){if(p === 'granted'){show();}});}}");
    case H::PreviewNotification:
        return QStringLiteral(
            "function sendNotification(messageString){if(window.webkit && window.webkit.messageHandlers && "
            "window.webkit.messageHandlers.previewNotification){window.webkit.messageHandlers.previewNotification"
            ".postMessage(messageString);}}");
    case H::SitePath:
        return QStringLiteral(
            "function zundsSitePath(path){return (window.zundsResourcePath || '.') + '/' + path;}");
    }
    // Reached only for a value outside the enumerators. The switch has no default, so compilers
    // can warn when a new helper lacks its case.
    return QString();
}

} // namespace zunds
