#pragma once
// Names of the 32 node layers. Layers 0, 1, 2, 4 and 5 carry the built-in names ("Default", "TransparentFX",
// "Ignore Raycast", "Water", "UI"); the game may name the others.

#include <string>
#include <string_view>

namespace engine {

class LayerNames {
public:
    static constexpr int kCount = 32;
    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer; the built-in names cannot be changed. False when the layer cannot be named so.
    static bool SetName(int layer, std::string name);
    // Back to the built-in names only.
    static void Reset();
};

}  // namespace engine
