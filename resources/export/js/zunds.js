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
        element.addEventListener('animationend', function end() {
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
                    playAnimation(entry.target, entry.target.getAttribute('data-animation'));
                });
            }, {threshold: 0.1});
            entering.forEach(function (element) {
                observer.observe(element);
            });
        }
        document.querySelectorAll('[data-hover-animation]').forEach(function (element) {
            var name = element.getAttribute('data-hover-animation');
            element.addEventListener('mouseenter', function () {
                if (element.classList.contains(name))
                    return;
                playAnimation(element, name, function () {
                    element.classList.remove('animated', name);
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
