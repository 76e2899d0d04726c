# The page's program: findscape.js and findscape.wasm. scripts/web-build packages the content beside them and
# copies the page (web/index.html).
set_target_properties(findscape PROPERTIES SUFFIX ".js")
target_link_options(findscape PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
  "SHELL:-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -sMAX_WEBGL_VERSION=2 @${CMAKE_BINARY_DIR}/library-functions.rsp)
# SDL's own JavaScript calls these (emscripten's SDL port asks for them the same way); a response file keeps
# their "$" from the shell.
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
