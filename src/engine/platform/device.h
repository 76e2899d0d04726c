#pragma once
// Facts about the device: a stable identifier, the system language and the screen. The window and tests
// fill in what the desktop cannot know by itself. (Internet reachability is the HTTP layer's: Http.)

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine::platform {

class Device {
public:
    // 32 lower-case hexadecimal digits, made once from secure random bytes and kept in the file
    // "device-id" of the writable folder, so it stays the same across runs. The file holds the identifier,
    // a blank and the first 8 hexadecimal digits of its MD5, so a damaged file is told apart from another
    // identifier (a file of the identifier alone, as earlier builds wrote, is taken and rewritten).
    // A damaged or unreadable file is kept aside ("device-id.unreadable-<UTC time>"), and the identifier is
    // what `recover` finds (the player's data names it) or, without that, a new one; each case is logged.
    using Recovery = std::function<std::optional<std::string>()>;
    static std::string UniqueIdentifier(const Recovery& recover = {});
    // Whether the text can be an identifier: 1 to 128 letters, digits, "-" or "_".
    static bool IsValidIdentifier(std::string_view text);

    // The system language as a language tag ("zh-CN", "en-US", "de"), from the first of LANGUAGE, LC_ALL,
    // LC_MESSAGES and LANG that names a language; "en-US" when none does (unset, "C", "POSIX").
    static std::string SystemLanguage();
    // "zh_CN.UTF-8" -> "zh-CN", "sr_RS@latin" -> "sr-RS", "zh_Hans_CN" -> "zh-Hans-CN"; empty for "C" and
    // "POSIX" and for text that is not a locale name.
    static std::string LanguageTagFromLocale(std::string_view locale);
    // The system language by the platform's English name, as language lists name languages: "English",
    // "Japanese", "ChineseSimplified"; "Unknown" for a language the platform has no name for.
    static std::string SystemLanguageName();
    // "ja-JP" -> "Japanese", "zh-CN" and "zh-Hans" -> "ChineseSimplified", "zh-TW" -> "ChineseTraditional".
    static std::string LanguageNameFromTag(std::string_view tag);

    // Pixels; 1080 x 1920 until the window or a test sets them.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    // The part of the screen not covered by notches or rounded corners, in pixels from the lower-left
    // corner; the whole screen unless set. None goes back to the whole screen.
    static Rect SafeArea();
    static void SetSafeArea(std::optional<Rect> area);
    // The device's model name ("iPad13,4", "Pixel 7"): on the desktop the machine's product name from the
    // firmware tables when readable, else empty. None goes back to that.
    static std::string Model();
    static void SetModel(std::optional<std::string> model);

    // The defaults above, and forgets the identifier read from disk (tests change the writable folder).
    static void Reset();
};

}  // namespace engine::platform
