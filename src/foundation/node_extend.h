#pragma once
// Shortcuts on nodes, transforms and UI rectangles: one component of a position, size or scale at a time,
// finding children and components, activation, layers, and small scene queries.
// The rectangle operations take any transform and need it to be a RectTransform (std::bad_cast otherwise).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/node_extend_ui.h"

class NodeExtend : public NodeExtendUI {
public:
    using Component = engine::Component;
    using Node = engine::Node;
    using RectTransform = engine::RectTransform;
    using Transform = engine::Transform;
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    // ---- size and pivot ----
    static void SetPivot(Transform& t, float x, float y);
    static void SetWidth(Transform& t, float width);
    static void SetHeight(Transform& t, float height);
    static void SetSize(Transform& t, float width, float height);
    static void SetSize(Transform& t, float size);

    // ---- local position ----
    static void SetLocPos(Transform& t, float x, float y, float z);
    static void SetLocPos(Transform& t, float x, float y);  // keeps z
    static void SetLocPos(Transform& t, Vector2 position);  // keeps z
    static void SetLocPosX(Transform& t, float x);
    static void SetLocPosY(Transform& t, float y);
    static void SetLocPosZ(Transform& t, float z);
    // Scene units are a hundredth of the UI's: local x becomes x / 100.
    static void Set3DLocPosX(Transform& t, float x);

    // ---- world position, keeping world z ----
    static void SetPos(Transform& t, float x, float y);

    // ---- anchored position ----
    static void SetAnchorPos(Transform& t, float x, float y);
    static void SetAnchorPos(Transform& t, Vector2 position);
    static void SetAnchorPosX(Transform& t, float x);
    static void SetAnchorPosY(Transform& t, float y);

    // ---- rotation about the screen axis, in degrees ----
    static void SetRotationAroundZ(Transform& t, float z);
    static void SetLocalRotationAroundZ(Transform& t, float z);

    // ---- local scale ----
    static void SetScale(Transform& t, float scale);  // x and y, keeping z
    static void SetScaleX(Transform& t, float x);
    static void SetScaleY(Transform& t, float y);
    static void SetScale3(Transform& t, float scale);
    static void SetScale3(Transform& t, float x, float y, float z);

    // ---- find ----
    // The child at that name or path under the component's node.
    static Transform* Find(const Component& c, std::string_view name);
    // The T of the child at that name or path; null when either is missing.
    template <class T>
    static T* FindC(const Component& c, std::string_view name) {
        Transform* child = Find(c, name);
        return child ? child->GetComponent<T>() : nullptr;
    }
    // The T of the active scene node found by name or path; null when either is missing.
    template <class T>
    static T* FindC(std::string_view path) {
        Node* node = Node::Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    // The T on the component's node; when there is none, an error naming the node and the type, and null.
    template <class T>
    static T* GetC(const Component& c) {
        if (T* found = c.GetComponent<T>()) return found;
        std::string nodeName = c.GetNode() ? c.GetNode()->Name() : std::string();
        engine::Debug::LogError("NAME:" + nodeName + " no has component " + engine::SimpleTypeName(typeid(T)));
        return nullptr;
    }
    template <class T>
    static T* GetOrCreateComponent(Node& node) {
        if (T* found = node.GetComponent<T>()) return found;
        return node.AddComponent<T>();
    }
    // The component's transform as a UI rectangle, or null when it is a plain transform.
    static RectTransform* AsRT(const Component& c);
    // The local rectangle of the component's UI rectangle.
    static engine::Rect Rect(const Component& c);

    // ---- life ----
    // Destroys the component's node (at the end of the frame).
    static void DestroySelf(Component& c);
    static void DestroysInChildren(Transform& t);
    // The node's own active flag.
    static bool IsActive(const Component& c);
    static void ShowSelf(Component& c) { SetActive(c, true); }
    static void HideSelf(Component& c) { SetActive(c, false); }
    static void SetActive(Component& c, bool active);

    // ---- layers: the node and its active descendants; inactive subtrees keep theirs ----
    static void SetLayers(Node& node, int layer);
    static void SetLayers(Transform& t, int layer);
    // By the layer's name (engine::LayerNames); an unknown name is an error naming it, and changes nothing.
    static void SetLayers(Node& node, std::string_view layerName);
    // ---- colour of a sprite renderer (the graphic forms are NodeExtendUI's) ----
    using NodeExtendUI::SetAlpha;
    static void SetAlpha(engine::render::SpriteRenderer& renderer, float alpha);
    static void SetAlpha(engine::render::SpriteRenderer& renderer, int alpha);  // 0..255
    // ---- camera ----
    // The world point moved onto the main camera's depth plane: projected to the screen by the main camera
    // and back into the world at the camera's depth (its distance from the z = 0 plane). Unchanged without
    // a main camera.
    static Vector3 ConvertToWorld(const Component& c);
    static Vector3 ConvertToWorld(Vector3 position);
    // The point's place in `camera`'s viewport, as a world point of the main camera (a point seen by a UI
    // camera, where the main camera shows the same place of the screen). Unchanged without a main camera.
    static Vector3 CameraToUIPos(const Component& c, const engine::render::Camera& camera);
    static Vector3 CameraToUIPos(Vector3 position, const engine::render::Camera& camera);

    // ---- queries ----
    static std::vector<Transform*> GetChildArray(const Transform& t);
    // Absent or destroyed.
    static bool IsNull(const engine::Object* object) { return object == nullptr || object->IsDestroyed(); }
    template <class T>
    static bool IsNull(const engine::Ptr<T>& object) {
        return object.IsNull();
    }
    static bool IsNoNull(const engine::Object* object) { return !IsNull(object); }
    template <class T>
    static bool IsNoNull(const engine::Ptr<T>& object) {
        return !object.IsNull();
    }
    // The distance between world positions.
    static float GetDistance(const Transform& a, const Transform& b);
    // The direction of a world point seen from the transform, in degrees: 0 straight below, 90 to the right,
    // 180 straight above, 270 to the left.
    static float ToAngle(const Transform& t, Vector2 position);
    // The names from the root down joined with ".", without the environment canvas's name.
    static std::string GetFullName(const Transform& t);
};
