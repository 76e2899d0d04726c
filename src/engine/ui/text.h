#pragma once
// Text: a label. Its text is laid out in the UI rectangle (text_layout.h) with the font's glyphs, rasterised
// at the canvas's pixel scale so they stay sharp on any screen, and drawn in the colour (or a <color> tag's).
// With rich text on (the default) it reads the tags of rich_text_parser.h; RichText adds inline sprites.
//
// The font is, in order: one set by code, the font asset from the template, the installed default font.
// Glyphs the font lacks come from its fallback list, then from the installed fonts (font.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/assets.h"
#include "engine/bundle/sprite.h"
#include "engine/core/registration.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public MaskableGraphic {
public:
    Text() = default;
    Text(const Text&) = default;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // The font drawn with: the one set by code, the asset's, or the default; null when there is none at all.
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font);
    Ptr<FontAsset> GetFontAsset() const { return fontAsset_; }
    void SetFontAsset(Ptr<FontAsset> asset);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool on);

    // The width the text takes on one line (up to its line breaks), and the height it takes wrapped at the
    // rectangle's width; canvas units.
    float PreferredWidth();
    float PreferredHeight();

    // After the mesh was built: the layout and, for every visible character or sprite, where its four
    // vertices start in the mesh.
    struct CharacterInfo {
        char32_t character = 0;  // 0 for a sprite
        int vertexIndex = -1;    // -1 when it drew nothing (a space)
    };
    const TextLayout& Layout();
    const std::vector<CharacterInfo>& CharacterInfos();
    // Regenerates the mesh now, whatever changed.
    void ForceMeshUpdate() { Rebuild(); }

    // Canvas pixels per unit the glyphs are rasterised for: the canvas's scale factor.
    float PixelScale() const;

    void Draw(render::Renderer& renderer, float alpha) override;

    static void Register(Registration<Text>& r);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshOutdated() const override;
    virtual bool SupportsSprites() const { return false; }
    virtual Sprite* SpriteAt(int /*index*/) const { return nullptr; }

    std::string text_;
    Ptr<FontAsset> fontAsset_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1;
    bool richText_ = true;

private:
    friend class TextMeasure;
    TextLayout Measure(const Rect& rect, bool wrap, bool truncate, std::vector<TextItem>& items) const;

    TextLayout layout_;
    std::vector<CharacterInfo> characters_;
    float builtScale_ = 0;
    const FontAsset* builtAsset_ = nullptr;
    uint64_t builtGeneration_ = 0;  // the glyph cache's
};

// A label with inline sprites: <sprite=N> draws sprite N of the sprite asset, as high as the line's text.
class RichText : public Text {
public:
    RichText() = default;
    RichText(const RichText&) = default;

    Ptr<SpriteAtlas> SpriteAsset() const { return spriteAsset_; }
    void SetSpriteAsset(Ptr<SpriteAtlas> atlas);

    static void Register(Registration<RichText>& r);

protected:
    bool SupportsSprites() const override { return true; }
    Sprite* SpriteAt(int index) const override;

private:
    Ptr<SpriteAtlas> spriteAsset_;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TextAnchor> {
    using A = engine::ui::TextAnchor;
    static constexpr std::pair<std::string_view, A> members[] = {
        {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight},
    };
};

template <>
struct engine::EnumNames<engine::ui::FontStyle> {
    using S = engine::ui::FontStyle;
    static constexpr std::pair<std::string_view, S> members[] = {
        {"Normal", S::Normal}, {"Bold", S::Bold}, {"Italic", S::Italic}, {"BoldAndItalic", S::BoldAndItalic}};
};

template <>
struct engine::EnumNames<engine::ui::HorizontalWrapMode> {
    using M = engine::ui::HorizontalWrapMode;
    static constexpr std::pair<std::string_view, M> members[] = {{"Wrap", M::Wrap}, {"Overflow", M::Overflow}};
};

template <>
struct engine::EnumNames<engine::ui::VerticalWrapMode> {
    using M = engine::ui::VerticalWrapMode;
    static constexpr std::pair<std::string_view, M> members[] = {{"Truncate", M::Truncate}, {"Overflow", M::Overflow}};
};
