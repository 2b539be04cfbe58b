<?php

/* The comments of a post or page, and the form for a new one
---------------------------------------------------------------------------------------------------- */

if (post_password_required())
    return;
?>
<div id="comments" class="comments-area">
<?php if (have_comments()) : ?>
    <h3 class="comments-title"><?php
        $count = get_comments_number();
        echo esc_html(sprintf(_n('%s comment', '%s comments', $count), number_format_i18n($count)));
    ?></h3>
    <ol class="comment-list list-unstyled">
        <?php
        wp_list_comments(array(
            'style' => 'ol',
            'short_ping' => true,
            'avatar_size' => 48,
            'walker' => class_exists('WP_Comment_Walker') ? new WP_Comment_Walker() : null,
        ));
        ?>
    </ol>
    <?php the_comments_navigation(); ?>
<?php endif; ?>
<?php if (!comments_open() && get_comments_number() && post_type_supports(get_post_type(), 'comments')) : ?>
    <p class="no-comments"><?php esc_html_e('Comments are closed.'); ?></p>
<?php endif; ?>
<?php comment_form(array('class_submit' => 'btn btn-primary', 'class_form' => 'comment-form')); ?>
</div>
