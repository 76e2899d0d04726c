/*
 * Reads the settings file of the source root into ContentSettings and decides by pattern which
 * bundles are encrypted, remote or paged. ReadSettings reports a bad value with its line and
 * carries on, so one run can show several problems. It returns settings even then, so the caller
 * must look at the Diagnostics before relying on them. A missing file is no error and gives the
 * defaults.
 */
#include "pack/settings.h"

#include "engine/bundle/archive_path.h"

namespace pack {

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    // Greedy matching with backtracking to the last "*", linear for patterns like these.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; its place and the current name position are kept
            // for a retry.
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching restarts behind
            // it. For "*ab" on "aab", the first "a" matches, "b" fails on the second "a", and the
            // retry from position 1 matches "ab".
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

namespace {

bool MatchesAny(const std::vector<BundlePattern>& patterns, const std::string& bundle) {
    for (const BundlePattern& pattern : patterns) {
        if (MatchesPattern(pattern.pattern, bundle)) return true;
    }
    return false;
}

}  // namespace

bool ContentSettings::IsEncrypted(const std::string& bundle) const { return MatchesAny(encrypted, bundle); }
bool ContentSettings::IsRemote(const std::string& bundle) const { return MatchesAny(remote, bundle); }
bool ContentSettings::IsPaged(const std::string& bundle) const { return MatchesAny(paged, bundle); }

ContentSettings ReadSettings(const std::filesystem::path& sourceRoot, Diagnostics& diagnostics) {
    ContentSettings settings;
    const std::filesystem::path file = sourceRoot / kSettingsFileName;
    if (!std::filesystem::exists(file)) return settings;
    settings.file = file;
    auto text = ReadTextFile(file, diagnostics);
    if (!text) return settings;
    settings.text = *text;
    auto root = ParseJson(file, *text, diagnostics);
    if (!root) return settings;
    if (!root->is_object()) {
        diagnostics.Error(file, "must hold a JSON object", 1);
        return settings;
    }
    auto fail = [&](const std::string& key, const std::string& problem) {
        diagnostics.Error(file, "\"" + key + "\" " + problem, LineOfJsonString(*text, key));
    };
    // The output keeps its default unless the path is accepted.
    auto readPath = [&](const std::string& key, const nlohmann::json& value, std::string& out) {
        if (!value.is_string()) return fail(key, "must be a string");
        const std::string path = value.get<std::string>();
        if (auto problem = engine::ArchivePathProblem(path)) return fail(key, "is refused: " + *problem);
        out = path;
    };
    // A bad item is reported and skipped while the others are kept. Each pattern remembers its
    // line for later messages.
    auto readList = [&](const std::string& key, const nlohmann::json& value, std::vector<BundlePattern>& out) {
        if (!value.is_array()) return fail(key, "must be an array of bundle names or patterns");
        for (const auto& item : value) {
            if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
                fail(key, "must hold non-empty strings");
                continue;
            }
            const std::string pattern = item.get<std::string>();
            out.push_back({pattern, LineOfJsonString(*text, pattern)});
        }
    };
    for (const auto& [key, value] : root->items()) {
        if (key == "versionNum") {
            // The type test must come first, since get throws on a value such as a string. Reading
            // 64 bits lets 2147483648 be refused rather than wrapped.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > INT32_MAX) {
                fail(key, "must be an integer from 0 to 2147483647");
            } else {
                settings.versionNum = value.get<int>();
            }
        } else if (key == "bundleRelativePath") {
            readPath(key, value, settings.bundleRelativePath);
            // rfind at position 0 is a prefix test. With the slash included, "resources/x" is
            // refused but "resources2" is allowed.
            if (settings.bundleRelativePath == "resources" || settings.bundleRelativePath.rfind("resources/", 0) == 0) {
                fail(key, "must not lie in the resources folder, which holds the catalogue");
            }
        } else if (key == "cataloguePath") {
            readPath(key, value, settings.cataloguePath);
        } else if (key == "password") {
            if (!value.is_string()) {
                fail(key, "must be a string");
            } else {
                settings.password = value.get<std::string>();
            }
        } else if (key == "encrypted") {
            readList(key, value, settings.encrypted);
        } else if (key == "remote") {
            readList(key, value, settings.remote);
        } else if (key == "paged") {
            readList(key, value, settings.paged);
        } else if (key == "sprites") {
            if (!value.is_object()) {
                fail(key, "must be an object of sprite settings");
                continue;
            }
            for (const auto& [spriteKey, spriteValue] : value.items()) {
                (void)spriteValue;
                if (!IsSpriteSettingKey(spriteKey)) fail(spriteKey, "is not a sprite setting");
            }
            ApplySpriteSettings(value, file, *text, settings.sprites, diagnostics);
        } else {
            fail(key,
                 "is not a content setting (known: versionNum, bundleRelativePath, cataloguePath, password, "
                 "encrypted, remote, paged, sprites)");
        }
    }
    // Checked after the loop, because "encrypted" can be visited before "password".
    if (!settings.encrypted.empty() && settings.password.empty()) {
        fail("encrypted", "needs a non-empty \"password\" to encipher with");
    }
    // The size counts bytes, so a non-ASCII letter counts more than once. This is a warning, so
    // the build goes on.
    if (settings.password.size() > 16) {
        diagnostics.Warning(file, "\"password\" is longer than 16 bytes; XXTEA keys use only the first 16",
                            LineOfJsonString(*text, "password"));
    }
    return settings;
}

}  // namespace pack
