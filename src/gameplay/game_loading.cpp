// Building and tearing down a level's scene from its description: the background, one node per target of
// the sequence, the covers. A fault in the content ends the load with LevelContentError before the level is
// announced, so nobody waits for a scene that will never be complete.

#include <filesystem>
#include <functional>
#include <unordered_map>

#include "content/asset_bundle_manager.h"
#include "content/asset_bundle_utility.h"
#include "content/asset_ref.h"
#include "engine/bundle/assets.h"
#include "engine/core/node.h"
#include "engine/render/render_system.h"
#include "engine/task/awaiters.h"
#include "events/event_center.h"
#include "gameplay/game.h"
#include "gameplay/gameplay_events.h"
#include "gameplay/level_scene_config.h"
#include "gameplay/level_target.h"

namespace App::GamePlay {

namespace {

using Tolmar::ABM::AssetBundleManager;
using Tolmar::ABM::AssetBundleUtility;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Why a bundle's content could not be had, when the catalogue tells: a server-only bundle (or one it needs)
// that is not here yet failed to download. Empty otherwise (the manager has logged the cause).
std::string WhyNotLoaded(const std::string& bundle) {
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    std::vector<std::string> needed{bundle};
    if (auto dependencies = bundles->GetAssetBundleDependency(bundle)) {
        needed.insert(needed.end(), dependencies->begin(), dependencies->end());
    }
    for (const std::string& name : needed) {
        auto info = bundles->BundleInfoDict().find(name);
        if (info == bundles->BundleInfoDict().end()) return " (there is no bundle " + Quoted(name) + ")";
        if (info->second.Type() == Tolmar::ABM::AssetBundleStoreType::Remote &&
            !std::filesystem::exists(bundles->GetUpdatedPath(info->second))) {
            return " (the content server did not deliver " + Quoted(name) + ")";
        }
    }
    return {};
}

engine::render::SpriteRenderer* AddSpriteNode(const std::string& name, engine::Transform* parent,
                                              const std::shared_ptr<engine::Sprite>& sprite, int32_t sortingOrder) {
    engine::Node* node = engine::Node::CreateChild(name, parent->GetNode());
    auto* renderer = node->AddComponent<engine::render::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingOrder(sortingOrder);
    return renderer;
}

}  // namespace

engine::Task<> Game::LoadGameAsync(engine::Transform* root, engine::CancellationToken token) {
    engine::Node* scene = engine::Node::CreateChild("Scene", root->GetNode());
    _root = scene->GetTransform();

    const std::shared_ptr<Tolmar::ABM::AssetRef>& reference = _levelConfig.Scene();
    if (!reference) {
        throw LevelContentError("Level " + std::to_string(_levelID) + ": LevelConfig has no Scene");
    }
    const std::string scenePath = reference->AssetBundlePath() + "/" + reference->AssetName();
    auto fault = [&scenePath](const std::string& problem) { return LevelContentError(scenePath + ": " + problem); };

    // The reference counts the load whatever its outcome. Once it is done UnloadGame gives it back; a level
    // left while this waits is given back here.
    std::shared_ptr<engine::TextAsset> text = co_await reference->LoadAsync<engine::TextAsset>();
    if (_unloaded) {
        reference->Release(false);
        co_return;
    }
    _sceneReferenceLoaded = true;
    if (!text) throw fault("the scene description could not be loaded" + WhyNotLoaded(reference->AssetBundlePath()));
    LevelSceneConfig config;
    try {
        config = LevelSceneConfig::FromJson(text->Text());
    } catch (const LevelSceneConfigError& error) {
        throw fault(error.what());
    }

    AssetBundleManager* bundles = AssetBundleManager::Instance();
    std::string backgroundBundle;
    std::string backgroundAsset;
    if (!AssetBundleUtility::TrySplitPath(config.BackgroundPath, backgroundBundle, backgroundAsset)) {
        throw fault("BackgroundPath " + Quoted(config.BackgroundPath) + " is not a content path");
    }
    bool backgroundRetained = false;
    std::shared_ptr<engine::Object> backgroundObject = co_await bundles->LoadAssetCountedAsync(
        backgroundBundle, backgroundAsset, engine::AssetTypeFor<engine::Sprite>::value, {}, backgroundRetained);
    if (_unloaded) {
        if (backgroundRetained) bundles->UnloadAssetBundle(backgroundBundle);
        co_return;
    }
    if (backgroundRetained) _loadedBackgroundBundle = backgroundBundle;
    auto background = std::dynamic_pointer_cast<engine::Sprite>(backgroundObject);
    if (!background) {
        throw fault("BackgroundPath " + Quoted(config.BackgroundPath) + " could not be loaded" +
                    WhyNotLoaded(backgroundBundle));
    }

    std::string atlasBundle;
    std::string atlasAsset;
    if (!AssetBundleUtility::TrySplitPath(config.AtlasPath, atlasBundle, atlasAsset)) {
        throw fault("AtlasPath " + Quoted(config.AtlasPath) + " is not a content path");
    }
    std::optional<std::vector<std::shared_ptr<engine::Sprite>>> atlas;
    try {
        atlas = co_await bundles->LoadAssetWithSubAssetsAsync<engine::Sprite>(atlasBundle, atlasAsset);
    } catch (const std::exception& error) {
        throw fault("AtlasPath " + Quoted(config.AtlasPath) + " could not be loaded" + WhyNotLoaded(atlasBundle) +
                    " (" + error.what() + ")");
    }
    // The bundle opened, so the load holds a reference even when the atlas is missing from it.
    if (_unloaded) {
        bundles->UnloadAssetBundle(atlasBundle);
        co_return;
    }
    _loadedAtlasBundle = atlasBundle;
    if (!atlas || atlas->empty()) throw fault("AtlasPath " + Quoted(config.AtlasPath) + " holds no sprites");

    SpriteMap sprites;
    for (const std::shared_ptr<engine::Sprite>& sprite : *atlas) {
        if (!sprites.emplace(sprite->Name(), sprite).second) {
            throw fault("AtlasPath " + Quoted(config.AtlasPath) + " has two sprites named " + Quoted(sprite->Name()));
        }
    }
    // The description's own rules, the same the content build holds it to.
    const auto problems = config.Validate([&sprites](const std::string& name) { return sprites.contains(name); });
    if (!problems.empty()) throw fault(problems.front().message);
    std::vector<int32_t> sequence;
    for (const std::vector<int32_t>& segment : _targets)
        sequence.insert(sequence.end(), segment.begin(), segment.end());
    if (const auto missing = config.MissingTargets(sequence); !missing.empty()) {
        throw fault("Targets: no target has the Id " + std::to_string(missing.front()) +
                    " of the level's TargetSequence");
    }
    BuildScene(config, background, sprites);

    // Every target adds its collider before its first frame, so it is there before the first activation.
    co_await engine::NextFrame(token);
    // A large background goes to the GPU over a few frames: the level shows once all of it is there.
    // Named, not a temporary of the co_await: GCC 12 destroys lambda temporaries there twice, and a second
    // release of the weak pointer would free the texture's control block under the renderer's cache.
    std::weak_ptr<engine::Texture> backgroundTexture = background->GetTexture();
    std::function<bool()> backgroundUploaded = [backgroundTexture] {
        auto texture = backgroundTexture.lock();
        engine::render::Renderer* renderer = engine::render::GetRenderer();
        return !texture || !renderer || !renderer->Uploading(*texture);
    };
    co_await engine::WaitUntil(std::move(backgroundUploaded), token);
    if (_unloaded) co_return;  // left before it was announced
    _announced = true;
    Tolmar::EventCenter::EventSender::DispatchEvent(this, Tolmar::EventCenter::Witness<LevelLoadedEvent>::_, this);
}

void Game::BuildScene(const LevelSceneConfig& config, const std::shared_ptr<engine::Sprite>& background,
                      const SpriteMap& sprites) {
    _backgroundRenderer = AddSpriteNode("Background", _root.Get(), background, 0);
    std::unordered_map<int32_t, const LevelSceneConfig::TargetConfig*> targetConfigs;
    for (const LevelSceneConfig::TargetConfig& target : config.Targets) targetConfigs.emplace(target.Id, &target);

    _targetSprites.clear();
    std::unordered_map<int32_t, LevelTarget*> targets;
    for (const std::vector<int32_t>& segment : _targets) {
        for (int32_t id : segment) {
            const LevelSceneConfig::TargetConfig& target = *targetConfigs.at(id);
            std::shared_ptr<engine::Sprite> sprite = sprites.at(target.SpritePath);
            _targetSprites[id] = sprite;
            auto* renderer = AddSpriteNode("Target_" + std::to_string(id), _root.Get(), sprite, target.SortingOrder);
            engine::Transform* transform = renderer->GetTransform();
            transform->SetPosition({target.Position.x, target.Position.y, 0});
            transform->SetRotation(target.Rotation);
            transform->SetLocalScale({target.ScaleX, target.ScaleY, 1});
            auto* levelTarget = renderer->GetNode()->AddComponent<LevelTarget>();
            levelTarget->Id = id;
            targets[id] = levelTarget;
        }
    }

    for (const LevelSceneConfig::TargetCoverConfig& cover : config.Covers) {
        engine::Transform* parent = _root.Get();
        if (cover.FollowTargetID >= 1) {
            auto followed = targets.find(cover.FollowTargetID);
            if (followed == targets.end()) continue;  // its target is not played in this level
            parent = followed->second->GetTransform();
        }
        auto* renderer =
            AddSpriteNode("Cover_" + cover.SpritePath, parent, sprites.at(cover.SpritePath), cover.SortingOrder);
        renderer->GetTransform()->SetLocalPosition({cover.LocalPosition.x, cover.LocalPosition.y, 0});
    }
}

void Game::UnloadGame() {
    // A load still waiting gives back what its wait takes and stops.
    _unloaded = true;
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    if (!_loadedAtlasBundle.empty()) bundles->UnloadAssetBundle(std::exchange(_loadedAtlasBundle, {}));
    if (!_loadedBackgroundBundle.empty()) bundles->UnloadAssetBundle(std::exchange(_loadedBackgroundBundle, {}));
    if (_sceneReferenceLoaded && _levelConfig.Scene()) _levelConfig.Scene()->Release(false);
    _sceneReferenceLoaded = false;
    if (engine::Transform* root = _root.TryGet()) engine::Object::Destroy(root->GetNode());
    _root.Reset();
    _backgroundRenderer.Reset();
    _targetSprites.clear();
}

}  // namespace App::GamePlay
