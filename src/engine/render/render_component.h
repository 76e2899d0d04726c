#pragma once
// RenderComponent: the base of the components the world pass draws (SpriteRenderer, TrailRenderer,
// ParticleEmitter). The pass draws every active, enabled one whose node layer the main camera sees, by
// ascending sorting order (higher draws on top), and those of equal order in creation order.
//
// Subclasses that override OnEnable or OnDisable call this class's too.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"

namespace engine::render {

class Renderer;

class RenderComponent : public Component {
public:
    RenderComponent();
    RenderComponent(const RenderComponent& other);  // a copy is created later, so it sorts after
    ~RenderComponent() override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Grows with every render component made; ties of sorting order go by it.
    uint64_t CreationOrder() const { return creationOrder_; }

    // Draws the component; the renderer's view projection is the camera's.
    virtual void Render(Renderer& renderer) = 0;

    // The enabled render components, in no particular order.
    static const std::vector<RenderComponent*>& Enabled();

    static void Register(Registration<RenderComponent>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder_ = 0;

private:
    uint64_t creationOrder_;
    int32_t enabledSlot_ = -1;
};

}  // namespace engine::render
