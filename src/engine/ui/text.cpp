/*
 * Turns a label's string into a mesh of textured quads and draws it. The setters store a value and
 * mark the vertices dirty; the work is done in OnPopulateMesh, which has the string parsed into
 * items, lets LayoutText place them, and adds a quad for each glyph or sprite that has a texture.
 * TextMeasure sits between the layout and the glyph cache: it asks the cache in whole pixels and
 * answers in canvas units. The scale, font asset and cache generation of the last build are kept,
 * so MeshOutdated can notice changes that went through no setter.
 */
#include "engine/ui/text.h"

#include <cmath>
#include <limits>

#include "engine/bundle/texture.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/glyph_cache.h"

namespace engine::ui {

namespace {

int StyleBits(const TextStyle& s) { return (s.bold ? kStyleBold : 0) | (s.italic ? kStyleItalic : 0); }

}  // namespace

// Measures items with the label's fonts at its pixel scale; sizes come out in canvas units.
class TextMeasure final : public TextMetrics {
public:
    // Holds references to the label and the font, so both must outlive it; callers keep the
    // shared_ptr from GetFont in a local for that long.
    TextMeasure(const Text& text, const Font& font, float scale) : text_(text), font_(font), scale_(scale) {}

    // Rounds to whole pixels, never below 1: size 14 at scale 1.3 is 18.2 and gives 18. Results
    // are still divided by the exact scale, so that glyph size counts as 18 / 1.3 = 13.85 units.
    int PixelSize(float size) const { return std::max(1, static_cast<int>(std::lround(size * scale_))); }

    // Falls back to the label's own font when no font has the character, so there is always a font
    // to ask for a glyph.
    const Font& GlyphFont(char32_t c) const {
        if (const Font* f = font_.FindGlyphFont(c)) return *f;
        if (auto system = Font::SystemFallback(c)) {
            fallbacks_.push_back(system);  // keeps it alive while the mesh refers to it
            return *system;
        }
        return font_;
    }

    // A sprite is as high as its line's ascent plus descent and keeps its aspect ratio: 64x32 on a
    // line of 12 + 4 is 16 * 64 / 32 = 32 wide. A missing or flat sprite takes no width, which
    // also avoids dividing by zero.
    float Advance(const TextItem& item) const override {
        if (item.kind == TextItem::Kind::Sprite) {
            const Sprite* sprite = text_.SpriteAt(item.sprite);
            float a = 0, d = 0, h = 0;
            Line(item.style, a, d, h);
            if (!sprite || sprite->TextureRect().height <= 0) return 0;
            return (a + d) * sprite->TextureRect().width / sprite->TextureRect().height;
        }
        if (item.kind != TextItem::Kind::Character) return 0;
        // A tab is four spaces wide in its own style, not a jump to a tab stop.
        if (item.character == U'\t') return 4 * Advance({TextItem::Kind::Character, U' ', -1, item.style});
        const Glyph& g = GlyphCache::Get().Lookup(GlyphFont(item.character), PixelSize(item.style.size),
                                                  StyleBits(item.style), item.character);
        return g.advance / scale_;
    }

    // Uses the label's font even where a glyph came from a fallback, so a borrowed character does
    // not change the line's height.
    void Line(const TextStyle& style, float& ascent, float& descent, float& lineHeight) const override {
        const LineMetrics m = GlyphCache::Get().Metrics(font_, PixelSize(style.size), StyleBits(style));
        ascent = m.ascent / scale_;
        descent = m.descent / scale_;
        lineHeight = m.lineSkip / scale_;
    }

private:
    const Text& text_;
    const Font& font_;
    float scale_;
    mutable std::vector<std::shared_ptr<Font>> fallbacks_;
};

void Text::SetText(std::string text) {
    // Setting the same text again costs no rebuild.
    if (text == text_) return;
    text_ = std::move(text);
    SetVerticesDirty();
}

std::shared_ptr<Font> Text::GetFont() const {
    if (font_) return font_;
    if (const FontAsset* asset = fontAsset_.TryGet()) {
        try {
            return Font::Of(*asset);
        } catch (const std::exception& e) {
            // An asset that cannot be made into a font is logged, and the label goes on with the
            // default font.
            Debug::LogError(Describe() + ": " + e.what());
        }
    }
    return Font::Default();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    SetVerticesDirty();
}

void Text::SetFontAsset(Ptr<FontAsset> asset) {
    fontAsset_ = std::move(asset);
    SetVerticesDirty();
}

void Text::SetFontSize(float size) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0) || size == fontSize_) return;
    fontSize_ = size;
    SetVerticesDirty();
}

