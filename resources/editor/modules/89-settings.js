/* Project settings on the canvas: the framework upgrade from Bootstrap 4 to
 * Bootstrap 5, and the names of components the program has not installed
 * (the project overview asks). */
(function (global) {
    'use strict';

    /* Bootstrap 4 names and their Bootstrap 5 successors. */
    var CLASS_RENAMES = [
        [/^ml-(.*)$/, 'ms-$1'], [/^mr-(.*)$/, 'me-$1'], [/^pl-(.*)$/, 'ps-$1'], [/^pr-(.*)$/, 'pe-$1'],
        [/^ml-(sm|md|lg|xl)-(.*)$/, 'ms-$1-$2'], [/^mr-(sm|md|lg|xl)-(.*)$/, 'me-$1-$2'],
        [/^pl-(sm|md|lg|xl)-(.*)$/, 'ps-$1-$2'], [/^pr-(sm|md|lg|xl)-(.*)$/, 'pe-$1-$2'],
        [/^float-(sm-|md-|lg-|xl-)?left$/, 'float-$1start'], [/^float-(sm-|md-|lg-|xl-)?right$/, 'float-$1end'],
        [/^text-(sm-|md-|lg-|xl-)?left$/, 'text-$1start'], [/^text-(sm-|md-|lg-|xl-)?right$/, 'text-$1end'],
        [/^border-left$/, 'border-start'], [/^border-right$/, 'border-end'],
        [/^rounded-left$/, 'rounded-start'], [/^rounded-right$/, 'rounded-end'],
        [/^dropdown-menu-left$/, 'dropdown-menu-start'], [/^dropdown-menu-right$/, 'dropdown-menu-end'],
        [/^badge-(primary|secondary|success|danger|warning|info|light|dark)$/, 'bg-$1'],
        [/^badge-pill$/, 'rounded-pill'], [/^custom-select$/, 'form-select'], [/^custom-range$/, 'form-range'],
        [/^custom-control-input$/, 'form-check-input'], [/^custom-control-label$/, 'form-check-label'],
        [/^form-group$/, 'mb-3'], [/^form-row$/, 'row'], [/^no-gutters$/, 'g-0'],
        [/^font-weight-(.*)$/, 'fw-$1'], [/^font-italic$/, 'fst-italic'], [/^sr-only$/, 'visually-hidden'],
        [/^embed-responsive$/, 'ratio'], [/^embed-responsive-(\d+)by(\d+)$/, 'ratio-$1x$2'],
        [/^close$/, 'btn-close']
    ];
    var DATA_RENAMES = ['toggle', 'target', 'dismiss', 'ride', 'slide', 'slide-to', 'parent', 'spy', 'offset',
                        'content', 'placement', 'interval'];

    function renamedClass(name) {
        for (var i = 0; i < CLASS_RENAMES.length; ++i)
            if (CLASS_RENAMES[i][0].test(name))
                return name.replace(CLASS_RENAMES[i][0], CLASS_RENAMES[i][1]);
        return name;
    }

    function migrateElements(scope) {
        $(scope).find('*').addBack().each(function () {
            if (this.nodeType !== 1)
                return;
            var element = this;
            if (element.classList && element.classList.length) {
                var names = Array.prototype.slice.call(element.classList);
                names.forEach(function (name) {
                    var renamed = renamedClass(name);
                    if (renamed !== name) {
                        element.classList.remove(name);
                        element.classList.add(renamed);
                    }
                });
            }
            DATA_RENAMES.forEach(function (key) {
                var old = 'data-' + key;
                if (element.hasAttribute(old) && !element.hasAttribute('data-bs-' + key)) {
                    element.setAttribute('data-bs-' + key, element.getAttribute(old));
                    element.removeAttribute(old);
                }
            });
        });
    }

    /* Upgrades every page of the project to Bootstrap 5 (the user agreed;
     * it cannot be undone). */
    global.migrateProjectBS5 = function (framework) {
        var root = document.getElementById('doc-root');
        if (!root)
            return;
        migrateElements(root);
        global.setProjectFrameWork(framework || 'bootstrap5');
        Zunds.changed();
        global.AEOM('Migrate Framework');
    };

    /* A new project's first page, made before the framework was chosen. */
    global.migrateFirstProjectpage = function (framework) {
        var root = document.getElementById('doc-root');
        if (root)
            migrateElements(root);
        global.setProjectFrameWork(framework || 'bootstrap5');
    };

    /* For each component id, the name the page's first instance of it carries. */
    global.reportMissingFeskNames = function (ids) {
        (Array.isArray(ids) ? ids : []).forEach(function (id) {
            var wanted = String(id);
            var found = null;
            $('#doc-root customfesk[target-id]').each(function () {
                if (!found && this.getAttribute('target-id') === wanted)
                    found = this;
            });
            if (found)
                Zunds.post('missingFeskName', JSON.stringify({
                    id: wanted, name: found.getAttribute('custom-fesk-name') || ''
                }));
        });
    };
})(window);
