#pragma once
// Names that go into URLs: content names come from catalogues the server sends, so "?", "#", "%" and blanks
// must not change the request.

#include <string>
#include <string_view>

namespace engine::platform {

// Each "/"-separated segment percent-encoded (RFC 3986: letters, digits and "-._~" stay; every other byte
// becomes %XX), the "/" between them kept: "ui/a b?#" -> "ui/a%20b%3F%23".
std::string PercentEncodePath(std::string_view path);

}  // namespace engine::platform
