/* Content Customizer
---------------------------------------------------------------------------------------------------- */
function zunds_customizer_items() {
	return array(/*content-array*/);
}

function zunds_customize_content( $wp_customize ) {
	$wp_customize->add_section( 'zunds_content_section', array(
		'title'    => __( 'Theme Content', 'zunds' ),
		'priority' => 35,
	) );
	foreach ( zunds_customizer_items() as $zunds_item ) {
		$wp_customize->add_setting( $zunds_item['name'], array(
			'default'           => $zunds_item['value'],
			'sanitize_callback' => 'wp_kses_post',
		) );
		$zunds_control = array(
			'label'    => $zunds_item['name'],
			'section'  => 'zunds_content_section',
			'settings' => $zunds_item['name'],
		);
		if ( $zunds_item['type'] === 'image' ) {
			$wp_customize->add_control( new WP_Customize_Image_Control( $wp_customize, $zunds_item['name'], $zunds_control ) );
		} elseif ( $zunds_item['type'] === 'color' ) {
			$wp_customize->add_control( new WP_Customize_Color_Control( $wp_customize, $zunds_item['name'], $zunds_control ) );
		} else {
			$zunds_control['type'] = $zunds_item['type'] === 'textarea' ? 'textarea' : 'text';
			$wp_customize->add_control( $zunds_item['name'], $zunds_control );
		}
	}
}
add_action( 'customize_register', 'zunds_customize_content' );

// An item nobody has set yet shows the value the design gave it
foreach ( zunds_customizer_items() as $zunds_item ) {
	$zunds_default = $zunds_item['value'];
	add_filter( 'theme_mod_' . $zunds_item['name'], function ( $value ) use ( $zunds_default ) {
		return ( $value === false || $value === null ) ? $zunds_default : $value;
	} );
}
