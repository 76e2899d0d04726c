#pragma once
// Raised by a parse for content that cannot be read at all: a malformed value or a duplicate key. The file
// then fails to load, and its configuration class is not registered.

#include <stdexcept>
#include <string>

namespace Tolmar::CSVConfig {

class ConfigParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tolmar::CSVConfig
