/* Read-only data for the design app's preview
---------------------------------------------------------------------------------------------------- */
function zunds_declared_fields() {
	return array(/*field-array*/);
}

function zunds_register_preview_data() {
	$zunds_types = get_post_types( array( 'show_in_rest' => true ), 'names' );
	register_rest_field( array_values( $zunds_types ), 'post-meta-fields', array(
		'get_callback' => function ( $post ) {
			// Each declared field the post has, with the list of its values.
			$zunds_values = array();
			foreach ( zunds_declared_fields() as $zunds_field ) {
				if ( metadata_exists( 'post', $post['id'], $zunds_field ) ) {
					$zunds_values[ $zunds_field ] = get_post_meta( $post['id'], $zunds_field );
				}
			}
			return $zunds_values;
		},
		'schema' => null,
	) );
	register_rest_route( 'wp/v2', '/zunds_preview', array(
		'methods'             => 'GET',
		'permission_callback' => '__return_true',
		'callback'            => function () {
			// The items of the primary menu.
			$zunds_menu = array();
			$zunds_locations = get_nav_menu_locations();
			if ( ! empty( $zunds_locations['primary'] ) ) {
				foreach ( (array) wp_get_nav_menu_items( $zunds_locations['primary'] ) as $zunds_item ) {
					$zunds_menu[] = array(
						'menu_item_parent' => (int) $zunds_item->menu_item_parent,
						'title'            => $zunds_item->title,
						'url'              => $zunds_item->url,
					);
				}
			}
			// Each widget area as the site shows it.
			$zunds_widgets = array();
			foreach ( $GLOBALS['wp_registered_sidebars'] as $zunds_id => $zunds_area ) {
				ob_start();
				dynamic_sidebar( $zunds_id );
				$zunds_widgets[] = array( 'id' => $zunds_id, 'name' => $zunds_area['name'], 'content' => ob_get_clean() );
			}
			$zunds_types = array();
			foreach ( get_post_types( array( 'public' => true, '_builtin' => false ), 'objects' ) as $zunds_type ) {
				$zunds_types[] = array( 'slug' => $zunds_type->name, 'name' => $zunds_type->label );
			}
			return array(
				'max_posts'   => (int) get_option( 'posts_per_page' ),
				'menu'        => $zunds_menu,
				'widgets'     => $zunds_widgets,
				'name'        => get_bloginfo( 'name' ),
				'description' => get_bloginfo( 'description' ),
				'post_types'  => $zunds_types,
				'fields'      => zunds_declared_fields(),
			);
		},
	) );
}
add_action( 'rest_api_init', 'zunds_register_preview_data' );
