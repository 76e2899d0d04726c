/*
 * Answers questions about the device: its identifier, screen, safe area, model and language. All
 * but the language live in one process-wide state behind a mutex, where setters replace the
 * defaults and Reset restores them. The identifier is read from a file in the writable folder, or
 * else recovered through the caller's callback or made at random, then cached for as long as that
 * folder stays the same. The file carries a check beside the identifier, so damage is noticed and
 * the old file set aside before a new one is written. The language comes from the environment at
 * each call.
 */
#include "engine/platform/device.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/crypto.h"
#include "engine/platform/paths.h"

namespace engine::platform {
namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr char kIdentifierFile[] = "device-id";

// The mutex guards all the other fields; code outside takes it before touching them.
struct DeviceState {
    std::mutex mutex;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    // None means the whole screen, worked out when asked.
    std::optional<Rect> safeArea;
    // None means that Model asks the system.
    std::optional<std::string> model;
    std::filesystem::path identifierFolder;  // where `identifier` was read from
    std::string identifier;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// The casts matter: passing a negative char to std::isspace is undefined behaviour.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

constexpr size_t kCheckDigits = 8;

// Eight hexadecimal digits of the MD5, enough to notice a cut or garbled file.
std::string Check(std::string_view identifier) { return Md5Hex(identifier).substr(0, kCheckDigits); }

bool IsLegacyIdentifier(std::string_view text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The identifier the file holds, or none when it does not check.
std::optional<std::string> ParseIdentifierFile(std::string_view text) {
    text = Trim(text);
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        // Only the exact form earlier builds wrote: anything shorter may be a truncated file.
        if (IsLegacyIdentifier(text)) return std::string(text);
        return std::nullopt;
    }
    // A valid identifier contains no blank, so the first one is the separator. Anything extra
    // further on becomes part of the check and makes the comparison fail.
    std::string_view identifier = text.substr(0, blank);
    std::string_view check = text.substr(blank + 1);
    if (!Device::IsValidIdentifier(identifier) || check != Check(identifier)) return std::nullopt;
    return std::string(identifier);
}

// A failed write is logged and not passed on, because the identifier in memory can still serve
// this run.
void WriteIdentifier(const std::filesystem::path& file, const std::string& identifier) {
    try {
        // The joined string is a temporary that AsBytes only points into; it lives until the whole
        // call has returned. The line break is trimmed off again on reading.
        WriteFileAtomically(file, AsBytes(identifier + " " + Check(identifier) + "\n"));
    } catch (const std::filesystem::filesystem_error& e) {
        Debug::LogError("Device identifier file \"" + file.string() + "\" cannot be written (" + e.code().message() +
                        "); the identifier lasts only for this run");
    }
}

// Tries the file, then the caller's recovery, then random bytes. A file that does not exist leaves
// `problem` empty, which separates a first run from a damaged or unreadable file in the steps
// below.
std::string ReadOrMakeIdentifier(const std::filesystem::path& file, const Device::Recovery& recover) {
    std::string problem;
    try {
        if (std::optional<Bytes> data = ReadFileIfExists(file)) {
            std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
            if (std::optional<std::string> identifier = ParseIdentifierFile(text)) {
                // No blank means the older form without a check, so the file is rewritten with one
                // and the identifier kept.
                if (Trim(text).find(' ') == std::string_view::npos) WriteIdentifier(file, *identifier);
                return *identifier;
            }
            problem = "is damaged";
        }
    } catch (const std::filesystem::filesystem_error& e) {
        problem = "cannot be read (" + e.code().message() + ")";
    }
    std::string message;
    if (!problem.empty()) {
        message = "Device identifier file \"" + file.string() + "\" " + problem;
        try {
            // Moves the bad file away before WriteIdentifier puts a new one in its place. If the
            // move throws, nothing has been appended yet, so the handler's text follows on
            // directly.
            message += "; kept as " + SetAside(file).filename().string();
        } catch (const std::filesystem::filesystem_error& e) {
            message += " and cannot be moved aside (" + e.code().message() + ")";
        }
    }
    std::optional<std::string> recovered = recover ? recover() : std::nullopt;
    // An invalid identifier must not be stored: ParseIdentifierFile would reject it at the next
    // start and report the file as damaged.
    if (recovered && !Device::IsValidIdentifier(*recovered)) recovered.reset();
    // 16 random bytes give 32 hexadecimal digits, which IsValidIdentifier accepts.
    std::string identifier = recovered ? *recovered : ToHex(RandomBytes(16));
    WriteIdentifier(file, identifier);
    // Taking an identifier back is logged even when the file was merely missing. A new one is
    // logged only after a problem, so an ordinary first run stays silent.
    if (recovered) {
        Debug::LogWarning((message.empty() ? "Device identifier file \"" + file.string() + "\" is missing" : message) +
                          "; the identifier " + identifier + " is taken back from the player's data");
    } else if (!message.empty()) {
        Debug::LogError(message + "; no player data names an identifier, so a new one is made");
    }
    return identifier;
}

bool AllLetters(std::string_view text) {
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return !text.empty();
}

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return !text.empty();
}

}  // namespace

