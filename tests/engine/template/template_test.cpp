/*
 * Checks how JSON templates become live node trees. Most tests pass a JSON literal to Make, take
 * the root it returns, and read names, transforms, components and references back from that tree.
 * Call order and receivers are read from the Journal, which TplRecorder and TplMenu write to.
 * AddTemplate and the assets map supply what an "@" path in the JSON names, so they are filled
 * before the tree that uses them is built. The later tests cover templates made from parsed JSON,
 * templates nested in templates, and copies of a built tree.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "fixtures.h"

using namespace engine;

namespace tpl {
namespace {

using Calls = std::vector<std::string>;

TEST_F(TemplateTest, BuildsNestedChildrenWithPlainTransforms) {
    // The root has no "name" key, so its name has to come from the last part of the asset path.
    // The JSON also mixes the accepted spellings of a vector: array, object with x and y, and a
    // single number.
    Node* root = Make(R"({
        "layer": 5,
        "pos": [1, 2, 3], "rot": 45, "scale": 2,
        "children": [
            {"name": "Arm", "pos": {"x": 4, "y": 5}, "scale": [2, 3],
             "children": [{"name": "Hand", "active": false}]},
            {"name": "Leg"}
        ]})",
                      nullptr, "fx/Effect");
    EXPECT_EQ(root->Name(), "Effect") << "the root is named after the asset";
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->GetScene(), &Engine::Get().ActiveScene());
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(root->GetRectTransform(), nullptr);
    Transform* t = root->GetTransform();
    EXPECT_EQ(t->LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(t->LocalRotation(), 45);
    // A single number scales x and y only. The 2 becomes (2, 2, 1), and z keeps 1, as it does for
    // Arm's two-element [2, 3].
    EXPECT_EQ(t->LocalScale(), (Vector3{2, 2, 1}));
    // This must be an ASSERT, because the next lines index both children.
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->GetChild(0)->Name(), "Arm");
    EXPECT_EQ(root->GetChild(1)->Name(), "Leg");
    Node* arm = root->FindChild("Arm");
    EXPECT_EQ(arm->GetTransform()->LocalPosition(), (Vector3{4, 5, 0}));
    EXPECT_EQ(arm->GetTransform()->LocalScale(), (Vector3{2, 3, 1}));
    Node* hand = root->FindChild("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->ActiveSelf());
    // Hand is switched off, but the flag acts downwards only, so its parent stays active.
    EXPECT_TRUE(arm->ActiveInHierarchy());
}

TEST_F(TemplateTest, BuildsUiRectanglesUnderAParent) {
    Node* canvas = Node::CreateUI("Canvas");
    // A known canvas size makes the stretched size below computable: anchors 0 to 1 span the full
    // 800 by 600, and "size" [0, 0] adds nothing to it.
    canvas->GetRectTransform()->SetRootSize({800, 600});
    Node* root = Make(R"({
        "name": "Screen", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
        "children": [
            {"name": "Panel", "pivot": [0, 1], "pos": [10, 20, -5], "size": [100, 50],
             "children": [{"name": "Label"}, {"name": "Spark", "rect": false, "pos": [1, 1]}]}
        ]})",
                      canvas);
    EXPECT_EQ(root->Parent(), canvas);
    ASSERT_NE(root->GetRectTransform(), nullptr);
    EXPECT_EQ(root->GetRectTransform()->Size(), (Vector2{800, 600})) << "stretched over the canvas";
    RectTransform* panel = root->FindChild("Panel")->GetRectTransform();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Pivot(), (Vector2{0, 1}));
    EXPECT_EQ(panel->AnchoredPosition(), (Vector2{10, 20}));
    // A rectangle splits "pos": x and y go to the anchored position, while the third number, -5,
    // becomes the local z.
    EXPECT_FLOAT_EQ(panel->LocalPosition().z, -5);
    EXPECT_EQ(panel->Size(), (Vector2{100, 50}));
    EXPECT_NE(root->FindChild("Panel/Label")->GetRectTransform(), nullptr) << "children of rectangles are rectangles";
    Node* spark = root->FindChild("Panel/Spark");
    // "rect": false opts a node out of the rule that children of rectangles are rectangles, so its
    // "pos" is read as a plain local position.
    EXPECT_EQ(spark->GetRectTransform(), nullptr);
    EXPECT_EQ(spark->GetTransform()->LocalPosition(), (Vector3{1, 1, 0}));
}

TEST_F(TemplateTest, ComponentsGetTheirFieldsAndEnabledFlag) {
    Node* root = Make(R"({"components": [
        {"type": "TplProbe", "count": 3, "enabled": false},
        {"type": "TplProbe", "count": 4},
        {"type": "TplSecret", "_hidden": 42, "level": 7}]})");
    // Two entries of one type must give two components in JSON order; the indexes below depend on
    // that order.
    auto probes = root->GetComponents<TplProbe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->count, 3);
    EXPECT_FALSE(probes[0]->Enabled());
    EXPECT_EQ(probes[1]->count, 4);
    EXPECT_TRUE(probes[1]->Enabled());
    EXPECT_EQ(&probes[0]->Type(), ComponentRegistry::Find("TplProbe"));
    auto* secret = root->GetComponent<TplSecret>();
    // The "_hidden" key reaches a field that the test can read only through an accessor.
    EXPECT_EQ(secret->Hidden(), 42);
    EXPECT_EQ(secret->Level(), 7) << "set through the property's setter";
}

TEST_F(TemplateTest, ReferencesResolveAgainstTheWholeTreeIncludingLaterNodes) {
    // A reference is a path from the root: "#" is the root itself, "#Panel/Ok" a node below it,
    // and a ":Type" suffix picks a component on that node. The root's linker names nodes that
    // appear later in the JSON, so references can be resolved only once the whole tree exists.
    Node* root = Make(R"({
        "name": "Root", "size": [10, 10],
        "components": [{"type": "TplLinker",
            "self": "#", "target": "#Panel/Ok", "probe": "#Panel/Ok:TplProbe",
            "rect": "#Panel:RectTransform", "transform": "#Panel:Transform",
            "nodes": ["#", "#Panel", "#Panel/Ok"]}],
        "children": [
            {"name": "Panel", "children": [
                {"name": "Ok", "components": [
                    {"type": "TplLinker", "probe": "#Panel/Ok", "target": null}, {"type": "TplProbe"}]}]}]})");
    auto* linker = root->GetComponent<TplLinker>();
    Node* panel = root->FindChild("Panel");
    Node* ok = root->FindChild("Panel/Ok");
    EXPECT_EQ(linker->self.Get(), root);
    EXPECT_EQ(linker->target.Get(), ok) << "a forward reference";
    // Ok carries a TplLinker before its TplProbe, so the component has to be chosen by type and
    // not by position.
    EXPECT_EQ(linker->probe.Get(), ok->GetComponent<TplProbe>());
    EXPECT_EQ(linker->rect.Get(), panel->GetRectTransform());
    EXPECT_EQ(linker->transform.Get(), panel->GetTransform()) << "a registered base names the component too";
    ASSERT_EQ(linker->nodes.size(), 3u);
    EXPECT_EQ(linker->nodes[1].Get(), panel);
    // The component notes during its own Awake whether target was set. Running Awake before
    // references are resolved would break this.
    EXPECT_TRUE(linker->targetSetAtAwake) << "references are set before Awake";
    auto* inner = ok->GetComponent<TplLinker>();
    EXPECT_EQ(inner->probe.Get(), ok->GetComponent<TplProbe>()) << "without a type: the first component that fits";
    EXPECT_TRUE(inner->target.IsNull());
}

TEST_F(TemplateTest, AwakeAndOnEnableRunParentFirstAfterTheTreeIsBuilt) {
    Node* holder = Node::Create("holder");
    Make(R"({"name": "Root", "components": [{"type": "TplRecorder"}],
             "children": [{"name": "A", "components": [{"type": "TplRecorder"}],
                           "children": [{"name": "A1", "components": [{"type": "TplRecorder"}]}]},
                          {"name": "Off", "active": false, "components": [{"type": "TplRecorder"}]},
                          {"name": "B", "components": [{"type": "TplRecorder"}]}]})",
         holder);
    // The order is depth first, and a node finishes both Awake and OnEnable before its first child
    // begins: A1 comes before B, although B is nearer to the root. Off is inactive and leaves no
    // entry at all.
    EXPECT_EQ(Journal(), (Calls{"Root.Awake", "Root.OnEnable", "A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable",
                                "B.Awake", "B.OnEnable"}));
}

TEST_F(TemplateTest, UnderAnInactiveParentNothingWakesUntilActivated) {
    Node* holder = Node::Create("holder");
    // The holder must be inactive before Make runs; otherwise Root would wake during the build.
    holder->SetActive(false);
    Node* root = Make(R"({"name": "Root", "components": [{"type": "TplRecorder"}]})", holder);
    EXPECT_TRUE(Journal().empty());
    holder->SetActive(true);
    // Activating the holder delivers the calls that were held back, in the same order as in an
    // active tree.
    EXPECT_EQ(Journal(), (Calls{"Root.Awake", "Root.OnEnable"}));
    EXPECT_TRUE(root->ActiveInHierarchy());
}

TEST_F(TemplateTest, FreeFunctionAndTemplateObjectFromJson) {
    // The extra layer of braces makes "components" an array holding one object instead of the
    // object itself.
    nlohmann::json data = {{"name", "Made"}, {"components", {{{"type", "TplProbe"}, {"label", "hi"}}}}};
    auto t = Template::FromJson(data, "ui/x/Made");
    EXPECT_EQ(t->Name(), "Made");
    EXPECT_EQ(t->Source(), "ui/x/Made");
    Node* a = engine::Instantiate(*t);
    Node* b = engine::Instantiate(*t);
    EXPECT_NE(a, b) << "every instantiation is a new tree";
    // Reading the second tree shows that the first instantiation did not use up the template's
    // data.
    EXPECT_EQ(b->GetComponent<TplProbe>()->label, "hi");
}

TEST_F(TemplateTest, NestedTemplateBuildsInPlaceWithItsOwnRoot) {
    // The nested template has its own "#" references, which must keep their meaning when it is
    // placed inside another tree.
    AddTemplate("ui/common/Button", R"({
        "name": "Button", "size": [100, 40],
        "components": [{"type": "TplMenu"}, {"type": "TplLinker", "self": "#", "target": "#Label"}],
        "children": [{"name": "Label"}]})");
    Node* root = Make(R"({
        "name": "Screen", "size": [400, 400],
        "components": [{"type": "TplLinker", "target": "#Play/Label", "probe": "#Play:TplProbe"}],
        "children": [
            {"name": "Play", "template": "@ui/common/Button", "pos": [0, -200],
             "components": [{"type": "TplProbe", "count": 9}]},
            {"template": "@ui/common/Button"}]})");
    Node* play = root->FindChild("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(root->GetChild(1)->Name(), "Button") << "without a name the nested root keeps its own";
    EXPECT_EQ(play->GetRectTransform()->AnchoredPosition(), (Vector2{0, -200}));
    // The entry overrides only what it states: "pos" comes from the entry, while the size 100 by
    // 40 stays as the nested template gives it.
    EXPECT_EQ(play->GetRectTransform()->SizeDelta(), (Vector2{100, 40}));
    EXPECT_NE(play->GetComponent<TplMenu>(), nullptr);
    EXPECT_EQ(play->GetComponent<TplProbe>()->count, 9) << "the entry's components are added";
    auto* inner = play->GetComponent<TplLinker>();
    EXPECT_EQ(inner->self.Get(), play) << "'#' inside the nested template is its root";
    EXPECT_EQ(inner->target.Get(), play->FindChild("Label"));
    auto* outer = root->GetComponent<TplLinker>();
    // The outer template may point into the nested one, so the nested children must exist before
    // outer references are resolved.
    EXPECT_EQ(outer->target.Get(), play->FindChild("Label"));
    EXPECT_EQ(outer->probe.Get(), play->GetComponent<TplProbe>());
    ASSERT_FALSE(requested.empty());
    // The nested template is requested through the asset lookup by type and path, with the leading
    // "@" removed.
    EXPECT_EQ(requested[0].first, std::type_index(typeid(Template)));
    EXPECT_EQ(requested[0].second, "ui/common/Button");
}

TEST_F(TemplateTest, InstantiatingAnInstanceKeepsReferencesInsideTheCopy) {
    auto texture = std::make_shared<TplTexture>();
    assets["art/icon"] = texture;
    // References are placed in plain fields, a list, a callback, a record and a list of records,
    // because the copy has to re-point each of these kinds.
    Node* original = Make(R"({
        "name": "Root",
        "components": [
            {"type": "TplMenu"},
            {"type": "TplLinker", "self": "#", "target": "#Panel/Ok", "probe": "#Panel/Ok:TplProbe",
             "nodes": ["#Panel"],
             "onClick": [{"target": "#", "component": "TplMenu", "method": "EnterLevel", "args": [2]}]}],
        "children": [{"name": "Panel", "children": [{"name": "Ok", "components": [
            {"type": "TplProbe", "icon": "@art/icon", "style": {"anchor": "#Panel"}, "styles": [{"anchor": "#"}]}]}]}]})");
    Node* outside = Node::Create("outside");
    Node* copy = Node::Instantiate(*original, outside);
    auto* linker = copy->GetComponent<TplLinker>();
    // A plain copy of the field values would leave these references on the original tree, so each
    // is compared with the node found under the copy.
    EXPECT_EQ(linker->self.Get(), copy);
    EXPECT_EQ(linker->target.Get(), copy->FindChild("Panel/Ok"));
    EXPECT_EQ(linker->probe.Get(), copy->FindChild("Panel/Ok")->GetComponent<TplProbe>());
    EXPECT_EQ(linker->nodes[0].Get(), copy->FindChild("Panel"));
    auto* probe = copy->FindChild("Panel/Ok")->GetComponent<TplProbe>();
    EXPECT_EQ(probe->style.anchor.Get(), copy->FindChild("Panel")) << "records are re-pointed too";
    EXPECT_EQ(probe->styles[0].anchor.Get(), copy);
    EXPECT_EQ(probe->icon.Get(), texture.get()) << "assets stay shared";
    // The journal shows the node's name at the time of the call, so the new name tells the copy's
    // entry from the original's.
    copy->SetName("Copy");
    linker->onClick.Invoke();
    original->GetComponent<TplLinker>()->onClick.Invoke();
    EXPECT_EQ(Journal(), (Calls{"Copy.EnterLevel(2)", "Root.EnterLevel(2)"})) << "the copy's callbacks call the copy";
}

}  // namespace
}  // namespace tpl
