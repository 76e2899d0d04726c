/*
 * Opens fonts through SDL_ttf and finds which font can draw a character. Each Font keeps its
 * file's bytes and opens a face per size and style on demand, remembering faces and glyph
 * coverage. A process-wide set of caches shares fonts between callers, keyed by asset, by
 * installed file or by character. Failed lookups among installed fonts are remembered too, so a
 * missing glyph does not repeat the search. The caches have no lock.
 */
#include "engine/ui/font.h"

#include <SDL_rwops.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/platform/fonts.h"

namespace engine::ui {

namespace {

constexpr int kCoverageSize = 16;  // any size answers whether a glyph exists

// TTF_Init counts its calls, so it is called only while the count is zero.
void EnsureTtf() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

struct Caches {
    // Per font asset: the asset is held weakly, so an unloaded asset's entry goes on the next lookup.
    std::map<const FontAsset*, std::pair<std::weak_ptr<const Object>, std::shared_ptr<Font>>> byAsset;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> byFile;
    // A null entry means that no usable installed font was found for the character.
    std::unordered_map<char32_t, std::shared_ptr<Font>> systemByCharacter;
    std::shared_ptr<Font> defaultFont;
    // Tells "not searched yet" apart from "searched and found none", both of which leave
    // defaultFont null.
    bool defaultLooked = false;
    bool systemFallback = true;
};

Caches& GetCaches() {
    static auto* caches = new Caches();  // fonts stay open for the process: labels anywhere may use them
    return *caches;
}

// A file that fails to open is stored as null, so it is warned about once and not read again.
std::shared_ptr<Font> OpenInstalled(const platform::FontFile& file) {
    Caches& c = GetCaches();
    const auto key = std::make_pair(file.path.string(), file.index);
    if (auto it = c.byFile.find(key); it != c.byFile.end()) return it->second;
    std::shared_ptr<Font> font;
    try {
        font = Font::FromFile(file.path, file.index);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("An installed font cannot be used: ") + e.what());
    }
    c.byFile[key] = font;
    return font;
}

}  // namespace

Font::Font(Key, std::shared_ptr<const platform::Bytes> bytes, int faceIndex)
    : bytes_(std::move(bytes)), faceIndex_(faceIndex) {}

Font::~Font() {
    // After SDL_ttf has shut down its faces must not be closed, as the library they belong to is
    // gone.
    if (TTF_WasInit() == 0) return;
    for (auto& [key, face] : faces_) {
        if (face) TTF_CloseFont(face);
    }
}

std::shared_ptr<Font> Font::FromBytes(platform::Bytes bytes, std::string name, int faceIndex) {
    EnsureTtf();
    auto font = std::make_shared<Font>(Key{}, std::make_shared<const platform::Bytes>(std::move(bytes)), faceIndex);
    font->SetName(std::move(name));
    // Opening one small face proves that the bytes are a font. The face stays cached, and HasGlyph
    // uses the same one.
    if (!font->Face(kCoverageSize, kStyleNormal)) {
        throw std::runtime_error("'" + font->Name() + "' is not a font SDL_ttf can open: " + TTF_GetError());
    }
    return font;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("the font file " + path.string() + " cannot be read");
    platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path.stem().string(), faceIndex);
}

std::shared_ptr<Font> Font::Of(const FontAsset& asset) {
    Caches& c = GetCaches();
    // Expired entries must go before the lookup: the key is a bare address, and a new asset could
    // sit where a freed one was and be given the old font.
    for (auto it = c.byAsset.begin(); it != c.byAsset.end();) {
        it = it->second.first.expired() ? c.byAsset.erase(it) : std::next(it);
    }
    if (auto it = c.byAsset.find(&asset); it != c.byAsset.end()) return it->second.second;
    std::shared_ptr<Font> font = FromBytes(asset.Bytes(), asset.Name());
    c.byAsset[&asset] = {asset.weak_from_this(), font};
    return font;
}

std::shared_ptr<Font> Font::Default() {
    Caches& c = GetCaches();
    if (!c.defaultLooked) {
        c.defaultLooked = true;
        if (auto file = platform::Fonts::FindByFamily("DejaVu Sans")) c.defaultFont = OpenInstalled(*file);
        if (!c.defaultFont) Debug::LogWarning("No installed font for labels without a font of their own");
    }
    return c.defaultFont;
}

std::shared_ptr<Font> Font::SystemFallback(char32_t character) {
    Caches& c = GetCaches();
    // Tested before the cache, so switching fallback off takes effect at once and switching it on
    // again finds earlier results in place.
    if (!c.systemFallback) return nullptr;
    if (auto it = c.systemByCharacter.find(character); it != c.systemByCharacter.end()) return it->second;
    std::shared_ptr<Font> font;
    if (auto file = platform::Fonts::FindForCharacter(character)) font = OpenInstalled(*file);
    // The suggested font is checked through SDL_ttf itself; one that lacks the glyph there is
    // recorded as none.
    if (font && !font->HasGlyph(character)) font = nullptr;
    c.systemByCharacter[character] = font;
    return font;
}

void Font::SetSystemFallbackEnabled(bool enabled) { GetCaches().systemFallback = enabled; }
bool Font::SystemFallbackEnabled() { return GetCaches().systemFallback; }

// The size is clamped before the key is made, so 2000 and 1024 share one face. A failed open is
// cached as null and not retried.
TTF_Font* Font::Face(int pixelSize, int style) const {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto key = std::make_pair(pixelSize, style);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    EnsureTtf();
    // SDL reads straight from this memory without copying, so bytes_ must outlive every face. The
    // destructor closes the faces in its body, before the members are destroyed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size()));
    // The argument 1 hands the stream to SDL_ttf, which closes it with the face or when opening
    // fails.
    TTF_Font* face = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex_) : nullptr;
    if (face) {
        TTF_SetFontStyle(face, style);
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    }
    faces_[key] = face;
    return face;
}

bool Font::HasGlyph(char32_t character) const {
    if (auto it = coverage_.find(character); it != coverage_.end()) return it->second;
    TTF_Font* face = Face(kCoverageSize, kStyleNormal);
    const bool has = face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(character)) != 0;
    coverage_[character] = has;
    return has;
}

const Font* Font::FindGlyphFont(char32_t character) const {
    std::vector<const Font*> visited;
    return FindGlyphFont(character, visited);
}

// Searches depth first: if A falls back to B and C, and B to D, the order is A, B, D, C. `visited`
// is shared by all branches, so a font reachable by two paths is tested once.
const Font* Font::FindGlyphFont(char32_t character, std::vector<const Font*>& visited) const {
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) return nullptr;  // a cycle of fallbacks
    visited.push_back(this);
    if (HasGlyph(character)) return this;
    for (const auto& fallback : fallbacks_) {
        if (fallback) {
            if (const Font* f = fallback->FindGlyphFont(character, visited)) return f;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
