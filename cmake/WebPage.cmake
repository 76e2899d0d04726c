# The page's program: findscape.js and findscape.wasm. scripts/web-build packages the content beside them and
# copies the page (web/index.html).
set_target_properties(findscape PROPERTIES SUFFIX ".js")
target_link_options(findscape PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sSTACK_SIZE=1048576
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
  "SHELL:-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -sMAX_WEBGL_VERSION=2)
