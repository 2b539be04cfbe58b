<?php
// Router of the PHP preview server: a request reaches a file only when its
// path, decoded once per segment, names something inside the served folder
// (no "..", no dot files, no link leading out). Everything else is 404.
function zunds_preview_not_found()
{
    http_response_code(404);
    header('Content-Type: text/plain; charset=utf-8');
    header('Cache-Control: no-store');
    echo "Not found";
    exit;
}

$root = realpath($_SERVER['DOCUMENT_ROOT']);
$uri = $_SERVER['REQUEST_URI'] ?? '';
$path = explode('#', explode('?', $uri, 2)[0], 2)[0];
if ($root === false || $path === '' || $path[0] !== '/') {
    zunds_preview_not_found();
}
$segments = [];
foreach (explode('/', $path) as $raw) {
    if ($raw === '') {
        continue;
    }
    $segment = rawurldecode($raw);
    if ($segment === '' || $segment[0] === '.' || strpos($segment, '/') !== false
        || strpos($segment, "\0") !== false) {
        zunds_preview_not_found();
    }
    $segments[] = $segment;
}
$target = $root . (count($segments) ? '/' . implode('/', $segments) : '');
$real = realpath($target);
if ($real === false || ($real !== $root && strpos($real, $root . '/') !== 0)) {
    zunds_preview_not_found();
}
if ($real !== $root) {
    foreach (explode('/', substr($real, strlen($root) + 1)) as $part) {
        if ($part !== '' && $part[0] === '.') {
            zunds_preview_not_found();
        }
    }
}
if (is_dir($real) && !is_file($real . '/index.php') && !is_file($real . '/index.html')) {
    zunds_preview_not_found();
}
header('Cache-Control: no-store');
return false;
