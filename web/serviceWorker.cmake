# Writes the service worker from its template: the files it caches and a cache name made from
# their contents (cmake -DTEMPLATE=... -DWEB_DIR=... -DOUTPUT=... -P serviceWorker.cmake).
set(files index.html manifest.webmanifest ads.js prize-egg-arcade.js prize-egg-arcade.wasm resources.js resources.data
          icons/icon-192.png icons/icon-512.png icons/maskable-192.png icons/maskable-512.png)
set(digests "")
set(list "")
foreach(f ${files})
  file(SHA256 ${WEB_DIR}/${f} digest)
  string(APPEND digests "${digest}")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING "${build_id}" 0 16 PEA_WEB_BUILD_ID)
set(PEA_WEB_FILES "${list}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
