#pragma once
// The start scene: a template among the built-in resources (assetpack/resources), instantiated as the first
// scene of every run. It carries the main camera, the layer manager's canvas, the event system and the
// ApplicationInitializer that starts the game.

#include <filesystem>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/template.h"

namespace app {

inline constexpr const char* kStartSceneResource = "StartScene.template.json";

// The start scene's file in the built-in resources.
std::filesystem::path StartScenePath();
// Reads and parses it; std::runtime_error saying which file when it is missing, unreadable or not a template.
std::shared_ptr<engine::Template> LoadStartScene();
// Builds it as a root of the active scene; TemplateError when it does not instantiate.
engine::Node* InstantiateStartScene(const engine::Template& scene);

}  // namespace app
