#pragma once
// Game: the rules and the state of one level being played. Its segments come from the level row: the
// target sequence split by the segment counts. Three slots hold the active targets; collecting one refills
// its slot from the same segment; a wrong tap costs one of five hit points. Every change goes out as a
// gameplay event (gameplay_events.h) with the Game as sender, on the global dispatcher.
//
// The game manager makes one per level played and has it build the level's scene (LoadGameAsync).

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/level_config_table.h"
#include "engine/bundle/sprite.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "events/event_dispatcher.h"

namespace App::GamePlay {

class LevelSceneConfig;

// A level's content does not fit: the message names the level's scene path and the member at fault.
class LevelContentError : public std::runtime_error {
public:
    explicit LevelContentError(const std::string& what) : std::runtime_error(what) {}
};

class Game : public Tolmar::EventCenter::IEventSender {
public:
    static constexpr int32_t ActiveTargetCount = 3;

    explicit Game(App::Config::LevelConfig config);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Tolmar::EventCenter::EventDispatcher& Dispatcher() const override {
        return Tolmar::EventCenter::EventDispatcher::Global();
    }

    int32_t HP() const { return _hp; }
    int32_t LevelID() const { return _levelID; }
    const App::Config::LevelConfig& LevelConfig() const { return _levelConfig; }
    // Per slot the active target's id, 0 for an empty slot; empty until the first StartSegment.
    const std::vector<int32_t>& ActiveTargets() const { return _activeTargets; }
    // The level's scene node and its background, once LoadGameAsync has built them.
    engine::Transform* Root() const { return _root.TryGet(); }
    engine::render::SpriteRenderer* BackgroundRenderer() const { return _backgroundRenderer.TryGet(); }
    // LevelLoadedEvent has gone out: the scene is built and on screen.
    bool Announced() const { return _announced; }

    // The first segment that still has targets, or -1 when all are done.
    int32_t CurrentSegment() const;
    int32_t SegmentCount() const { return static_cast<int32_t>(_levelConfig.TargetSegment.size()); }
    int32_t GetSegmentFullTargetCount(int32_t segment) const;
    int32_t GetSegmentRemainingTargetCount(int32_t segment) const;

    // The next target of the current segment that is in no slot; id is 0 when there is none.
    bool TryGetNextTarget(int32_t& id) const;
    // Fills the slots for the current segment, then sends LevelSegmentStartedEvent.
    void StartSegment();
    // Removes a collected target of the current segment, refills its slot, ends the segment or the level.
    void CollectTarget(int32_t targetID);
    // Fills one empty slot; gives the slot's id (0 when it stays empty).
    int32_t FillActiveTargetSlot(int32_t slotIndex);
    // A tap that hit nothing, at a world position: one hit point less; at 0 or less the level is lost.
    void HitWrongTarget(engine::Vector2 position);
    void RestoreHp(int32_t addHp);

    // The sprite of a target of the sequence, kept when the scene was built; null for any other id.
    std::shared_ptr<engine::Sprite> GetTargetSprite(int32_t targetID) const;

    // The OnGameEnd multicast: told true when the level is won, false when it is lost.
    engine::Signal<Game&, bool>& GameEndHandlers() { return _onGameEnd; }

    // Builds the level's scene under `root`, waits a frame (and for its background to reach the GPU), then
    // sends LevelLoadedEvent. Content faults raise LevelContentError naming the level's scene path and the
    // member. Unloaded meanwhile, it ends without announcing the level, holding nothing.
    engine::Task<> LoadGameAsync(engine::Transform* root, engine::CancellationToken token);
    // Gives back the level's bundles and its scene description and destroys the scene node.
    void UnloadGame();

private:
    using SpriteMap = std::unordered_map<std::string, std::shared_ptr<engine::Sprite>>;
    // The scene under the root from a description that holds its rules (LevelSceneConfig::Validate, every
    // id of the sequence a target) and the loaded sprites: the background, one node per target of the
    // sequence, the covers of those targets.
    void BuildScene(const LevelSceneConfig& config, const std::shared_ptr<engine::Sprite>& background,
                    const SpriteMap& sprites);

    void OnGameEnd(bool win);
    // The slot holding the id, or -1.
    int32_t SlotOf(int32_t targetID) const;

    int32_t _hp = 5;
    std::vector<std::vector<int32_t>> _targets;
    int32_t _levelID = 0;
    App::Config::LevelConfig _levelConfig;
    std::vector<int32_t> _activeTargets;
    engine::Signal<Game&, bool> _onGameEnd{"game end handler"};

    std::string _loadedAtlasBundle;
    std::string _loadedBackgroundBundle;
    bool _sceneReferenceLoaded = false;
    bool _unloaded = false;
    bool _announced = false;
    engine::Ptr<engine::Transform> _root;
    engine::Ptr<engine::render::SpriteRenderer> _backgroundRenderer;
    std::unordered_map<int32_t, std::shared_ptr<engine::Sprite>> _targetSprites;
};

}  // namespace App::GamePlay
