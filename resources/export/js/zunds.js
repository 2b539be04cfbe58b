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
        %%customInteractionsPageLoad%%
        %%customInteractionMenu%%
    });
})();
