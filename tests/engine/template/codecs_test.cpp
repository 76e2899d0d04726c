/*
 * Feeds JSON through templates into the fields of TplProbe and compares the resulting C++ values,
 * covering numbers, strings, colours, vectors, enums, lists, records, node references and assets.
 * Asset fields go through the fixture's hook, which also records what was asked for. The later
 * tests look at the component registry itself: lookup by name, links to base types, and the
 * registrations it refuses.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "fixtures.h"

using namespace engine;

namespace tpl {
namespace {

TEST_F(TemplateTest, EveryCodecReadsItsJsonForm) {
    auto texture = std::make_shared<TplTexture>();
    auto sound = std::make_shared<TplSound>();
    assets["art/icon"] = texture;
    assets["audio/click"] = sound;
    Node* root = Make(R"({"children": [{"name": "Panel"}], "components": [{"type": "TplProbe",
        "count": -7, "ratio": 2, "precise": 0.125, "big": 9007199254740993, "small": 255.0, "flag": true,
        "label": "Play", "offset": {"x": 1.5, "y": -2}, "point": [1, 2],
        "tint": "#FF000080", "speed": "Fast",
        "weights": [0.5, 1], "tags": ["a", "b"], "switches": [true, false, true],
        "style": {"tint": "#00ff00", "steps": [1, 2, 3], "anchor": "#Panel"},
        "styles": [{}, {"steps": [4]}],
        "icon": "@art/icon", "sound": "@audio/click"}]})");
    auto* p = root->GetComponent<TplProbe>();
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->ratio, 2);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    // The value is 2^53 + 1, which a double cannot hold; a detour through one would give
    // 9007199254740992.
    EXPECT_EQ(p->big, 9007199254740993LL) << "integers are not routed through double";
    EXPECT_EQ(p->small, 255) << "an integral float is an integer";
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "Play");
    EXPECT_EQ(p->offset, (Vector2{1.5f, -2}));
    // The JSON gives two numbers for a three-part vector, so z stays 0.
    EXPECT_EQ(p->point, (Vector3{1, 2, 0}));
    // The last two digits are the alpha: hexadecimal 80 is 128.
    EXPECT_EQ(p->tint, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(p->speed, TplSpeed::Fast);
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(p->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p->style.tint, (Color{0, 1, 0, 1})) << "#RRGGBB is opaque";
    EXPECT_EQ(p->style.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->style.anchor.Get(), root->FindChild("Panel"));
    ASSERT_EQ(p->styles.size(), 2u);
    EXPECT_EQ(p->styles[0].tint, Color::White()) << "members a record entry leaves out keep their defaults";
    EXPECT_EQ(p->styles[1].steps, (std::vector<int>{4}));
    EXPECT_EQ(p->icon.Get(), texture.get());
    EXPECT_EQ(p->sound, sound);
    // The hook is asked once for each asset field, icon before sound. The ASSERT also keeps the
    // indexing below within the list.
    ASSERT_EQ(requested.size(), 2u);
    // The hook is told the type the field wants, which lets one hook serve several kinds of asset.
    EXPECT_EQ(requested[0].first, std::type_index(typeid(TplTexture)));
    EXPECT_EQ(requested[0].second, "art/icon") << "the hook gets the path without '@'";
    EXPECT_EQ(requested[1].first, std::type_index(typeid(TplSound)));
}

TEST_F(TemplateTest, VectorAcceptsBothForms) {
    Node* root = Make(R"({"components": [{"type": "TplProbe", "offset": [3, 4], "point": {"z": 5, "x": 1}}]})");
    auto* p = root->GetComponent<TplProbe>();
    EXPECT_EQ(p->offset, (Vector2{3, 4}));
    // In the object form the keys may come in any order, and y, which is left out, reads as 0.
    EXPECT_EQ(p->point, (Vector3{1, 0, 5}));
}

TEST_F(TemplateTest, NullClearsReferences) {
    auto texture = std::make_shared<TplTexture>();
    assets["art/icon"] = texture;
    Node* root = Make(R"({"components": [{"type": "TplProbe", "icon": null, "sound": null}]})");
    auto* p = root->GetComponent<TplProbe>();
    EXPECT_TRUE(p->icon.IsNull());
    EXPECT_EQ(p->sound, nullptr);
    // A null must clear the field without calling the asset hook at all.
    EXPECT_TRUE(requested.empty());
}

TEST(RegistryTest, FindsRegisteredTypesByName) {
    const ComponentType* menu = ComponentRegistry::Find("TplMenu");
    ASSERT_NE(menu, nullptr);
    // Find returns the same object as Of, not a copy, so types can be compared by address, as the
    // base checks below do.
    EXPECT_EQ(menu, &ComponentType::Of<TplMenu>());
    EXPECT_EQ(menu->base, ComponentRegistry::Find("TplMenuBase"));
    EXPECT_NE(menu->FindMethod("Open"), nullptr) << "methods of the registered base";
    EXPECT_EQ(ComponentRegistry::Find("NoSuchType"), nullptr);
    const ComponentType* rect = ComponentRegistry::Find("RectTransform");
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->base, ComponentRegistry::Find("Transform"));
}

TEST(RegistryTest, RegistrationMistakesAreRefused) {
    EXPECT_THROW(ComponentRegistry::Add(ComponentType::Of<TplMenu>()), std::logic_error) << "registered twice";
    struct Local : Component {
        int a = 0;
    };
    // Local is described here but never gets into the registry, so the other tests do not see it.
    ComponentType& local = ComponentType::Of<Local>();
    Registration<Local> r(local);
    r.Field("a", &Local::a);
    EXPECT_THROW(r.Field("a", &Local::a), std::logic_error) << "a field registered twice";
    // A component's JSON uses "type" to name its class, so a field with that key could not be told
    // apart from it.
    EXPECT_THROW(r.Field("type", &Local::a), std::logic_error) << "a reserved key";
    r.Name("TplProbe");
    EXPECT_THROW(ComponentRegistry::Add(local), std::logic_error) << "a name another class has";
    // The refused Add must not have replaced the entry the real TplProbe holds under that name.
    EXPECT_NE(ComponentRegistry::Find("TplProbe"), &local);
}

}  // namespace
}  // namespace tpl
