/*
 * Reads a material's float properties and supplies grey copies of textures. GrayscaleTwin looks in
 * a cache shared by all calls, and on a miss makes the copy from the texture's own pixels or, when
 * it keeps none, from those the renderer reads back.
 */
#include "engine/ui/material.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/bundle/texture.h"
#include "engine/render/renderer.h"

namespace engine::ui {

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

float Material::GrayscaleAmount() const {
    return shaderName_ == kGrayscaleShader ? std::clamp(GetFloat(kEffectAmount), 0.f, 1.f) : 0.f;
}

namespace {

struct Twin {
    std::weak_ptr<const Texture> source;
    uint64_t revision = 0;  // the source's, when the grey copy was made
    std::shared_ptr<const Texture> grey;
};

std::shared_ptr<const Texture> MakeGrey(int width, int height, std::span<const uint8_t> rgba) {
    std::vector<uint8_t> grey(rgba.begin(), rgba.end());
    for (size_t i = 0; i + 3 < grey.size(); i += 4) {
        const float l = Luminance(grey[i], grey[i + 1], grey[i + 2]);
        // Adding a half rounds to the nearest value: pure red, 255, gives 76.245 and is stored as
        // 76. Alpha stays as it was.
        const auto v = static_cast<uint8_t>(std::min(255.f, l + 0.5f));
        grey[i] = grey[i + 1] = grey[i + 2] = v;
    }
    return std::make_shared<Texture>(width, height, std::move(grey));
}

}  // namespace

std::shared_ptr<const Texture> GrayscaleTwin(render::Renderer& renderer,
                                             const std::shared_ptr<const Texture>& texture) {
    static std::unordered_map<const Texture*, Twin> twins;
    if (!texture) return nullptr;
    // The key is a bare address, which a new texture may reuse after the old one is freed;
    // comparing the weak pointer tells them apart.
    auto it = twins.find(texture.get());
    // A glyph page gains glyphs in place: a copy made before lacks them.
    if (it != twins.end() && it->second.source.lock() == texture && it->second.revision == texture->Revision())
        return it->second.grey;
    std::erase_if(twins, [](const auto& entry) { return entry.second.source.expired(); });

    std::shared_ptr<const Texture> grey;
    if (!texture->Pixels().empty()) {
        grey = MakeGrey(texture->Width(), texture->Height(), texture->Pixels());
    } else {
        std::vector<uint8_t> pixels;
        if (renderer.ReadTexturePixels(*texture, pixels)) grey = MakeGrey(texture->Width(), texture->Height(), pixels);
    }
    // A null result is kept as well, so a failed read is not repeated until the revision changes.
    twins[texture.get()] = {texture, texture->Revision(), grey};
    return grey;
}

}  // namespace engine::ui
