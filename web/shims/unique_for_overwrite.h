// std::make_unique_for_overwrite (C++20): a unique_ptr to storage left default-initialised, so a large pixel
// buffer that is about to be filled is not first zeroed.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace findscape_shims {

template <class T>
requires(!std::is_array_v<T>) std::unique_ptr<T> make_unique_for_overwrite() { return std::unique_ptr<T>(new T); }

template <class T>
requires std::is_unbounded_array_v<T> std::unique_ptr<T> make_unique_for_overwrite(std::size_t size) {
    return std::unique_ptr<T>(new std::remove_extent_t<T>[size]);
}

}  // namespace findscape_shims
