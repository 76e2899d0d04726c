#pragma once
// Shared pieces of the UI tests: a screen with an event system and an overlay canvas that receives pointers,
// images placed in it, pointer gestures fed through Input, and a component that records the pointer events
// it gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "support/engine_fixture.h"

namespace ui_test {

// Records "Node:event" (with the pointer identifier when it is not 0) into a shared log.
class LogTo : public engine::Component {
public:
    explicit LogTo(std::vector<std::string>* log = nullptr) : log_(log) {}

protected:
    void Add(const std::string& what, int pointer = 0) {
        if (!log_) return;
        std::string entry = GetNode()->Name() + ":" + what;
        if (pointer != 0) entry += "(" + std::to_string(pointer) + ")";
        log_->push_back(entry);
    }

private:
    std::vector<std::string>* log_;
};

// Down, up and click.
class PressOnly : public LogTo,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IPointerUpHandler,
                  public engine::ui::IPointerClickHandler {
public:
    using LogTo::LogTo;
    void OnPointerDown(engine::ui::PointerEventData& e) override { Add("down", e.pointerId); }
    void OnPointerUp(engine::ui::PointerEventData& e) override { Add("up", e.pointerId); }
    void OnPointerClick(engine::ui::PointerEventData& e) override { Add("click", e.pointerId); }
};

// Begin-drag, drag and end-drag.
class DragOnly : public LogTo,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
public:
    using LogTo::LogTo;
    void OnBeginDrag(engine::ui::PointerEventData& e) override { Add("beginDrag", e.pointerId); }
    void OnDrag(engine::ui::PointerEventData& e) override { Add("drag", e.pointerId); }
    void OnEndDrag(engine::ui::PointerEventData& e) override { Add("endDrag", e.pointerId); }
};

// Every pointer event.
class Recorder : public LogTo,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
public:
    using LogTo::LogTo;
    void OnPointerDown(engine::ui::PointerEventData& e) override { Add("down", e.pointerId); }
    void OnPointerUp(engine::ui::PointerEventData& e) override { Add("up", e.pointerId); }
    void OnPointerClick(engine::ui::PointerEventData& e) override { Add("click", e.pointerId); }
    void OnPointerEnter(engine::ui::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(engine::ui::PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(engine::ui::PointerEventData& e) override { Add("beginDrag", e.pointerId); }
    void OnDrag(engine::ui::PointerEventData& e) override { Add("drag", e.pointerId); }
    void OnEndDrag(engine::ui::PointerEventData& e) override { Add("endDrag", e.pointerId); }
};

// A 400 x 800 screen, an event system, and an overlay canvas (with a raycaster) of the same size.
class UiTest : public test::EngineTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 800;

    void SetUp() override;

    // A rectangle under `parent` (the canvas when null), anchored at the parent's centre, `size` large, its
    // centre at `centre` from the parent's centre.
    engine::Node* AddRect(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                          engine::Node* parent = nullptr);
    engine::ui::Image* AddImage(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                                engine::Node* parent = nullptr);
    Recorder* Record(engine::Node* node) { return node->AddComponent<Recorder>(&log); }

    // Screen points: pixels from the lower-left corner.
    void Down(int pointer, engine::Vector2 at);
    void Move(int pointer, engine::Vector2 to);
    void Up(int pointer, engine::Vector2 at);
    void Tap(int pointer, engine::Vector2 at);

    // The canvas centre on screen.
    static engine::Vector2 Centre() { return {kWidth / 2.f, kHeight / 2.f}; }

    engine::Node* canvasNode = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::EventSystem* events = nullptr;
    std::vector<std::string> log;
};

}  // namespace ui_test
