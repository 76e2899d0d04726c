#include "foundation/node_extend.h"

#include <cmath>

#include "engine/core/layer_names.h"
#include "engine/tween/tween.h"

using engine::Component;
using engine::Node;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

RectTransform& AsRect(Transform& t) { return dynamic_cast<RectTransform&>(t); }

// Sets the given node whatever its own active state, then goes down depth first. An inactive child
// ends the descent, so nodes below it keep their layer even if their own flag is on.
void SetLayerTree(Node& node, int layer) {
    node.SetLayer(layer);
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf()) SetLayerTree(*child, layer);
    }
}

}  // namespace

// ---- size and pivot ----

void NodeExtend::SetPivot(Transform& t, float x, float y) { AsRect(t).SetPivot({x, y}); }
void NodeExtend::SetWidth(Transform& t, float width) { AsRect(t).SetSizeWithCurrentAnchors(0, width); }
void NodeExtend::SetHeight(Transform& t, float height) { AsRect(t).SetSizeWithCurrentAnchors(1, height); }

void NodeExtend::SetSize(Transform& t, float width, float height) {
    RectTransform& rect = AsRect(t);
    // Axis 0 is the width and axis 1 the height.
    rect.SetSizeWithCurrentAnchors(0, width);
    rect.SetSizeWithCurrentAnchors(1, height);
}

void NodeExtend::SetSize(Transform& t, float size) { SetSize(t, size, size); }

// ---- local position ----

void NodeExtend::SetLocPos(Transform& t, float x, float y, float z) { t.SetLocalPosition({x, y, z}); }
void NodeExtend::SetLocPos(Transform& t, float x, float y) { SetLocPos(t, x, y, t.LocalPosition().z); }
void NodeExtend::SetLocPos(Transform& t, Vector2 position) { SetLocPos(t, position.x, position.y); }

void NodeExtend::SetLocPosX(Transform& t, float x) {
    Vector3 p = t.LocalPosition();
    t.SetLocalPosition({x, p.y, p.z});
}

void NodeExtend::SetLocPosY(Transform& t, float y) {
    Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, y, p.z});
}

void NodeExtend::SetLocPosZ(Transform& t, float z) {
    Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, p.y, z});
}

void NodeExtend::Set3DLocPosX(Transform& t, float x) { SetLocPosX(t, x / 100.f); }

// ---- world position ----

void NodeExtend::SetPos(Transform& t, float x, float y) { t.SetPosition({x, y, t.Position().z}); }

// ---- anchored position ----

void NodeExtend::SetAnchorPos(Transform& t, float x, float y) { AsRect(t).SetAnchoredPosition({x, y}); }
void NodeExtend::SetAnchorPos(Transform& t, Vector2 position) { AsRect(t).SetAnchoredPosition(position); }

void NodeExtend::SetAnchorPosX(Transform& t, float x) {
    RectTransform& rect = AsRect(t);
    rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
}

