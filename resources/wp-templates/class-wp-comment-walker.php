<?php

/* Comments as Bootstrap cards, replies nested in their comment
---------------------------------------------------------------------------------------------------- */

if (class_exists('Walker_Comment') && !class_exists('WP_Comment_Walker')) {
    class WP_Comment_Walker extends Walker_Comment
    {
        protected function html5_comment($comment, $depth, $args)
        {
            $classes = $this->has_children ? 'parent card mb-3' : 'card mb-3';
            ?>
            <li id="comment-<?php comment_ID(); ?>" <?php comment_class($classes, $comment); ?>>
                <article class="card-body comment-body">
                    <header class="comment-meta d-flex align-items-center mb-2">
                        <?php if (0 != $args['avatar_size']) { echo get_avatar($comment, $args['avatar_size'], '', '', array('class' => 'rounded-circle me-2')); } ?>
                        <div>
                            <strong class="comment-author"><?php echo get_comment_author_link($comment); ?></strong>
                            <div class="small text-muted">
                                <time datetime="<?php comment_time('c'); ?>"><?php echo esc_html(get_comment_date('', $comment)); ?></time>
                            </div>
                        </div>
                    </header>
                    <?php if ('0' == $comment->comment_approved) : ?>
                        <p class="comment-awaiting-moderation small text-muted"><?php esc_html_e('Your comment is awaiting moderation.'); ?></p>
                    <?php endif; ?>
                    <div class="comment-content"><?php comment_text(); ?></div>
                    <footer class="small">
                        <?php
                        comment_reply_link(array_merge($args, array('add_below' => 'comment', 'depth' => $depth,
                                                                    'max_depth' => $args['max_depth'])));
                        edit_comment_link(__('Edit'), ' <span class="edit-link">', '</span>');
                        ?>
                    </footer>
                </article>
            <?php
        }
    }
}
