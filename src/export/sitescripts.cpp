// Script pieces of the exported site.
#include "export/sitescripts.h"

#include <algorithm>

namespace zunds {

QString formMessageCloseButton(bool bootstrap5)
{
    // Bootstrap 5 reads data-bs-dismiss and draws the cross itself through btn-close, while
    // Bootstrap 4 reads data-dismiss and needs the cross as text. Both variants use single quotes
    // throughout, so they fit into a double-quoted string without escaping.
    return bootstrap5 ? QStringLiteral("<button type='button' class='btn-close float-end' data-bs-dismiss='alert' "
                                       "aria-hidden='true'></button>")
                      : QStringLiteral("<button type='button' class='close' data-dismiss='alert' "
                                       "aria-hidden='true'>&times;</button>");
}

// Both scripts work the same way. The framework would hide an outer dropdown when a nested one
// opens, so the wrapped toggle first puts has-child-dropdown-show on the dropdowns around it, and
// the hide listener cancels a hide that finds this mark and takes it off. With dropdown A holding
// B, toggling B marks A, and the next hide of A is cancelled once.
QString multiLevelDropdownScript(bool bootstrap5)
{
    // The __zundsMultiLevel flags keep a second run of the script from adding listeners or
    // wrapping toggle again. stopPropagation matters because the hide event bubbles: an inner
    // menu's hide would reach the outer dropdown's listener and use up its mark. The wrapper
    // clears old marks before it sets new ones, so a leftover cannot block a later hide.
    if (bootstrap5)
        // A nested toggle marks the dropdowns around it, so their hide is
        // cancelled once; a click on a nested toggle never closes the outer
        // menu. The handler is on every dropdown, once.
        return QStringLiteral(R"js(function addDropdownEvent(dropdown) {
    if (dropdown.__zundsMultiLevel) return;
    dropdown.__zundsMultiLevel = true;
    dropdown.addEventListener('hide.bs.dropdown', function (e) {
        if (dropdown.classList.contains('has-child-dropdown-show')) {
            dropdown.classList.remove('has-child-dropdown-show');
            e.preventDefault();
        }
        var click = e.clickEvent;
        if (click && click.composedPath && click.composedPath().some(function (node) {
            return node.classList && node.classList.contains('dropdown-toggle') && node.closest('.dropdown') !== dropdown
                && dropdown.contains(node);
        })) {
            e.preventDefault();
        }
        e.stopPropagation();
    });
}
if (window.bootstrap && bootstrap.Dropdown && !bootstrap.Dropdown.__zundsMultiLevel) {
    bootstrap.Dropdown.__zundsMultiLevel = true;
    var zundsDropdownToggle = bootstrap.Dropdown.prototype.toggle;
    bootstrap.Dropdown.prototype.toggle = function () {
        document.querySelectorAll('.has-child-dropdown-show').forEach(function (e) {
            e.classList.remove('has-child-dropdown-show');
        });
        var own = this._element.closest('.dropdown');
        for (var up = own && own.parentElement ? own.parentElement.closest('.dropdown') : null; up;
             up = up.parentElement ? up.parentElement.closest('.dropdown') : null)
            up.classList.add('has-child-dropdown-show');
        return zundsDropdownToggle.apply(this, arguments);
    };
}
document.querySelectorAll('.dropdown').forEach(addDropdownEvent);)js");
    // Does nothing without jQuery and its dropdown plugin, so it has to run after both. Replacing
    // $.fn.dropdown would lose the plugin's own properties, such as Constructor, so extend copies
    // them to the wrapper. The delegated click handler opens a nested toggle through the wrapper,
    // which sets the marks first; a toggle with no dropdown around it is left to Bootstrap.
    return QStringLiteral(R"js(if (window.jQuery && jQuery.fn.dropdown && !jQuery.fn.dropdown.__zundsMultiLevel) {
    (function ($) {
        var original = $.fn.dropdown;
        $.fn.dropdown = function () {
            $('.has-child-dropdown-show').removeClass('has-child-dropdown-show');
            $(this).closest('.dropdown').parents('.dropdown').addClass('has-child-dropdown-show');
            return original.apply(this, arguments);
        };
        $.extend($.fn.dropdown, original);
        $.fn.dropdown.__zundsMultiLevel = true;
        $(document).on('click', '.dropdown [data-toggle="dropdown"]', function (e) {
            if (!$(this).closest('.dropdown').parents('.dropdown').length) return;
            e.preventDefault();
            e.stopPropagation();
            $(this).dropdown('toggle');
        });
        $('.dropdown').on('hide.bs.dropdown', function (e) {
            if ($(this).hasClass('has-child-dropdown-show')) {
                $(this).removeClass('has-child-dropdown-show');
                e.preventDefault();
            }
        });
        $('a.dropdown-toggle').on('click', function (e) { e.preventDefault(); });
    })(jQuery);
})js");
}

