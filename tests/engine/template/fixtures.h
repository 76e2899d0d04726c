/*
 * Supplies the material the template tests work on. TplProbe has fields of many kinds for reading
 * values, TplLinker holds references and callbacks, and the menu types offer methods to call by
 * name. Calls and lifecycle callbacks end up in one Journal, which the tests compare as a list.
 * TemplateTest ties this together by building nodes from JSON and answering asset requests from
 * its map.
 */
#pragma once
// Components, records and assets for the template tests, registered in fixtures.cpp, and a fixture that
// installs an asset hook over a map of test assets.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/field_codecs.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"

namespace tpl {

using engine::Color;
using engine::Ptr;
using engine::Vector2;
using engine::Vector3;

enum class TplSpeed { Slow, Normal, Fast };

// Calls and callbacks in the order they happened, across all test components.
std::vector<std::string>& Journal();

// Two distinct asset types, so that a sound offered to a texture field can be refused.
struct TplTexture : engine::Object {};
struct TplSound : engine::Object {};

struct TplStyle {
    // Stays white when a record in the JSON leaves tint out.
    Color tint = Color::White();
    std::vector<int> steps;
    Ptr<engine::Node> anchor;
};

struct TplProbe : engine::Component {
    int count = 0;
    float ratio = 0;
    double precise = 0;
    int64_t big = 0;
    // Holds 0 to 255, so 256 in a template must be refused and not wrap to 0.
    uint8_t small = 0;
    bool flag = false;
    std::string label;
    Vector2 offset;
    Vector3 point;
    Color tint;
    TplSpeed speed = TplSpeed::Normal;
    std::vector<float> weights;
    std::vector<std::string> tags;
    std::vector<bool> switches;
    TplStyle style;
    std::vector<TplStyle> styles;
    Ptr<TplTexture> icon;
    // Held by shared_ptr where icon uses Ptr, so both ways of holding an asset are read.
    std::shared_ptr<TplSound> sound;
};

struct TplLinker : engine::Component {
    Ptr<engine::Node> self;
    Ptr<engine::Node> target;
    Ptr<TplProbe> probe;
    Ptr<engine::RectTransform> rect;
    Ptr<engine::Transform> transform;
    std::vector<Ptr<engine::Node>> nodes;
    engine::CallbackList onClick;
    bool targetSetAtAwake = false;

protected:
    // Records whether the reference was already filled in when Awake ran, which shows the order of
    // linking and waking.
    void Awake() override { targetSetAtAwake = !target.IsNull(); }
};

// Registered as a type of its own, so a callback can name the base and still reach a TplMenu.
struct TplMenuBase : engine::Component {
    void Open() { Journal().push_back(GetNode()->Name() + ".Open"); }
};

struct TplMenu : TplMenuBase {
    void EnterLevel(int level) {
        Journal().push_back(GetNode()->Name() + ".EnterLevel(" + std::to_string(level) + ")");
    }
    void SetTitle(const std::string& title) { Journal().push_back(GetNode()->Name() + ".SetTitle(" + title + ")"); }
    // Journals whole tenths, because to_string on a float would give "1.500000". 1.5 becomes 15;
    // further digits are cut off.
    void Scale(float f) const { Journal().push_back("Scale(" + std::to_string(static_cast<int>(f * 10)) + ")"); }
    void Toggle(bool on) noexcept { Journal().push_back(on ? "Toggle(on)" : "Toggle(off)"); }
    // Throws so that tests can see how a failing callback is handled.
    void Fail() { throw std::runtime_error("menu failed"); }
};

// Private serialized state, registered through its own Register.
class TplSecret : public engine::Component {
public:
    static void Register(engine::Registration<TplSecret>& r);
    int Hidden() const { return _hidden; }
    int Level() const { return level_; }
    void SetLevel(int level) {
        // Checked before the assignment, so a refused value leaves the old level in place. Zero is
        // accepted.
        if (level < 0) throw std::invalid_argument("level must not be negative");
        level_ = level;
    }

private:
    int _hidden = 0;
    int level_ = 1;
};

// The pure virtual method means no instance can be made, though the type still has a registered
// name.
struct TplAbstract : engine::Component {
    virtual void Shape() = 0;
};

// Journals its callbacks as "<node>.<callback>".
struct TplRecorder : engine::Component {
protected:
    void Awake() override { Journal().push_back(GetNode()->Name() + ".Awake"); }
    void OnEnable() override { Journal().push_back(GetNode()->Name() + ".OnEnable"); }
    void OnDestroy() override { Journal().push_back(GetNode()->Name() + ".OnDestroy"); }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Instantiates `json` read as the template `source`.
    engine::Node* Make(std::string_view json, engine::Node* parent = nullptr, std::string source = "test/Tpl");
    std::shared_ptr<engine::Template> AddTemplate(const std::string& path, std::string_view json);

    // Keys are paths without the '@', and templates added by AddTemplate share the map with other
    // assets.
    std::map<std::string, std::shared_ptr<engine::Object>> assets;
    // Lists the hook's calls in order, as the wanted type and the path.
    std::vector<std::pair<std::type_index, std::string>> requested;

private:
    // The hook that was installed before SetUp, kept for TearDown.
    engine::AssetResolver previous_;
};

}  // namespace tpl

// Supplies the enum names a template may use. A name not in the table, such as "Turbo", is
// refused, and the error lists the members in this order.
template <>
struct engine::EnumNames<tpl::TplSpeed> {
    static constexpr std::pair<std::string_view, tpl::TplSpeed> members[] = {
        {"Slow", tpl::TplSpeed::Slow}, {"Normal", tpl::TplSpeed::Normal}, {"Fast", tpl::TplSpeed::Fast}};
};
