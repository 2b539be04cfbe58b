/* Site script of a page exported by Zunds. */
(function () {
    'use strict';

    function ready(fn) {
        if (document.readyState !== 'loading')
            fn();
        else
            document.addEventListener('DOMContentLoaded', fn);
    }

    function addDropdownEvent(dropdown) {
        dropdown.addEventListener('hide.bs.dropdown', function (event) {
            if (dropdown.classList.contains('has-child-dropdown-show')) {
                dropdown.classList.remove('has-child-dropdown-show');
                event.preventDefault();
            }
        });
    }
    window.addDropdownEvent = addDropdownEvent;

    // Entrance animations play when their element first scrolls into view;
    // hover animations play on every mouse-over. The names are the classes
    // of css/animate.css.
    function playAnimation(element, name, done) {
        if (!/^[A-Za-z][A-Za-z0-9-]*$/.test(name))
            return;
        element.classList.add('animated', name);
        element.addEventListener('animationend', function end(event) {
            // Only its own animation; those of its children bubble up here too.
            if (event.target !== element || event.animationName !== name)
                return;
            element.removeEventListener('animationend', end);
            if (done)
                done();
        });
    }

    function startAnimations() {
        var entering = document.querySelectorAll('[data-animation]');
        if (entering.length && 'IntersectionObserver' in window) {
            document.documentElement.classList.add('zunds-animations');
            var observer = new IntersectionObserver(function (entries) {
                entries.forEach(function (entry) {
                    if (!entry.isIntersecting)
                        return;
                    observer.unobserve(entry.target);
                    playAnimation(entry.target, entry.target.getAttribute('data-animation'), function () {
                        entry.target.zundsArrived = true;
                    });
                });
            }, {threshold: 0.1});
            entering.forEach(function (element) {
                observer.observe(element);
            });
        }
        document.querySelectorAll('[data-hover-animation]').forEach(function (element) {
            var name = element.getAttribute('data-hover-animation');
            var entrance = element.getAttribute('data-animation');
            var hovering = false;
            element.addEventListener('mouseenter', function () {
                if (hovering)
                    return;
                // An entrance that is over does not play again after the hover.
                if (element.zundsArrived && entrance)
                    element.classList.remove(entrance);
                if (element.classList.contains(name))
                    return;
                hovering = true;
                playAnimation(element, name, function () {
                    hovering = false;
                    element.classList.remove(name);
                    // An element with an entrance keeps "animated": without it,
                    // it is hidden until its entrance plays.
                    if (!entrance)
                        element.classList.remove('animated');
                });
            });
        });
    }

    %%customInteractionsInit%%

    ready(function () {
        try {
            %%tooltipSetup%%;
        } catch (e) {
        }
        var lightboxClasses = '%%lightboxClasses%%';
        window.zundsLightboxClasses = lightboxClasses;
        document.querySelectorAll('.carousel').forEach(function (carousel) {
            var start = function () {
                carousel.setAttribute('data-zunds-slide', String(Date.now()));
            };
            %%carouselProgress%%
        });
        %%modalAutoStop%%
        var nav = document.querySelector('zundsnav');
        if (nav) {
            %%specialMultiLevelDropdown%%
        }
        %%multiLevelDropdown%%
        %%horizontalScroll%%
        startAnimations();
        %%customInteractionsPageLoad%%
        %%customInteractionMenu%%
    });
})();
