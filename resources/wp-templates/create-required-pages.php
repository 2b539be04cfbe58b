

/* Create the pages the theme's templates are made for
---------------------------------------------------------------------------------------------------- */
function zunds_required_pages() {
	return array(
%menu%	);
}

function zunds_create_required_pages() {
	foreach ( zunds_required_pages() as $zunds_page_name => $zunds_page_title ) {
		$zunds_slug = sanitize_title( $zunds_page_name );
		if ( get_page_by_path( $zunds_slug ) ) {
			continue;
		}
		wp_insert_post( array(
			'post_title'  => $zunds_page_title,
			'post_name'   => $zunds_slug,
			'post_status' => 'publish',
			'post_type'   => 'page',
		) );
	}
}
add_action( 'after_switch_theme', 'zunds_create_required_pages' );
