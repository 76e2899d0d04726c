/*
 * Keeps one process-wide table of layer names behind a mutex, built on first use with the built-in
 * names. Lookups and changes hold the lock while they touch the table, and LayerToName returns a
 * copy, so no reference escapes the lock.
 */
#include "engine/core/layer_names.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

void FillBuiltIn(std::array<std::string, LayerNames::kCount>& names);

struct Names {
    Names() { FillBuiltIn(names); }
    std::mutex mutex;
    std::array<std::string, LayerNames::kCount> names;
};

// Must list the same layers that FillBuiltIn names, or SetName could overwrite one of them.
bool IsBuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

void FillBuiltIn(std::array<std::string, LayerNames::kCount>& names) {
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

Names& State() {
    static Names state;
    return state;
}

}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
    Names& s = State();
    std::lock_guard lock(s.mutex);
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < kCount; ++layer) {
        // Two layers may share a name; the lowest one wins.
        if (s.names[layer] == name) return layer;
    }
    return -1;
}

std::string LayerNames::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    Names& s = State();
    std::lock_guard lock(s.mutex);
    return s.names[layer];
}

bool LayerNames::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount || IsBuiltIn(layer) || name.empty()) return false;
    Names& s = State();
    std::lock_guard lock(s.mutex);
    s.names[layer] = std::move(name);
    return true;
}

void LayerNames::Reset() {
    Names& s = State();
    std::lock_guard lock(s.mutex);
    FillBuiltIn(s.names);
}

}  // namespace engine
