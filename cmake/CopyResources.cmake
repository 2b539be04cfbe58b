# Lays out resources/ in the build's resource folder (run at build time).
# Our own files are copied as they are; third-party files come from the
# npm packages the setup script installed. data/ holds the text sources of the
# shipped keyed archives, which the build makes (resources/CMakeLists.txt).
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(rel IN LISTS files)
  if(rel MATCHES "^(node_modules/|package(-lock)?\\.json$|CMakeLists\\.txt$|editor/modules/|editor/codepage/|code-editor/src/|data/|zunds/|themes/|fesks/|plugins/)")
    continue()
  endif()
  get_filename_component(dir "${DST}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}/${rel}" "${DST}/${rel}" ONLY_IF_DIFFERENT)
endforeach()

set(vendor
  "jquery/dist/jquery.min.js=vendor/jquery.min.js"
  ".zunds/csstree.js=js/csstree.js"
  "bootstrap/dist/css/bootstrap.min.css=styles/BS5/bootstrap.min.css"
  "bootstrap/dist/js/bootstrap.bundle.min.js=styles/BS5/bootstrap.bundle.min.js"
  "bootstrap4/dist/css/bootstrap.min.css=styles/BS4/bootstrap.min.css"
  "bootstrap4/dist/js/bootstrap.bundle.min.js=styles/BS4/bootstrap.bundle.min.js"
  # What an exported site carries: the framework in both forms, jQuery and
  # the lazy loader.
  "bootstrap/dist/css/bootstrap.min.css=export/styles/BS5/bootstrap.min.css"
  "bootstrap/dist/css/bootstrap.css=export/styles/BS5/bootstrap.css"
  "bootstrap/dist/js/bootstrap.bundle.min.js=export/js/BS5/bootstrap.bundle.min.js"
  "bootstrap/dist/js/bootstrap.bundle.js=export/js/BS5/bootstrap.bundle.js"
  "bootstrap4/dist/css/bootstrap.min.css=export/styles/BS4/bootstrap.min.css"
  "bootstrap4/dist/css/bootstrap.css=export/styles/BS4/bootstrap.css"
  "bootstrap4/dist/js/bootstrap.bundle.min.js=export/js/BS4/bootstrap.bundle.min.js"
  "bootstrap4/dist/js/bootstrap.bundle.js=export/js/BS4/bootstrap.bundle.js"
  "jquery/dist/jquery.min.js=export/js/jquery.min.js"
  "jquery/dist/jquery.js=export/js/jquery.js"
  "lazysizes/lazysizes.min.js=export/js/lazysizes.min.js"
  # The code editor's own typeface
  "@fontsource/fira-mono/files/fira-mono-latin-400-normal.woff2=code-editor/fira-mono-latin-400-normal.woff2")
foreach(pair IN LISTS vendor)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  if(EXISTS "${SRC}/node_modules/${from}")
    get_filename_component(dir "${DST}/${to}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SRC}/node_modules/${from}" "${DST}/${to}" ONLY_IF_DIFFERENT)
  else()
    message(WARNING "Missing ${from}: run scripts/install-deps.sh")
  endif()
endforeach()

# The mail library exported form handlers use, from Debian's
# libphp-phpmailer (installed by the setup script).
set(zunds_phpmailer "/usr/share/php/libphp-phpmailer/src")
if(EXISTS "${zunds_phpmailer}/PHPMailer.php")
  file(MAKE_DIRECTORY "${DST}/export/forms/PHPMailer/src")
  foreach(name Exception.php PHPMailer.php SMTP.php)
    file(COPY_FILE "${zunds_phpmailer}/${name}" "${DST}/export/forms/PHPMailer/src/${name}" ONLY_IF_DIFFERENT)
  endforeach()
  if(EXISTS "/usr/share/doc/libphp-phpmailer/copyright")
    file(COPY_FILE "/usr/share/doc/libphp-phpmailer/copyright" "${DST}/export/forms/PHPMailer/LICENSE" ONLY_IF_DIFFERENT)
  endif()
else()
  message(WARNING "Missing PHPMailer: run scripts/install-deps.sh")
endif()

# The editor page's own scripts and styles are small modules by concern;
# the page loads them as one script and one style sheet, in file-name order.
function(zunds_bundle pattern out)
  file(GLOB parts "${SRC}/editor/modules/${pattern}")
  list(SORT parts)
  set(text "")
  # The interaction tables come first, so every module can read them.
  if(pattern STREQUAL "*.js" AND EXISTS "${SRC}/interactions/interaction-tables.json")
    file(READ "${SRC}/interactions/interaction-tables.json" tables)
    string(APPEND text "/* interaction-tables.json */\nwindow.ZundsInteractionTables = ${tables};\n")
  endif()
  foreach(part IN LISTS parts)
    file(READ "${part}" content)
    get_filename_component(name "${part}" NAME)
    string(APPEND text "/* ${name} */\n${content}\n")
  endforeach()
  get_filename_component(dir "${DST}/${out}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${DST}/${out}.tmp" "${text}")
  file(COPY_FILE "${DST}/${out}.tmp" "${DST}/${out}" ONLY_IF_DIFFERENT)
  file(REMOVE "${DST}/${out}.tmp")
endfunction()
zunds_bundle("*.js" "js/zunds-editor.js")
zunds_bundle("*.css" "styles/zunds-editor.css")
