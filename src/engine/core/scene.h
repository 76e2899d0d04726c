#pragma once
// Scenes own their root nodes. The engine keeps the active scene and the persistent scene, whose nodes
// survive scene changes.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    const std::vector<std::shared_ptr<Node>>& Roots() const { return roots_; }
    // Destroys every root at once (used when the scene is unloaded).
    void DestroyAll();

private:
    friend class Node;
    std::string name_;
    std::vector<std::shared_ptr<Node>> roots_;
};

}  // namespace engine
