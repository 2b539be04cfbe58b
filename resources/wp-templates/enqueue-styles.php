<?php

/* styles of the theme
---------------------------------------------------------------------------------------------------- */
function zunds_enqueue_styles() {
/*SCRIPT HERE*/
}
add_action( 'wp_enqueue_scripts', 'zunds_enqueue_styles' );
