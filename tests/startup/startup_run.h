#pragma once
// The real start-up, headless, from the start scene of the built resources over a packaged content folder
// (by default the assetpack the content target builds next to the test binary), with everything it
// announces recorded frame by frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/platform/paths.h"
#include "events/event_subscriber.h"

namespace startuptest {

template <class T>
struct AtFrame {
    T value;
    int64_t frame;
};

struct ScreenRequest {
    std::string path;
    int32_t layer;
    int64_t frame;
};

// The content the content target builds: assetpack next to the test program.
std::filesystem::path BuiltAssetpack();
// The content password of assets/content.json.
std::string SourcePassword();
// Whether the content has a main screen to open (its template is in assets/bundles/ui/main).
bool MainLayerAvailable();

class StartupRun : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Instantiates the start scene (read from `packaged`/resources) and starts recording. Seeds with 1234.
    void Begin(const std::filesystem::path& packaged = BuiltAssetpack());
    // Steps frames until the start-up is over, at most `limit`: the main screen is on layer 33 and the loading
    // layer is empty (or, without a main screen in the content, it was asked for and the loading layer is empty).
    void RunUntilMainScreen(int limit = 600);
    bool MainScreenShown() const;
    bool MainScreenRequested() const;

    std::vector<std::string> Infos() const;
    std::vector<float> Progress() const;

    engine::Node* scene_ = nullptr;
    std::vector<AtFrame<float>> progress_;
    std::vector<AtFrame<std::string>> infos_;
    std::vector<std::string> timedSteps_;
    std::vector<ScreenRequest> requests_;
    std::vector<std::string> failures_;

private:
    Tolmar::EventCenter::EventSubscriber subscriber_;
};

}  // namespace startuptest
