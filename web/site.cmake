# Puts the site together (step=copy): the page, the module, fonts with their
# licences, the icons; once the first screen is in the page (tools/prerender.js),
# minifies its scripts and style sheets with esbuild (step=minify); then
# (step=sw) names each font after its contents and writes a service worker that
# lists every file with its SHA-256 and is named after their contents, so that
# a new build replaces what a device keeps offline, whole. step=sw may be run
# again on a site whose files have changed.
if(step STREQUAL "copy")
file(REMOVE_RECURSE ${site})
file(MAKE_DIRECTORY ${site}/fonts ${site}/icons)
file(COPY ${pages} ${module} DESTINATION ${site})
file(COPY ${fonts}/ DESTINATION ${site}/fonts)
file(COPY ${icons} DESTINATION ${site}/icons)

# The faces the first screen uses are asked for at once (tools/prerender.js
# writes them where the page says <!-- fonts -->).
file(READ ${site}/index.html page)
# Its style sheets are in the page itself: nothing to wait for before it draws.
file(READ ${site}/fonts/fonts.css fonts_css)
string(REPLACE "url(\"" "url(\"fonts/" fonts_css "${fonts_css}")
file(READ ${site}/style.css style_css)
string(REPLACE "<link rel=\"stylesheet\" href=\"fonts/fonts.css\">\n<link rel=\"stylesheet\" href=\"style.css\">\n"
       "<style>\n${fonts_css}${style_css}</style>\n" page "${page}")
# The script that fits the window to the screen and keeps what the child does
# before the module has started comes first, in the page itself (early.js).
file(READ ${site}/early.js early_js)
string(REPLACE "<!-- early -->\n" "<script>\n${early_js}</script>\n" page "${page}")
file(REMOVE ${site}/fonts/fonts.css ${site}/style.css ${site}/early.js)
file(WRITE ${site}/index.html "${page}")
return()
endif()

# The scripts and style sheets as browsers need them: without their comments
# and spaces, their local names shortened (esbuild; the sources keep their
# comments). Done once the build has written into them what it writes
# (tools/prerender.js), since that looks for their text as written.
if(step STREQUAL "minify")
function(minify loader in out)
  execute_process(COMMAND ${esbuild} --minify --loader=${loader} --log-level=warning
                  INPUT_FILE ${in} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "esbuild could not minify ${in}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
foreach(f IN ITEMS draw.js platform.js input.js)
  minify(js ${site}/${f} text)
  file(WRITE ${site}/${f} "${text}")
endforeach()
# The page's own style sheet and early script (the first of each in it).
file(READ ${site}/index.html page)
foreach(tag IN ITEMS style script)
  string(FIND "${page}" "<${tag}>\n" start)
  string(FIND "${page}" "</${tag}>\n" end)
  if(start LESS 0 OR end LESS start)
    message(FATAL_ERROR "index.html has no <${tag}> of its own")
  endif()
  string(LENGTH "<${tag}>\n" open)
  math(EXPR from "${start} + ${open}")
  math(EXPR length "${end} - ${from}")
  string(SUBSTRING "${page}" 0 ${start} before)
  string(SUBSTRING "${page}" ${from} ${length} inner)
  string(SUBSTRING "${page}" ${end} -1 after)
  file(WRITE ${site}/inline.${tag} "${inner}")
  if(tag STREQUAL "style")
    minify(css ${site}/inline.${tag} inner)
  else()
    minify(js ${site}/inline.${tag} inner)
  endif()
  file(REMOVE ${site}/inline.${tag})
  set(page "${before}<${tag}>${inner}${after}")
endforeach()
file(WRITE ${site}/index.html "${page}")
return()
endif()

# Each font is named after its contents (name.<hash>.woff2), the page pointing
# at it: a face that changes from one release to the next is never one that a
# browser kept from before under the same name (Firefox keeps a face it has
# loaded for any page that asks for it by the same address).
file(GLOB fonts RELATIVE ${site}/fonts ${site}/fonts/*.woff2)
file(READ ${site}/index.html page)
set(renamed "${page}")
foreach(f IN LISTS fonts)
  file(SHA256 ${site}/fonts/${f} h)
  string(SUBSTRING ${h} 0 12 h)
  string(REGEX REPLACE "(\\.[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])?\\.woff2$" "" base ${f})
  if(NOT f STREQUAL "${base}.${h}.woff2")
    file(RENAME ${site}/fonts/${f} ${site}/fonts/${base}.${h}.woff2)
    # The preload's address is quoted; the style sheet's, minified, may be bare.
    string(REPLACE "\"fonts/${f}\"" "\"fonts/${base}.${h}.woff2\"" renamed "${renamed}")
    string(REPLACE "(fonts/${f})" "(fonts/${base}.${h}.woff2)" renamed "${renamed}")
  endif()
endforeach()
if(NOT renamed STREQUAL page)
  file(WRITE ${site}/index.html "${renamed}")
endif()

# Every file but the worker itself, each with its SHA-256: the worker asks the
# server for each and keeps a release only if all arrive whole; "./" is the
# page as its folder's address. The release is named after all of them and
# the worker's own code.
file(GLOB_RECURSE files RELATIVE ${site} ${site}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
file(SHA256 ${sw} all)
string(APPEND all "\n")
set(list "")
foreach(f IN LISTS files)
  file(SHA256 ${site}/${f} h)
  string(APPEND all "${f} ${h}\n")
  if(f STREQUAL "index.html")
    set(page_hash ${h})
  endif()
  if(NOT f MATCHES "^fonts/LICENSE")
    string(APPEND list "  \"${f}\": \"${h}\",\n")
  endif()
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
set(SITE_VERSION ${version})
set(SITE_FILES "  \"./\": \"${page_hash}\",\n${list}")
configure_file(${sw} ${site}/sw.js @ONLY)
