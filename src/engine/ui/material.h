#pragma once
// Material: how a graphic is drawn, named by its shader. The UI knows two shaders: the default one, and
// "UI/SpriteGrayscale", which mixes the picture towards its grey by the float "_EffectAmount" (0 leaves the
// colours, 1 is fully grey). The grey picture of a texture is made once and kept while the texture lives.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace engine::render {
class Renderer;
}

namespace engine::ui {

class Material {
public:
    static constexpr std::string_view kDefaultShader = "UI/Default";
    static constexpr std::string_view kGrayscaleShader = "UI/SpriteGrayscale";
    static constexpr std::string_view kEffectAmount = "_EffectAmount";

    explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

    const std::string& ShaderName() const { return shaderName_; }
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    // 0 for a property never set.
    float GetFloat(std::string_view name) const;

    // How grey the graphic draws: 0 for any shader but the grey-scale one.
    float GrayscaleAmount() const;

private:
    std::string shaderName_;
    std::map<std::string, float, std::less<>> floats_;
};

// The grey twin of `texture` (luminance in the colour channels, the same alpha), or null when its pixels
// cannot be had (freed after upload, and the renderer cannot read them back).
std::shared_ptr<const Texture> GrayscaleTwin(render::Renderer& renderer, const std::shared_ptr<const Texture>& texture);

// The luminance of a colour, 0 to 1, as the grey-scale shader weighs it.
inline float Luminance(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

}  // namespace engine::ui
