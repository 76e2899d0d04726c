#pragma once
// Shared by the layer tests: contents and transitions that write what happens to them into one journal, a
// screen loader that builds screens from JSON templates held in memory, and a fixture with a fresh manager.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/task/task.h"
#include "layers/layer_manager.h"
#include "layers/layer_transition.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace layertest {

using Journal = std::vector<std::string>;

// The journal every recording piece writes to; the fixture clears it.
Journal& TheJournal();
void Note(const std::string& entry);

// Writes "Node.Callback" for each of the four callbacks; OnClose then does what the base does.
class RecordingContent : public Tolmar::Layer::LayerContent {
public:
    void WillShow() override { Note(GetNode()->Name() + ".WillShow"); }
    void OnShown() override { Note(GetNode()->Name() + ".OnShown"); }
    void OnHide() override { Note(GetNode()->Name() + ".OnHide"); }
    void OnClose() override {
        Note(GetNode()->Name() + ".OnClose");
        LayerContent::OnClose();
    }
};

// A content's own transition hooks, each taking `frames` frames: "Node.In>" when it begins, "Node.In<"
// when it ends (and Out likewise).
class FrameTransition : public engine::Component,
                        public Tolmar::Layer::ILayerContentTransitionIn,
                        public Tolmar::Layer::ILayerContentTransitionOut {
public:
    explicit FrameTransition(int frames = 2) : frames_(frames) {}
    engine::Task<> DoTransitionInAsync() override;
    engine::Task<> DoTransitionOutAsync() override;

private:
    engine::Task<> Run(std::string what);
    int frames_;
};

// A layer's shared transition, taking `frames` frames: "shared.In>Node" ... "shared.In<Node".
class FrameSharedTransition : public Tolmar::Layer::ISharedLayerTransition {
public:
    explicit FrameSharedTransition(int frames = 2) : frames_(frames) {}
    engine::Task<> DoTransitionInAsync(Tolmar::Layer::LayerContent& content) override;
    engine::Task<> DoTransitionOutAsync(Tolmar::Layer::LayerContent& content) override;

private:
    int frames_;
};

// An asynchronous loader over templates held as JSON text by path, ready after `frames` frames; it declines
// paths it does not hold. Every path it is asked for is noted as "loader:path".
class TextTemplateLoader {
public:
    explicit TextTemplateLoader(int frames = 0) : state_(std::make_shared<State>()) { state_->frames = frames; }

    void Add(const std::string& path, std::string json) { state_->templates[path] = std::move(json); }
    Tolmar::Layer::LayerManager::AsyncLayerLoader Loader() const;

private:
    struct State {
        std::map<std::string, std::string> templates;
        int frames = 0;
    };
    std::shared_ptr<State> state_;
};

// A screen template: a full-screen root named `name` carrying `contentType`, with optional children.
std::string ScreenJson(const std::string& name, const std::string& contentType = "RecordingContent",
                       const std::string& children = "[]");

class LayerTest : public test::EngineTest {
protected:
    void SetUp() override;

    Tolmar::Layer::LayerManager& Manager() { return *Tolmar::Layer::LayerManager::Instance(); }
    // A content node named `name` (with a FrameTransition taking `transitionFrames` when above 0).
    Tolmar::Layer::LayerContent* MakeContent(const std::string& name, int transitionFrames = 0);
    // Makes the content and opens it on the layer; the task is returned unfinished when it waits.
    engine::Task<> Open(int layer, Tolmar::Layer::LayerContent* content);
    Tolmar::Layer::LayerContent* OpenNow(int layer, const std::string& name);
    // Names of the contents on a stack layer, bottom first.
    std::vector<std::string> StackNames(int layer);

    Journal& journal = TheJournal();
    test::LogCapture log;
};

using test::ExpectSucceeded;

}  // namespace layertest
