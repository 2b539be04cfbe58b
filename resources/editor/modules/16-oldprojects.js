/* The steps that bring a project saved by an older version up to date,
 * sent by the program when it opens such a file.
 *
 * Which older markup each of these steps would rewrite is not known to this
 * page: each one says so in the log and leaves the project as it was
 * stored, so an older project opens with its content unchanged. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    ['UOBF', 'UOFC', 'UOSRCSET', 'UOVBG', 'updateOldForms', 'checkForCustomFesksWithoutUniqueID',
     'resetHomePageNameAttr', 'migrateProjectBS4'].forEach(function (name) {
        global[name] = function () {
            Zunds.debug('Older project: the step ' + name + ' changes nothing on this page');
        };
    });

    /* The shipped icon font (Fork Awesome) takes the older icon class
     * names as they are: nothing to convert. */
    global.migrateFontAwesomeProject = function () {};
})(window);