// The row element holds the state. zundsapp-active-scroll locks the row during the 500 ms
// animation, so further clicks are ignored and animated frames are not taken for a manual scroll;
// data-horizontal-scroll-start is where the last movement ended. After 150 ms of rest, a manual
// scroll of more than 150 px is carried on in its direction, a shorter one just moves the start.
// With 100 px items, a 20 px gap and a 300 px row without padding, the third item sticks out by
// 40, more than 120 / 4, so a step goes to 240.
QString horizontalScrollScript()
{
    // One step is to the next item that the visible part cuts by more than
    // a quarter of its width; the row's gap and padding count, an item wider
    // than the row counts without the gap.
    return QStringLiteral(R"js((function () {
    function metrics(row) {
        var s = getComputedStyle(row);
        return {gap: parseFloat(s.columnGap || s.gap) || 0, left: parseFloat(s.paddingLeft) || 0,
                right: parseFloat(s.paddingRight) || 0};
    }
    function updateControls(row) {
        var holder = row.parentElement;
        if (!holder) return;
        var end = row.scrollWidth - row.clientWidth;
        holder.classList.toggle('hide-left-control', row.scrollLeft <= 1);
        holder.classList.toggle('hide-right-control', row.scrollLeft >= end - 1);
    }
    function stepTarget(row, forward) {
        var m = metrics(row);
        var view = row.getBoundingClientRect();
        var left = view.left + m.left, right = view.right - m.right;
        var items = Array.prototype.slice.call(row.children);
        if (forward) {
            for (var i = 0; i < items.length; ++i) {
                var r = items[i].getBoundingClientRect();
                var size = r.width + (r.width > row.clientWidth ? 0 : m.gap);
                if (r.right - right > size / 4) return row.scrollLeft + (r.left - left);
            }
            return row.scrollLeft + row.scrollWidth;
        }
        for (var j = items.length - 1; j >= 0; --j) {
            var b = items[j].getBoundingClientRect();
            var width = b.width + (b.width > row.clientWidth ? 0 : m.gap);
            if (left - b.left > width / 4) return row.scrollLeft - (right - b.right);
        }
        return 0;
    }
    function ease(t) { return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2; }
    function scrollRow(row, forward) {
        if (row.classList.contains('zundsapp-active-scroll')) return;
        var end = row.scrollWidth - row.clientWidth;
        var from = row.scrollLeft, to = Math.max(0, Math.min(end, stepTarget(row, forward)));
        var started = null;
        row.classList.add('zundsapp-active-scroll');
        function frame(now) {
            if (started === null) started = now;
            var t = Math.min(1, (now - started) / 500);
            row.scrollLeft = from + (to - from) * ease(t);
            updateControls(row);
            if (t < 1 && now - started < 1000) {
                requestAnimationFrame(frame);
                return;
            }
            row.classList.remove('zundsapp-active-scroll');
            row.setAttribute('data-horizontal-scroll-start', String(row.scrollLeft));
        }
        requestAnimationFrame(frame);
    }
    document.querySelectorAll('.zunds-horizontal-scroll-area').forEach(function (row) {
        row.setAttribute('data-horizontal-scroll-start', String(row.scrollLeft));
        updateControls(row);
        var pause = null;
        row.addEventListener('scroll', function () {
            if (row.classList.contains('zundsapp-active-scroll')) return;
            clearTimeout(pause);
            pause = setTimeout(function () {
                var start = parseFloat(row.getAttribute('data-horizontal-scroll-start')) || 0;
                var moved = row.scrollLeft - start;
                if (Math.abs(moved) > 150 && !row.hasAttribute('data-no-scroll-correction')) {
                    scrollRow(row, moved > 0);
                } else {
                    row.setAttribute('data-horizontal-scroll-start', String(row.scrollLeft));
                }
                updateControls(row);
            }, 150);
        });
        var holder = row.closest('.zunds-horizontal-scroll-container') || row.parentElement;
        if (holder) holder.addEventListener('mouseover', function () { updateControls(row); });
    });
    document.querySelectorAll('.zunds-horizontal-scroll-control').forEach(function (control) {
        control.addEventListener('click', function () {
            var holder = control.closest('.zunds-horizontal-scroll-container');
            var row = holder && holder.querySelector('.zunds-horizontal-scroll-area');
            if (row) scrollRow(row, control.classList.contains('zunds-scroll-control-next'));
        });
    });
})();)js");
}

