<?php

/* Custom Post Type: %WP_Post_Comment%
---------------------------------------------------------------------------------------------------- */
function register_%WP_Function_Name%_post_type() {
	register_post_type( %WP_Post_Name%, array(
		'labels'              => array(
			'name'          => %WP_Post_Name_Multiple%,
			'singular_name' => %WP_Post_Title%,
		),
		'description'         => %WP_Post_Desc%,
		'menu_icon'           => %WP_Post_Icon%,
		'menu_position'       => %WP_Post_Position%,
		'public'              => %WP_Post_Public%,
		'exclude_from_search' => %WP_Post_Exclude_From_Search%,
		'show_in_menu'        => %WP_Post_Show_In_Menu%,
		'has_archive'         => %WP_Post_Has_Archive%,
		'hierarchical'        => %WP_Post_Hierarchical%,
		'show_in_rest'        => true,
		'supports'            => array( 'title', 'editor', 'excerpt', 'thumbnail', 'custom-fields', 'revisions' ),
	) );
}
add_action( 'init', 'register_%WP_Function_Name%_post_type' );

function use_block_editor_for_%WP_Function_Name%( $use, $post_type ) {
	return $post_type === %WP_Post_Name% ? %WP_Post_Enable_Guttenberg_Editor% : $use;
}
add_filter( 'use_block_editor_for_post_type', 'use_block_editor_for_%WP_Function_Name%', 10, 2 );
