
/* Excerpt as plain text
---------------------------------------------------------------------------------------------------- */
function the_excerpt_text() {
	echo esc_html( wp_strip_all_tags( get_the_excerpt() ) );
}
