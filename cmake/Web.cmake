# The browser build: the same layers compiled by emscripten, against the libraries that
# tools/web/build-libs.sh builds from Debian's sources (CREMA_WEB_PREFIX), with the web app entry
# in place of the desktop's main. No libcurl and no FFmpeg: their runtime modules are simply absent.
if(NOT CREMA_WEB_PREFIX)
  message(FATAL_ERROR "set CREMA_WEB_PREFIX to the folder tools/web/build-libs.sh prints")
endif()
set(P ${CREMA_WEB_PREFIX})

# What emscripten's libc++ lacks of C++20, for this build only.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)
# Exceptions as WebAssembly's own (the browsers and node of today have them): emscripten's
# JavaScript ones wrap every call that may throw and made the floor's frame twice as slow.
set(CREMA_WEB_EH -fwasm-exceptions CACHE STRING "how the browser build's exceptions are compiled")
add_compile_options(${CREMA_WEB_EH})
# The compatibility <coroutine> stands on libc++'s experimental one, which warns in every user.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${CREMA_WEB_EH})

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE ${P}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${P}/lib/libsqlite3.a)
# nlohmann-json is headers only: the system's, seen through a folder that holds nothing else.
set(JSON_ROOT ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${JSON_ROOT})
if(NOT EXISTS ${JSON_ROOT}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${JSON_ROOT}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${JSON_ROOT})
add_library(crema_web_sdl INTERFACE)
target_include_directories(crema_web_sdl SYSTEM INTERFACE ${P}/include ${P}/include/SDL2)
target_link_libraries(crema_web_sdl INTERFACE ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a
                      ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2.a)

add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(scene)

file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.cpp
     ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
add_library(crema_platform STATIC ${WEB_PLATFORM_SOURCES})
crema_layer(crema_platform platform USES engine)
target_link_libraries(crema_platform PUBLIC crema_engine crema_web_sdl)
target_compile_definitions(crema_platform PRIVATE CREMA_WINDOW_CLASS="crema-works")

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(crema_app STATIC ${WEB_APP_SOURCES})
crema_layer(crema_app app USES scene game platform engine)
target_link_libraries(crema_app PUBLIC crema_scene crema_platform)
# The art and the font are preloaded at these places of the page's file system.
target_compile_definitions(crema_app PUBLIC CREMA_ASSET_DIR="/assets")

file(GLOB WEB_MAIN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/web/*.cpp)
add_executable(crema ${WEB_MAIN_SOURCES})
target_link_libraries(crema PRIVATE crema_app)
set(CREMA_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(WEB_DIR ${PROJECT_SOURCE_DIR}/platform/web)
target_link_options(crema PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web,node
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_crema_dump,_crema_play,_crema_page_hidden,_crema_frame,_crema_running,_crema_playing,_crema_save_picked
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS,addRunDependency,removeRunDependency
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js -sMINIFY_HTML=0
  "SHELL:--pre-js ${WEB_DIR}/pre.js"
  "SHELL:--js-library ${WEB_DIR}/library.js"
  "SHELL:--js-library ${WEB_DIR}/network.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CREMA_WEB_FONT}@${CREMA_WEB_FONT}")
set_target_properties(crema PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_DIR}/pre.js;${WEB_DIR}/library.js;${WEB_DIR}/network.js;${WEB_DIR}/index.html;${WEB_DIR}/sw.js.in")
# The page installs as an app: its manifest names it and shows it as the desktop entry does.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/crema-works.desktop.in CREMA_WEB_NAME REGEX "^Name=")
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/crema-works.desktop.in CREMA_WEB_DESCRIPTION REGEX "^Comment=")
string(REGEX REPLACE "^[A-Za-z]+=" "" CREMA_WEB_NAME "${CREMA_WEB_NAME}")
string(REGEX REPLACE "^[A-Za-z]+=" "" CREMA_WEB_DESCRIPTION "${CREMA_WEB_DESCRIPTION}")
set(CREMA_WEB_ICON crema-works.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/crema-works.desktop.in)
configure_file(${WEB_DIR}/manifest.webmanifest.in ${CMAKE_BINARY_DIR}/crema-works.webmanifest @ONLY)
# The browser's <video> element as the video decoder (platform/web/WebVideoSource).
target_link_options(crema PRIVATE "SHELL:--js-library ${WEB_DIR}/video.js")
set_property(TARGET crema APPEND PROPERTY LINK_DEPENDS "${WEB_DIR}/video.js")
add_custom_command(TARGET crema POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/crema-works.svg ${CMAKE_BINARY_DIR}/crema-works.svg
  # Last: the service worker's cache is named after all the files above.
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${WEB_DIR}/sw.js.in
          -P ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake)

# The floor's frame time under node, to hold against the native build's (bench/floor_bench).
add_executable(floor_bench ${PROJECT_SOURCE_DIR}/bench/floor_bench.cpp)
target_link_libraries(floor_bench PRIVATE crema_app)
target_link_options(floor_bench PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=node -sNODERAWFS=1)
set_target_properties(floor_bench PROPERTIES SUFFIX ".js" EXCLUDE_FROM_ALL TRUE)
