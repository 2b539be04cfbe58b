/* Sends the site's forms to their handlers in includes/ and shows the
 * outcome the form was set up with. */
(function () {
	'use strict';

	var script = document.currentScript;
	var base = script ? script.src.replace(/js\/[^\/]*$/, '') : './';
	var closeButton = "%close-btn%";

	function message(form, text, ok) {
		var box = form.querySelector('.zunds-form-message');
		if (!box) {
			box = document.createElement('div');
			box.className = 'zunds-form-message';
			box.setAttribute('role', 'status');
			form.appendChild(box);
		}
		box.className = 'zunds-form-message alert ' + (ok ? 'alert-success' : 'alert-danger');
		// The export puts the framework's dismiss button here; the message
		// itself goes in as text.
		box.innerHTML = closeButton;
		box.appendChild(document.createTextNode(text));
	}

	function succeeded(form) {
		// The export names the interaction's function here.
		var interaction = form.getAttribute('data-success-interaction');
		if (interaction && typeof window[interaction] === 'function') {
			window.zundsIntercationTrigger = form;
			window[interaction]();
			return;
		}
		var page = form.getAttribute('data-success-page');
		var url = form.getAttribute('data-success-url');
		var item = form.getAttribute('data-success-item');
		if (url && url !== 'undefined') {
			window.location.href = url;
			return;
		}
		if (page && page !== 'undefined') {
			window.location.href = page;
			return;
		}
		if (item && item !== 'undefined') {
			var target = document.getElementById(item);
			if (target) {
				form.style.display = 'none';
				target.style.display = '';
				return;
			}
		}
		form.reset();
		message(form, form.getAttribute('data-success-msg') || 'Thank you, your message has been sent.', true);
	}

	function send(form, event) {
		event.preventDefault();
		if (form.checkValidity && !form.checkValidity()) {
			if (form.reportValidity)
				form.reportValidity();
			return;
		}
		var name = form.getAttribute('data-form-handler');
		var button = form.querySelector('[type="submit"]');
		if (button)
			button.disabled = true;
		fetch(base + 'includes/' + encodeURIComponent(name) + '.php', { method: 'POST', body: new FormData(form) })
			.then(function (response) {
				return response.text().then(function (text) {
					if (response.ok && text.trim() === 'success')
						succeeded(form);
					else
						message(form, form.getAttribute('data-fail-msg') || 'Sorry, your message could not be sent.', false);
				});
			})
			.catch(function () {
				message(form, form.getAttribute('data-fail-msg') || 'Sorry, your message could not be sent.', false);
			})
			.then(function () {
				if (button)
					button.disabled = false;
			});
	}

	function setUp() {
		document.querySelectorAll('form[data-form-handler]').forEach(function (form) {
			if (!/^[A-Za-z0-9_-]+$/.test(form.getAttribute('data-form-handler')))
				return;
			form.addEventListener('submit', function (event) { send(form, event); });
		});
	}

	if (document.readyState === 'loading')
		document.addEventListener('DOMContentLoaded', setUp);
	else
		setUp();
})();
