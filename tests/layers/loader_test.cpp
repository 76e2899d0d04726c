// Which loader provides a screen, and what happens when none does or one fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/template.h"
#include "layer_test_support.h"
#include "layers/layer_controller.h"

namespace {

using namespace layertest;
using engine::Node;
using engine::Ptr;
using Tolmar::Layer::Layer;
using Tolmar::Layer::LayerContent;
using Tolmar::Layer::LayerManager;

engine::Task<Ptr<Node>> Fail(std::string path) {
    throw std::runtime_error("cannot read the bundle of " + path);
    // Never reached, but the co_return makes this function a coroutine. The exception is therefore
    // stored in the returned task instead of being thrown at the caller.
    co_return nullptr;
}

class LoaderTest : public LayerTest {
protected:
    // Result rethrows the stored exception, whose text is returned. A task that did not fail gives
    // an empty string besides the failed expectation, so the caller's comparison fails as well.
    std::string FailureOf(engine::Task<Ptr<LayerContent>>& task) {
        EXPECT_TRUE(task.IsFaulted());
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // GetLayer makes the layer when it is missing, so this gives 0 instead of dereferencing null,
    // and the layer exists afterwards.
    int ChildrenOf(int layer) { return Manager().GetLayer(layer)->GetNode()->ChildCount(); }
};

// Finding no screen is not an error: the task succeeds with a null content. This holds both with
// no loader at all and with one that declines the path.
TEST_F(LoaderTest, WithoutALoaderThatProvidesTheScreenTheLoadYieldsNothing) {
    auto none = Manager().LoadContentAsync(33, "ui/main/MainLayer");
    ExpectSucceeded(none);
    EXPECT_TRUE(none.Result().IsNull());

    TextTemplateLoader other;
    other.Add("ui/other/Screen", ScreenJson("Screen"));
    Manager().AddAsyncLayerLoader(other.Loader());
    auto declined = Manager().LoadContentAsync(33, "ui/main/MainLayer");
    ExpectSucceeded(declined);
    EXPECT_TRUE(declined.Result().IsNull());
    EXPECT_EQ(ChildrenOf(33), 0) << "nothing attached";
    // The controller can be dereferenced here because ChildrenOf above has made sure that layer 33
    // exists.
    EXPECT_EQ(Manager().GetLayerController(33)->ContentCount(), 0);
    EXPECT_TRUE(log.lines.empty()) << "nothing reported";
}

// The first loader declines, the second provides the screen, and the third holds the same path
// under the name "Wrong", so asking it would show in the journal or in the node's name.
TEST_F(LoaderTest, LoadersAreAskedInOrderUntilOneProvidesTheScreen) {
    TextTemplateLoader first, second, third;
    first.Add("ui/a/A", ScreenJson("A"));
    second.Add("ui/main/MainLayer", ScreenJson("MainLayer"));
    third.Add("ui/main/MainLayer", ScreenJson("Wrong"));
    Manager().AddAsyncLayerLoader(first.Loader());
    Manager().AddAsyncLayerLoader(second.Loader());
    Manager().AddAsyncLayerLoader(third.Loader());

    auto load = Manager().LoadContentAsync(33, "ui/main/MainLayer");
    ExpectSucceeded(load);
    Ptr<LayerContent> content = load.Result();
    ASSERT_FALSE(content.IsNull());
    EXPECT_EQ(content->GetNode()->Name(), "MainLayer");
    EXPECT_EQ(content->GetNode()->Parent(), Manager().GetLayer(33)->GetNode());
    EXPECT_EQ(content->Layer(), 33);
    // Two loader entries, one for the refusal and one for the hit, come before the callbacks: the
    // screen is shown only after the search has ended.
    EXPECT_EQ(journal, (Journal{"loader:ui/main/MainLayer", "loader:ui/main/MainLayer", "MainLayer.WillShow",
                                "MainLayer.OnShown"}))
        << "the third loader is not asked";
    EXPECT_EQ(Manager().GetLayerController(33)->CurrentContent(), content.Get());
}

// Declining and failing differ: a null result passes the search on, while an exception ends it and
// reaches the caller unchanged. The second loader could provide this path, so an empty journal
// shows that it was never tried.
TEST_F(LoaderTest, AFailingLoaderFailsTheLoadAndStopsTheSearch) {
    TextTemplateLoader after;
    after.Add("ui/main/MainLayer", ScreenJson("MainLayer"));
    Manager().AddAsyncLayerLoader([](const std::string& path, Layer&) { return Fail(path); });
    Manager().AddAsyncLayerLoader(after.Loader());
    auto load = Manager().LoadContentAsync(33, "ui/main/MainLayer");
    EXPECT_EQ(FailureOf(load), "cannot read the bundle of ui/main/MainLayer");
    EXPECT_TRUE(journal.empty()) << "the later loader is not asked";
}

// The component type is not registered, so building the template fails. The error names that type,
// and no half-built node is left under the layer.
TEST_F(LoaderTest, ABrokenTemplateFailsTheLoadAndLeavesNothing) {
    TextTemplateLoader loader;
    loader.Add("ui/bad/Bad", R"({"name": "Bad", "components": [{"type": "NoSuchComponent"}]})");
    Manager().AddAsyncLayerLoader(loader.Loader());
    auto load = Manager().LoadContentAsync(33, "ui/bad/Bad");
    EXPECT_NE(FailureOf(load).find("NoSuchComponent"), std::string::npos);
    EXPECT_EQ(ChildrenOf(33), 0);
}

// The node is built under the layer before it is checked for a LayerContent. The load then fails,
// but the node remains as a child while the controller counts no content.
TEST_F(LoaderTest, AScreenWithoutLayerContentFailsTheLoadAndStaysUnderTheLayer) {
    TextTemplateLoader loader;
    loader.Add("ui/plain/Plain", R"({"name": "Plain", "anchorMin": [0, 0], "anchorMax": [1, 1]})");
    Manager().AddAsyncLayerLoader(loader.Loader());
    auto load = Manager().LoadContentAsync(33, "ui/plain/Plain");
    EXPECT_NE(FailureOf(load).find("has no LayerContent"), std::string::npos);
    ASSERT_EQ(ChildrenOf(33), 1);
    EXPECT_EQ(Manager().GetLayer(33)->GetNode()->GetChild(0)->Name(), "Plain");
    EXPECT_EQ(Manager().GetLayerController(33)->ContentCount(), 0);
}

TEST_F(LoaderTest, AnAsynchronousLoaderMayTakeFrames) {
    TextTemplateLoader loader(3);
    loader.Add("ui/main/MainLayer", ScreenJson("MainLayer"));
    Manager().AddAsyncLayerLoader(loader.Loader());
    auto load = Manager().LoadContentAsync(33, "ui/main/MainLayer");
    // With a delay of 3 frames the load is still waiting after 2; the third frame builds the
    // screen, attaches it and completes the task.
    Step(2);
    EXPECT_FALSE(load.IsCompleted());
    Step();
    ExpectSucceeded(load);
    EXPECT_EQ(journal.back(), "MainLayer.OnShown");
}

TEST_F(LoaderTest, TheSynchronousPathUsesOnlySynchronousLoadersAndAttachesAtOnce) {
    TextTemplateLoader async;
    async.Add("ui/main/MainLayer", ScreenJson("FromAsync"));
    Manager().AddAsyncLayerLoader(async.Loader());
    // The asynchronous loader holds this very path, yet the synchronous call returns null because
    // it does not consult that list.
    EXPECT_EQ(Manager().LoadContent(33, "ui/main/MainLayer"), nullptr);

    // The return type is spelled out because the two returns, a null pointer and a new node, have
    // different types.
    Manager().AddLayerLoader([](const std::string& path, Layer& layer) -> Ptr<Node> {
        if (path != "ui/main/MainLayer") return nullptr;
        return engine::Template(ScreenJson("FromSync"), path).Instantiate(layer.Root()->GetNode());
    });
    LayerContent* content = Manager().LoadContent(33, "ui/main/MainLayer");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetNode()->Name(), "FromSync");
    // No "loader:" entry appears, so neither synchronous call so far has asked the asynchronous
    // loader. Showing has also finished by the time LoadContent returns.
    EXPECT_EQ(journal, (Journal{"FromSync.WillShow", "FromSync.OnShown"}));
    EXPECT_EQ(Manager().LoadContent(33, "ui/other/Other"), nullptr);
}

// The null content is reported through the task, not thrown by the call itself, so a caller that
// ignores the task does not notice.
TEST_F(LoaderTest, AttachingNothingFails) {
    auto attach = Manager().AttachContentToLayerAsync(33, nullptr);
    EXPECT_TRUE(attach.IsFaulted());
    EXPECT_THROW(attach.Result(), std::invalid_argument);
}

}  // namespace
