/*
 * Finds or makes the shared root node that component singletons hang under, and logs duplicate
 * instances.
 */
#include "foundation/singleton.h"

namespace Tolmar::Singleton::detail {

namespace {
constexpr const char* RootName = "SingletonRoot";
}

engine::Node* FindOrCreateRoot() {
    if (engine::Node* root = engine::Node::Find(RootName)) return root;
    engine::Node* root = engine::Node::Create(RootName);
    // Set only on creation; a root found by name is returned unchanged.
    root->SetSurviveSceneChange(true);
    return root;
}

void LogDuplicated(const std::string& className) { engine::Debug::LogError("Singleton duplicated class:" + className); }

}  // namespace Tolmar::Singleton::detail
