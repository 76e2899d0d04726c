#pragma once
// Font: a TrueType or OpenType face for labels, with its fallback list: a glyph the face lacks is taken from
// the first fallback that has it (searched depth first), and, unless switched off, from an installed font
// that has it (platform/fonts.h), so text mixing scripts renders whole.
//
// The fallback list is the font's own and shared by every label that uses the font: adding a fallback once
// reaches them all. Fonts made from a bundle's FontAsset are one per asset (Font::Of), and keep their own
// copy of the bytes, so labels keep drawing after the bundle is unloaded.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bundle/assets.h"
#include "engine/core/object.h"
#include "engine/platform/bytes.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

// SDL_ttf's style bits.
enum FontStyleBits { kStyleNormal = 0, kStyleBold = 1, kStyleItalic = 2 };

class Font : public Object {
public:
    // Throws std::runtime_error when the bytes are no font SDL_ttf can open.
    static std::shared_ptr<Font> FromBytes(platform::Bytes bytes, std::string name, int faceIndex = 0);
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& path, int faceIndex = 0);
    // The font of a bundle's font asset, made on first use.
    static std::shared_ptr<Font> Of(const FontAsset& asset);
    // DejaVu Sans from the installed fonts (or the first installed font fontconfig offers); null when the
    // system has none.
    static std::shared_ptr<Font> Default();
    // The installed font that covers a character the label's fonts lack, or null.
    static std::shared_ptr<Font> SystemFallback(char32_t character);
    static void SetSystemFallbackEnabled(bool enabled);
    static bool SystemFallbackEnabled();

    ~Font() override;

    std::vector<std::shared_ptr<Font>>& FallbackFonts() { return fallbacks_; }
    const std::vector<std::shared_ptr<Font>>& FallbackFonts() const { return fallbacks_; }

    bool HasGlyph(char32_t character) const;
    // This font, or the first of its fallbacks (depth first), that has the glyph; null when none has.
    const Font* FindGlyphFont(char32_t character) const;

    // The face at a pixel size and style, opened on first use; null when it cannot be opened.
    TTF_Font* Face(int pixelSize, int style) const;

private:
    struct Key {};

public:
    Font(Key, std::shared_ptr<const platform::Bytes> bytes, int faceIndex);

private:
    const Font* FindGlyphFont(char32_t character, std::vector<const Font*>& visited) const;

    std::shared_ptr<const platform::Bytes> bytes_;
    int faceIndex_;
    std::vector<std::shared_ptr<Font>> fallbacks_;
    mutable std::map<std::pair<int, int>, TTF_Font*> faces_;
    mutable std::map<char32_t, bool> coverage_;
};

}  // namespace engine::ui
