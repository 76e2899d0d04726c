#include "app/level_start.h"

#include <cstdio>
#include <string>

#include "engine/core/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "events/event_center.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "widgets/how_to_play_layer.h"

namespace app {

using App::GamePlay::GameManager;

void LevelStart::Line(const std::string& text) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "frame %4lld  ", static_cast<long long>(engine::Time::FrameCount()));
    out_ << frame << text << '\n';
}

engine::Task<> LevelStart::StartNextFrame() {
    co_await engine::NextFrame();
    GameManager* manager = GameManager::Instance();
    // Straight into the level, as a designer wants it: the first-run guide is not shown on the way.
    App::UI::HowToPlayLayer::MarkShown();
    manager->LoadLevel(level_);
    if (manager->Game()) co_return;
    failed_ = true;
    Line("Level " + std::to_string(level_) + " not found");
}

void LevelStart::Attach() {
    loadFailed_ = GameManager::Instance()->OnLoadFailed().Connect([this](const std::string& message) {
        failed_ = true;
        Line(message);
    });
    subscriber_ = std::make_unique<Tolmar::EventCenter::EventSubscriber>();
    subscriber_->Subscribe(Tolmar::EventCenter::EventHandler<App::GamePlay::LevelLoadedEvent>(
        [this](App::GamePlay::LevelLoadedEvent& e) {
            announcedFrame_ = engine::Time::FrameCount();
            Line("level " + std::to_string(e.Game()->LevelID()) + " announced");
        }));
    if (level_ <= 0) return;
    Tolmar::Layer::LayerManager::Instance()->AddContentAddedListener(
        [this](Tolmar::Layer::LayerControllerBase& controller, Tolmar::Layer::LayerContent&) {
            if (controller.LayerOrder() != App::UI::LayerTag::Main || started_) return;
            started_ = true;
            Line("starting level " + std::to_string(level_));
            engine::Forget(StartNextFrame());
        });
}

}  // namespace app