// Accepts 1 to 128 letters, digits, '-' and '_'. The identifier file depends on blanks being
// refused, since a blank ends the identifier there.
bool Device::IsValidIdentifier(std::string_view text) {
    if (text.empty() || text.size() > 128) return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

// `recover` runs while the mutex is held, so it must not call back into Device functions that lock
// it, such as Model or ScreenWidth; std::mutex is not recursive.
std::string Device::UniqueIdentifier(const Recovery& recover) {
    const std::filesystem::path folder = Paths::WritableFolder();
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // A changed writable folder makes the cached identifier stale, and the new folder's file is
    // consulted.
    if (s.identifier.empty() || s.identifierFolder != folder) {
        s.identifier = ReadOrMakeIdentifier(folder / kIdentifierFile, recover);
        s.identifierFolder = folder;
    }
    return s.identifier;
}

// Normalises a locale to a tag, or gives an empty string if any piece is unfit: "de_DE.UTF-8"
// becomes "de-DE", and "zh_hant_tw" becomes "zh-Hant-TW".
std::string Device::LanguageTagFromLocale(std::string_view locale) {
    // Drop the codeset and the modifier: language[_territory][.codeset][@modifier].
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return {};
    std::string tag;
    size_t start = 0;
    // With <= a trailing separator yields one more, empty piece, so "de_" is rejected. After the
    // last real piece `start` is size + 1, which ends the loop.
    for (int part = 0; start <= locale.size(); ++part) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        std::string_view piece = locale.substr(start, end - start);
        std::string word(piece);
        if (part == 0) {
            // An empty locale also ends here, as its only piece has length 0.
            if (piece.size() < 2 || piece.size() > 3 || !AllLetters(piece)) return {};
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (piece.size() == 4 && AllLetters(piece)) {
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Four letters are a script, written with one capital: "HANT" becomes "Hant".
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        } else if ((piece.size() == 2 && AllLetters(piece)) || (piece.size() == 3 && AllDigits(piece))) {
            // A territory is two letters or three digits; toupper leaves digits alone, so "es_419"
            // becomes "es-419".
            for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else {
            return {};
        }
        if (!tag.empty()) tag += '-';
        tag += word;
        start = end + 1;
    }
    return tag;
}

std::string Device::SystemLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        // LANGUAGE is a priority list: "de_DE:en".
        std::string_view list = value;
        // Unusable entries are passed over: "C:de_DE" gives "de-DE". If a variable yields nothing,
        // the next one is tried, and LANG=C alone ends at the default.
        while (!list.empty()) {
            size_t colon = list.find(':');
            std::string tag = LanguageTagFromLocale(list.substr(0, colon));
            if (!tag.empty()) return tag;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    return "en-US";
}

std::string Device::SystemLanguageName() { return LanguageNameFromTag(SystemLanguage()); }

std::string Device::LanguageNameFromTag(std::string_view tag) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},     {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},  {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},    {"el", "Greek"},
        {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"}, {"id", "Indonesian"},
        {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},    {"lv", "Latvian"},
        {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    // The lookup is case-sensitive and expects the lower-case language that LanguageTagFromLocale
    // produces. Without a '-' the whole tag is the language.
    const std::string_view language = tag.substr(0, tag.find('-'));
    if (language == "zh") {
        // Traditional where the script says so or the territory writes it.
        for (std::string_view traditional : {"-Hant", "-TW", "-HK", "-MO"}) {
            if (tag.find(traditional) != std::string_view::npos) return "ChineseTraditional";
        }
        // Plain "zh" and "zh-CN" both end here.
        return "ChineseSimplified";
    }
    for (const auto& [code, name] : kNames) {
        if (code == language) return std::string(name);
    }
    return "Unknown";
}

int Device::ScreenWidth() {
    std::lock_guard lock(State().mutex);
    return State().width;
}

int Device::ScreenHeight() {
    std::lock_guard lock(State().mutex);
    return State().height;
}

// Both values change under one lock, so SafeArea cannot combine an old width with a new height.
void Device::SetScreenSize(int width, int height) {
    std::lock_guard lock(State().mutex);
    State().width = width;
    State().height = height;
}

Rect Device::SafeArea() {
    std::lock_guard lock(State().mutex);
    const DeviceState& s = State();
    // Computed at each call, so without a set area the result follows later size changes; at the
    // defaults it is 0, 0, 1080, 1920.
    return s.safeArea.value_or(Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)});
}

void Device::SetSafeArea(std::optional<Rect> area) {
    std::lock_guard lock(State().mutex);
    State().safeArea = area;
}

std::string Device::Model() {
    {
        // The inner scope releases the mutex before the file is read, so slow I/O does not hold up
        // other callers.
        std::lock_guard lock(State().mutex);
        if (State().model) return *State().model;
    }
    std::ifstream file("/sys/class/dmi/id/product_name");
    std::string name;
    // Where the file cannot be opened, getline leaves `name` empty and the model is an empty
    // string.
    std::getline(file, name);
    return std::string(Trim(name));
}

void Device::SetModel(std::optional<std::string> model) {
    std::lock_guard lock(State().mutex);
    State().model = std::move(model);
}

void Device::Reset() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.width = kDefaultWidth;
    s.height = kDefaultHeight;
    s.safeArea.reset();
    s.model.reset();
    // Forgets just the cached copy; the file stays, so the next UniqueIdentifier call reads it
    // again.
    s.identifier.clear();
    s.identifierFolder.clear();
}

}  // namespace engine::platform
