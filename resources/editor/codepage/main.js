/* The editor of code pages: runs in each code page's preview, the only
 * script of it that runs. The program talks to it by calling the global
 * functions below and hears it through script messages. */
import './selection.js';
import './edits.js';
import { start } from './interaction.js';

// Globals the program sets.
window.zundsappProjectFramework = window.zundsappProjectFramework || 'none';
window.zundsappActiveBreakpoint = window.zundsappActiveBreakpoint || 1;
window.zundsappReadOnly = window.zundsappReadOnly === true;

// The site theme of the page.
window.setProjectTheme = function (id) {
    if (!id || id === 'none')
        document.body.removeAttribute('data-zundsapp-theme');
    else
        document.body.setAttribute('data-zundsapp-theme', String(id));
};

// A style zone of the preview, set as text.
window.setStyleZoneText = function (zone, css) {
    const ids = { 'zunds-themes': 'zundsapp-zund-themes' };
    const element = document.getElementById(ids[zone] || zone);
    if (element && element.localName === 'style')
        element.textContent = String(css || '');
};

if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', start);
else
    start();
