# The browser build's libraries: built for emscripten by scripts/web-deps into FINDSCAPE_WEB_DEPS, linked by
# path (the -l forms would pull in emscripten's downloading ports). The game's SDL headers come before
# emscripten's own SDL 1 headers, so they are plain include directories.
set(FINDSCAPE_WEB_DEPS "" CACHE PATH "The folder scripts/web-deps built (include/ and lib/)")
if(NOT EXISTS "${FINDSCAPE_WEB_DEPS}/done")
  message(FATAL_ERROR "FINDSCAPE_WEB_DEPS (${FINDSCAPE_WEB_DEPS}) is not a finished scripts/web-deps folder")
endif()
set(web_lib ${FINDSCAPE_WEB_DEPS}/lib)
add_library(findscape_deps INTERFACE)
target_include_directories(findscape_deps INTERFACE ${FINDSCAPE_WEB_DEPS}/include/SDL2)
target_include_directories(findscape_deps SYSTEM INTERFACE ${FINDSCAPE_WEB_DEPS}/include)
target_link_libraries(findscape_deps INTERFACE
  ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2_ttf.a ${web_lib}/libSDL2_image.a ${web_lib}/libSDL2.a
  ${web_lib}/libfreetype.a ${web_lib}/libzip.a ${web_lib}/libpng16.a ${web_lib}/liblz4.a
  ${web_lib}/libssl.a ${web_lib}/libcrypto.a ${web_lib}/libz.a)

# What the toolchain's standard library lacks (web/shims): <coroutine> on the include path, the rest in
# every file. Coroutines' symmetric transfer needs tail calls; wasm exceptions are the smaller, faster kind.
set(web_shims ${CMAKE_SOURCE_DIR}/web/shims)
target_compile_options(findscape_deps INTERFACE -isystem ${web_shims} "SHELL:-include ${web_shims}/library_gaps.h"
  -fwasm-exceptions -mtail-call)
target_link_options(findscape_deps INTERFACE -fwasm-exceptions -mtail-call)

# The engine and game archives link whole; wasm-ld takes the same flags as ld.
if(NOT CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
