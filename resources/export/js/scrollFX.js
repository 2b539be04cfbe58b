/* Scroll effects of a site built with Zunds. An element with scroll-effect
 * classes moves, turns, zooms or fades in as it enters the window and out as
 * it leaves; data-scroll-fx-resistance slows the movement down,
 * data-scroll-fx-delay holds it back by that many pixels, scroll-fx-continuous
 * keeps it moving through its resting place. An element with
 * data-scroll-lock-distance stays in place for that many pixels of scrolling.
 * The classes are the program's table, filled in by the export. */
(function () {
	'use strict';

	var classes = %%scrollFXClasses%%;
	var items = [];
	var locks = [];
	var ticking = false;

	function segment(list, name) {
		var i = list.indexOf(name);
		return i > 0 ? i : 0;
	}

	// The element's effect: the segment of each control and the fades.
	function effectOf(element) {
		var fx = { inDir: 0, outDir: 0, zoom: 0, rotateIn: 0, rotateOut: 0, fadeIn: false, fadeOut: false,
			continuous: element.classList.contains(classes.continuous) };
		element.classList.forEach(function (c) {
			var fade = c.length > classes.fadeSuffix.length && c.slice(-classes.fadeSuffix.length) === classes.fadeSuffix;
			var base = fade ? c.slice(0, -classes.fadeSuffix.length) : c;
			if (c === classes.inFade)
				fx.fadeIn = true;
			else if (c === classes.outFade)
				fx.fadeOut = true;
			else if (classes['in'].indexOf(base) > 0) {
				fx.inDir = segment(classes['in'], base);
				fx.fadeIn = fx.fadeIn || fade;
			} else if (classes.out.indexOf(base) > 0) {
				fx.outDir = segment(classes.out, base);
				fx.fadeOut = fx.fadeOut || fade;
			} else if (classes.zoom.indexOf(c) > 0)
				fx.zoom = segment(classes.zoom, c);
			else if (classes.rotateIn.indexOf(c) > 0)
				fx.rotateIn = segment(classes.rotateIn, c);
			else if (classes.rotateOut.indexOf(c) > 0)
				fx.rotateOut = segment(classes.rotateOut, c);
		});
		var any = fx.inDir || fx.outDir || fx.zoom || fx.rotateIn || fx.rotateOut || fx.fadeIn || fx.fadeOut;
		return any ? fx : null;
	}

	function clamp(v) {
		return Math.min(1, Math.max(0, v));
	}

	function number(element, name) {
		var v = parseFloat(element.getAttribute(name));
		return isNaN(v) ? 0 : v;
	}

	function update() {
		ticking = false;
		var height = window.innerHeight || document.documentElement.clientHeight;
		items.forEach(function (item) {
			var element = item.element, fx = item.fx;
			var box = element.getBoundingClientRect();
			var delay = number(element, classes.delay);
			var distance = 150 / (1 + Math.max(0, number(element, classes.resistance)) / 10);
			// 0 while the element waits below the window, 1 at rest; past
			// its rest it leaves: 0 at rest, 1 once above the window.
			var rest = fx.continuous ? 0.5 : 0.35;
			var entering = 1 - clamp((box.top + delay - height * rest) / (height * (1 - rest)));
			var leaving = fx.continuous ? clamp((height * 0.5 - box.top) / (height * 0.5 + box.height))
				: clamp(-box.top / Math.max(1, box.height));
			var a = 1 - entering, b = leaving, t = [];
			if (fx.inDir === 1) t.push('translateX(' + (-distance * a) + 'px)');
			if (fx.inDir === 2) t.push('translateY(' + (-distance * a) + 'px)');
			if (fx.inDir === 3) t.push('translateX(' + (distance * a) + 'px)');
			if (fx.inDir === 4) t.push('translateY(' + (distance * a) + 'px)');
			if (fx.outDir === 1) t.push('translateX(' + (distance * b) + 'px)');
			if (fx.outDir === 2) t.push('translateY(' + (-distance * b) + 'px)');
			if (fx.outDir === 3) t.push('translateX(' + (-distance * b) + 'px)');
			if (fx.outDir === 4) t.push('translateY(' + (distance * b) + 'px)');
			if (fx.zoom === 1) t.push('scale(' + (1 + 0.3 * a) + ')');
			if (fx.zoom === 2) t.push('scale(' + (1 - 0.3 * a) + ')');
			if (fx.rotateIn === 1) t.push('rotate(' + (-20 * a) + 'deg)');
			if (fx.rotateIn === 2) t.push('rotate(' + (20 * a) + 'deg)');
			if (fx.rotateOut === 1) t.push('rotate(' + (20 * b) + 'deg)');
			if (fx.rotateOut === 2) t.push('rotate(' + (-20 * b) + 'deg)');
			element.style.transform = t.join(' ');
			if (fx.fadeIn || fx.fadeOut)
				element.style.opacity = String((fx.fadeIn ? entering : 1) * (fx.fadeOut ? 1 - leaving : 1));
		});
		locks.forEach(function (lock) {
			var distance = number(lock.element, classes.lock);
			var top = lock.start - window.pageYOffset;
			var shift = top < 0 ? Math.min(-top, distance) : 0;
			lock.element.style.transform = shift ? 'translateY(' + shift + 'px)' : '';
		});
	}

	function request() {
		if (!ticking) {
			ticking = true;
			window.requestAnimationFrame(update);
		}
	}

	function setUp() {
		if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches)
			return;
		document.querySelectorAll('[class*="scroll-fx-"]').forEach(function (element) {
			var fx = effectOf(element);
			if (fx)
				items.push({ element: element, fx: fx });
		});
		document.querySelectorAll('[' + classes.lock + ']').forEach(function (element) {
			locks.push({ element: element, start: element.getBoundingClientRect().top + window.pageYOffset });
		});
		window.addEventListener('scroll', request, { passive: true });
		window.addEventListener('resize', request);
		update();
	}

	if (document.readyState === 'loading')
		document.addEventListener('DOMContentLoaded', setUp);
	else
		setUp();
})();
