/*
 * Runs a table of templates, each with one mistake, and checks that loading throws a TemplateError
 * whose text points at the place. Every case is tried twice, alone and inside a valid parent, and
 * afterwards the scene, the journal and the engine's update list must be as they were before.
 * Separate tests cover text that cannot become a template at all and a missing asset hook. A new
 * mistake in node or field data usually needs just another table row.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "fixtures.h"

using namespace engine;

namespace tpl {
namespace {

struct BrokenCase {
    // Also becomes the name of the generated test, with other characters turned into underscores.
    // It must therefore stay unique after that change, since GoogleTest refuses duplicate names in
    // a suite.
    const char* what;
    // The template text tried on its own first. It must also fail when it becomes a child of
    // another node, because the test wraps it for a second attempt.
    const char* json;
    // It is searched for as a plain substring, so a row may leave out the template name or the
    // node when these are not the point. It has to fit the error of the unwrapped text.
    const char* message;  // a fragment of the error
};

// Each template is broken in one place; the error names the template, the node and the field.
const BrokenCase kBroken[] = {
    {"unknown type", R"({"name": "Root", "children": [{"name": "Panel", "components": [{"type": "TplNope"}]}]})",
     "test/Broken: node 'Root/Panel': unknown component type 'TplNope'"},
    {"unknown field", R"({"name": "Root", "components": [{"type": "TplProbe", "cont": 1}]})",
     "test/Broken: node 'Root', component TplProbe, field 'cont': unknown field"},
    {"string for an integer", R"({"name": "Root", "components": [{"type": "TplProbe", "count": "3"}]})",
     "node 'Root', component TplProbe, field 'count': expected an integer, got \"3\""},
    {"fraction for an integer", R"({"name": "R", "components": [{"type": "TplProbe", "count": 2.5}]})",
     "field 'count': expected an integer, got 2.5"},
    {"integer out of range", R"({"name": "R", "components": [{"type": "TplProbe", "small": 256}]})",
     "field 'small': the number 256 is out of range"},
    {"number for a bool", R"({"name": "R", "components": [{"type": "TplProbe", "flag": 1}]})",
     "field 'flag': expected true or false, got 1"},
    {"short colour", R"({"name": "R", "components": [{"type": "TplProbe", "tint": "#12345"}]})",
     "field 'tint': bad colour \"#12345\""},
    {"colour with bad digits", R"({"name": "R", "components": [{"type": "TplProbe", "tint": "#GG0000"}]})",
     "field 'tint': bad colour \"#GG0000\""},
    {"unknown enum member", R"({"name": "R", "components": [{"type": "TplProbe", "speed": "Turbo"}]})",
     "field 'speed': unknown member \"Turbo\" of TplSpeed (members: Slow, Normal, Fast)"},
    {"vector of one number", R"({"name": "R", "components": [{"type": "TplProbe", "offset": [1]}]})",
     "field 'offset': expected [x, y], got [1]"},
    {"bad list element", R"({"name": "R", "components": [{"type": "TplProbe", "weights": [1, "x"]}]})",
     "field 'weights[1]': expected a number, got \"x\""},
    {"unknown record field", R"({"name": "R", "components": [{"type": "TplProbe", "style": {"tnt": 1}}]})",
     "field 'style.tnt': unknown field of TplStyle"},
    {"bad value in a listed record",
     R"({"name": "R", "components": [{"type": "TplProbe", "styles": [{}, {"tint": 3}]}]})",
     "field 'styles[1].tint': expected a colour"},
    {"no such node", R"({"name": "R", "components": [{"type": "TplLinker", "target": "#Panel/Missing"}]})",
     "test/Broken: node 'R', component TplLinker, field 'target': no node '#Panel/Missing'"},
    {"no such component on the node",
     R"({"name": "R", "components": [{"type": "TplLinker", "probe": "#Panel:TplProbe"}], "children": [{"name": "Panel"}]})",
     "field 'probe': no component TplProbe on '#Panel'"},
    {"component of another type",
     R"({"name": "R", "components": [{"type": "TplLinker", "probe": "#Panel:TplMenu"}],
         "children": [{"name": "Panel", "components": [{"type": "TplMenu"}]}]})",
     "field 'probe': '#Panel:TplMenu' is a TplMenu, not a TplProbe"},
    {"no component that fits", R"({"name": "R", "components": [{"type": "TplLinker", "probe": "#"}]})",
     "field 'probe': no TplProbe on '#'"},
    {"reference without '#'", R"({"name": "R", "components": [{"type": "TplLinker", "target": "Panel"}]})",
     "field 'target': expected a reference \"#path\", got \"Panel\""},
    {"component in a node reference", R"({"name": "R", "components": [{"type": "TplLinker", "target": "#:TplProbe"}]})",
     "field 'target': a node reference names no component"},
    {"broken reference in a list", R"({"name": "R", "components": [{"type": "TplLinker", "nodes": ["#", "#X"]}]})",
     "field 'nodes[1]': no node '#X'"},
    {"callback to a missing node",
     R"({"name": "MainLayer", "children": [{"name": "Panel", "children": [{"name": "Play", "components": [
         {"type": "TplLinker", "onClick": [{"target": "#Panel/Missing", "component": "TplMenu", "method": "Open"}]}]}]}]})",
     "test/Broken: node 'MainLayer/Panel/Play', component TplLinker, field 'onClick': no node '#Panel/Missing'"},
    {"callback to a missing component",
     R"({"name": "R", "components": [{"type": "TplLinker", "onClick": [{"target": "#", "component": "TplMenu", "method": "Open"}]}]})",
     "field 'onClick': no component TplMenu on '#'"},
    {"callback to a missing method",
     R"({"name": "R", "components": [{"type": "TplMenu"},
         {"type": "TplLinker", "onClick": [{"target": "#", "component": "TplMenu", "method": "Fly"}]}]})",
     "field 'onClick': TplMenu has no method 'Fly'"},
    {"callback with a bad argument",
     R"({"name": "R", "components": [{"type": "TplMenu"},
         {"type": "TplLinker", "onClick": [{"target": "#", "component": "TplMenu", "method": "EnterLevel", "args": ["x"]}]}]})",
     "field 'onClick': EnterLevel: expected an integer, got \"x\""},
    {"callback without its argument",
     R"({"name": "R", "components": [{"type": "TplMenu"},
         {"type": "TplLinker", "onClick": [{"target": "#", "component": "TplMenu", "method": "EnterLevel"}]}]})",
     "field 'onClick': EnterLevel takes 1 argument, got 0"},
    {"callback without a method",
     R"({"name": "R", "components": [{"type": "TplLinker", "onClick": [{"target": "#", "component": "TplMenu"}]}]})",
     "field 'onClick': a callback needs a \"method\" string"},
    {"callback with an unknown key",
     R"({"name": "R", "components": [{"type": "TplLinker", "onClick": [{"target": "#", "component": "C", "method": "M", "arg": 1}]}]})",
     "field 'onClick': unknown key 'arg' in a callback"},
    {"asset the hook cannot load", R"({"name": "R", "components": [{"type": "TplProbe", "icon": "@art/missing"}]})",
     "field 'icon': asset '@art/missing': not loaded"},
    {"asset of another type", R"({"name": "R", "components": [{"type": "TplProbe", "icon": "@audio/click"}]})",
     "field 'icon': asset '@audio/click' is a TplSound, not a TplTexture"},
    {"asset without '@'", R"({"name": "R", "components": [{"type": "TplProbe", "sound": "audio/click"}]})",
     "field 'sound': expected an asset reference \"@bundle/asset\""},
    {"unknown node key", R"({"name": "R", "childs": []})", "test/Broken: node 'R': unknown key 'childs'"},
    {"child without a name", R"({"name": "R", "children": [{"pos": [0, 0]}]})",
     "node 'R': a child node needs a \"name\""},
    {"bad position", R"({"name": "R", "children": [{"name": "Panel", "pos": [1]}]})",
     "node 'R/Panel', field 'pos': expected [x, y] or [x, y, z], got [1]"},
    {"rectangle key on a plain transform", R"({"name": "R", "rect": false, "size": [1, 1]})",
     "node 'R', field 'size': the node has no UI rectangle"},
    {"abstract type", R"({"name": "R", "components": [{"type": "TplAbstract"}]})",
     "node 'R': the component type TplAbstract cannot be created from a template"},
    {"transform as a component", R"({"name": "R", "components": [{"type": "RectTransform"}]})",
     "node 'R': the node's own keys set its RectTransform"},
    {"component without a type", R"({"name": "R", "components": [{"count": 1}]})",
     "node 'R', field 'components[0]': a component needs a \"type\" string"},
    {"bad enabled flag", R"({"name": "R", "components": [{"type": "TplProbe", "enabled": "no"}]})",
     "component TplProbe, field 'enabled': expected true or false"},
    {"setter refuses the value", R"({"name": "R", "components": [{"type": "TplSecret", "level": -1}]})",
     "component TplSecret, field 'level': level must not be negative"},
    {"nested template that is not loaded", R"({"name": "R", "children": [{"name": "B", "template": "@ui/none"}]})",
     "node 'R/B', field 'template': asset '@ui/none': not loaded"},
    {"error inside a nested template", R"({"name": "R", "children": [{"name": "B", "template": "@ui/broken"}]})",
     "ui/broken: node 'R/B', component TplProbe, field 'count': expected an integer"},
    {"template nesting itself", R"({"name": "R", "children": [{"name": "L", "template": "@ui/loop"}]})",
     "ui/loop: node 'R/L/L', field 'template': the template 'ui/loop' contains itself"},
};

class BrokenTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BrokenCase> {};

// Takes its baselines before the attempts and compares them afterwards. A load that fails halfway
// must throw away the nodes and components it had already built without running their callbacks,
// since the caller gets an exception and no node to clean up.
TEST_P(BrokenTemplateTest, FailsWithLocationAndLeavesNothingBehind) {
    // Exists so that the row asking for it as a texture fails on the type and not on a missing
    // asset.
    assets["audio/click"] = std::make_shared<TplSound>();
    // Storing this works although count is a string: the constructor checks the JSON, and field
    // values are read on instantiation. The error then names ui/broken as the template but gives
    // the node path from the outer root, R/B.
    AddTemplate("ui/broken", R"({"name": "B", "components": [{"type": "TplProbe", "count": "x"}]})");
    // The template refers to itself by path, so it can be stored before the loop is noticed.
    // Trace: R has the child L made from ui/loop, whose own child L asks for ui/loop again, and
    // the error comes at R/L/L.
    AddTemplate("ui/loop", R"({"name": "L", "children": [{"name": "L", "template": "@ui/loop"}]})");
    Node* scene = Node::Create("scene");
    scene->AddComponent<TplRecorder>();
    // Runs one frame before the baselines are read, so that changes this frame makes for the scene
    // node itself are not blamed on the failed loads.
    Engine::Get().Step(1 / 60.f);
    // The recorder on the scene node may have journaled by now; from here on an entry would come
    // from the attempts.
    Journal().clear();
    size_t roots = Engine::Get().ActiveScene().Roots().size();
    // Counts components in the engine's update list. A dropped component still listed there would
    // make the final number larger.
    size_t updates = Engine::Get().UpdateListSize();

    const BrokenCase& c = GetParam();
    std::string wrapped =
        std::string(R"({"name": "Holder", "components": [{"type": "TplRecorder"}], "children": [)") + c.json + "]}";
    for (const std::string& text : {std::string(c.json), wrapped}) {
        try {
            // Passing scene as the parent means that a leftover tree would hang below it, where
            // ChildCount finds it.
            Make(text, scene, "test/Broken");
            // This failure does not end the test, so the wrapped text is still tried. An exception
            // of another type is not caught here and makes GoogleTest fail the case.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TemplateError& e) {
            // Only the bare text is matched with the message. Once wrapped, the path starts at
            // Holder, as in 'Holder/R', and "#" means Holder instead of R, so the wording can
            // differ; throwing a TemplateError is enough there.
            if (text == c.json) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(scene->ChildCount(), 0);
    // Catches nodes that were created at the top of the scene and left there instead of under the
    // parent.
    EXPECT_EQ(Engine::Get().ActiveScene().Roots().size(), roots);
    EXPECT_TRUE(Journal().empty()) << "no callback ran";
    // Gives the engine a frame to let go of the dropped components before the list is counted
    // again.
    Engine::Get().Step(1 / 60.f);
    EXPECT_EQ(Engine::Get().UpdateListSize(), updates) << "the dropped components left the frame lists";
}

// Makes one test for each row. The generator builds the name from the description, so "unknown
// type" runs as unknown_type.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenTemplateTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p) {
                                 // The cast matters because isalnum has undefined behaviour for a
                                 // negative char. GoogleTest accepts letters, digits and
                                 // underscores in these names.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// nlohmann raises a number past a double as out_of_range, which used to escape as a bare json error.
TEST(TemplateSourceTest, ANumberPastADoubleIsATemplateErrorWithItsLine) {
    try {
        Template t("{\"name\": \"A\",\n \"pos\": [0, -1e400]}", "ui/bad/Huge");
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("ui/bad/Huge: not valid JSON (line 2)"), std::string::npos) << e.what();
    }
}

TEST(TemplateSourceTest, TextThatIsNotATemplateFailsAtOnce) {
    try {
        // The text stops after the colon, so the parser meets the end where a value should be. The
        // constructor itself must throw; no node is made.
        Template t("{\"name\": ", "ui/bad/Text");
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("ui/bad/Text: not valid JSON"), std::string::npos) << e.what();
    }
    // This is valid JSON, but a list at the top level cannot describe a node, so the constructor
    // refuses it too.
    EXPECT_THROW(Template("[1, 2]", "ui/bad/List"), TemplateError);
}

TEST_F(TemplateTest, NoAssetHookIsAnError) {
    // Takes away the hook the fixture installed. Nothing needs restoring here, because TearDown
    // puts back the one from before SetUp.
    ComponentRegistry::SetAssetResolver(nullptr);
    try {
        Make(R"({"name": "R", "components": [{"type": "TplProbe", "icon": "@art/icon"}]})");
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        // The message quotes the reference with its '@', as the template wrote it, whereas an
        // installed hook gets the path without it.
        EXPECT_NE(std::string(e.what()).find("no asset resolver is set for '@art/icon'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace tpl
