#pragma once
// LevelsLayer: the levels screen, opened from the main screen. A grid of every level the player has reached
// (1 to the saved level, within the level table), each with its scene's picture (the content build's
// thumbnail of the level's background, ui/levels/LevelThumbnails) and its number, a tick on the levels won.
// Tapping one plays it: a level won before is a replay (see GameManager::OnGameEnd).

#include <memory>

#include "engine/bundle/sprite.h"
#include "engine/core/node.h"
#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "layers/popup_layer_content.h"
#include "widgets/ui_grid_view.h"

namespace App::UI {

class LevelsLayer : public Veltrin::UI::Layer::PopupLayerContent {
public:
    static constexpr const char* ResourcePath = "ui/levels/LevelsLayer";
    static constexpr const char* ThumbnailBundle = "ui/levels";
    static constexpr const char* ThumbnailAtlas = "LevelThumbnails";

    // Loads the screen onto the pop-up layer without waiting.
    static void Create();
    // The levels it shows: 1 to the saved level, or to the table's last level once every level is won.
    static int ReachedLevelCount();

    // Closes the screen and starts the level.
    void PlayLevel(int level);

    Utility::UIGridView* Grid() const { return _grid.TryGet(); }

    static void Register(engine::Registration<LevelsLayer>& r);

protected:
    void Start() override;

private:
    class Cells;
    engine::Task<> LoadThumbnailsAsync();
    void Fill(engine::Node& cell, int level);

    engine::Ptr<Utility::UIGridView> _grid;
    engine::Ptr<engine::Node> _cell;
    std::shared_ptr<engine::SpriteAtlas> _thumbnails;
    bool _leaving = false;
};

}  // namespace App::UI
