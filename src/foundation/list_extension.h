#pragma once
// Helpers over indexable lists (std::vector, std::deque, std::array): shuffling, a random element, and
// removing by index. Random draws come from the engine's generator.

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/core/random.h"

namespace Tolmar::Extension {

class ListExtension {
public:
    // Fisher-Yates: every order is equally likely.
    template <class List>
    static void Shuffle(List& list) {
        int n = static_cast<int>(std::size(list));
        while (n > 1) {
            int k = engine::Random::Range(0, n);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // An element drawn uniformly; an empty list has none to give and throws std::out_of_range.
    template <class List>
    static decltype(auto) Random(List& self) {
        int count = static_cast<int>(std::size(self));
        if (count == 0) throw std::out_of_range("Random: the list is empty");
        return self[engine::Random::Range(0, count)];
    }

    // Removes and returns the element at index; -1 means the last one. Throws std::out_of_range for an
    // index outside the list.
    template <class List>
    static auto Pop(List& self, int index) {
        int count = static_cast<int>(std::size(self));
        if (index == -1) index = count - 1;
        if (index < 0 || index >= count) throw std::out_of_range("Pop: index outside the list");
        auto value = std::move(self[index]);
        self.erase(std::begin(self) + index);
        return value;
    }
};

}  // namespace Tolmar::Extension
