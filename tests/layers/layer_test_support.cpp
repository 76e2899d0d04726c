/*
 * Supplies contents, transitions and a screen loader whose progress can be read back as text
 * entries in one journal. The waiting pieces are coroutines that suspend once per frame, so a test
 * moves them on by stepping the engine; with a frame count of 0 they finish inside the call. An
 * opening goes from MakeContent through Open to the manager, and OpenNow also expects it to finish
 * without a frame.
 */
#include "layer_test_support.h"

#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/task/awaiters.h"
#include "layers/layer_controller.h"

namespace layertest {

using Tolmar::Layer::LayerContent;

// A function-local static lives for the whole process, which is why SetUp has to clear it: entries
// of an earlier test would otherwise lead the next one's.
Journal& TheJournal() {
    static Journal journal;
    return journal;
}

void Note(const std::string& entry) { TheJournal().push_back(entry); }

// Registration lets JSON name this type. Declaring the base lets a callback that asks for
// LayerContent find a RecordingContent.
ENGINE_REGISTER_COMPONENT(RecordingContent, [](engine::Registration<RecordingContent>& r) { r.Base<LayerContent>(); });

engine::Task<> FrameTransition::Run(std::string what) {
    const std::string name = GetNode()->Name();
    Note(name + "." + what + ">");
    for (int i = 0; i < frames_; ++i) co_await engine::NextFrame();
    Note(name + "." + what + "<");
}

engine::Task<> FrameTransition::DoTransitionInAsync() { return Run("In"); }
engine::Task<> FrameTransition::DoTransitionOutAsync() { return Run("Out"); }

namespace {

// Takes copies of everything, so after a wait it touches neither the content nor the transition
// that started it.
engine::Task<> RunShared(std::string what, std::string name, int frames) {
    Note("shared." + what + ">" + name);
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    Note("shared." + what + "<" + name);
}

}  // namespace

engine::Task<> FrameSharedTransition::DoTransitionInAsync(LayerContent& content) {
    return RunShared("In", content.GetNode()->Name(), frames_);
}

engine::Task<> FrameSharedTransition::DoTransitionOutAsync(LayerContent& content) {
    return RunShared("Out", content.GetNode()->Name(), frames_);
}

namespace {

engine::Task<engine::Ptr<engine::Node>> LoadFromText(std::string json, std::string path, int frames,
                                                     engine::Ptr<Tolmar::Layer::Layer> layer) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    engine::Template screen(json, path);
    co_return engine::Ptr<engine::Node>(screen.Instantiate(layer->Root()->GetNode()));
}

}  // namespace

Tolmar::Layer::LayerManager::AsyncLayerLoader TextTemplateLoader::Loader() const {
    // The loader shares the state and does not copy it, so templates added after it was handed to
    // the manager are found too.
    auto state = state_;
    return [state](const std::string& path, Tolmar::Layer::Layer& layer) -> engine::Task<engine::Ptr<engine::Node>> {
        Note("loader:" + path);
        auto found = state->templates.find(path);
        if (found == state->templates.end()) {
            // The inner lambda captures nothing, because its closure is gone after this statement
            // while the task it returned lives on.
            return []() -> engine::Task<engine::Ptr<engine::Node>> { co_return nullptr; }();
        }
        return LoadFromText(found->second, path, state->frames, &layer);
    };
}

std::string ScreenJson(const std::string& name, const std::string& contentType, const std::string& children) {
    // The children text goes in unquoted and must itself be a JSON array.
    return R"({"name": ")" + name + R"(", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
               "components": [{"type": ")" +
           contentType + R"("}], "children": )" + children + "}";
}

void LayerTest::SetUp() { journal.clear(); }

LayerContent* LayerTest::MakeContent(const std::string& name, int transitionFrames) {
    engine::Node* node = engine::Node::CreateUI(name);
    auto* content = node->AddComponent<RecordingContent>();
    if (transitionFrames > 0) node->AddComponent<FrameTransition>(transitionFrames);
    return content;
}

engine::Task<> LayerTest::Open(int layer, LayerContent* content) {
    return Manager().AttachContentToLayerAsync(layer, content);
}

LayerContent* LayerTest::OpenNow(int layer, const std::string& name) {
    LayerContent* content = MakeContent(name);
    auto task = Open(layer, content);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "opening " << name;
    return content;
}

// Gives an empty list when the layer is missing or its controller is no stack, since the cast
// yields null in both cases.
std::vector<std::string> LayerTest::StackNames(int layer) {
    std::vector<std::string> names;
    auto* stack = dynamic_cast<Tolmar::Layer::StackLayerController*>(Manager().GetLayerController(layer));
    if (!stack) return names;
    for (const auto& content : stack->ContentStack()) {
        names.push_back(content.IsNull() ? "<gone>" : content->GetNode()->Name());
    }
    return names;
}

}  // namespace layertest
