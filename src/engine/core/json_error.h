#pragma once
// Where a JSON reader's error is, for messages that name the file and the line. nlohmann raises parse_error
// with a byte offset for bad syntax, but out_of_range (without one) for a number past a double ("1e400");
// readers catch nlohmann::json::exception and ask here.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The 1-based line of the error in `text`; 0 when it cannot be told.
size_t JsonErrorLine(std::string_view text, const nlohmann::json::exception& error);
// The error's own words, without nlohmann's "[json.exception.parse_error.101] " prefix.
std::string JsonErrorMessage(const nlohmann::json::exception& error);

}  // namespace engine
