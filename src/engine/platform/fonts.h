#pragma once
// Installed fonts, through fontconfig: every font file of the system, the best file for a family name, and
// a file that covers a given character (what labels fall back to for glyphs their own fonts lack).

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::platform {

struct FontFile {
    std::filesystem::path path;
    int index = 0;  // the face within a collection file (.ttc)

    bool operator==(const FontFile&) const = default;
};

class Fonts {
public:
    // Every installed font file (scalable outlines only), sorted by path, each once.
    static std::vector<std::filesystem::path> InstalledFontFiles();
    // The installed face fontconfig matches best for the family ("DejaVu Sans", "WenQuanYi Micro Hei");
    // none when fontconfig cannot be used or finds no font at all.
    static std::optional<FontFile> FindByFamily(std::string_view family);
    // An installed face that has a glyph for `character`; none when no installed font has one.
    static std::optional<FontFile> FindForCharacter(char32_t character);
};

}  // namespace engine::platform
