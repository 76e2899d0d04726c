// What libc++ 13 (Debian's emscripten 3.1.6) lacks and the game uses, added to std when the library lacks it.
// The web build includes this in every file; each part goes when the toolchain has the feature.
#pragma once
#include <charconv>
#include <memory>

#include "charconv_float.h"
#include "unique_for_overwrite.h"

namespace std {
#ifndef __cpp_lib_smart_ptr_for_overwrite
using findscape_shims::make_unique_for_overwrite;
#endif
#if !defined(__cpp_lib_to_chars) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
using findscape_shims::from_chars;
using findscape_shims::to_chars;
#endif
}  // namespace std
