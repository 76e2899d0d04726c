// The sound-key check of the content build: a good audio table passes; a row naming no clip, a table the
// game refuses (a key listed twice, a volume that is no number) and a template's click sound that is no key
// are refused, naming the file and the line or the key.
#include <gtest/gtest.h>

#include "tools/pack/content_fixture.h"

namespace {

constexpr const char* kTable = "bundles/config/tables/AudioConfig.csv";
constexpr const char* kTemplate = "bundles/ui/main/Screen.template.json";

const std::string kHeader =
    "#Id,Asset,Volume,Interval,Load\n$string,AssetRef,float,float,bool\n%key,clip,volume,interval,preload\n";

std::string ButtonWithSound(const std::string& key) {
    return R"({"name": "Screen", "components": [{"type": "SelectableAudioPlayer", "_clickSound": ")" + key + R"("}]})";
}

void WriteContent(test::ContentTree& tree) {
    tree.Write("content.json", R"({"versionNum": 1})");
    tree.Write("bundles/audio/sfx/click.wav", test::MakeWav());
    tree.Write(kTable, kHeader + "button_click,audio/sfx/click,0.7,0.05,True\n");
    tree.Write(kTemplate, ButtonWithSound("button_click"));
}

TEST(SoundChecks, AGoodTablePasses) {
    test::ContentTree tree;
    WriteContent(tree);
    EXPECT_EQ(tree.Pack(true).exitCode, 0) << tree.Errors();
}

using Break = test::ContentBreak;

class SoundCheckBreaks : public testing::TestWithParam<Break> {};

TEST_P(SoundCheckBreaks, RefuseNamingTheFileAndTheLineOrKey) { test::ExpectCheckRefuses(GetParam(), WriteContent); }

const Break kBreaks[] = {
    {"ARowNamingNoClip", kTable,
     kHeader + "button_click,audio/sfx/click,0.7,0.05,True\nfanfare,audio/sfx/fanfare,1,,False\n",
     "AudioConfig.csv:5: error:", "sound 'fanfare' names 'audio/sfx/fanfare', which is no audio clip of the content"},
    {"AKeyListedTwice", kTable,
     kHeader + "button_click,audio/sfx/click,0.7,0.05,True\nbutton_click,audio/sfx/click,1,,False\n",
     "AudioConfig.csv: error:", "the game refuses it: AudioConfig line 5: duplicate key \"button_click\""},
    {"AVolumeThatIsNoNumber", kTable, kHeader + "button_click,audio/sfx/click,loud,0.05,True\n",
     "AudioConfig.csv: error:", "the game refuses it: AudioConfig line 4, column 3: \"loud\" is not a number"},
    {"AClickSoundThatIsNoKey", kTemplate, ButtonWithSound("button_clack"), "Screen.template.json",
     "click sound 'button_clack' is no key of the audio table"},
};

INSTANTIATE_TEST_SUITE_P(Checks, SoundCheckBreaks, testing::ValuesIn(kBreaks), test::BreakName);

}  // namespace
