<?php

/* scripts of the theme
---------------------------------------------------------------------------------------------------- */
function zunds_enqueue_scripts() {
/*SCRIPT HERE*/
}
add_action( 'wp_enqueue_scripts', 'zunds_enqueue_scripts' );
