#pragma once
// Single, lazily created instances for the game's managers: ComponentSingleton<T> for managers that live on a
// node under the shared "SingletonRoot" (which survives scene changes), Singleton<T> for plain objects.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace Tolmar::Singleton {

namespace detail {
engine::Node* FindOrCreateRoot();
void LogDuplicated(const std::string& className);
}  // namespace detail

template <class T>
class ComponentSingleton : public engine::Component {
public:
    static T* Instance() {
        if (_instance.IsNull()) {
            engine::Node* node = engine::Node::CreateChild(engine::SimpleTypeName(typeid(T)), Root());
            // Adding the component registers it (see Awake) before AddComponent returns.
            T* added = node->AddComponent<T>();
            _instance = engine::Ptr<T>(added);
        }
        return _instance.Get();
    }

    // The shared root node, looked up (or made) on every access.
    static engine::Node* Root() { return detail::FindOrCreateRoot(); }

    // Destroys the instance's node; the registration clears when the component is destroyed.
    void Dispose() { engine::Object::Destroy(GetNode()); }

protected:
    virtual void Init() {}

    // Registration on creation; a manager that overrides Awake calls this first.
    void Awake() override {
        if (_instance.IsNull()) {
            _instance = engine::Ptr<T>(static_cast<T*>(this));
            GetTransform()->SetParent(Root()->GetTransform());
            Init();
        } else if (_instance.Raw() != this) {
            detail::LogDuplicated(TypeName());
        }
    }

    // A manager that overrides OnDestroy calls this too.
    void OnDestroy() override {
        if (_instance.Raw() == this) _instance.Reset();
    }

private:
    static inline engine::Ptr<T> _instance;
};

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }

    // Forgets the instance: the next Instance() makes a new one. The old object is kept alive (not torn
    // down), so code that still holds a reference to it, such as the caller of Destroy, stays valid.
    virtual void Destroy() {
        if (_instance) _retired.push_back(std::move(_instance));
    }

    virtual ~Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
    static inline std::vector<std::unique_ptr<T>> _retired;
};

}  // namespace Tolmar::Singleton
