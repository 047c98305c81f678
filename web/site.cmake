# Writes the page's folder from the build's files (cmake -DSOURCE=web -DOUT=web-out
# -DWEB_DIR=site -DPACKAGES="menu;games" -DBROTLI=... -DGZIP=... -P site.cmake):
#  - the program and the packages copied under names that carry a digest of their contents
#    (prize-egg-arcade.0123456789.wasm), so that a page asks only for its own build's files and a
#    cache can keep them for good; the copies of an older build are removed;
#  - index.html with the build's file list, sw.js with the files it caches and a cache name made
#    from all of their contents;
#  - beside every file worth it, the same compressed (.br with brotli, .gz with gzip), which a
#    server sends with "Content-Encoding" to a browser that accepts it.
file(READ ${SOURCE}/index.html page)
file(READ ${SOURCE}/manifest.webmanifest manifest)
file(WRITE ${WEB_DIR}/manifest.webmanifest "${manifest}")
file(READ ${SOURCE}/ads.js ads)
file(WRITE ${WEB_DIR}/ads.js "${ads}")

# Older builds' digest-named files and their compressed copies.
file(GLOB old ${WEB_DIR}/prize-egg-arcade.*.* ${WEB_DIR}/resources-*.*.*)
if(old)
  file(REMOVE ${old})
endif()
# What a build before the digest names left.
file(REMOVE ${WEB_DIR}/prize-egg-arcade.js ${WEB_DIR}/prize-egg-arcade.wasm ${WEB_DIR}/resources.data
     ${WEB_DIR}/resources.js)

set(digests "")
set(cached "")
function(named base ext outvar)
  file(SHA256 ${OUT}/${base}.${ext} digest)
  string(SUBSTRING "${digest}" 0 10 short)
  set(name ${base}.${short}.${ext})
  configure_file(${OUT}/${base}.${ext} ${WEB_DIR}/${name} COPYONLY)
  file(SIZE ${OUT}/${base}.${ext} size)
  set(${outvar} ${name} PARENT_SCOPE)
  set(${outvar}_size ${size} PARENT_SCOPE)
  set(digests "${digests}${digest}" PARENT_SCOPE)
  set(cached "${cached}  './${name}',\n" PARENT_SCOPE)
endfunction()

named(prize-egg-arcade js program)
named(prize-egg-arcade wasm wasm)
set(packages "")
foreach(p ${PACKAGES})
  named(resources-${p} data data)
  named(resources-${p} js loader)
  if(packages)
    string(APPEND packages ",")
  endif()
  string(APPEND packages "{\"name\": \"${p}\", \"data\": \"${data}\", \"size\": ${data_size}, \"loader\": \"${loader}\"}")
endforeach()

string(SHA256 page_digest "${page}${manifest}${ads}")
set(icons icon-192.png icon-512.png maskable-192.png maskable-512.png)
set(icon_digests "")
set(icon_files "")
foreach(icon ${icons})
  file(SHA256 ${WEB_DIR}/icons/${icon} digest)
  string(APPEND icon_digests "${digest}")
  string(APPEND icon_files "  './icons/${icon}',\n")
endforeach()
string(SHA256 build_id "${digests}${page_digest}${icon_digests}")
string(SUBSTRING "${build_id}" 0 16 PEA_WEB_BUILD_ID)

set(build_json
    "{\"id\": \"${PEA_WEB_BUILD_ID}\", \"program\": \"${program}\", \"wasm\": \"${wasm}\", \"wasmSize\": ${wasm_size}, \"packages\": [${packages}]}"
)
string(REPLACE "@PEA_WEB_BUILD@" "${build_json}" page "${page}")
file(WRITE ${WEB_DIR}/index.html "${page}")

set(PEA_WEB_FILES "  './index.html',\n  './manifest.webmanifest',\n  './ads.js',\n${icon_files}${cached}")
configure_file(${SOURCE}/sw.js.in ${WEB_DIR}/sw.js @ONLY)

# The compressed copies: kept only where they are smaller than the file itself.
file(GLOB compressible ${WEB_DIR}/*.js ${WEB_DIR}/*.wasm ${WEB_DIR}/*.data ${WEB_DIR}/*.html
     ${WEB_DIR}/*.webmanifest)
foreach(f ${compressible})
  file(REMOVE ${f}.br ${f}.gz)
  execute_process(COMMAND ${BROTLI} --quality=11 --force --output=${f}.br ${f} RESULT_VARIABLE brotli_failed)
  execute_process(COMMAND ${GZIP} -9 --no-name --keep --force ${f} RESULT_VARIABLE gzip_failed)
  if(brotli_failed OR gzip_failed)
    message(FATAL_ERROR "cannot compress ${f}")
  endif()
  file(SIZE ${f} size)
  foreach(c ${f}.br ${f}.gz)
    file(SIZE ${c} csize)
    if(NOT csize LESS size)
      file(REMOVE ${c})
    endif()
  endforeach()
endforeach()