// A plain text search: the class name counts wherever it stands, in a comment or a script too.
bool pageHasTweetButton(const QString &html)
{
    return html.contains(QLatin1String("twitter-share-button"));
}

// An audio and a video element together count as two, because mediaAutoPauseScript pauses across
// both kinds. The search ends at the second player.
bool pageHasMultipleMediaPlayers(const QString &html)
{
    auto nextPlayer = [&html](qsizetype from) {
        const qsizetype audio = html.indexOf(QLatin1String("<audio "), from);
        const qsizetype video = html.indexOf(QLatin1String("<video "), from);
        // indexOf gives -1 for no match, which std::min would take for the nearest position, so a
        // missing kind is handled before the two are compared. With both missing, the -1 of video
        // is returned.
        if (audio < 0)
            return video;
        if (video < 0)
            return audio;
        return std::min(audio, video);
    };
    const qsizetype first = nextPlayer(0);
    // The second search starts 7 characters on, the length of both searched texts, so it cannot
    // find the first player again: with the first at 40 it starts at 47.
    return first >= 0 && nextPlayer(first + 7) >= 0;
}

// Adds the loader once per document: if an element with the id twitter-wjs exists, nothing
// happens. The new script goes before the document's first script element, which is this one at
// the latest. The address uses https unless the page itself was opened over http.
QString twitterWidgetsScript()
{
    return QStringLiteral(
        "<!-- Twitter JS -->\n<script>!function(d,s,id){var js,fjs=d.getElementsByTagName(s)[0],"
        "p=/^http:/.test(d.location)?'http':'https';if(!d.getElementById(id)){js=d.createElement(s);js.id=id;"
        "js.src=p+'://platform.twitter.com/widgets.js';fjs.parentNode.insertBefore(js,fjs);}}"
        "(document,'script','twitter-wjs');</script>\n<!-- Twitter JS END -->\n");
}

// activePlayer is the player started last, and a play event on another one pauses it, unless it
// has the autoplay attribute. The players are collected when the script runs, so it has to come
// after them in the page. Its top-level let and const also mean one copy per page: a second would
// fail on the redeclaration.
QString mediaAutoPauseScript()
{
    return QStringLiteral(
        "<!-- Video / Audio Player Auto Pause JS -->\n<script>let activePlayer = null; const players = "
        "document.querySelectorAll('audio, video'); players.forEach(player => { player.addEventListener('play', "
        "function() { if (activePlayer && activePlayer !== this && !activePlayer.hasAttribute('autoplay')) { "
        "activePlayer.pause(); } activePlayer = this; }); });</script>\n<!-- Video / Audio Player Auto Pause JS -->");
}

QString creditBadgeMarkup()
{
    return QStringLiteral("\n<!-- Credit Zunds -->\n<a class=\"zunds-badge\" href=\"https://zunds.app\" target=\"_blank\" "
                          "rel=\"noopener\"><img src=\"https://zunds.app/img/zunds-icon-16.png\" width=\"16\" "
                          "height=\"16\" class=\"img-fluid\" alt=\"Zunds Logo\">Made in Zunds</a>\n"
                          "<!-- Credit Zunds End -->\n");
}

QString creditBadgeComment()
{
    return QStringLiteral("\n<!-- This page was designed and created with Zunds. https://zunds.app -->\n");
}

} // namespace zunds
