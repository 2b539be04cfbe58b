/* Scroll effects of a site built with Zunds: an element with a
 * "scroll-fx-…" class moves, turns, zooms or fades in as it crosses the
 * window; one with data-scroll-lock-distance stays in place for that many
 * pixels of scrolling. */
(function () {
	'use strict';

	var items = [];
	var locks = [];
	var ticking = false;

	function effectOf(element) {
		var name = '';
		element.classList.forEach(function (c) {
			if (c.indexOf('scroll-fx-') === 0)
				name = c.slice(10);
		});
		return name;
	}

	function transformFor(name, p) {
		var d = (1 - p) * 100;
		if (/zoom-push/.test(name))
			return 'scale(' + (1 + (1 - p) * 0.3) + ')';
		if (/zoom-pull/.test(name))
			return 'scale(' + (1 - (1 - p) * 0.3) + ')';
		if (/reverse-rotate-in/.test(name))
			return 'rotate(' + (1 - p) * 20 + 'deg)';
		if (/rotate-in/.test(name))
			return 'rotate(' + (p - 1) * 20 + 'deg)';
		if (/reverse-rotate-out/.test(name))
			return 'rotate(' + (p - 1) * 20 + 'deg)';
		if (/rotate-out/.test(name))
			return 'rotate(' + (1 - p) * 20 + 'deg)';
		if (/left/.test(name))
			return 'translateX(' + -d + 'px)';
		if (/right/.test(name))
			return 'translateX(' + d + 'px)';
		if (/up/.test(name))
			return 'translateY(' + d + 'px)';
		if (/down/.test(name))
			return 'translateY(' + -d + 'px)';
		return '';
	}

	function update() {
		ticking = false;
		var height = window.innerHeight || document.documentElement.clientHeight;
		items.forEach(function (item) {
			var box = item.element.getBoundingClientRect();
			// 0 when the element's top enters at the bottom, 1 from a third up.
			var p = Math.min(1, Math.max(0, (height - box.top) / (height * 0.66)));
			item.element.style.transform = transformFor(item.name, p);
			if (/fade/.test(item.name))
				item.element.style.opacity = String(p);
		});
		locks.forEach(function (lock) {
			var distance = parseFloat(lock.element.getAttribute('data-scroll-lock-distance')) || 0;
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
		document.querySelectorAll('[class*="scroll-fx-"]').forEach(function (element) {
			var name = effectOf(element);
			if (name)
				items.push({ element: element, name: name });
		});
		document.querySelectorAll('[data-scroll-lock-distance]').forEach(function (element) {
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
