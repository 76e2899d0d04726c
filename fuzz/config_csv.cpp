// Feeds one file's text to every configuration class and to the cell value types. A ConfigParseError is
// the parser's answer to bad content; anything else escaping, or a sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "config/ad_const.h"
#include "config/audio_config_table.h"
#include "config/config_error.h"
#include "config/game_play_const.h"
#include "config/game_view_const.h"
#include "config/level_config_table.h"
#include "config/level_stage_config_table.h"
#include "config/value_configs.h"
#include "engine/core/log.h"

namespace {

using Tolmar::CSVConfig::ConfigBase;
using Tolmar::CSVConfig::ConfigParseError;

// Null means the text was refused, so callers query only objects whose parsing ran to its end.
// Catching this one type is deliberate in effect: a wider catch would hide the faults the fuzzer
// looks for.
template <class T>
std::unique_ptr<T> Parse(std::string_view text) {
    auto config = std::make_unique<T>();
    try {
        config->ParseConfigure(text);
    } catch (const ConfigParseError&) {
        return nullptr;
    }
    return config;
}

// Extra arguments follow the text into Parse, as the '|' does for IntPair. The value itself is
// dropped.
template <class Value, class... Args>
void ParseValue(std::string_view text, Args... args) {
    try {
        (void)Value::Parse(text, args...);
    } catch (const ConfigParseError&) {
    }
}

}  // namespace

// libFuzzer calls this once, before the first input. Without the two settings, logging would slow
// down every run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleOutput(false);
    ConfigBase::ErrorLogger = [](const std::string& text) { (void)text.size(); };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view covers the fuzzer's own buffer, which has no terminating zero, so the parsers must
    // go by its length.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto levels = Parse<App::Config::LevelConfigTable>(text)) {
        // Goes on to the data worked out from a parsed row, not just the parsing.
        for (const auto& [id, level] : levels->Rows()) (void)level->GetTargetListBySegment();
        (void)levels->GetRowData(-1);
    }
    if (auto stages = Parse<App::Config::LevelStageConfigTable>(text)) (void)stages->GetRowCount();
    if (auto audio = Parse<App::Config::AudioConfigTable>(text)) (void)audio->GetRowData("");
    (void)Parse<App::Config::GamePlayConst>(text);
    (void)Parse<App::Config::GameViewConst>(text);
    (void)Parse<App::Config::AdConst>(text);
    // The value types read single cells, so only short inputs reach them: 63 bytes do, 64 do not.
    if (size < 64) {
        ParseValue<Tolmar::CSVConfig::ColorConfig>(text);
        ParseValue<Tolmar::CSVConfig::ColorHexConfig>(text);
        ParseValue<Tolmar::CSVConfig::RangeIntConfig>(text);
        ParseValue<Tolmar::CSVConfig::IntPair>(text, '|');
        ParseValue<Tolmar::CSVConfig::FloatPair>(text);
    }
    return 0;
}
