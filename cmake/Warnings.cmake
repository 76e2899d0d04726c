option(FINDSCAPE_WERROR "Treat compiler warnings as errors (./test and the sanitizer build)" OFF)
function(findscape_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${FINDSCAPE_WERROR}>:-Werror>)
endfunction()
