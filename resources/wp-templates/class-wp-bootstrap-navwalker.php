<?php

/* Bootstrap menus: sub-menus print as dropdowns
---------------------------------------------------------------------------------------------------- */

if (class_exists('Walker_Nav_Menu') && !class_exists('WP_Bootstrap_Navwalker')) {
    class WP_Bootstrap_Navwalker extends Walker_Nav_Menu
    {
        public function start_lvl(&$output, $depth = 0, $args = null)
        {
            $output .= '<ul class="dropdown-menu">';
        }

        public function end_lvl(&$output, $depth = 0, $args = null)
        {
            $output .= '</ul>';
        }

        public function start_el(&$output, $item, $depth = 0, $args = null, $id = 0)
        {
            $classes = empty($item->classes) ? array() : (array) $item->classes;
            $hasChildren = in_array('menu-item-has-children', $classes, true);
            $active = in_array('current-menu-item', $classes, true) || in_array('current-menu-ancestor', $classes, true);
            $classes[] = $depth > 0 ? 'dropdown-item-wrap' : 'nav-item';
            if ($hasChildren && $depth === 0)
                $classes[] = 'dropdown';
            if ($active)
                $classes[] = 'active';
            $classes = apply_filters('nav_menu_css_class', array_filter($classes), $item, $args, $depth);
            $output .= '<li class="' . esc_attr(implode(' ', $classes)) . '">';

            $link = $depth > 0 ? 'dropdown-item' : 'nav-link';
            $attributes = ' class="' . $link . ($active ? ' active' : '') . ($hasChildren && $depth === 0 ? ' dropdown-toggle' : '') . '"';
            $attributes .= ' href="' . esc_url(empty($item->url) ? '#' : $item->url) . '"';
            if (!empty($item->target))
                $attributes .= ' target="' . esc_attr($item->target) . '"';
            if (!empty($item->xfn))
                $attributes .= ' rel="' . esc_attr($item->xfn) . '"';
            if (!empty($item->attr_title))
                $attributes .= ' title="' . esc_attr($item->attr_title) . '"';
            if ($hasChildren && $depth === 0)
                $attributes .= ' %dropdown-toggle%="dropdown" role="button" aria-expanded="false"';
            if ($active)
                $attributes .= ' aria-current="page"';
            $title = apply_filters('the_title', $item->title, $item->ID);
            $output .= '<a' . $attributes . '>' . $title . '</a>';
        }

        public function end_el(&$output, $item, $depth = 0, $args = null)
        {
            $output .= '</li>';
        }
    }
}
