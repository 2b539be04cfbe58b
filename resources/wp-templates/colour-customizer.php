/* Colour Customizer
---------------------------------------------------------------------------------------------------- */
function zunds_customizer_colours() {
	return array(/*color-data-array*/);
}

function zunds_customize_colours( $wp_customize ) {
	foreach ( zunds_customizer_colours() as $zunds_colour ) {
		$zunds_setting = $zunds_colour['name'] . '_color';
		$wp_customize->add_setting( $zunds_setting, array(
			'default'           => $zunds_colour['color'],
			'sanitize_callback' => 'sanitize_hex_color',
		) );
		$wp_customize->add_control( new WP_Customize_Color_Control( $wp_customize, $zunds_setting, array(
			'label'    => ucwords( str_replace( '-', ' ', $zunds_colour['name'] ) ),
			'section'  => 'colors',
			'settings' => $zunds_setting,
		) ) );
	}
}
add_action( 'customize_register', 'zunds_customize_colours' );

// The chosen colours as the style sheet's variables
function zunds_customizer_colour_css() {
	$zunds_keys = array(/*color-keys*/);
	// The swatch each colour stands for, by the colour's name.
	$zunds_swatches = array(/*color-swatches*/);
	$zunds_defaults = array();
	foreach ( zunds_customizer_colours() as $zunds_colour ) {
		$zunds_defaults[ $zunds_colour['name'] ] = $zunds_colour['color'];
	}
	$zunds_css = '';
	foreach ( $zunds_keys as $zunds_key ) {
		$zunds_value = sanitize_hex_color( get_theme_mod( $zunds_key . '_color', $zunds_defaults[ $zunds_key ] ) );
		if ( $zunds_value ) {
			$zunds_css .= '--wp-color-' . sanitize_key( $zunds_key ) . ':' . $zunds_value . ';';
			// The swatch the colour stands for takes it too, wherever the site uses it.
			$zunds_swatch = preg_replace( '/[^A-Za-z0-9_-]/', '', $zunds_swatches[ $zunds_key ] ?? '' );
			if ( $zunds_swatch !== '' ) {
				$zunds_css .= '--swatch-var-' . $zunds_swatch . ':' . $zunds_value . ';';
			}
		}
	}
	if ( $zunds_css !== '' ) {
		echo '<style>:root{' . $zunds_css . '}body{background-color:var(--wp-color-background);}</style>' . "\n";
	}
}
add_action( 'wp_head', 'zunds_customizer_colour_css' );
