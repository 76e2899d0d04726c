/*
 * Fills a grid with the levels the player has reached and starts the one tapped. Start hides the
 * template cell and launches LoadThumbnailsAsync; once that load has ended, well or badly, the
 * grid gets a Cells controller, which hands each cell it is asked to show back to Fill. Fill reads
 * _thumbnails, so the atlas must be stored before the controller is set. A tap goes through
 * PlayLevel, where _leaving lets only the first one through.
 */
#include "screens/levels_layer.h"

#include <algorithm>
#include <string>

#include "config/config_manager.h"
#include "config/level_config_table.h"
#include "content/asset_bundle_manager.h"
#include "data/db.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/game_manager.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/owned_task.h"

namespace App::UI {

using App::GamePlay::GameManager;

// The grid's controller: one cell per level reached, filled by the screen.
class LevelsLayer::Cells : public Utility::IGridViewController {
public:
    // The count is taken once, so the grid keeps its length for as long as it uses this
    // controller.
    explicit Cells(LevelsLayer& layer) : _layer(&layer), _count(ReachedLevelCount()) {}
    engine::Node* GetItemTemplate() override {
        LevelsLayer* layer = _layer.TryGet();
        return layer ? layer->_cell.TryGet() : nullptr;
    }
    engine::Task<> OnItemShown(engine::Node* item, int index) override {
        // Grid indexes start at 0 and levels at 1, so index 4 fills the cell of level 5.
        if (LevelsLayer* layer = _layer.TryGet(); layer && item) layer->Fill(*item, index + 1);
        co_return;
    }
    int GetItemCount() override { return _count; }
    void OnDrag(float) override {}
    void OnEndDrag() override {}

private:
    engine::Ptr<LevelsLayer> _layer;
    int _count;
};

void LevelsLayer::Create() {
    engine::Forget(Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, ResourcePath));
}

// At least 1, so the grid has a cell even if the playable level comes out as zero.
int LevelsLayer::ReachedLevelCount() { return std::max(1, GameManager::PlayableLevel(App::Data::DB::User().Level())); }

void LevelsLayer::Start() {
    if (engine::Node* cell = _cell.TryGet()) cell->SetActive(false);
    ForgetOwned(this, LoadThumbnailsAsync());
}

engine::Task<> LevelsLayer::LoadThumbnailsAsync() {
    engine::Ptr<LevelsLayer> self = this;
    std::shared_ptr<engine::SpriteAtlas> atlas;
    try {
        atlas = co_await Tolmar::ABM::AssetBundleManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(
            ThumbnailBundle, ThumbnailAtlas);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("The levels' pictures could not be loaded: ") + error.what());
    }
    // The screen may have been destroyed while the atlas loaded, so no member may be touched
    // before this check.
    if (self.IsNull()) co_return;
    // Without its pictures the screen still lists the levels.
    _thumbnails = std::move(atlas);
    if (Utility::UIGridView* grid = _grid.TryGet()) grid->SetController(std::make_shared<Cells>(*this));
}

void LevelsLayer::Fill(engine::Node& cell, int level) {
    engine::Transform* root = cell.GetTransform();
    if (engine::Transform* number = root->Find("Badge/Number")) {
        if (auto* text = number->GetNode()->GetComponent<engine::ui::Text>()) text->SetText(std::to_string(level));
    }
    if (engine::Transform* picture = root->Find("Picture")) {
        if (auto* image = picture->GetNode()->GetComponent<engine::ui::Image>()) {
            std::shared_ptr<engine::Sprite> sprite =
                _thumbnails ? _thumbnails->GetSprite(std::to_string(level)) : nullptr;
            image->SetSprite(engine::Ptr<engine::Sprite>(sprite.get()));
            // With no sprite, alpha 0 hides the picture; white is set again when the cell is later
            // filled with one that exists.
            image->SetColor(sprite ? engine::Color::White() : engine::Color{1, 1, 1, 0});
        }
    }
    // With a saved level of 5, levels 1 to 4 get the tick and 5, still to be won, does not.
    if (engine::Transform* done = root->Find("Done")) done->GetNode()->SetActive(level < App::Data::DB::User().Level());
    if (auto* button = cell.GetComponent<engine::ui::Button>()) {
        // Filling a cell again must replace its listener; otherwise one tap would also ask for the
        // level the cell showed before.
        button->OnClick().RemoveAllListeners();
        engine::Ptr<LevelsLayer> self = this;
        button->OnClick().AddListener([self, level] {
            if (LevelsLayer* layer = self.TryGet()) layer->PlayLevel(level);
        });
    }
}

void LevelsLayer::PlayLevel(int level) {
    // A second tap while the pop-up closes would start a second level.
    if (_leaving || GameManager::Instance()->Game()) return;
    _leaving = true;
    Close();
    GameManager::Instance()->LoadLevel(level);
}

void LevelsLayer::Register(engine::Registration<LevelsLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Field("_grid", &LevelsLayer::_grid);
    r.Field("_cell", &LevelsLayer::_cell);
}

ENGINE_REGISTER_COMPONENT(LevelsLayer);

}  // namespace App::UI
