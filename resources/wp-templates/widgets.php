<?php

/* Widget Areas
---------------------------------------------------------------------------------------------------- */
function zunds_register_widget_areas() {
/*WIDGET HERE*/
}
add_action( 'widgets_init', 'zunds_register_widget_areas' );
