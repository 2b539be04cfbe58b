<?php

/* Shown in place of content that could not be found or loaded
---------------------------------------------------------------------------------------------------- */
?>
<div class="container py-5 text-center zunds-load-error">
    <h2><?php esc_html_e('Nothing found'); ?></h2>
    <p><?php esc_html_e('The content you are looking for could not be loaded. Try a search instead.'); ?></p>
    <?php get_search_form(); ?>
</div>
