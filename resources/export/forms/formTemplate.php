<?php
// Form handler of a site built with Zunds: checks a submission and mails it
// to the address chosen when the site was exported (never one the request
// names). Answers "success", or a 4xx/5xx status with a short reason.
if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
	http_response_code(405);
	exit('method_not_allowed');
}

/*form_variables*/

/*form_validation*/

$zunds_send_to = /*send_to_email*/;
$zunds_subject = /*form_subject*/;
$zunds_from = /*from_email*/;
$zunds_reply_to = /*reply_to*/;
$zunds_site_name = /*site_name*/;
if (!filter_var($zunds_reply_to, FILTER_VALIDATE_EMAIL)) {
	$zunds_reply_to = '';
}
$zunds_body = "/*email_body*/";

$zunds_headers = [
	'MIME-Version' => '1.0',
	'Content-Type' => 'text/plain; charset=UTF-8',
	'From' => '=?UTF-8?B?' . base64_encode($zunds_site_name) . '?= <' . $zunds_from . '>',
];
if ($zunds_reply_to !== '') {
	$zunds_headers['Reply-To'] = $zunds_reply_to;
}
if (!mail($zunds_send_to, '=?UTF-8?B?' . base64_encode($zunds_subject) . '?=', $zunds_body, $zunds_headers)) {
	http_response_code(500);
	exit('failed');
}
echo 'success';
