/* Read-only data for the design app's preview
---------------------------------------------------------------------------------------------------- */
function zunds_declared_fields() {
	return array(/*field-array*/);
}

function zunds_register_preview_data() {
	$zunds_types = get_post_types( array( 'show_in_rest' => true ), 'names' );
	register_rest_field( array_values( $zunds_types ), 'post-meta-fields', array(
		'get_callback' => function ( $post ) {
			$zunds_values = array();
			foreach ( zunds_declared_fields() as $zunds_field ) {
				$zunds_values[ $zunds_field ] = get_post_meta( $post['id'], $zunds_field, true );
			}
			return $zunds_values;
		},
		'schema' => null,
	) );
	register_rest_route( 'wp/v2', '/zunds_preview', array(
		'methods'             => 'GET',
		'permission_callback' => '__return_true',
		'callback'            => function () {
			$zunds_types = array();
			foreach ( get_post_types( array( 'public' => true, '_builtin' => false ), 'objects' ) as $zunds_type ) {
				$zunds_types[] = array( 'slug' => $zunds_type->name, 'name' => $zunds_type->label );
			}
			return array(
				'name'        => get_bloginfo( 'name' ),
				'description' => get_bloginfo( 'description' ),
				'post_types'  => $zunds_types,
				'fields'      => zunds_declared_fields(),
			);
		},
	) );
}
add_action( 'rest_api_init', 'zunds_register_preview_data' );
