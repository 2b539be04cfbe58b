/* The section library on the canvas: the add controls ("+" under a section,
 * the empty page's placeholder, the component "+" beside the selection), the
 * inserts the native side sends back (sections, empty sections,
 * components), the section a custom section is saved from, duplicating and
 * moving sections between pages, section masks and layer labels.
 *
 * Every markup text goes in through Zunds.insertInert; every value arrives
 * as a script literal. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var pendingAdd = null;          // the add control the open bar belongs to
    var CLASS_SEPARATOR = '//**classData**//';
    var PART_SEPARATOR = '/**ZUND**/';
    var TEMPLATE_ASSET = '<templateAssetPath>';

    global.customFeskDrop = false;
    Zunds.sections = { dragData: null };

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function activePage() {
        return $('#doc-root .page.active-page').first();
    }

    function sectionsOf(page) {
        return page.children('.zund');
    }

    function currentSection() {
        var section = global.TIO && global.TIO.length ? global.TIO.closest('#doc-root .zund') : $();
        if (!section.length && global.CB)
            section = $('#zund-' + $.escapeSelector(String(global.CB)));
        return section.first();
    }

    function codeMode() {
        return $('#doc-root').attr('data-page-kind') === 'code' ? 'code' : 'nocode';
    }

    function changed() {
        Zunds.layers.assignLayerIDs();
        Zunds.changed();
        global.AEOM();
        Zunds.layers.post();
    }

    /* A section's own identifiers must be unique on the canvas: copies and
     * library sections lose theirs and get fresh ones. */
    function freshIdentities(root) {
        var $root = $(root);
        $root.find('[data-zundsapp-layer-id]').addBack('[data-zundsapp-layer-id]')
            .removeAttr('data-zundsapp-layer-id');
        $root.find('.zund').addBack('.zund').each(function () {
            if ((this.id || '').indexOf('zund-') === 0)
                this.removeAttribute('id');
        });
    }

    /* Wraps inserted nodes in a section unless they are sections already. */
    function asSections(nodes) {
        var elements = nodes.filter(function (n) { return n.nodeType === 1; });
        if (elements.length && elements.every(function (e) { return $(e).hasClass('zund'); }))
            return elements;
        var wrapper = document.createElement('div');
        wrapper.className = 'zund';
        nodes.forEach(function (n) { wrapper.appendChild(n); });
        return [wrapper];
    }

    /* The zone the next section goes into: 'nav', 'footer' or a page id
     * (AP), set by the native side just before an insert and cleared by
     * zundAddComplete; null places by index on the active page. */
    global.targetZundZone = null;

    function zoneContainer(zone) {
        var container = zone === 'nav' ? $('#pc-nav') : zone === 'footer' ? $('#pc-footer')
            : $('#pc-' + $.escapeSelector(text(zone)));
        return container.length ? container.first() : activePage();
    }

    /* Places new sections in the target zone: above (0) or below (1) the
     * selected section when it lies in that zone, else at the zone's top
     * or bottom. */
    Zunds.sections.zonePlace = function (sections, position) {
        var container = zoneContainer(global.targetZundZone);
        if (!container.length)
            return false;
        var anchor = currentSection();
        if (anchor.length && anchor.parent()[0] !== container[0])
            anchor = $();
        var above = parseInt(position, 10) === 0;
        var reference = anchor.length ? (above ? anchor[0] : anchor[0].nextSibling)
            : (above ? container.children('.zund').first()[0] || null : null);
        sections.forEach(function (section) {
            container[0].insertBefore(section, reference);
        });
        return true;
    };

    /* The element of the canvas with that layer id, compared whole (never
     * built into a selector); an empty set when there is none. */
    Zunds.sections.byLayerID = function (id) {
        var wanted = text(id);
        var found = $();
        if (wanted)
            $('#doc-root [data-zundsapp-layer-id]').each(function () {
                if (this.getAttribute('data-zundsapp-layer-id') === wanted) {
                    found = $(this);
                    return false;
                }
                return undefined;
            });
        return found;
    };

    Zunds.sections.selectByLayerID = function (id) {
        var element = Zunds.sections.byLayerID(id);
        if (element.length)
            Zunds.selection.select(element[0]);
    };

    /* Selects the first or last section of the active page. */
    Zunds.sections.selectPageEdge = function (edge) {
        var sections = sectionsOf(activePage());
        var section = edge === 'first' ? sections.first() : sections.last();
        if (section.length)
            Zunds.selection.select(section[0]);
        else
            Zunds.selection.clear();
    };

    function insertSectionMarkup(markup, position) {
        var zoned = global.targetZundZone !== null && global.targetZundZone !== undefined;
        var page = activePage();
        if (!page.length && !zoned)
            return [];
        var holder = document.createElement('div');
        var sections = asSections(Zunds.insertInert(markup, holder, 'append'));
        if (zoned) {
            sections.forEach(freshIdentities);
            return Zunds.sections.zonePlace(sections, position) ? sections : [];
        }
        var existing = sectionsOf(page);
        var n = parseInt(position, 10);
        var before = n >= 0 && n < existing.length ? existing[n] : null;
        sections.forEach(function (section) {
            freshIdentities(section);
            if (before)
                page[0].insertBefore(section, before);
            else
                page[0].appendChild(section);
        });
        return sections;
    }

    function appendZoneCSS(zone, css) {
        css = text(css);
        if (!css)
            return;
        var element = document.getElementById(zone);
        if (element && element.textContent.indexOf(css) < 0)
            global.setStyleZoneText(zone, element.textContent + css);
    }

    /* The one-time hints the native side shows for what was just added: a
     * section that landed in a global area, a form, a Disqus thread. */
    Zunds.sections.hintAdded = function (nodes) {
        var elements = (nodes || []).filter(function (n) { return n && n.nodeType === 1; });
        var hints = [];
        elements.forEach(function (element) {
            if ($(element).hasClass('zund') && $(element).closest('#pc-nav, #pc-footer').length)
                hints.push('addGlobalZund');
            var kind = Zunds.selection.kindOf(element)[0];
            if (kind === 'Form')
                hints.push('addFormFesk');
            else if (kind === 'Disqus')
                hints.push('addDisqusFesk');
        });
        hints.filter(function (hint, i) { return hints.indexOf(hint) === i; }).forEach(function (hint) {
            Zunds.post('addNotification', hint);
        });
    };

    /* --- inserts the native side sends ------------------------------------ */

    /* A library section: markup, its background CSS for the export and for
     * the canvas, the insert position (index among the page's sections) and
     * the framework it was made with. */
    global.addZundToPage = function (markup, bgExport, bgCanvas, position, framework) {
        var sections = insertSectionMarkup(markup, position);
        if (!sections.length)
            return;
        appendZoneCSS('custom-backgrounds', bgExport);
        appendZoneCSS('custom-backgrounds-live', bgCanvas);
        $(sections).attr('data-framework', text(framework) || null);
        Zunds.layers.sectionsAdded(sections);
        changed();
        Zunds.sections.hintAdded(sections);
        Zunds.selection.select(sections[0]);
    };

    /* A structure section's markup alone. */
    global.addEmptyZund = function (markup, framework, position) {
        var sections = insertSectionMarkup(markup, parseInt(position, 10));
        if (!sections.length)
            return;
        Zunds.layers.sectionsAdded(sections);
        changed();
        Zunds.sections.hintAdded(sections);
        Zunds.selection.select(sections[0]);
    };

    /* The section bar closed: the add control it came from rests again. */
    global.zundAddComplete = function () {
        pendingAdd = null;
        global.targetZundZone = null;
        $('.zunds-add-zund').removeClass('zunds-adding');
    };

    /* --- components ------------------------------------------------------- */

    function bs5(framework) {
        return String(framework || '').indexOf('4') < 0;
    }

    /* An id from the clock that no element of the page has yet: components
     * added within the same millisecond get ids of their own. */
    var lastIDs = {};
    function freshID(prefix) {
        var id = prefix + Date.now().toString(36);
        var n = 0;
        var candidate = id;
        while (document.getElementById(candidate) || lastIDs[candidate])
            candidate = id + '-' + (++n);
        lastIDs[candidate] = true;
        return candidate;
    }

    function toggleAttr(framework, name) {
        return (bs5(framework) ? 'data-bs-' : 'data-') + name;
    }

    var PARAGRAPH = '<p>Lorem ipsum dolor sit amet, consectetuer adipiscing elit. Aenean commodo ligula eget dolor. ' +
        'Aenean massa. Cum sociis natoque penatibus et magnis dis parturient montes, nascetur ridiculus mus. Donec ' +
        'quam felis, ultricies nec, pellentesque eu, pretium quis, sem.</p>';
    var PLACEHOLDER = 'img/placeholder-image.png';
    var STAR = '<zundsicon data-icon-id="stock-icon"><svg xmlns="http://www.w3.org/2000/svg" width="34" ' +
        'height="34" viewBox="0 0 34 34"><path fill-rule="evenodd" d="M17 1.5l4.6 9.4 10.4 1.5-7.5 7.3 1.8 ' +
        '10.3L17 25.1l-9.3 4.9 1.8-10.3L2 12.4l10.4-1.5z"></path></svg></zundsicon>';

    function carousel(framework, kind) {
        var t = toggleAttr(framework, '');
        var id = freshID('carousel-');
        var items = '';
        for (var i = 0; i < 3; ++i) {
            var body = kind === 'image'
                ? '<img class="d-inline-block w-100" alt="slide ' + (i + 1) + '" src="' + PLACEHOLDER + '">'
                : kind === 'quote'
                    ? '<blockquote class="blockquote text-center"><p>A quote worth sharing.</p>' +
                      '<footer class="blockquote-footer">Someone famous</footer></blockquote>'
                    : '<div class="text-center p-5"><h3>Slide ' + (i + 1) + '</h3><p>Slide content.</p></div>';
            items += '<div class="carousel-item' + (i === 0 ? ' active' : '') + '">' + body + '</div>';
        }
        var hidden = bs5(framework) ? 'visually-hidden' : 'sr-only';
        return '<div id="' + id + '" class="carousel slide" ' + t + 'ride="carousel"><div class="carousel-inner">' +
            items + '</div><a class="carousel-control-prev" href="#' + id + '" role="button" ' + t +
            'slide="prev"><span class="carousel-control-prev-icon"></span><span class="' + hidden +
            '">Previous</span></a><a class="carousel-control-next" href="#' + id + '" role="button" ' + t +
            'slide="next"><span class="carousel-control-next-icon"></span><span class="' + hidden +
            '">Next</span></a></div>';
    }

    function formGroup(framework, inner) {
        return '<div class="' + (bs5(framework) ? 'mb-3' : 'form-group') + '">' + inner + '</div>';
    }

    function labelTag(framework, label) {
        return '<label' + (bs5(framework) ? ' class="form-label"' : '') + '>' + label + '</label>';
    }

    function check(framework, type, label) {
        return '<div class="form-check"><input class="form-check-input" type="' + type + '"><label ' +
            'class="form-check-label">' + label + '</label></div>';
    }

    function accordion(framework) {
        var id = freshID('accordion-');
        var out = '';
        for (var i = 1; i <= 3; ++i) {
            var panel = id + '-' + i;
            if (bs5(framework)) {
                out += '<div class="accordion-item"><h2 class="accordion-header"><button class="accordion-button' +
                    (i > 1 ? ' collapsed' : '') + '" type="button" data-bs-toggle="collapse" data-bs-target="#' +
                    panel + '">Content ' + i + '</button></h2><div id="' + panel + '" class="accordion-collapse ' +
                    'collapse' + (i === 1 ? ' show' : '') + '" data-bs-parent="#' + id + '"><div ' +
                    'class="accordion-body"><p>Content Area ' + i + '</p></div></div></div>';
            } else {
                out += '<div class="card"><div class="card-header"><a data-toggle="collapse" href="#' + panel +
                    '" role="button">Content ' + i + '</a></div><div id="' + panel + '" class="collapse' +
                    (i === 1 ? ' show' : '') + '" data-parent="#' + id + '"><div class="card-body"><p>Content ' +
                    'Area ' + i + '</p></div></div></div>';
            }
        }
        return '<div id="' + id + '"' + (bs5(framework) ? ' class="accordion"' : '') + '>' + out + '</div>';
    }

    function tabs(framework) {
        var id = freshID('nav-');
        var t = toggleAttr(framework, 'toggle');
        var list = '';
        var panes = '';
        for (var i = 1; i <= 3; ++i) {
            list += '<li class="nav-item"><a class="nav-link' + (i === 1 ? ' active' : '') + '" ' + t +
                '="tab" href="#' + id + '-' + i + '" role="tab">Content ' + i + '</a></li>';
            panes += '<div class="tab-pane fade' + (i === 1 ? ' show active' : '') + '" id="' + id + '-' + i +
                '" role="tabpanel"><p>Tabbed content area ' + i + '</p></div>';
        }
        return '<ul class="nav nav-tabs" role="tablist">' + list + '</ul><div class="tab-content">' + panes + '</div>';
    }

    function row(columns) {
        var cols = '';
        for (var i = 0; i < columns; ++i)
            cols += '<div class="col"></div>';
        return '<div class="row">' + cols + '</div>';
    }

    function device(kind) {
        return '<div class="zunds-device zunds-device-' + kind + '"><img class="img-fluid" alt="" src="' +
            PLACEHOLDER + '"></div>';
    }

    /* The markup of every built-in component, for Bootstrap 4 and 5. */
    var CORE_FESKS = {
        '1,1': function () { return '<h1>Heading content</h1>'; },
        '1,2': function () { return '<h2>Heading content</h2>'; },
        '1,3': function () { return '<h3>Heading content</h3>'; },
        '1,4': function () { return '<h4>Heading content</h4>'; },
        '1,5': function () { return '<h5>Heading content</h5>'; },
        '1,6': function () { return '<h6>Heading content</h6>'; },
        '1,7': function () { return PARAGRAPH; },
        '3,3': function () { return '<div><h3>Heading content</h3>' + PARAGRAPH + '</div>'; },
        '4,0': function () { return '<div>' + STAR + '<h3>Heading content</h3>' + PARAGRAPH + '</div>'; },
        '2,0': function () { return '<div class="d-flex align-items-center">' + STAR + '<h3>Heading content</h3></div>'; },
        '5,1': function (f) {
            return '<blockquote class="blockquote ' + (bs5(f) ? 'text-start' : 'text-left') + '"><p>A quote worth ' +
                'sharing.</p><footer class="blockquote-footer">Someone famous</footer></blockquote>';
        },
        '5,2': function (f) {
            return '<blockquote class="blockquote ' + (bs5(f) ? 'text-end' : 'text-right') + '"><p>A quote worth ' +
                'sharing.</p><footer class="blockquote-footer">Someone famous</footer></blockquote>';
        },
        '6,1': function () { return '<img class="img-fluid" alt="" src="' + PLACEHOLDER + '">'; },
        '6,2': function () { return '<img class="img-fluid rounded-circle" alt="" src="' + PLACEHOLDER + '">'; },
        '6,3': function () {
            return '<video controls class="w-100"><source src="" type="video/mp4">Your browser does not support ' +
                'the video tag.</video>';
        },
        '6,10': function () {
            var images = '';
            for (var i = 0; i < 6; ++i)
                images += '<img class="img-fluid mb-3" alt="" src="' + PLACEHOLDER + '">';
            return '<div class="zunds-masonry" style="columns: 3; column-gap: 1rem;">' + images + '</div>';
        },
        '6,6': function (f) { return carousel(f, 'image'); },
        '6,7': function (f) { return carousel(f, 'text'); },
        '6,8': function (f) { return carousel(f, 'quote'); },
        '6,4': function () { return STAR; },
        '6,9': function () {
            return '<audio controls preload="none"><source src="" type="audio/mpeg">Your browser does not support ' +
                'the audio element.</audio>';
        },
        '7,1': function () { return '<a class="btn btn-primary" href="#" role="button">Button</a>'; },
        '7,2': function (f) {
            return '<div class="dropdown"><button class="btn btn-primary dropdown-toggle" type="button" ' +
                toggleAttr(f, 'toggle') + '="dropdown">Dropdown</button><div class="dropdown-menu"><a ' +
                'class="dropdown-item" href="#">First item</a><a class="dropdown-item" href="#">Second item</a>' +
                '</div></div>';
        },
        '7,3': function () {
            return '<a class="twitter-share-button btn btn-dark" href="https://twitter.com/intent/tweet" role="button">Post on X</a>';
        },
        '7,4': function () { return '<a href="#">Text Link</a>'; },
        '8,0': function (f) {
            return '<form>' + formGroup(f, labelTag(f, 'Name') + '<input class="form-control" type="text">') +
                formGroup(f, labelTag(f, 'Email') + '<input class="form-control" type="email">') +
                formGroup(f, labelTag(f, 'Message') + '<textarea class="form-control" rows="3"></textarea>') +
                '<button class="btn btn-primary" type="submit">Send</button></form>';
        },
        '8,1': function () { return '<input class="form-control" type="text">'; },
        '8,2': function (f) { return formGroup(f, labelTag(f, 'Label') + '<input class="form-control" type="text">'); },
        '8,3': function () { return '<textarea class="form-control" rows="3"></textarea>'; },
        '8,4': function (f) {
            return formGroup(f, labelTag(f, 'Label') + '<textarea class="form-control" rows="3"></textarea>');
        },
        '8,8': function (f) {
            return '<select class="' + (bs5(f) ? 'form-select' : 'form-control') + '"><option value="1">Option 1' +
                '</option><option value="2">Option 2</option><option value="3" selected>Option 3</option></select>';
        },
        '8,9': function (f) {
            return '<input type="file" class="' + (bs5(f) ? 'form-control' : 'form-control-file') + '">';
        },
        '8,6': function (f) { return check(f, 'checkbox', 'Choice one'); },
        '8,7': function (f) { return check(f, 'radio', 'Choice one'); },
        '8,5': function (f) { return labelTag(f, 'Label'); },
        '9,8': function () { return '<div class="alert alert-primary" role="alert">A short, important message.</div>'; },
        '10,1': function () { return row(4); },
        '10,2': function () { return row(3); },
        '10,3': function () { return row(2); },
        '10,4': function () { return row(1); },
        '10,0': function () { return '<div></div>'; },
        '10,5': function () {
            return '<div class="card"><div class="card-body"><h5 class="card-title">Card title</h5><p ' +
                'class="card-text">Some words about the card.</p></div></div>';
        },
        '10,6': function () {
            return '<div class="card"><div class="card-header">Header</div><div class="card-body"><h5 ' +
                'class="card-title">Card title</h5><p class="card-text">Some words about the card.</p></div></div>';
        },
        '10,8': function (f) { return accordion(f); },
        '10,9': function (f) { return tabs(f); },
        '9,10': function () {
            return '<ul><li><p>List Item</p></li><li><p>List Item</p></li><li><p>List Item</p></li></ul>';
        },
        '10,7': function () { return '<ul><li></li><li></li><li></li></ul>'; },
        '9,3': function () { return '<hr>'; },
        '9,4': function () { return Zunds.codeWidgets.markup(); },
        '11,1': function () { return device('phone'); },
        '11,2': function () { return device('tablet'); },
        '11,3': function () { return device('watch'); },
        '11,4': function () { return device('laptop'); },
        '11,5': function () { return device('desktop'); },
        '9,5': function () { return '<div id="disqus_thread"></div>'; },
        '9,9': function () {
            return '<nav><ul class="nav"><li class="nav-item"><a class="nav-link" href="#">Home</a></li><li ' +
                'class="nav-item"><a class="nav-link" href="#">About</a></li><li class="nav-item"><a ' +
                'class="nav-link" href="#">Contact</a></li></ul></nav>';
        },
        '10,10': function (f) {
            var d = bs5(f) ? 'data-bs-dismiss' : 'data-dismiss';
            return '<div class="modal" tabindex="-1"><div class="modal-dialog"><div class="modal-content"><div ' +
                'class="modal-header"><h5 class="modal-title">Modal title</h5><button type="button" class="' +
                (bs5(f) ? 'btn-close' : 'close') + '" ' + d + '="modal" aria-label="Close"></button></div><div ' +
                'class="modal-body"><p>Modal content.</p></div></div></div></div>';
        },
        '10,11': function () {
            return '<div class="zunds-grid" style="display: grid; grid-template-columns: repeat(3, 1fr); gap: ' +
                '16px;"><div></div><div></div><div></div></div>';
        }
    };
    Zunds.sections.coreFeskMarkup = function (action, framework) {
        var make = CORE_FESKS[text(action)];
        return make ? make(framework) : '';
    };

    function frameworkOfPage() {
        return $('#doc-root').attr('data-framework') || 'bootstrap5';
    }

    /* Where a component goes: beside or inside the selected element of a
     * page, else at the end of the current (or the page's last) section. */
    function componentTarget(selected) {
        var element = selected && selected.length ? selected.first() : $();
        if (element.length && element.closest('#doc-root .page, #pc-nav, #pc-footer').length &&
            !element.hasClass('page'))
            return element;
        return $();
    }

    /* A component: its type ("core", "custom"), the core action code or the
     * custom component's markup, its id, the position (0 before the
     * selection, 1 after it, 2 inside it), the Option flag (1: inside) and
     * the selection. */
    global.addFeskToPage = function (type, actionOrMarkup, feskID, position, optionFlag, selected) {
        var markup = text(type) === 'custom' ? text(actionOrMarkup)
            : Zunds.sections.coreFeskMarkup(actionOrMarkup, frameworkOfPage());
        if (!markup)
            return;
        var target = componentTarget(selected);
        var where = parseInt(position, 10) === 0 ? 'before' : parseInt(position, 10) === 2 ? 'append' : 'after';
        if (parseInt(optionFlag, 10) === 1)
            where = 'append';
        if (target.length && (target.hasClass('zund') && where !== 'append'))
            where = 'append';
        if (!target.length) {
            target = currentSection();
            if (!target.length)
                target = sectionsOf(activePage()).last();
            if (!target.length) {
                var sections = insertSectionMarkup('<div class="zund"></div>', -1);
                target = $(sections[0]);
            }
            where = 'append';
        }
        var nodes = Zunds.insertInert(markup, target[0], where);
        if (text(type) === 'custom' && feskID)
            $(nodes).filter(function () { return this.nodeType === 1; }).attr('data-fesk-id', text(feskID));
        changed();
        Zunds.sections.hintAdded(nodes);
        var first = nodes.filter(function (n) { return n.nodeType === 1; })[0];
        if (first)
            Zunds.selection.select(first);
    };

    /* Drag data of the component chosen in a component list. */
    global.SCBDD = function (markup, cursor, unused, previewStyle) {
        Zunds.sections.dragData = { html: text(markup), cursor: text(cursor), style: text(previewStyle) };
    };

    /* The canvas's own "add content": the component popover next to the
     * selection (or the current section). The chosen component goes after
     * the selection, or before it with `position` 0 (Fesk > Add Fesk Above). */
    global.openAddContentPop = function (tag, position) {
        var anchor = global.TIO && global.TIO.length ? global.TIO : currentSection();
        var rect = anchor.length ? anchor[0].getBoundingClientRect() : { left: 40, top: 40, bottom: 40, width: 0 };
        var above = parseInt(position, 10) === 0;
        Zunds.post('openFeskBar', { mode: codeMode(), position: above ? 0 : 1, top: above ? rect.top : rect.bottom,
                                    left: rect.left + rect.width / 2, startUI: false, kind: parseInt(tag, 10) || 0 });
    };

    /* --- the add controls ------------------------------------------------- */

    var addZund = $('<button type="button" class="zunds-ui zunds-add-zund" title="Add a Zund" hidden>+</button>');
    var addFesk = $('<button type="button" class="zunds-ui zunds-add-fesk" title="Add a Fesk" hidden>+</button>');
    var placeholder = $('<button type="button" class="zunds-ui zunds-empty-page" hidden>' +
                        '<span class="zunds-empty-plus">+</span><span>Add a Zund</span></button>');
    var hoveredSection = null;

    function controlsHidden(kind) {
        return $('#doc-root').hasClass(kind === 'zund' ? 'hideAddZundControls' : 'hideAddFeskControls');
    }

    function placeAddZund() {
        if (!hoveredSection || !document.body.contains(hoveredSection) || controlsHidden('zund') ||
            !$(hoveredSection).closest('.page.active-page').length) {
            if (!addZund.hasClass('zunds-adding'))
                addZund.attr('hidden', true);
            return;
        }
        var r = hoveredSection.getBoundingClientRect();
        addZund.css({ top: (r.bottom + global.scrollY - 14) + 'px',
                      left: (r.left + global.scrollX + r.width / 2 - 14) + 'px' }).removeAttr('hidden');
    }

    function placeAddFesk() {
        var selected = Zunds.selection.element();
        if (!selected || !document.body.contains(selected) || controlsHidden('fesk') || $(selected).hasClass('zund')) {
            addFesk.attr('hidden', true);
            return;
        }
        var r = selected.getBoundingClientRect();
        addFesk.css({ top: (r.bottom + global.scrollY - 10) + 'px',
                      left: (r.right + global.scrollX - 10) + 'px' }).removeAttr('hidden');
    }

    function placePlaceholder() {
        var page = activePage();
        /* A code page holds code, not sections: its note stays uncovered. */
        if (!page.length || sectionsOf(page).length || controlsHidden('zund') || page.attr('data-type') === 'code') {
            placeholder.attr('hidden', true);
            return;
        }
        var r = page[0].getBoundingClientRect();
        placeholder.css({ top: (r.top + global.scrollY + 24) + 'px', left: (r.left + global.scrollX + 24) + 'px',
                          width: Math.max(120, r.width - 48) + 'px' }).removeAttr('hidden');
    }

    Zunds.sections.refreshControls = function () {
        placeAddZund();
        placeAddFesk();
        placePlaceholder();
    };

    function openZundBar(button, position, zundCount) {
        var r = button.getBoundingClientRect();
        pendingAdd = button;
        $(button).addClass('zunds-adding');
        Zunds.post('openZundBar', { mode: codeMode(), zundCount: zundCount, position: position,
                                    top: r.top + r.height / 2, left: r.left + r.width / 2 });
    }

    $(function () {
        $('body').append(addZund, addFesk, placeholder);
        addZund.on('click', function (event) {
            event.preventDefault();
            event.stopPropagation();
            var page = activePage();
            var index = hoveredSection ? sectionsOf(page).index(hoveredSection) : -1;
            openZundBar(this, index < 0 ? sectionsOf(page).length : index + 1, true);
        });
        placeholder.on('click', function (event) {
            event.preventDefault();
            event.stopPropagation();
            openZundBar(this, 0, false);
        });
        addFesk.on('click', function (event) {
            event.preventDefault();
            event.stopPropagation();
            var r = this.getBoundingClientRect();
            Zunds.post('openFeskBar', { mode: codeMode(), position: 1, top: r.top + r.height / 2,
                                        left: r.left + r.width / 2, startUI: false });
        });
        Zunds.sections.refreshControls();
    });

    $(document).on('mousemove', '#doc-root', function (event) {
        var section = $(event.target).closest('#doc-root .page .zund')[0] || null;
        if (section && section !== hoveredSection && !pendingAdd) {
            hoveredSection = section;
            placeAddZund();
        }
    });
    $(global).on('resize scroll', function () { Zunds.sections.refreshControls(); });
    Zunds.onAfterEdit(function () { Zunds.sections.refreshControls(); });
    // Every selection the native side hears of (none included) places them.
    Zunds.selection.onReport(function () {
        if (hoveredSection && !$(hoveredSection).closest('.page.active-page').length)
            hoveredSection = null;
        Zunds.sections.refreshControls();
    });

    /* --- saving a section as a custom section ----------------------------- */

    var EDITOR_CLASSES = /^(zund|zunds-.*|zundsapp-.*|active-page|obj-being-drag-resized|zunds-image-error)$/;

    /* The selected section's class names, joined by ",". */
    global.getZundClassNames = function () {
        var section = currentSection();
        if (!section.length)
            return '';
        var names = [];
        section.find('[class]').addBack('[class]').each(function () {
            this.className.split(/\s+/).forEach(function (name) {
                if (name && !EDITOR_CLASSES.test(name) && names.indexOf(name) < 0)
                    names.push(name);
            });
        });
        return names.join(',');
    };

    /* Whether the page with that id can be captured: it is a design page of
     * this canvas. */
    global.CPHC = function (pageID) {
        return $('#pc-' + $.escapeSelector(text(pageID))).length > 0;
    };

    /* The rules of one style zone, one "selector{rules}" text each, outside
     * any media wrapper. A walk that respects quotes and nesting. */
    function zoneRules(zone) {
        var css = (document.getElementById(zone) || { textContent: '' }).textContent;
        var rules = [];
        function walk(textIn) {
            var depth = 0;
            var start = 0;
            var quote = null;
            for (var i = 0; i < textIn.length; ++i) {
                var c = textIn[i];
                if (quote) {
                    if (c === '\\') ++i;
                    else if (c === quote) quote = null;
                    continue;
                }
                if (c === '"' || c === "'") quote = c;
                else if (c === '{') ++depth;
                else if (c === '}' && --depth === 0) {
                    var rule = textIn.slice(start, i + 1).trim();
                    var open = rule.indexOf('{');
                    var head = rule.slice(0, open).trim();
                    if (head.indexOf('@media') === 0)
                        walk(rule.slice(open + 1, rule.length - 1));
                    else if (head)
                        rules.push({ selector: head, text: rule });
                    start = i + 1;
                }
            }
        }
        walk(css);
        return rules;
    }

    function localAssetPath(url) {
        url = text(url).trim().replace(/^["']|["']$/g, '');
        if (!url || url.indexOf(TEMPLATE_ASSET) === 0)
            return '';
        if (url.indexOf('file://') === 0) {
            try { url = decodeURI(url.slice(7)); } catch (e) { url = url.slice(7); }
        }
        return url.charAt(0) === '/' ? url : '';
    }

    function baseName(path) {
        var bare = path.split('?')[0];
        return bare.slice(bare.lastIndexOf('/') + 1);
    }

    /* Replaces local asset paths in a text by the section's asset token and
     * notes them. */
    function templatiseCSS(css, assets) {
        return Zunds.cssURLs.replace(css, function (url) {
            var path = localAssetPath(url);
            if (!path)
                return null;
            if (assets.indexOf(path) < 0)
                assets.push(path);
            return TEMPLATE_ASSET + baseName(path);
        });
    }

    var ASSET_ATTRIBUTES = ['src', 'href', 'poster', 'data-src'];

    function templatiseElement(root, assets) {
        $(root).find('*').addBack().each(function () {
            var element = this;
            ASSET_ATTRIBUTES.forEach(function (name) {
                var path = localAssetPath(element.getAttribute(name));
                if (!path)
                    return;
                if (assets.indexOf(path) < 0)
                    assets.push(path);
                element.setAttribute(name, TEMPLATE_ASSET + baseName(path));
            });
            var style = element.getAttribute('style');
            if (style)
                element.setAttribute('style', templatiseCSS(style, assets));
        });
    }

    function swatchIDsIn(textIn, out) {
        var pattern = /var\(--swatch-var-(-?\d+)\)|\b(?:bgc|tc|btn-c|wire-btn-c|ltc|icon)-(-?\d+)\b/g;
        var m;
        while ((m = pattern.exec(textIn)) !== null) {
            var id = m[1] !== undefined ? m[1] : m[2];
            if (out.indexOf(id) < 0)
                out.push(id);
        }
    }

    /* Page templates read the style zones and swatch ids the same way. */
    Zunds.sections.zoneRules = zoneRules;
    Zunds.sections.swatchIDsIn = swatchIDsIn;

    /* The section string of the selected section: 13 parts, see the native
     * side's parser. `classes` are the chosen class names, the swatch ids
     * and hex values the project's. */
    global.getCustomZundData = function (classes, swatchIDs, hexValues) {
        var section = currentSection();
        if (!section.length)
            return '';
        var assets = [];
        var copy = Zunds.storage.storedCopy(section[0]);
        $(copy).removeAttr('id');
        templatiseElement(copy, assets);
        var markup = copy.outerHTML;

        var chosen = text(classes).split(CLASS_SEPARATOR).filter(function (n) { return n; })
            .map(function (n) { return n.charAt(0) === '.' ? n : '.' + n; });
        var zones = ['custom-classes', 'custom-classes-tablet', 'custom-classes-mob', 'custom-classes-mob-small'];
        var classCSS = zones.map(function (zone) {
            return zoneRules(zone).filter(function (rule) { return chosen.indexOf(rule.selector) >= 0; })
                .map(function (rule) { return templatiseCSS(rule.text, assets); }).join('');
        });
        var sectionID = section.attr('id') || '';
        var background = sectionID ? zoneRules('custom-backgrounds-live').filter(function (rule) {
            return rule.selector.indexOf('#' + sectionID) >= 0;
        }).map(function (rule) { return templatiseCSS(rule.text, assets); }).join('') : '';

        var used = [];
        swatchIDsIn(markup + classCSS.join('') + background, used);
        var ids = text(swatchIDs).split(',');
        var hexes = text(hexValues).split(',');
        var usedIDs = [];
        var usedHexes = [];
        var usedRGBA = [];
        var rootStyle = global.getComputedStyle(document.documentElement);
        used.forEach(function (id) {
            var at = ids.indexOf(id);
            if (at < 0)
                return;
            usedIDs.push(id);
            usedHexes.push(hexes[at] || '');
            usedRGBA.push(rootStyle.getPropertyValue('--swatch-var-' + id).trim());
        });

        var fonts = [];
        section.find('*').addBack().each(function () {
            var family = global.getComputedStyle(this).fontFamily || '';
            family.split(',').forEach(function (name) {
                name = name.trim();
                if (name && fonts.indexOf(name) < 0)
                    fonts.push(name);
            });
        });
        var widgets = [];
        section.find('[data-widget-id]').each(function () {
            var id = this.getAttribute('data-widget-id');
            if (id && widgets.indexOf(id) < 0)
                widgets.push(id);
        });

        return [markup, classCSS[0], classCSS[1], classCSS[2], classCSS[3], background, assets.join(','),
                usedIDs.join(','), usedHexes.join(','), usedRGBA.join('/*,*/'), fonts.join(','), widgets.join(','),
                section.attr('data-zund-group') || ''].join(PART_SEPARATOR);
    };

    /* --- duplicate and move ----------------------------------------------- */

    function pageArea(pageID) {
        return $('#pc-' + $.escapeSelector(text(pageID)));
    }

    /* A copy of the selected section on the page with that id (right after
     * it on its own page, at the end of another). */
    global.duplicateSelectedElements = function (pageID) {
        var section = currentSection();
        var page = pageArea(pageID);
        if (!section.length || !page.length)
            return;
        var copy = section[0].cloneNode(true);
        freshIdentities(copy);
        if (section.closest(page).length)
            section[0].parentNode.insertBefore(copy, section[0].nextSibling);
        else
            page[0].appendChild(copy);
        changed();
    };

    /* Moves the selected section to the end of the page with that id. */
    global.moveZundToPage = function (pageID) {
        var section = currentSection();
        var page = pageArea(pageID);
        if (!section.length || !page.length || section.closest(page).length)
            return;
        page[0].appendChild(section[0]);
        Zunds.selection.clear();
        changed();
    };

    /* --- global areas ------------------------------------------------ */

    /* The selected section of the shown page into the top ("nav") or bottom
     * ("footer") global area: on the page's side of the area, so it stays
     * where it showed. One step for the areas and the page together. */
    global.moveZundToGlobalArea = function (area) {
        var name = text(area);
        var section = currentSection();
        var target = name === 'nav' || name === 'footer' ? $('#pc-' + name) : $();
        if (!section.length || !target.length || !section.parent().is(activePage()))
            return;
        if (name === 'nav')
            target[0].appendChild(section[0]);
        else
            target[0].insertBefore(section[0], target[0].firstChild);
        changed();
        Zunds.selection.select(section[0]);
    };

    /* A section of a global area back into the shown page, on the area's
     * side: the top area's sections first, the bottom area's last. */
    global.moveZundToDynamicArea = function () {
        var section = currentSection();
        var page = activePage();
        var area = section.parent();
        if (!section.length || !page.length || !area.is('#pc-nav, #pc-footer'))
            return;
        if (area.is('#pc-nav'))
            page[0].insertBefore(section[0], page[0].firstChild);
        else
            page[0].appendChild(section[0]);
        changed();
        Zunds.selection.select(section[0]);
    };

    /* --- section masks ---------------------------------------------------- */

    var MASK_SHAPES = {
        wave: 'M0,64 C240,128 480,0 720,64 C960,128 1200,0 1440,64 L1440,120 L0,120 Z',
        waves: 'M0,80 C180,20 360,120 540,60 C720,0 900,110 1080,60 C1260,10 1350,70 1440,60 L1440,120 L0,120 Z',
        curve: 'M0,120 Q720,0 1440,120 Z',
        tilt: 'M0,120 L1440,0 L1440,120 Z',
        triangle: 'M0,120 L720,0 L1440,120 Z',
        arrow: 'M0,0 L680,0 L720,60 L760,0 L1440,0 L1440,120 L0,120 Z',
        zigzag: 'M0,60 L120,0 L240,60 L360,0 L480,60 L600,0 L720,60 L840,0 L960,60 L1080,0 L1200,60 L1320,0 ' +
                'L1440,60 L1440,120 L0,120 Z'
    };

    function maskOf(section) {
        return section.children('.zund-divider').first();
    }

    global.setZundMaskType = function (type) {
        var section = currentSection();
        if (!section.length)
            return;
        var name = text(type);
        var mask = maskOf(section);
        if (!MASK_SHAPES[name]) {
            mask.remove();
            section.removeAttr('data-zund-mask');
            changed();
            return;
        }
        if (!mask.length) {
            mask = $('<div class="zund-divider" aria-hidden="true"></div>');
            section.append(mask);
        }
        var colour = mask.attr('data-mask-color') || '#ffffff';
        var svg = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1440 120" preserveAspectRatio="none">' +
            '<path d="' + MASK_SHAPES[name] + '"></path></svg>';
        Zunds.insertInert(svg, mask[0], 'replace');
        mask.attr('data-mask-type', name).css('fill', colour);
        section.attr('data-zund-mask', name);
        changed();
    };

    global.setZundMaskColor = function (colour) {
        var mask = maskOf(currentSection());
        if (!mask.length)
            return;
        mask.attr('data-mask-color', text(colour)).css('fill', text(colour));
        changed();
    };

    global.toggleMaskFlip = function (classType, state) {
        var mask = maskOf(currentSection());
        var name = text(classType);
        if (!mask.length || !/^zund-divider-flip-[xy]$/.test(name))
            return;
        mask.toggleClass(name, parseInt(state, 10) === 1);
        changed();
    };

    /* The inspector reads a selected section's mask. */
    Zunds.selectionDescribers.push(function (element, description) {
        if (!$(element).hasClass('zund'))
            return;
        var mask = maskOf($(element));
        description.zundMask = {
            type: mask.attr('data-mask-type') || 'none',
            color: mask.attr('data-mask-color') || '',
            'flip-x': mask.hasClass('zund-divider-flip-x') ? 1 : 0,
            'flip-y': mask.hasClass('zund-divider-flip-y') ? 1 : 0,
            'mask-class': mask.attr('class') || ''
        };
    });

    /* --- layer labels ----------------------------------------------------- */

    global.setLayerTreeLabel = function (label) {
        if (!global.TIO || !global.TIO.length)
            return;
        var name = text(label);
        if (name)
            global.TIO.attr('data-layer-name', name);
        else
            global.TIO.removeAttr('data-layer-name');
        changed();
    };

    /* The current section's markup as a project file stores it (a custom
     * section's picture is taken of it alone). */
    global.getZundHTML = function () {
        var section = currentSection();
        return section.length ? Zunds.storage.storedCopy(section[0]).outerHTML : '';
    };
})(window);
