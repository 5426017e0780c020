# Writes the page's service worker from service-worker.js.in into FOLDER:
# the version, the digest of the files it keeps (the sha256 of their names
# and sha256 sums, 16 hex digits) and their list, the page's address
# ("./") first. Run by the build once every other file of the page is in
# FOLDER, with FILES a comma-separated list.
# Usage: cmake -DFOLDER=DIR -DVERSION=V -DFILES=a,b,c -DTEMPLATE=FILE -P write_service_worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(sums "")
set(quoted "'./'")
foreach(file IN LISTS files)
  file(SHA256 "${FOLDER}/${file}" sum)
  string(APPEND sums "${file} ${sum}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 digest "${sums}")
string(SUBSTRING "${digest}" 0 16 DIGEST)
set(FILES "${quoted}")
configure_file("${TEMPLATE}" "${FOLDER}/service-worker.js" @ONLY)
