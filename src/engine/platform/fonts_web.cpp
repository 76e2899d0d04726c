// Fonts in the browser: the page's packaged files in /fonts (scripts/web-build puts the game's fonts there,
// the Chinese and Japanese ones cut to the characters the language tables use). A family is the file whose
// name is the family without spaces ("DejaVu Sans" is DejaVuSans.ttf).

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <system_error>

#include "engine/platform/fonts.h"

namespace engine::platform {

namespace {

const std::filesystem::path kFontFolder = "/fonts";

std::string Squeezed(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Each file opened once, to ask it for characters; a file that does not open is asked nothing.
TTF_Font* Opened(const std::filesystem::path& file) {
    static std::map<std::filesystem::path, TTF_Font*> fonts;
    if (auto it = fonts.find(file); it != fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    return fonts[file] = TTF_OpenFont(file.c_str(), 12);
}

}  // namespace

std::vector<std::filesystem::path> Fonts::InstalledFontFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kFontFolder, ec)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(ec) && (extension == ".ttf" || extension == ".otf" || extension == ".ttc")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<FontFile> Fonts::FindByFamily(std::string_view family) {
    const std::string wanted = Squeezed(family);
    for (const auto& file : InstalledFontFiles()) {
        if (Squeezed(file.stem().string()) == wanted) return FontFile{file, 0};
    }
    return std::nullopt;
}

std::optional<FontFile> Fonts::FindForCharacter(char32_t character) {
    for (const auto& file : InstalledFontFiles()) {
        TTF_Font* font = Opened(file);
        if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(character))) return FontFile{file, 0};
    }
    return std::nullopt;
}

}  // namespace engine::platform
