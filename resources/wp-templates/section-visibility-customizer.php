/* Section Visibility Customizer
---------------------------------------------------------------------------------------------------- */
function zunds_customize_sections( $wp_customize ) {
	$wp_customize->add_section( 'zunds_section_visibility', array(
		'title'    => __( 'Section Visibility', 'zunds' ),
		'priority' => 36,
	) );
	foreach ( array(/*section-array*/) as $zunds_section ) {
		$wp_customize->add_setting( 'show_section_' . $zunds_section, array(
			'default'           => true,
			'sanitize_callback' => 'wp_validate_boolean',
		) );
		$wp_customize->add_control( 'show_section_' . $zunds_section, array(
			'type'    => 'checkbox',
			'label'   => $zunds_section,
			'section' => 'zunds_section_visibility',
		) );
	}
}
add_action( 'customize_register', 'zunds_customize_sections' );
