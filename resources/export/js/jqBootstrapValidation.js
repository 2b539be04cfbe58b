/* Bootstrap feedback for the site's forms: a field the browser finds invalid
 * when its form is sent gets Bootstrap's "is-invalid" look and the browser's
 * message under it, until the visitor changes it. */
(function ($) {
	'use strict';
	if (!$ || !$.fn)
		return;

	function feedback(field) {
		var next = field.nextElementSibling;
		if (next && next.classList.contains('zunds-invalid-feedback'))
			return next;
		var box = document.createElement('div');
		box.className = 'invalid-feedback zunds-invalid-feedback';
		field.insertAdjacentElement('afterend', box);
		return box;
	}

	function mark(field) {
		if (field.validity && !field.validity.valid) {
			field.classList.add('is-invalid');
			feedback(field).textContent = field.validationMessage;
		} else {
			field.classList.remove('is-invalid');
			var next = field.nextElementSibling;
			if (next && next.classList.contains('zunds-invalid-feedback'))
				next.textContent = '';
		}
	}

	$.fn.jqBootstrapValidation = function () {
		return this.each(function () {
			var field = this;
			if (field.__zundsValidation)
				return;
			field.__zundsValidation = true;
			field.addEventListener('invalid', function () { mark(field); });
			field.addEventListener('input', function () {
				if (field.classList.contains('is-invalid'))
					mark(field);
			});
		});
	};

	$(function () {
		$('form[data-form-handler]').find('input, select, textarea').not('[type="hidden"]').jqBootstrapValidation();
	});
})(window.jQuery);
