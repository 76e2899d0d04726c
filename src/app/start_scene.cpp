/*
 * Finds, parses and instantiates the scene a run starts from. The loader turns each failure into a
 * std::runtime_error that names the file, and the template it returns is what the instantiating
 * function then takes.
 */
#include "app/start_scene.h"

#include <stdexcept>
#include <string>

#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"

namespace app {

std::filesystem::path StartScenePath() { return engine::platform::Paths::ResourcesFolder() / kStartSceneResource; }

std::shared_ptr<engine::Template> LoadStartScene() {
    const std::filesystem::path path = StartScenePath();
    std::optional<engine::platform::Bytes> bytes;
    try {
        // An empty result means there is no such file, while a file that exists but cannot be read
        // throws, so the two get different messages.
        bytes = engine::platform::ReadFileIfExists(path);
    } catch (const std::exception& error) {
        throw std::runtime_error("the start scene " + path.string() + " cannot be read: " + error.what());
    }
    if (!bytes) throw std::runtime_error("the start scene " + path.string() + " is missing (is the content built?)");
    // The view borrows the bytes without copying them, so the buffer has to outlive the parse
    // below.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    try {
        return std::make_shared<engine::Template>(text, "resources/StartScene");
    } catch (const std::exception& error) {
        throw std::runtime_error("the start scene " + path.string() + ": " + error.what());
    }
}

engine::Node* InstantiateStartScene(const engine::Template& scene) { return scene.Instantiate(); }

}  // namespace app
