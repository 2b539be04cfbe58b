<?php
// Form handler of a site built with Zunds: checks a submission and mails it
// through the site's mail server to the address chosen when the site was
// exported (never one the request names). The server's settings are read
// from zunds-mail-config.php beside this file. Answers "success", or a
// 4xx/5xx status with a short reason.
use PHPMailer\PHPMailer\PHPMailer;
use PHPMailer\PHPMailer\Exception;

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
	http_response_code(405);
	exit('method_not_allowed');
}

/*form_variables*/

/*form_validation*/

define('ZUNDS_FORM_HANDLER', true);
$zunds_servers = require __DIR__ . '/zunds-mail-config.php';
$zunds_server = $zunds_servers[/*smtp_id*/] ?? null;
if (!is_array($zunds_server)) {
	http_response_code(500);
	exit('failed');
}

require __DIR__ . '/PHPMailer/src/Exception.php';
require __DIR__ . '/PHPMailer/src/PHPMailer.php';
require __DIR__ . '/PHPMailer/src/SMTP.php';

$zunds_send_to = /*send_to_email*/;
$zunds_subject = /*form_subject*/;
$zunds_from = /*from_email*/;
$zunds_reply_to = /*reply_to*/;
$zunds_site_name = /*site_name*/;
if (!filter_var($zunds_reply_to, FILTER_VALIDATE_EMAIL)) {
	$zunds_reply_to = '';
}

$mail = new PHPMailer(true);
try {
	$mail->isSMTP();
	$mail->Host = /*smtp_host*/;
	$mail->SMTPAuth = true;
	$mail->Username = /*smtp_username*/;
	$mail->Password = /*smtp_password*/;
	$mail->SMTPSecure = /*smtp_protocol*/ === 'ENCRYPTION_SMTPS' ? PHPMailer::ENCRYPTION_SMTPS : PHPMailer::ENCRYPTION_STARTTLS;
	$mail->Port = /*smtp_port*/;
	$mail->CharSet = 'UTF-8';
	$mail->setFrom($zunds_from, $zunds_site_name);
	foreach (explode(',', $zunds_send_to) as $zunds_address) {
		$mail->addAddress(trim($zunds_address));
	}
	if ($zunds_reply_to !== '') {
		$mail->addReplyTo($zunds_reply_to);
	}
	$mail->isHTML(true);
	$mail->Subject = $zunds_subject;
	$mail->Body = "/*email_body*/";
	$mail->send();
	echo 'success';
} catch (Exception $e) {
	http_response_code(500);
	exit('failed');
}
