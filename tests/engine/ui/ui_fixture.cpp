/*
 * Builds a new scene for each test and turns gestures into pointer input. Every gesture feeds
 * Input first and then calls Step, so Tap takes two steps and its press and release are never fed
 * into the same one.
 */
#include "ui_fixture.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/ui/graphic_raycaster.h"

namespace ui_test {

using engine::Node;
using engine::Vector2;
using engine::input::Input;

void UiTest::SetUp() {
    // Comes before the canvas, which is thus created on a 400 x 800 screen whose Centre() is (200,
    // 400).
    engine::platform::Device::SetScreenSize(kWidth, kHeight);
    events = Node::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    canvasNode = Node::CreateUI("Canvas");
    canvas = canvasNode->AddComponent<engine::ui::Canvas>();
    canvasNode->AddComponent<engine::ui::GraphicRaycaster>();
}

Node* UiTest::AddRect(const std::string& name, Vector2 centre, Vector2 size, Node* parent) {
    // A null parent falls back to canvasNode, so SetUp must have run before the first call.
    Node* node = Node::CreateUI(name, parent ? parent : canvasNode);
    auto* rt = node->GetRectTransform();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return node;
}

engine::ui::Image* UiTest::AddImage(const std::string& name, Vector2 centre, Vector2 size, Node* parent) {
    return AddRect(name, centre, size, parent)->AddComponent<engine::ui::Image>();
}

void UiTest::Down(int pointer, Vector2 at) {
    Input::FeedPointerDown(pointer, at);
    Step();
}
void UiTest::Move(int pointer, Vector2 to) {
    Input::FeedPointerMove(pointer, to);
    Step();
}
void UiTest::Up(int pointer, Vector2 at) {
    Input::FeedPointerUp(pointer, at);
    Step();
}
void UiTest::Tap(int pointer, Vector2 at) {
    Down(pointer, at);
    Up(pointer, at);
}

}  // namespace ui_test
