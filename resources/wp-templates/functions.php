<?php

/* Theme set-up, scripts, styles, widget areas and menus
---------------------------------------------------------------------------------------------------- */

require_once(get_template_directory() . '/functions/wordpress-setup.php');
require_once(get_template_directory() . '/functions/enqueue-scripts.php');
require_once(get_template_directory() . '/functions/enqueue-styles.php');
require_once(get_template_directory() . '/functions/widgets.php');
require_once(get_template_directory() . '/functions/menus.php');
require_once(get_template_directory() . '/functions/class-wp-bootstrap-navwalker.php');
require_once(get_template_directory() . '/functions/class-wp-comment-walker.php');
