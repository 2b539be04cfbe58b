/* The page side of the image, carousel, video, audio and device panels:
 * what each kind reports under "additional" when it is selected, and the
 * setters the panels call. Every setter changes the selected element (TIO)
 * and makes one undo step; paths and texts are set as attribute values or
 * class names, never parsed as markup. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var PLACEHOLDER = 'img/placeholder-image.png';
    var SLIDE_PLACEHOLDER = 'img/placeholder-image-wide.png';
    var SLIDE_SEPARATOR = '/*CAROSELIMAGES*/';

    var text = Zunds.panel.text;

    function selectedElement() {
        var element = Zunds.panel.target();
        if (!element)
            element = Zunds.selection.element();
        if (!element || element.nodeType !== 1 || !$(element).closest('#doc-root').length)
            return null;
        return element;
    }

    function selectedOf(selector) {
        var element = selectedElement();
        if (!element)
            return null;
        return $(element).is(selector) ? element : null;
    }

    var edited = Zunds.panel.edited;

    var tokens = Zunds.panel.tokens;

    function hasAll(element, value) {
        var wanted = tokens(value);
        return wanted.length > 0 && wanted.every(function (t) { return element.classList.contains(t); });
    }

    var replaceClasses = Zunds.panel.replaceClasses;

    var setOrRemove = Zunds.panel.setOrRemove;

    function on(value) {
        var v = text(value).toLowerCase();
        return v === '1' || v === 'true' || v === 'yes';
    }

    function firstOf(element, family) {
        for (var i = 0; i < family.length; ++i) {
            if (family[i] && hasAll(element, family[i]))
                return family[i];
        }
        return '';
    }

    /* --- images --- */

    /* The small rounded corner is "rounded" from the inspector and "img-rd"
     * from the canvas menu: both are the same style (tag 4). */
    var imageStyles = ['img-frame', 'img-frame-md', 'img-frame-lg', 'rounded', 'img-rd', 'img-rd-md', 'img-rd-lg'];
    var imageStyleTags = { 'img-frame': 1, 'img-frame-md': 2, 'img-frame-lg': 3, 'rounded': 4, 'img-rd': 4,
                           'img-rd-md': 5, 'img-rd-lg': 6 };
    var imageScales = ['img-scale-fill', 'img-scale-contain', 'img-scale-cover', 'img-scale-none'];
    var masks = ['triangle', 'hexagon', 'diamond', 'heart', 'star', 'moon', 'paralelogram', 'pebble', 'pebble-2',
                 'pebble-3', 'pebbles', 'pebbles-2', 'pebbles-3', 'squares', 'squares-2', 'square-grid',
                 'diamond-grid', 'hexagon-grid', 'circles', 'uneven', 'brush', 'brush-2', 'brush-3', 'splat'];

    function srcsetEntry(image, scale) {
        var entries = (image.getAttribute('srcset') || '').split(',');
        for (var i = 0; i < entries.length; ++i) {
            var entry = entries[i].trim();
            if (entry.slice(-3) === ' ' + scale)
                return entry.slice(0, -3).trim();
        }
        return '';
    }

    function removeSrcsetEntry(image, scale) {
        var kept = (image.getAttribute('srcset') || '').split(',')
            .map(function (e) { return e.trim(); })
            .filter(function (e) { return e && e.slice(-3) !== ' ' + scale; });
        if (kept.length)
            image.setAttribute('srcset', kept.join(', '));
        else
            image.removeAttribute('srcset');
    }

    function maskOf(element) {
        for (var i = 0; i < masks.length; ++i) {
            if (element.classList.contains('img-mask-' + masks[i]))
                return masks[i];
        }
        return 'none';
    }

    function describeImage(element, additional) {
        additional.isDeviceScreen = $(element).closest('.zundsapp-device, [class*="zundsapp-device-"]').length > 0;
        additional.isCarouselImage = $(element).closest('.carousel-item').length > 0;
        additional.source = element.getAttribute('data-wp-custom-field') ||
            element.getAttribute('data-img-source') || '0';
        additional.image = element.getAttribute('src') || '';
        additional.image2 = srcsetEntry(element, '2x');
        additional.image3 = srcsetEntry(element, '3x');
        additional.height = element.getAttribute('height') || '';
        additional.width = element.getAttribute('width') || '';
        additional.alt = element.getAttribute('alt') || '';
        additional.style = String(imageStyleTags[firstOf(element, imageStyles)] || 0);
        additional.scale = String(Math.max(0, imageScales.indexOf(firstOf(element, imageScales))));
        additional.protected = element.classList.contains('img-protected');
        additional.disableLazyLoad = element.getAttribute('data-disable-lazy-load') === 'true';
        additional.mask = maskOf(element);
    }

    /* Where the image's source comes from: 0 a project file, 1 a web
     * address, 2 the project logo, 3 to 10 a WordPress image (featured
     * image sizes, author avatars). */
    global.setImageDataFeed = function (tag) {
        var image = selectedOf('img');
        var value = parseInt(tag, 10);
        if (!image || isNaN(value) || value < 0 || value > 10)
            return;
        var changed = setOrRemove(image, 'data-img-source', value === 0 ? '' : String(value));
        if (image.hasAttribute('data-wp-custom-field')) {
            image.removeAttribute('data-wp-custom-field');
            changed = true;
        }
        if (changed)
            edited(image, 'Image Source');
    };

    global.setImageStyle = function (cls) {
        var image = selectedOf('img');
        var value = text(cls) === 'none' ? '' : text(cls);
        if (value !== '' && imageStyles.indexOf(value) < 0)
            return;
        if (image && replaceClasses(image, imageStyles, value))
            edited(image, 'Image Style');
    };

    global.setImgScalingType = function (cls) {
        var image = selectedOf('img');
        var value = text(cls);
        if (value !== '' && imageScales.indexOf(value) < 0)
            return;
        if (image && replaceClasses(image, imageScales, value === 'img-scale-fill' ? '' : value))
            edited(image, 'Image Scaling');
    };

    global.toggleImageProtection = function (cls) {
        var image = selectedOf('img');
        if (!image)
            return;
        var protect = text(cls) === 'img-protected';
        if (image.classList.contains('img-protected') === protect)
            return;
        image.classList.toggle('img-protected', protect);
        edited(image, 'Image Protection');
    };

    global.toggleDisableLazyLoad = function (state) {
        var image = selectedOf('img');
        if (image && setOrRemove(image, 'data-disable-lazy-load', Number(state) ? 'true' : ''))
            edited(image, 'Lazy Loading');
    };

    /* Empties a resolution slot: 1 the image itself (it shows the
     * placeholder), 2 and 3 the @2x and @3x sources, 4 the logo image. */
    global.resetImageFeskPath = function (slot) {
        var which = parseInt(slot, 10);
        var image;
        if (which === 4) {
            var nav = $(selectedElement() || document).closest('nav, .navbar');
            image = (nav.length ? nav : $('#doc-root')).find('.navbar-brand img').get(0);
            if (image && setOrRemove(image, 'src', PLACEHOLDER))
                edited(image, 'Logo Image');
            return;
        }
        image = selectedOf('img');
        if (!image)
            return;
        if (which === 1) {
            if (!setOrRemove(image, 'src', PLACEHOLDER))
                return;
        } else if (which === 2 || which === 3) {
            var before = image.getAttribute('srcset');
            removeSrcsetEntry(image, which + 'x');
            if (image.getAttribute('srcset') === before)
                return;
        } else {
            return;
        }
        edited(image, 'Clear Image');
    };

    /* "Reset Image": one of the program's placeholder pictures. */
    global.setStockImage = function (path) {
        var image = selectedOf('img');
        var p = text(path);
        if (!image || !/^img\/placeholder-(image|image-wide|image-sq|user)\.png$/.test(p))
            return;
        if (setOrRemove(image, 'src', p))
            edited(image, 'Reset Image');
    };

    global.setImageMask = function (type) {
        var image = selectedOf('img');
        var value = text(type);
        if (!image || (value !== 'none' && masks.indexOf(value) < 0))
            return;
        var family = masks.map(function (m) { return 'img-mask-' + m; });
        if (replaceClasses(image, family, value === 'none' ? '' : 'img-mask-' + value))
            edited(image, 'Image Mask');
    };

    /* --- several images dropped at once: a gallery or a carousel --- */

    var pendingImages = [];
    var pendingAnchor = null;

    Zunds.media = Zunds.media || {};
    /* Holds the dropped images (and the element they were dropped on) and
     * asks which element they become. */
    Zunds.media.offerImages = function (paths, anchor) {
        pendingImages = (paths || []).map(text).filter(function (p) { return p !== ''; });
        pendingAnchor = anchor && anchor.nodeType === 1 ? anchor : null;
        if (pendingImages.length > 1)
            Zunds.post('multiDropSelectItem', String(pendingImages.length));
    };

    function galleryOf(paths) {
        var row = document.createElement('div');
        row.className = 'row zunds-gallery';
        paths.forEach(function (path) {
            var column = document.createElement('div');
            column.className = 'col-md-4';
            var image = document.createElement('img');
            image.className = 'img-fluid';
            image.setAttribute('src', path);
            image.setAttribute('alt', '');
            column.appendChild(image);
            row.appendChild(column);
        });
        return row;
    }

    var carouselCount = 0;
    function carouselOf(paths) {
        var id = 'carousel-' + Date.now().toString(36) + '-' + (++carouselCount);
        var carousel = document.createElement('div');
        carousel.className = 'carousel slide';
        carousel.id = id;
        carousel.setAttribute('data-bs-ride', 'carousel');
        carousel.setAttribute('data-bs-interval', '5000');
        var inner = document.createElement('div');
        inner.className = 'carousel-inner';
        paths.forEach(function (path, index) {
            var item = document.createElement('div');
            item.className = index === 0 ? 'carousel-item active' : 'carousel-item';
            var image = document.createElement('img');
            image.className = 'd-block w-100';
            image.setAttribute('src', path);
            image.setAttribute('alt', '');
            item.appendChild(image);
            inner.appendChild(item);
        });
        carousel.appendChild(inner);
        [['carousel-control-prev', 'prev'], ['carousel-control-next', 'next']].forEach(function (c) {
            var button = document.createElement('button');
            button.className = c[0];
            button.setAttribute('type', 'button');
            button.setAttribute('data-bs-target', '#' + id);
            button.setAttribute('data-bs-slide', c[1]);
            var icon = document.createElement('span');
            icon.className = c[0] + '-icon';
            button.appendChild(icon);
            carousel.appendChild(button);
        });
        return carousel;
    }

    /* Turns the held images into a gallery or a carousel after the selected
     * element (or at the end of the active page's last section). */
    global.addMultiImageFesk = function (type) {
        var kind = text(type);
        if (pendingImages.length === 0 || (kind !== 'gallery' && kind !== 'carousel'))
            return;
        var element = kind === 'gallery' ? galleryOf(pendingImages) : carouselOf(pendingImages);
        var dropped = pendingAnchor && document.body.contains(pendingAnchor) &&
            $(pendingAnchor).closest('#doc-root .page, #pc-nav, #pc-footer').length ? pendingAnchor : null;
        pendingAnchor = null;
        var anchor = dropped || selectedElement();
        if (anchor && $(anchor).is('.page, #pc-nav, #pc-footer, #doc-root'))
            anchor = null;
        if (anchor && !$(anchor).hasClass('zund'))
            anchor.parentNode.insertBefore(element, anchor.nextSibling);
        else {
            var zund = anchor && $(anchor).hasClass('zund') ? $(anchor) : $('#pc-' + global.AP + ' .zund').last();
            var holder = zund.find('.container, .container-fluid').first();
            var parent = (holder.length ? holder : zund).get(0);
            if (parent)
                parent.appendChild(element);
        }
        pendingImages = [];
        if (!document.body.contains(element))
            return;
        edited(element, kind === 'gallery' ? 'Add Gallery' : 'Add Carousel');
    };

    /* --- carousels --- */

    var transitions = ['slide', 'carousel-fade'];
    var controlStyles = ['controls-default', 'controls-circle', 'controls-square', 'controls-minimal',
                         'hide-controls'];
    var indicatorShapes = ['carousel-indicators-line', 'carousel-indicators-circle', 'carousel-indicators-square',
                           'hide-indicators'];
    var progressTypes = ['carousel-progress-top', 'carousel-progress-bottom'];
    var captionClasses = ['carousel-caption-bottom', 'carousel-caption-center', 'carousel-caption-top'];

    function carouselOfSelection() {
        var element = selectedElement();
        if (!element)
            return null;
        return $(element).closest('.carousel').get(0) || null;
    }

    function slides(carousel) {
        return $(carousel).find('.carousel-inner').first().children('.carousel-item');
    }

    function activeIndexOf(carousel) {
        var items = slides(carousel);
        var index = items.index(items.filter('.active').first());
        return index < 0 ? 0 : index;
    }

    /* Makes slide `index` the active one; an index outside the slides
     * shows the first. The index shown. */
    function showSlide(carousel, index) {
        var items = slides(carousel);
        if (!items.length)
            return -1;
        var i = parseInt(index, 10);
        if (isNaN(i) || i < 0 || i >= items.length)
            i = 0;
        items.removeClass('active');
        items.eq(i).addClass('active');
        $(carousel).find('.carousel-indicators').first().children().each(function (n) {
            $(this).toggleClass('active', n === i);
        });
        return i;
    }

    function slideImage(carousel, index) {
        return slides(carousel).eq(index).find('img').get(0) || null;
    }

    function describeCarousel(element, additional) {
        var items = slides(element);
        var active = activeIndexOf(element);
        var paths = [];
        items.each(function () {
            var image = $(this).find('img').get(0);
            paths.push(image ? image.getAttribute('src') || '' : 'No Image');
        });
        var activeImage = slideImage(element, active);
        additional.paths = paths.join(SLIDE_SEPARATOR);
        additional.activeIndex = String(active);
        additional.slideAlt = activeImage ? activeImage.getAttribute('alt') || '' : '';
        additional.capAlignment = String(Math.max(0, captionClasses.indexOf(firstOf(element, captionClasses))));
        additional.transition = element.classList.contains('carousel-fade') ? 'carousel-fade' : 'slide';
        var ride = element.getAttribute('data-bs-ride');
        additional.duration = ride === 'carousel' ? (element.getAttribute('data-bs-interval') || '5000') : 'false';
        additional.hoverPause = element.getAttribute('data-bs-pause') !== 'false';
        additional.controlStyle = firstOf(element, controlStyles) || 'controls-default';
        var shape = firstOf(element, indicatorShapes);
        additional.indicatorShape = shape === 'hide-indicators' ? shape : shape.replace(/^carousel-/, '');
        additional.progressType = firstOf(element, progressTypes);
        additional.shadows = element.classList.contains('carousel-shadows');
    }

    /* The canvas's slide menu: "prev" or "next". */
    global.changeCarouselSlide = function (direction) {
        var carousel = carouselOfSelection();
        if (!carousel)
            return;
        var count = slides(carousel).length;
        if (count < 2)
            return;
        var step = text(direction) === 'prev' ? count - 1 : 1;
        global.TCS = showSlide(carousel, (activeIndexOf(carousel) + step) % count);
        Zunds.selection.select(carousel);
    };

    /* Shows slide `index` (chosen in the panel's slide menu); it is what
     * the next chosen image replaces. */
    global.changeCarouselSlideTarget = function (index, reselect) {
        var carousel = carouselOfSelection();
        if (!carousel)
            return;
        var shown = showSlide(carousel, index);
        global.TCS = shown;
        if (reselect)
            Zunds.selection.select(carousel);
    };

    /* Adds a slide after the last one, makes it active and opens the asset
     * chooser for its image (ITO and TCS are set by the caller). */
    global.addNewCarouselSlide = function () {
        var carousel = carouselOfSelection();
        if (!carousel)
            return;
        var inner = $(carousel).find('.carousel-inner').first().get(0);
        if (!inner)
            return;
        var item = document.createElement('div');
        item.className = 'carousel-item';
        var image = document.createElement('img');
        image.className = 'd-block w-100';
        image.setAttribute('src', SLIDE_PLACEHOLDER);
        image.setAttribute('alt', '');
        item.appendChild(image);
        inner.appendChild(item);
        var indicators = $(carousel).find('.carousel-indicators').first().get(0);
        if (indicators) {
            var dot = document.createElement('button');
            dot.setAttribute('type', 'button');
            if (carousel.id)
                dot.setAttribute('data-bs-target', '#' + carousel.id);
            dot.setAttribute('data-bs-slide-to', String(slides(carousel).length - 1));
            indicators.appendChild(dot);
        }
        var index = showSlide(carousel, slides(carousel).length - 1);
        global.TCS = index;
        // The tree gets the new rows in place of a fresh description.
        if (Zunds.layers)
            Zunds.layers.inserted(indicators ? [item, dot] : [item]);
        edited(carousel, 'Add Slide');
        global.AAL();
    };

    /* Removes the active slide; a carousel keeps at least one. */
    global.RCS = function () {
        var carousel = carouselOfSelection();
        if (!carousel)
            return;
        var items = slides(carousel);
        if (items.length < 2)
            return;
        var index = activeIndexOf(carousel);
        items.eq(index).remove();
        $(carousel).find('.carousel-indicators').first().children().eq(index).remove();
        $(carousel).find('.carousel-indicators').first().children().each(function (n) {
            this.setAttribute('data-bs-slide-to', String(n));
        });
        showSlide(carousel, Math.max(0, index - 1));
        edited(carousel, 'Remove Slide');
    };

    function carouselClassSetter(family, title, map) {
        return function (value) {
            var carousel = carouselOfSelection();
            var v = map ? map(text(value)) : text(value);
            if (!carousel || (v !== '' && family.indexOf(v) < 0))
                return;
            if (replaceClasses(carousel, family, v))
                edited(carousel, title);
        };
    }
    global.setCarouselTransition = carouselClassSetter(['carousel-fade'], 'Carousel Transition',
                                                       function (v) { return v === 'slide' ? '' : v; });
    global.setCarouselNavigationStyle = carouselClassSetter(controlStyles, 'Carousel Controls',
                                                            function (v) { return v === 'controls-default' ? '' : v; });
    global.setCarouselIndicatorShape = carouselClassSetter(indicatorShapes, 'Carousel Indicators');
    global.setCarouselProgressBarType = carouselClassSetter(progressTypes, 'Carousel Progress');
    global.SCCA = carouselClassSetter(captionClasses, 'Caption Position',
                                      function (v) { return v === 'carousel-caption-bottom' ? '' : v; });

    /* Auto-play: an interval in milliseconds, or "false" for none. */
    global.SCSDT = function (duration) {
        var carousel = carouselOfSelection();
        if (!carousel)
            return;
        var value = text(duration);
        var changed;
        if (value === 'false') {
            changed = setOrRemove(carousel, 'data-bs-ride', '');
            changed = setOrRemove(carousel, 'data-bs-interval', 'false') || changed;
        } else {
            var ms = parseInt(value, 10);
            if (isNaN(ms) || ms < 0)
                return;
            changed = setOrRemove(carousel, 'data-bs-ride', 'carousel');
            changed = setOrRemove(carousel, 'data-bs-interval', String(ms)) || changed;
        }
        if (changed)
            edited(carousel, 'Carousel Auto Play');
    };

    global.SCAROS = function (state) {
        var carousel = carouselOfSelection();
        if (!carousel)
            return;
        var want = Number(state) !== 0;
        if (carousel.classList.contains('carousel-shadows') === want)
            return;
        carousel.classList.toggle('carousel-shadows', want);
        edited(carousel, 'Carousel Shadows');
    };

    global.toggleCarouselPauseOnHover = function (state) {
        var carousel = carouselOfSelection();
        if (carousel && setOrRemove(carousel, 'data-bs-pause', Number(state) ? '' : 'false'))
            edited(carousel, 'Pause On Hover');
    };

    /* --- video and audio --- */

    var ratios = ['ratio-21x9', 'ratio-16x9', 'ratio-4x3', 'ratio-1x1'];
    var videoAttributes = ['autoplay', 'loop', 'muted', 'playsinline', 'controls', 'preload'];

    function selectedVideo() {
        var element = selectedElement();
        if (!element)
            return null;
        return element.tagName === 'VIDEO' ? element : $(element).find('video').get(0) || null;
    }

    function describeVideo(element, additional) {
        additional.type = element.getAttribute('data-video-type') || '2';
        additional.embed = element.getAttribute('data-video-embed') || '';
        additional.isDeviceScreen = $(element).closest('.zundsapp-device, [class*="zundsapp-device-"]').length > 0;
        additional.poster = element.getAttribute('poster') || '';
        additional.ratio = String(Math.max(0, ratios.indexOf(firstOf(element, ratios))));
        if (!firstOf(element, ratios))
            additional.ratio = '1';
        videoAttributes.forEach(function (name) {
            additional[name] = name === 'preload' ? element.getAttribute('preload') === 'auto' : element.hasAttribute(name);
        });
        additional.video = element.getAttribute('src') || $(element).find('source').attr('src') || '';
    }

    function postVideoPreview(video) {
        var type = video.getAttribute('data-video-type') || '2';
        Zunds.post('updateVidPreview', type === '2' ? (video.getAttribute('src') || '0') : '0');
    }

    /* The video's kind: "2" a file of the project, others embed code. */
    global.SAVT = function (type) {
        var video = selectedVideo();
        var value = parseInt(type, 10);
        if (!video || isNaN(value) || value < 0)
            return;
        if (!setOrRemove(video, 'data-video-type', String(value)))
            return;
        edited(video, 'Video Type');
        postVideoPreview(video);
    };

    global.SVAR = function (tag) {
        var video = selectedVideo();
        var index = parseInt(tag, 10);
        if (!video || isNaN(index) || index < 0 || index >= ratios.length)
            return;
        if (replaceClasses(video, ratios, ratios[index]))
            edited(video, 'Aspect Ratio');
    };

    function setVideoFlag(video, name, state) {
        if (name === 'preload')
            return setOrRemove(video, 'preload', state ? 'auto' : '');
        if (state === video.hasAttribute(name))
            return false;
        if (state)
            video.setAttribute(name, '');
        else
            video.removeAttribute(name);
        return true;
    }

    global.setVideoPlayerAttribute = function (state, attribute) {
        var video = selectedVideo();
        var name = text(attribute);
        if (!video || videoAttributes.indexOf(name) < 0)
            return;
        if (setVideoFlag(video, name, Number(state) !== 0))
            edited(video, 'Video Settings');
    };

    /* Auto-play needs a muted video to start on its own. */
    global.setVideoAutoPlay = function (state) {
        var video = selectedVideo();
        if (!video)
            return;
        var want = Number(state) !== 0;
        var changed = setVideoFlag(video, 'autoplay', want);
        if (want)
            changed = setVideoFlag(video, 'muted', true) || changed;
        if (changed)
            edited(video, 'Video Auto Play');
    };

    global.setVidMuted = function (state) {
        var video = selectedVideo();
        if (video && setVideoFlag(video, 'muted', Number(state) !== 0))
            edited(video, 'Video Muted');
    };

    global.clearPosterImage = function () {
        var video = selectedVideo();
        if (video && setOrRemove(video, 'poster', ''))
            edited(video, 'Clear Poster');
    };

    var audioAttributes = ['autoplay', 'loop', 'controls', 'preload'];

    function describeAudio(element, additional) {
        additional.path = element.getAttribute('src') || $(element).find('source').attr('src') || '';
        audioAttributes.forEach(function (name) {
            additional[name] = name === 'preload' ? element.getAttribute('preload') === 'auto' : element.hasAttribute(name);
        });
    }

    /* The audio file: its name (kept as the title) and its path; "No Audio"
     * takes the file away. */
    global.setAudioFile = function (name, path) {
        var audio = selectedOf('audio');
        if (!audio)
            return;
        var p = text(path) === 'No Audio' ? '' : text(path);
        var changed = setOrRemove(audio, 'src', p);
        changed = setOrRemove(audio, 'title', p ? text(name) : '') || changed;
        if (changed)
            edited(audio, 'Audio File');
    };

    global.setAudioAttr = function (attribute, state) {
        var audio = selectedOf('audio');
        var name = text(attribute);
        if (!audio || audioAttributes.indexOf(name) < 0)
            return;
        if (setVideoFlag(audio, name, Number(state) !== 0))
            edited(audio, 'Audio Settings');
    };

    /* --- device mock-ups --- */

    var deviceClass = /^(zundsapp-mb-|iphone-|ipad-|imac-|watch-|zundsapp-device-)/;

    function describeDevice(element, additional) {
        var classes = Array.prototype.slice.call(element.classList).filter(function (c) {
            return deviceClass.test(c);
        });
        additional.type = classes.join(' ');
        additional.screenType = $(element).find('.device-screen video, video').length ? '1' : '0';
    }

    /* What the screen shows: 0 an image, 1 a video. */
    global.setDeviceScreenType = function (tag) {
        var device = $(selectedElement() || []).closest('.zundsapp-device, [class*="zundsapp-device-"]').get(0);
        var want = parseInt(tag, 10);
        if (!device || (want !== 0 && want !== 1))
            return;
        var screen = $(device).find('.device-screen').get(0) || device;
        var current = $(screen).children('img, video').get(0);
        if (current && (current.tagName === 'VIDEO') === (want === 1))
            return;
        var next;
        if (want === 1) {
            next = document.createElement('video');
            next.setAttribute('data-video-type', '2');
            next.setAttribute('muted', '');
            next.setAttribute('playsinline', '');
            next.setAttribute('loop', '');
        } else {
            next = document.createElement('img');
            next.setAttribute('src', PLACEHOLDER);
            next.setAttribute('alt', '');
        }
        next.className = 'device-screen-content';
        if (current)
            screen.replaceChild(next, current);
        else
            screen.appendChild(next);
        Zunds.changed();
        global.AEOM('Device Screen');
        Zunds.selection.select(device);
        if (Zunds.layers)
            Zunds.layers.post();
    };

    /* --- fields the media panels edit through the inspector's field call ---
     * "urlPath1".."urlPath3": the web address of an image's resolution slot;
     * "data-slide-alt": the alt text of a carousel's active slide. Other
     * attributes go to the inspector's own field call. */
    var fieldChanged = global.sidebarFieldDataChanged;
    global.sidebarFieldDataChanged = function (attr, value) {
        var name = text(attr);
        var v = text(value);
        var slot = /^urlPath([123])$/.exec(name);
        if (slot) {
            var image = selectedOf('img');
            if (!image)
                return;
            var which = Number(slot[1]);
            if (which === 1) {
                if (!setOrRemove(image, 'src', v === '' ? PLACEHOLDER : v))
                    return;
            } else {
                var before = image.getAttribute('srcset');
                removeSrcsetEntry(image, which + 'x');
                if (v !== '' && !/[\s,]/.test(v)) {
                    var entries = image.getAttribute('srcset');
                    image.setAttribute('srcset', (entries ? entries + ', ' : '') + v + ' ' + which + 'x');
                }
                if (image.getAttribute('srcset') === before)
                    return;
            }
            edited(image, 'Image Address');
            return;
        }
        if (name === 'data-slide-alt') {
            var carousel = carouselOfSelection();
            var slideImg = carousel ? slideImage(carousel, activeIndexOf(carousel)) : null;
            if (slideImg && setOrRemove(slideImg, 'alt', v))
                edited(carousel, 'Slide Alt Text');
            return;
        }
        if (typeof fieldChanged === 'function')
            fieldChanged(attr, value);
    };

    /* --- what a selection reports --- */

    var describers = {
        'Image': describeImage,
        'Carousel': describeCarousel,
        'Video': describeVideo,
        'Video Background': describeVideo,
        'Audio Player': describeAudio,
        'Device': describeDevice
    };

    Zunds.selection.addDescriber(function (element, description) {
        var describe = describers[description.type];
        if (describe)
            describe(element, description.additional);
    });

    /* The placed image, slide image and video reach the panels. */
    Zunds.media.placed = function (code, path) {
        var p = text(path);
        if (code === 1 || code === 12 || code === 13)
            Zunds.post('updateImageThumb', p);
        else if (code === 5)
            Zunds.post('carouselChange', p);
        else if (code === 7)
            Zunds.post('updateVidPreview', p);
        else if (code === 2)
            Zunds.post('logoImageChange', p);
        else if (code === 6 || code === 8)
            Zunds.post('updateLightBoxPreview', (code === 8 ? '1' : '0') + '/**/' + p);
    };

    Zunds.media.slidePaths = function (carousel) {
        var paths = [];
        slides(carousel).each(function () {
            var image = $(this).find('img').get(0);
            paths.push(image ? image.getAttribute('src') || '' : '');
        });
        return paths.join(SLIDE_SEPARATOR);
    };
})(window);
