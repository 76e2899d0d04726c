#pragma once
// Helpers over maps (std::map, std::unordered_map and anything shaped like them): lookups with a default
// or a created value, merging, reverse lookup and weighted random choice of a key.
// "Map order" below is the map's own iteration order.

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/value_text.h"

class DictionaryExtend {
public:
    // The value at key; when missing, a warning and the value type's default.
    template <class Map>
    static typename Map::mapped_type Get(const Map& self, const typename Map::key_type& key) {
        auto it = self.find(key);
        if (it != self.end()) return it->second;
        engine::Debug::LogWarning("Can't get data by key:" + foundation::ValueText(key));
        return typename Map::mapped_type{};
    }

    // The value at key, first adding a default-made one when missing.
    template <class Map>
    static typename Map::mapped_type& GetOrCreate(Map& self, const typename Map::key_type& key) {
        return self.try_emplace(key).first->second;
    }

    // The value at key, first adding creator()'s value when missing.
    template <class Map, class Creator>
    static typename Map::mapped_type& GetOrCreate(Map& self, const typename Map::key_type& key, Creator&& creator) {
        auto it = self.find(key);
        if (it == self.end()) it = self.emplace(key, creator()).first;
        return it->second;
    }

    // Absent or empty.
    template <class Map>
    static bool IsNull(const Map* it) {
        return it == nullptr || it->empty();
    }
    template <class Map>
    requires(!std::is_pointer_v<Map>) static bool IsNull(const Map& it) { return it.empty(); }
    template <class Map>
    static bool IsNotNull(const Map* it) {
        return !IsNull(it);
    }
    template <class Map>
    requires(!std::is_pointer_v<Map>) static bool IsNotNull(const Map& it) { return !IsNull(it); }

    // A new map with every pair of every map, in order: a later map's value wins for the same key.
    template <class Map>
    static Map Merge(std::initializer_list<Map> dictionaries) {
        Map merged;
        for (const Map& d : dictionaries) MergeOne(merged, d);
        return merged;
    }

    // Merges every map into `dictionary` itself, in order, and returns it.
    template <class Map>
    static Map& Merge(Map& dictionary, std::initializer_list<Map> dictionaries) {
        for (const Map& d : dictionaries) MergeOne(dictionary, d);
        return dictionary;
    }

    // The key of the first pair (map order) whose value equals `value` (for pointers and handles: the same
    // object); the key type's default when there is none.
    template <class Map>
    static typename Map::key_type FindKey(const Map& self, const typename Map::mapped_type& value) {
        for (const auto& [key, v] : self) {
            if (v == value) return key;
        }
        return typename Map::key_type{};
    }

    // A key drawn at random with probability proportional to its weight, from the engine's generator.
    // Keys with no weight (zero or negative) are never drawn; when no key has weight, the first key.
    template <class Map>
    static typename Map::key_type Weight(const Map& self) {
        int total = 0;
        for (const auto& [key, weight] : self) {
            if (weight > 0) total += weight;
        }
        if (total == 0) return FirstKey(self);
        int r = engine::Random::Range(0, total);
        for (const auto& [key, weight] : self) {
            if (weight > 0 && r < weight) return key;
            if (weight > 0) r -= weight;
        }
        return FirstKey(self);
    }

    // A weighted key with the caller's generator: randomFunc(total, seed) gives r, and the key is the one
    // whose share of the running weight sum holds r. A zero total is an error that yields the first key.
    template <class Map, class RandomFunc>
    static typename Map::key_type Weight(const Map& self, RandomFunc&& randomFunc, uint64_t seed) {
        int total = 0;
        for (const auto& [key, weight] : self) total += weight;
        if (total == 0) {
            nlohmann::ordered_json data = nlohmann::ordered_json::object();
            for (const auto& [key, weight] : self) data[foundation::ValueText(key)] = weight;
            engine::Debug::LogError("致命错误，总权重值为 0 ！！Data : " + data.dump());
            return FirstKey(self);
        }
        int r = randomFunc(total, seed);
        for (const auto& [key, weight] : self) {
            if (weight >= 0 && r < weight) return key;
            r -= weight;
        }
        return FirstKey(self);
    }

private:
    template <class Map>
    static void MergeOne(Map& into, const Map& from) {
        for (const auto& [key, value] : from) into.insert_or_assign(key, value);
    }

    template <class Map>
    static typename Map::key_type FirstKey(const Map& self) {
        return self.empty() ? typename Map::key_type{} : self.begin()->first;
    }
};
