/*
 * Gives the table keys used from C++ compile-time names, so a misspelt name fails to compile
 * instead of missing at run time. Each constant holds the exact string that a lookup compares, and
 * one array repeats the constants so that they can be walked as a set.
 */
#pragma once
// The text keys the code looks up itself; the screen templates name the rest on their localised components.
// findscape-pack checks that every language table has all of them.

namespace Language::Keys {

// The text under this key is parsed as an asset reference to a font. It is tried before
// FontNameAndroid, whose text is matched against the file names of installed fonts.
inline constexpr const char* FontExtra = "default_font_extra";
inline constexpr const char* FontNameAndroid = "default_font_name_android";
inline constexpr const char* LoadingInitialize = "UI_Loading_Initialize";
inline constexpr const char* LoadingLoadConfig = "UI_Loading_LoadConfig";
inline constexpr const char* LoadingLoadResource = "UI_Loading_LoadResource";
inline constexpr const char* LoadingCompleted = "UI_Loading_Completed";
inline constexpr const char* LoadingStorageProblem = "UI_Loading_StorageProblem";
inline constexpr const char* LoadingConfigProblem = "UI_Loading_ConfigProblem";
inline constexpr const char* TipSaveFailed = "UI_Tip_SaveFailed";
inline constexpr const char* MainLevel = "UI_Main_Level";
inline constexpr const char* StageClearTitle = "UI_StageClear_Title";
inline constexpr const char* SettingsVersion = "UI_Settings_Version";
// This key is a phrase with spaces. Lookups compare whole strings, so the table must spell it
// exactly like this, capitals included.
inline constexpr const char* NoAdAvailable = "No AD available";
inline constexpr const char* HowToPlayLook = "UI_HowToPlay_Look";
inline constexpr const char* HowToPlayFind = "UI_HowToPlay_Find";
inline constexpr const char* HowToPlayHint = "UI_HowToPlay_Hint";
inline constexpr const char* HowToPlayNext = "UI_HowToPlay_Next";
inline constexpr const char* HowToPlayDone = "UI_HowToPlay_Done";
inline constexpr const char* DownloadProgress = "UI_Download_Progress";
inline constexpr const char* DownloadPlayOlder = "UI_DownloadFail_PlayOlder";
inline constexpr const char* DownloadFailNoConnection = "UI_DownloadFail_NoConnection";
inline constexpr const char* DownloadFailTooSlow = "UI_DownloadFail_TooSlow";
inline constexpr const char* DownloadFailNoSpace = "UI_DownloadFail_NoSpace";
inline constexpr const char* DownloadFailDamaged = "UI_DownloadFail_Damaged";

// The array is written by hand: a constant added above is not part of it until it is listed here
// too. Its length follows from the initialiser.
inline constexpr const char* CodeKeys[] = {
    FontExtra,
    FontNameAndroid,
    LoadingInitialize,
    LoadingLoadConfig,
    LoadingLoadResource,
    LoadingCompleted,
    LoadingStorageProblem,
    LoadingConfigProblem,
    TipSaveFailed,
    MainLevel,
    StageClearTitle,
    SettingsVersion,
    NoAdAvailable,
    HowToPlayLook,
    HowToPlayFind,
    HowToPlayHint,
    HowToPlayNext,
    HowToPlayDone,
    DownloadProgress,
    DownloadPlayOlder,
    DownloadFailNoConnection,
    DownloadFailTooSlow,
    DownloadFailNoSpace,
    DownloadFailDamaged,
};

}  // namespace Language::Keys
