/*
 * Exercises the two ways to call a component method by its registered name: the entries of a
 * CallbackList and SendMessage. Lists are read from template JSON or filled in code, then invoked.
 * The test components write each call to the shared Journal, so one comparison checks the targets,
 * the arguments and the order. Mistakes found while calling go to the error log, whereas a bad Add
 * in code throws.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/log_capture.h"

using namespace engine;

namespace tpl {
namespace {

using Calls = std::vector<std::string>;

TEST_F(TemplateTest, CallbackListFromATemplateCallsItsEntriesThenListeners) {
    // A "#" target means the root of the template, so the linker on Play reaches Main. The second
    // entry finds a TplMenu through its base type. Arguments may be a list, a bare value such as
    // "Go", or left out when the method takes none.
    Node* root = Make(R"({"name": "Main",
        "components": [{"type": "TplMenu"}],
        "children": [{"name": "Play", "components": [
            {"type": "TplMenu"},
            {"type": "TplLinker", "onClick": [
                {"target": "#", "component": "TplMenu", "method": "EnterLevel", "args": [3]},
                {"target": "#", "component": "TplMenuBase", "method": "Open"},
                {"target": "#Play", "component": "TplMenu", "method": "SetTitle", "args": "Go"},
                {"target": "#Play", "component": "TplMenu", "method": "Scale", "args": [1.5]},
                {"target": "#Play", "component": "TplMenu", "method": "Toggle", "args": [true]}]}]}]})");
    auto& onClick = root->FindChild("Play")->GetComponent<TplLinker>()->onClick;
    EXPECT_EQ(onClick.EntryCount(), 5u);
    onClick.AddListener([] { Journal().push_back("listener"); });
    onClick.Invoke();
    EXPECT_EQ(Journal(),
              (Calls{"Main.EnterLevel(3)", "Main.Open", "Play.SetTitle(Go)", "Scale(15)", "Toggle(on)", "listener"}));
}

TEST_F(TemplateTest, InvokeLogsAMissingTargetOrAFailureAndGoesOn) {
    Node* root = Make(R"({"name": "Main",
        "components": [{"type": "TplLinker", "onClick": [
            {"target": "#Gone", "component": "TplMenu", "method": "Open"},
            {"target": "#", "component": "TplMenu", "method": "Fail"},
            {"target": "#", "component": "TplMenu", "method": "EnterLevel", "args": 1}]},
            {"type": "TplMenu"}],
        "children": [{"name": "Gone", "components": [{"type": "TplMenu"}]}]})");
    // The entry must resolve while the template loads, so its target is destroyed afterwards.
    // Invoke then logs that entry, logs the exception thrown by Fail, and still runs
    // EnterLevel(1).
    Object::DestroyImmediate(root->FindChild("Gone"));
    test::LogCapture log;
    root->GetComponent<TplLinker>()->onClick.Invoke();
    EXPECT_EQ(Journal(), (Calls{"Main.EnterLevel(1)"}));
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("TplMenu.Open: the target is missing"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[1].find("menu failed"), std::string::npos) << log.Errors()[1];
}

TEST_F(TemplateTest, CallbackListInCodeAndListenerRemoval) {
    Node* node = Node::Create("Code");
    auto* menu = node->AddComponent<TplMenu>();
    CallbackList list;
    list.Add(*menu, "EnterLevel", nlohmann::json::array({4}));
    list.Add(*menu, "Open");
    // A refused Add leaves no entry behind: after these three, the copy below counts just the two
    // good ones.
    EXPECT_THROW(list.Add(*menu, "Fly"), std::invalid_argument);
    EXPECT_THROW(list.Add(*menu, "EnterLevel", "four"), std::invalid_argument);
    EXPECT_THROW(list.Add(*menu, "EnterLevel"), std::invalid_argument) << "its argument is missing";
    int id = list.AddListener([] { Journal().push_back("first"); });
    list.AddListener([] { Journal().push_back("second"); });
    // Removal goes by the id AddListener returned. The second listener keeps its place and runs
    // after both entries.
    list.RemoveListener(id);
    CallbackList copy = list;
    EXPECT_EQ(copy.EntryCount(), 2u);
    EXPECT_EQ(copy.ListenerCount(), 0u) << "listeners stay with the original";
    list.Invoke();
    EXPECT_EQ(Journal(), (Calls{"Code.EnterLevel(4)", "Code.Open", "second"}));
}

TEST_F(TemplateTest, SendMessageCallsTheFirstComponentWithTheMethod) {
    Node* node = Node::Create("PrivacyHelper");
    node->AddComponent<TplRecorder>();
    node->AddComponent<TplMenu>();
    Node* other = Node::CreateChild("Other", node);
    other->AddComponent<TplMenu>();
    // Drops whatever TplRecorder journaled during the setup, so that the comparison sees only the
    // messages.
    Journal().clear();
    // TplRecorder registers no methods, so the search passes it and stops at TplMenu. The child
    // also has a TplMenu, which must stay silent.
    EXPECT_TRUE(SendMessage(*node, "SetTitle", "yes"));
    EXPECT_TRUE(SendMessage(*node, "EnterLevel", nlohmann::json::array({8})));
    EXPECT_TRUE(SendMessage(*node, "Open")) << "a method of a registered base";
    EXPECT_EQ(Journal(), (Calls{"PrivacyHelper.SetTitle(yes)", "PrivacyHelper.EnterLevel(8)", "PrivacyHelper.Open"}))
        << "only the node itself, once";
}

TEST_F(TemplateTest, SendMessageWithoutReceiverOrWithBadArgumentsLogs) {
    Node* node = Node::Create("Lonely");
    node->AddComponent<TplMenu>();
    test::LogCapture log;
    EXPECT_FALSE(SendMessage(*node, "OnUMPResult", "yes"));
    EXPECT_FALSE(SendMessage(*node, "EnterLevel", "x"));
    // A bare 1 counts as one argument, which is one too many for Open. Bad arguments return false
    // just as a missing receiver does, so the log tells them apart.
    EXPECT_FALSE(SendMessage(*node, "Open", 1));
    EXPECT_TRUE(Journal().empty());
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_NE(log.Errors()[0].find("SendMessage OnUMPResult has no receiver on node 'Lonely'"), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("expected an integer"), std::string::npos) << log.Errors()[1];
    EXPECT_NE(log.Errors()[2].find("Open takes 0 arguments, got 1"), std::string::npos) << log.Errors()[2];
}

}  // namespace
}  // namespace tpl
