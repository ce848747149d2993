# The browser build: the same game, renderer and synthesised sound, with the page's own
# front end (platform/web/) in place of the GLFW window. Links firetown.html (+ .js, .wasm and
# .data, the content folder, the font and the pictures preloaded into the page's files).
set(STB_INCLUDE_DIR ${FIRETOWN_WEB_INCLUDE})  # stb/ is linked there (top-level CMakeLists)

find_program(RSVG_CONVERT rsvg-convert)
file(GLOB PICTURE_SVGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/twemoji/*.svg)
set(PICTURE_DIR ${CMAKE_BINARY_DIR}/pictures)
set(PICTURE_PNGS)
file(MAKE_DIRECTORY ${PICTURE_DIR})
if(RSVG_CONVERT)
  foreach(svg ${PICTURE_SVGS})
    get_filename_component(name ${svg} NAME_WE)
    add_custom_command(OUTPUT ${PICTURE_DIR}/${name}.png
      COMMAND ${RSVG_CONVERT} -w 128 -h 128 ${svg} -o ${PICTURE_DIR}/${name}.png
      DEPENDS ${svg} VERBATIM)
    list(APPEND PICTURE_PNGS ${PICTURE_DIR}/${name}.png)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): sprites drawn without pictures")
endif()
add_custom_target(firetown_pictures ALL DEPENDS ${PICTURE_PNGS})

file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
set(SESSION_SOURCES ${APP_SOURCES})
list(FILTER SESSION_SOURCES EXCLUDE REGEX "(main|cli|_command)\\.cpp$")
add_library(firetown_session STATIC ${SESSION_SOURCES})
target_include_directories(firetown_session PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(firetown_session PUBLIC firetown_game PRIVATE firetown_warnings)
target_compile_definitions(firetown_session PRIVATE FIRETOWN_DEFAULT_CONTENT="/content" FIRETOWN_VERSION="${PROJECT_VERSION}")

file(GLOB WEB_FRONT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/render/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/audio/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/*.cpp)
add_executable(firetown ${WEB_FRONT_SOURCES})
target_include_directories(firetown SYSTEM PRIVATE ${STB_INCLUDE_DIR})
# The page ships the baked atlas, not the pictures it was painted from, and fonts cut down to
# the characters the game draws (web/package.py); the bake below paints with the same fonts.
target_compile_definitions(firetown PRIVATE FIRETOWN_PAGE_ATLAS FIRETOWN_FONT_DIR="/fonts")
target_link_libraries(firetown PRIVATE firetown_session firetown_game firetown_warnings)
add_dependencies(firetown firetown_pictures)
set_target_properties(firetown PROPERTIES SUFFIX ".html")

# The fonts cut down to what the game draws: printable text and the content's own symbols.
find_program(PYTHON_FOR_WEB NAMES python3 REQUIRED)
set(WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(WEB_PACKAGER ${PROJECT_SOURCE_DIR}/web/package.py)
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${WEB_FONT_DIR}/DejaVuSans.ttf ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf
  COMMAND ${PYTHON_FOR_WEB} ${WEB_PACKAGER} fonts --content ${PROJECT_SOURCE_DIR}/content --out ${WEB_FONT_DIR}
  DEPENDS ${WEB_PACKAGER} ${CONTENT_FILES} VERBATIM)
add_custom_target(firetown_web_fonts DEPENDS ${WEB_FONT_DIR}/DejaVuSans.ttf ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf)

# The sprite atlas baked at build time (render/sprite_cache.h): the painter compiled for
# node, run on the recipes, its output packed into the page's data so the page paints nothing.
include(${CMAKE_CURRENT_SOURCE_DIR}/render/painter_stamp.cmake)
add_executable(bake_sprites
  ${CMAKE_CURRENT_SOURCE_DIR}/render/bake/bake_sprites.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/sprites.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/font.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/atlas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/sprite_cache.cpp)
target_include_directories(bake_sprites PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(bake_sprites SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_definitions(bake_sprites PRIVATE FIRETOWN_PICTURES="${PICTURE_DIR}" FIRETOWN_PAGE_ATLAS
                           FIRETOWN_FONT_DIR="${WEB_FONT_DIR}")
target_link_libraries(bake_sprites PRIVATE firetown_engine firetown_warnings)
# One file: this emscripten fetches a separate .wasm in a way node 20 refuses.
target_link_options(bake_sprites PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
add_dependencies(bake_sprites firetown_pictures firetown_web_fonts)
set(WEB_SPRITE_ATLAS ${CMAKE_CURRENT_BINARY_DIR}/firetown-sprites.cache)
find_program(NODE_FOR_BAKE NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT ${WEB_SPRITE_ATLAS}
  COMMAND ${NODE_FOR_BAKE} $<TARGET_FILE:bake_sprites>
          --recipes ${PROJECT_SOURCE_DIR}/content/sprites.json --out ${WEB_SPRITE_ATLAS}
  DEPENDS bake_sprites ${PROJECT_SOURCE_DIR}/content/sprites.json ${PICTURE_PNGS}
          ${WEB_FONT_DIR}/DejaVuSans.ttf ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf VERBATIM)

# The page's data: the content, the atlas and the fonts. The site stores it gzip-compressed
# (web/package.py site) and the page inflates it as it arrives (web/shell.html), so the
# download is small from a server that compresses nothing.
set(WEB_PACKAGE ${CMAKE_CURRENT_BINARY_DIR}/package)
add_custom_command(OUTPUT ${WEB_PACKAGE}.stamp
  COMMAND ${PYTHON_FOR_WEB} ${WEB_PACKAGER} stage --content ${PROJECT_SOURCE_DIR}/content --atlas ${WEB_SPRITE_ATLAS}
          --fonts ${WEB_FONT_DIR} --out ${WEB_PACKAGE}
  DEPENDS ${WEB_PACKAGER} ${CONTENT_FILES} ${WEB_SPRITE_ATLAS} ${WEB_FONT_DIR}/DejaVuSans.ttf
          ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf VERBATIM)
add_custom_target(firetown_web_package DEPENDS ${WEB_PACKAGE}.stamp)
add_dependencies(firetown firetown_web_package)
set_property(TARGET firetown APPEND PROPERTY LINK_DEPENDS ${WEB_PACKAGE}.stamp)
set(WEB_SHELL ${PROJECT_SOURCE_DIR}/web/shell.html)
set_property(TARGET firetown APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL} ${PROJECT_SOURCE_DIR}/web/pre.js)
target_link_options(firetown PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_firetown_state,_firetown_rect,_firetown_page_shown
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  -sMINIFY_HTML=0
  # The wasm's function names for reading a player's stack trace, kept beside the build
  # (firetown.html.symbols), never in the site. A full source map would leave this emscripten's
  # script unminified, doubling it for every player.
  --emit-symbol-map
  "SHELL:--shell-file ${WEB_SHELL}"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${WEB_PACKAGE}/content@/content"
  "SHELL:--preload-file ${WEB_PACKAGE}/firetown-sprites.cache@/firetown-sprites.cache"
  "SHELL:--preload-file ${WEB_PACKAGE}/fonts@/fonts")

# Installable and offline: the manifest, the icons drawn from the game's pictures, and the
# service worker stamped with the build's fingerprint after each link.
set(WEB_APP_DIR ${CMAKE_CURRENT_BINARY_DIR})
set(WEB_DIR ${PROJECT_SOURCE_DIR}/web)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing (Debian: librsvg2-bin): the page's icons need it")
endif()
set(WEB_ICONS ${WEB_APP_DIR}/icon-48.png ${WEB_APP_DIR}/icon-192.png ${WEB_APP_DIR}/icon-512.png
              ${WEB_APP_DIR}/icon-maskable-512.png)
add_custom_command(OUTPUT ${WEB_ICONS}
  COMMAND ${CMAKE_COMMAND} -DASSETS=${PROJECT_SOURCE_DIR}/assets/twemoji -DOUT=${WEB_APP_DIR}
          -DRSVG=${RSVG_CONVERT} -P ${WEB_DIR}/make_icons.cmake
  DEPENDS ${WEB_DIR}/make_icons.cmake ${PROJECT_SOURCE_DIR}/assets/twemoji/fire.svg
          ${PROJECT_SOURCE_DIR}/assets/twemoji/fire-engine.svg VERBATIM)
add_custom_command(OUTPUT ${WEB_APP_DIR}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/manifest.webmanifest ${WEB_APP_DIR}/manifest.webmanifest
  DEPENDS ${WEB_DIR}/manifest.webmanifest VERBATIM)
add_custom_target(firetown_web_app ALL DEPENDS ${WEB_ICONS} ${WEB_APP_DIR}/manifest.webmanifest)
add_dependencies(firetown firetown_web_app)
set_property(TARGET firetown APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/service_worker.js.in ${WEB_DIR}/manifest.webmanifest
             ${WEB_PACKAGER})
# After each link: the deployable site (build-web/src/app/site) with hashed names, the
# precompressed copies and the worker listing them (web/package.py site).
add_custom_command(TARGET firetown POST_BUILD
  COMMAND ${PYTHON_FOR_WEB} ${WEB_PACKAGER} site --app ${WEB_APP_DIR} --out ${WEB_APP_DIR}/site
          --worker ${WEB_DIR}/service_worker.js.in VERBATIM)
