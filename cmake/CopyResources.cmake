# Lays out resources/ in the build's resource folder (run at build time).
# Our own files are copied as they are; third-party files come from the
# npm packages the setup script installed.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(rel IN LISTS files)
  if(rel MATCHES "^(node_modules/|package(-lock)?\\.json$|CMakeLists\\.txt$)")
    continue()
  endif()
  get_filename_component(dir "${DST}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}/${rel}" "${DST}/${rel}" ONLY_IF_DIFFERENT)
endforeach()

set(vendor
  "jquery/dist/jquery.min.js=vendor/jquery.min.js"
  "bootstrap/dist/css/bootstrap.min.css=styles/BS5/bootstrap.min.css"
  "bootstrap/dist/js/bootstrap.bundle.min.js=styles/BS5/bootstrap.bundle.min.js"
  "bootstrap4/dist/css/bootstrap.min.css=styles/BS4/bootstrap.min.css"
  "bootstrap4/dist/js/bootstrap.bundle.min.js=styles/BS4/bootstrap.bundle.min.js")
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