void Text::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontalOverflow_ = mode;
    SetVerticesDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    verticalOverflow_ = mode;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    SetVerticesDirty();
}

void Text::SetSupportRichText(bool on) {
    richText_ = on;
    SetVerticesDirty();
}

float Text::PixelScale() const {
    const Canvas* canvas = GetCanvas();
    const float s = canvas ? canvas->ScaleFactor() : 1.f;
    // Sizes are divided by this scale, so zero, negative, infinite or NaN factors become 1.
    return s > 0 && std::isfinite(s) ? s : 1.f;
}

// A glyph page that grew since the build is a new texture: built again, the mesh lets the smaller one go.
bool Text::MeshOutdated() const {
    // PixelScale never returns 0, so the initial builtScale_ of 0 counts as outdated.
    return PixelScale() != builtScale_ || fontAsset_.TryGet() != builtAsset_ ||
           GlyphCache::Get().Generation() != builtGeneration_;
}

// Fills `items` for the caller, because the placed items in the result refer to it by index. With
// no font the layout is empty and `items` is left as it was.
TextLayout Text::Measure(const Rect& rect, bool wrap, bool truncate, std::vector<TextItem>& items) const {
    const std::shared_ptr<Font> font = GetFont();
    if (!font) return {};
    RichTextOptions options;
    options.size = fontSize_;
    options.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    options.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    options.richText = richText_;
    options.sprites = SupportsSprites();
    items = ParseRichText(text_, options);
    TextMeasure measure(*this, *font, PixelScale());
    LayoutSettings settings;
    settings.rect = rect;
    settings.alignment = alignment_;
    settings.wrap = wrap;
    settings.truncate = truncate;
    settings.lineSpacing = lineSpacing_;
    return LayoutText(items, measure, settings);
}

float Text::PreferredWidth() {
    std::vector<TextItem> items;
    return Measure({0, 0, 0, 0}, false, false, items).width;
}

float Text::PreferredHeight() {
    std::vector<TextItem> items;
    const Rect r = GetPixelAdjustedRect();
    // The zero height is harmless because truncation is off; with it on, lines would be dropped
    // for not fitting.
    return Measure({0, 0, r.width, 0}, horizontalOverflow_ == HorizontalWrapMode::Wrap, false, items).height;
}

const TextLayout& Text::Layout() {
    GetMesh();
    return layout_;
}

