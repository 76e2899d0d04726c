/*
 * Answers font questions by building a fontconfig pattern, running a list or match query on it and
 * copying file paths and face indexes out of the result. Every query first passes Ready(), which
 * initialises fontconfig once, and then holds the one mutex from Lock() until it returns. The
 * strings found belong to fontconfig's patterns, so they are copied before those patterns are
 * destroyed.
 */
#include "engine/platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

namespace engine::platform {

namespace {

// fontconfig keeps one configuration for the process; its first load reads the font cache.
bool Ready() {
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

// Gives nullopt for a null pattern or one without a file name. The string stays owned by the
// pattern; FontFile takes a copy, so the caller may destroy the pattern afterwards.
std::optional<FontFile> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (!font || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    int index = 0;
    // A pattern without an index leaves 0, the first face.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

}  // namespace

std::vector<std::filesystem::path> Fonts::InstalledFontFiles() {
    std::vector<std::filesystem::path> files;
    if (!Ready()) return files;
    std::lock_guard lock(Lock());
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    // Drops repeated paths, and its ordering gives the sorted result.
    std::set<std::string> unique;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file) {
            unique.insert(reinterpret_cast<const char*>(file));
        }
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    files.assign(unique.begin(), unique.end());
    return files;
}

std::optional<FontFile> Fonts::FindByFamily(std::string_view family) {
    if (!Ready()) return std::nullopt;
    std::lock_guard lock(Lock());
    FcPattern* pattern = FcPatternCreate();
    // A string_view need not end in a null character, which fontconfig relies on.
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must precede FcFontMatch: this one applies the configured rules, such as
    // family aliases, and the next fills in properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The match is the closest font, so an unknown family can still give a file of another family.
    std::optional<FontFile> file = result == FcResultMatch ? FileOf(match) : std::nullopt;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

std::optional<FontFile> Fonts::FindForCharacter(char32_t character) {
    if (!Ready()) return std::nullopt;
    std::lock_guard lock(Lock());
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(character));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<FontFile> file;
    // Borrowed from `match`, so it is not destroyed here.
    FcCharSet* has = nullptr;
    // The match is only the closest font; keep it only when it really covers the character.
    if (result == FcResultMatch && match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, static_cast<FcChar32>(character))) {
        file = FileOf(match);
    }
    if (match) FcPatternDestroy(match);
    // The pattern holds its own reference to the set; this releases only the local one.
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace engine::platform