void NodeExtend::SetAnchorPosY(Transform& t, float y) {
    RectTransform& rect = AsRect(t);
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

// ---- rotation ----

void NodeExtend::SetRotationAroundZ(Transform& t, float z) { t.SetRotation(z); }
void NodeExtend::SetLocalRotationAroundZ(Transform& t, float z) { t.SetLocalRotation(z); }

// ---- scale ----

void NodeExtend::SetScale(Transform& t, float scale) { t.SetLocalScale({scale, scale, t.LocalScale().z}); }

void NodeExtend::SetScaleX(Transform& t, float x) {
    Vector3 s = t.LocalScale();
    t.SetLocalScale({x, s.y, s.z});
}

void NodeExtend::SetScaleY(Transform& t, float y) {
    Vector3 s = t.LocalScale();
    t.SetLocalScale({s.x, y, s.z});
}

void NodeExtend::SetScale3(Transform& t, float scale) { t.SetLocalScale({scale, scale, scale}); }
void NodeExtend::SetScale3(Transform& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }

// ---- find ----

Transform* NodeExtend::Find(const Component& c, std::string_view name) {
    Transform* t = c.GetTransform();
    return t ? t->Find(name) : nullptr;
}

RectTransform* NodeExtend::AsRT(const Component& c) { return dynamic_cast<RectTransform*>(c.GetTransform()); }

engine::Rect NodeExtend::Rect(const Component& c) { return AsRect(*c.GetTransform()).GetRect(); }

// ---- life ----

void NodeExtend::DestroySelf(Component& c) {
    // Tweens tied to this component are ended first, so they do not go on running against a node
    // that is about to go.
    engine::tween::Kill(&c);
    if (Node* node = c.GetNode()) engine::Object::Destroy(node);
}

void NodeExtend::DestroysInChildren(Transform& t) {
    // Loops over a separate array of pointers, so the node's child list may change while children
    // are destroyed.
    for (Transform* child : GetChildArray(t)) DestroySelf(*child);
}

bool NodeExtend::IsActive(const Component& c) { return c.GetNode() && c.GetNode()->ActiveSelf(); }

void NodeExtend::SetActive(Component& c, bool active) {
    if (Node* node = c.GetNode()) node->SetActive(active);
}

// ---- layers ----

void NodeExtend::SetLayers(Node& node, int layer) { SetLayerTree(node, layer); }

void NodeExtend::SetLayers(Transform& t, int layer) {
    if (Node* node = t.GetNode()) SetLayerTree(*node, layer);
}

void NodeExtend::SetLayers(Node& node, std::string_view layerName) {
    const int layer = engine::LayerNames::NameToLayer(layerName);
    if (layer < 0) {
        engine::Debug::LogError("SetLayers: no layer is named \"" + std::string(layerName) + "\" (node " + node.Name() +
                                ")");
        return;
    }
    SetLayerTree(node, layer);
}

// ---- colour of a sprite renderer ----

void NodeExtend::SetAlpha(engine::render::SpriteRenderer& renderer, float alpha) {
    engine::Color c = renderer.GetColor();
    c.a = alpha;
    renderer.SetColor(c);
}

void NodeExtend::SetAlpha(engine::render::SpriteRenderer& renderer, int alpha) {
    SetAlpha(renderer, static_cast<float>(alpha) / 255.f);
}

// ---- camera ----

Vector3 NodeExtend::ConvertToWorld(const Component& c) { return ConvertToWorld(c.GetTransform()->Position()); }

Vector3 NodeExtend::ConvertToWorld(Vector3 position) {
    const engine::render::Camera* main = engine::render::Camera::Main();
    if (!main) return position;
    Vector3 screen = main->WorldToScreenPoint(position);
    screen.z = std::abs(main->GetTransform()->Position().z);
    return main->ScreenToWorldPoint(screen);
}

Vector3 NodeExtend::CameraToUIPos(const Component& c, const engine::render::Camera& camera) {
    return CameraToUIPos(c.GetTransform()->Position(), camera);
}

Vector3 NodeExtend::CameraToUIPos(Vector3 position, const engine::render::Camera& camera) {
    const engine::render::Camera* main = engine::render::Camera::Main();
    if (!main) return position;
    return main->ViewportToWorldPoint(camera.WorldToViewportPoint(position));
}

// ---- queries ----

std::vector<Transform*> NodeExtend::GetChildArray(const Transform& t) {
    std::vector<Transform*> children;
    if (Node* node = t.GetNode()) {
        // Inactive children are taken as well, in child order.
        for (const auto& child : node->Children()) children.push_back(child->GetTransform());
    }
    return children;
}

float NodeExtend::GetDistance(const Transform& a, const Transform& b) {
    return Vector3::Distance(a.Position(), b.Position());
}

// Works in the transform's local space, so its own rotation affects the result. The arctangent
// only covers -90 to 90 degrees, so the sign of x picks the half: local (1, 1) gives 45 + 90 =
// 135, and (-1, 1) gives -45 + 270 = 225.
float NodeExtend::ToAngle(const Transform& t, Vector2 position) {
    Vector3 p = t.InverseTransformPoint({position.x, position.y, 0.f});
    float angle = std::atan(p.y / p.x) * 57.29578f;
    return angle + (p.x >= 0 ? 90.f : 270.f);
}

std::string NodeExtend::GetFullName(const Transform& t) {
    std::vector<const Node*> chain;
    // Collected from the node up to the root, then read backwards so that the root's name comes
    // first.
    for (const Node* n = t.GetNode(); n; n = n->Parent()) chain.push_back(n);
    std::string name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) name += (*it)->Name() + ".";
    if (!name.empty()) name.pop_back();
    // The environment canvas wraps every screen; its name says nothing about the node.
    static constexpr std::string_view kEnvironment = "Canvas (Environment).";
    // The final dot is already gone, so a canvas that ends the path keeps its name. After an erase
    // the search goes on at the same index, where the following text has moved: "Canvas
    // (Environment).Panel.Button" becomes "Panel.Button".
    for (size_t at = name.find(kEnvironment); at != std::string::npos; at = name.find(kEnvironment, at)) {
        name.erase(at, kEnvironment.size());
    }
    return name;
}