const std::vector<Text::CharacterInfo>& Text::CharacterInfos() {
    GetMesh();
    return characters_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    const float scale = PixelScale();
    // Recorded before the early return for a missing font, so a label without one does not look
    // outdated on every check.
    builtScale_ = scale;
    builtAsset_ = fontAsset_.TryGet();
    builtGeneration_ = GlyphCache::Get().Generation();  // before the lookups: a page they grow builds it again
    characters_.clear();
    const std::shared_ptr<Font> font = GetFont();
    if (!font) {
        layout_ = {};
        return;
    }
    std::vector<TextItem> items;
    layout_ = Measure(GetPixelAdjustedRect(), horizontalOverflow_ == HorizontalWrapMode::Wrap,
                      verticalOverflow_ == VerticalWrapMode::Truncate, items);
    // Has the same font and scale as the measuring inside Measure, so the glyphs drawn match the
    // advances they were placed by.
    TextMeasure measure(*this, *font, scale);
    GlyphCache& cache = GlyphCache::Get();

    // Each placed item adds exactly one entry to characters_, drawn or not, so the two lists share
    // their indices.
    for (const PlacedItem& p : layout_.placed) {
        const TextItem& item = items[p.item];
        Color color = color_;
        if (item.style.color) {
            color = *item.style.color;
            // A tag replaces the label's colour, but the alphas multiply: 0.5 in the tag and 0.5
            // on the label give 0.25. Fading the label thus fades tagged text too.
            color.a *= color_.a;
        }
        CharacterInfo info;
        info.character = item.kind == TextItem::Kind::Character ? item.character : 0;
        if (item.kind == TextItem::Kind::Sprite) {
            const Sprite* sprite = SpriteAt(item.sprite);
            if (sprite && sprite->GetTexture()) {
                float a = 0, d = 0, h = 0;
                measure.Line(item.style, a, d, h);
                const float width = measure.Advance(item);
                const auto& texture = sprite->GetTexture();
                const float tw = static_cast<float>(std::max(1, texture->Width()));
                const float th = static_cast<float>(std::max(1, texture->Height()));
                const Rect& r = sprite->TextureRect();
                const uint8_t slot = vh.TextureSlot(texture);
                // Sprites keep their own colours and take only the label's alpha.
                const Color tint{1, 1, 1, color_.a};
                // Canvas y grows upwards while the texture rectangle is counted downwards, so the
                // lower edge y0 gets the larger v coordinate. The glyph quads below do the same.
                const float x0 = p.x, x1 = p.x + width, y0 = p.baseline - d, y1 = p.baseline + a;
                const UIVertex quad[4] = {
                    {{x0, y0}, tint, {r.x / tw, (r.y + r.height) / th}, slot},
                    {{x0, y1}, tint, {r.x / tw, r.y / th}, slot},
                    {{x1, y1}, tint, {(r.x + r.width) / tw, r.y / th}, slot},
                    {{x1, y0}, tint, {(r.x + r.width) / tw, (r.y + r.height) / th}, slot},
                };
                info.vertexIndex = vh.VertexCount();
                vh.AddQuad(quad);
            }
            characters_.push_back(info);
            continue;
        }
        const Glyph& g = cache.Lookup(measure.GlyphFont(item.character), measure.PixelSize(item.style.size),
                                      StyleBits(item.style), item.character);
        if (g.page) {
            // The glyph's offsets and size are in pixels. At scale 2, left 1, top 20 and a 16x22
            // source put x0 0.5 right of the pen and y1 10 above the baseline, with a quad 8 wide
            // and 11 high that ends 1 below the baseline.
            const float x0 = p.x + g.left / scale, y1 = p.baseline + g.top / scale;
            const float x1 = x0 + g.source.width / scale, y0 = y1 - g.source.height / scale;
            const auto pw = static_cast<float>(g.page->Width()), ph = static_cast<float>(g.page->Height());
            const float u0 = g.source.x / pw, u1 = g.source.xMax() / pw;
            const float v0 = g.source.y / ph, v1 = g.source.yMax() / ph;
            const uint8_t slot = vh.TextureSlot(g.page);
            const UIVertex quad[4] = {
                {{x0, y0}, color, {u0, v1}, slot},
                {{x0, y1}, color, {u0, v0}, slot},
                {{x1, y1}, color, {u1, v0}, slot},
                {{x1, y0}, color, {u1, v1}, slot},
            };
            // Read before AddQuad, so that it is the index of the quad's first vertex.
            info.vertexIndex = vh.VertexCount();
            vh.AddQuad(quad);
        }
        characters_.push_back(info);
    }
}

void Text::Draw(render::Renderer& renderer, float alpha) {
    // Building the mesh can add glyphs to the cache's pages, so the flush has to come after it and
    // before the base class draws.
    GetMesh();
    GlyphCache::Get().FlushToRenderer();
    MaskableGraphic::Draw(renderer, alpha);
}

void Text::Register(Registration<Text>& r) {
    r.Base<MaskableGraphic>();
    r.Field("text", &Text::text_);
    // This is the asset; a font given to SetFont sits in font_, which is not registered, yet wins
    // over the asset in GetFont.
    r.Field("font", &Text::fontAsset_);
    r.Field("fontSize", &Text::fontSize_);
    r.Field("fontStyle", &Text::fontStyle_);
    r.Field("alignment", &Text::alignment_);
    r.Field("horizontalOverflow", &Text::horizontalOverflow_);
    r.Field("verticalOverflow", &Text::verticalOverflow_);
    r.Field("lineSpacing", &Text::lineSpacing_);
    r.Field("richText", &Text::richText_);
}

void RichText::SetSpriteAsset(Ptr<SpriteAtlas> atlas) {
    spriteAsset_ = std::move(atlas);
    SetVerticesDirty();
}

// Returns null for an index outside the atlas, as a <sprite=N> tag may hold any number; such an
// item takes no width and draws nothing. The atlas keeps ownership of the sprite.
Sprite* RichText::SpriteAt(int index) const {
    const SpriteAtlas* atlas = spriteAsset_.TryGet();
    if (!atlas || index < 0 || static_cast<size_t>(index) >= atlas->SpriteCount()) return nullptr;
    return atlas->Sprites()[static_cast<size_t>(index)].get();
}

void RichText::Register(Registration<RichText>& r) {
    r.Base<Text>();
    r.Field("spriteAsset", &RichText::spriteAsset_);
}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::Text);
ENGINE_REGISTER_COMPONENT(engine::ui::RichText);
