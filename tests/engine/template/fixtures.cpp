/*
 * Registers the test components and the record under the names templates use, and implements the
 * fixture. SetUp installs an asset hook that serves the assets map, Make turns JSON into nodes
 * while using it, and TearDown puts the former hook back. The keys given to Field, Property and
 * Method are what the JSON in the tests must spell.
 */
#include "fixtures.h"

#include "engine/core/registry.h"

#include <stdexcept>

namespace tpl {

std::vector<std::string>& Journal() {
    // Being local to the function, the list is built on the first call, so it is ready however
    // early a caller runs.
    static std::vector<std::string> journal;
    return journal;
}

ENGINE_REGISTER_RECORD(TplStyle, [](engine::RecordRegistration<TplStyle>& r) {
    r.Field("tint", &TplStyle::tint);
    r.Field("steps", &TplStyle::steps);
    r.Field("anchor", &TplStyle::anchor);
});

ENGINE_REGISTER_COMPONENT(TplProbe, [](engine::Registration<TplProbe>& r) {
    r.Field("count", &TplProbe::count);
    r.Field("ratio", &TplProbe::ratio);
    r.Field("precise", &TplProbe::precise);
    r.Field("big", &TplProbe::big);
    r.Field("small", &TplProbe::small);
    r.Field("flag", &TplProbe::flag);
    r.Field("label", &TplProbe::label);
    r.Field("offset", &TplProbe::offset);
    r.Field("point", &TplProbe::point);
    r.Field("tint", &TplProbe::tint);
    r.Field("speed", &TplProbe::speed);
    r.Field("weights", &TplProbe::weights);
    r.Field("tags", &TplProbe::tags);
    r.Field("switches", &TplProbe::switches);
    r.Field("style", &TplProbe::style);
    r.Field("styles", &TplProbe::styles);
    r.Field("icon", &TplProbe::icon);
    r.Field("sound", &TplProbe::sound);
});

// targetSetAtAwake is left out on purpose of the keys below: code sets it, and a template naming
// it would get an unknown field error.
ENGINE_REGISTER_COMPONENT(TplLinker, [](engine::Registration<TplLinker>& r) {
    r.Field("self", &TplLinker::self);
    r.Field("target", &TplLinker::target);
    r.Field("probe", &TplLinker::probe);
    r.Field("rect", &TplLinker::rect);
    r.Field("transform", &TplLinker::transform);
    r.Field("nodes", &TplLinker::nodes);
    r.Field("onClick", &TplLinker::onClick);
});

ENGINE_REGISTER_COMPONENT(TplMenuBase,
                          [](engine::Registration<TplMenuBase>& r) { r.Method("Open", &TplMenuBase::Open); });

ENGINE_REGISTER_COMPONENT(TplMenu, [](engine::Registration<TplMenu>& r) {
    // Links the types, so Open is found on a TplMenu without being registered again.
    r.Base<TplMenuBase>();
    r.Method("EnterLevel", &TplMenu::EnterLevel);
    r.Method("SetTitle", &TplMenu::SetTitle);
    r.Method("Scale", &TplMenu::Scale);
    r.Method("Toggle", &TplMenu::Toggle);
    r.Method("Fail", &TplMenu::Fail);
});

void TplSecret::Register(engine::Registration<TplSecret>& r) {
    r.Field("_hidden", &TplSecret::_hidden);
    // Goes through the setter, so a level of -1 reaches its check and the load fails with that
    // text.
    r.Property("level", &TplSecret::Level, &TplSecret::SetLevel);
}
// Without a lambda the class's own Register is used, which as a member may name the private
// _hidden.
ENGINE_REGISTER_COMPONENT(TplSecret);

ENGINE_REGISTER_COMPONENT(TplAbstract, [](engine::Registration<TplAbstract>&) {});
ENGINE_REGISTER_COMPONENT(TplRecorder, [](engine::Registration<TplRecorder>&) {});

void TemplateTest::SetUp() {
    Journal().clear();
    previous_ = engine::ComponentRegistry::SetAssetResolver(
        [this](std::type_index type, const std::string& path) -> std::shared_ptr<engine::Object> {
            // Recorded before the lookup, so a request that fails is listed as well.
            requested.emplace_back(type, path);
            auto it = assets.find(path);
            // This text ends up in the template error, as in "asset '@art/missing': not loaded".
            if (it == assets.end()) throw std::runtime_error("not loaded");
            return it->second;
        });
}

// The installed hook captures this fixture, so it must be gone before the fixture is destroyed.
void TemplateTest::TearDown() { engine::ComponentRegistry::SetAssetResolver(std::move(previous_)); }

engine::Node* TemplateTest::Make(std::string_view json, engine::Node* parent, std::string source) {
    // The template lives only for this call; the nodes it made are used after it is gone.
    engine::Template t(json, std::move(source));
    return t.Instantiate(parent);
}

std::shared_ptr<engine::Template> TemplateTest::AddTemplate(const std::string& path, std::string_view json) {
    auto t = std::make_shared<engine::Template>(json, path);
    // The same path serves as asset key and template name, so errors show the name a reference
    // uses.
    assets[path] = t;
    return t;
}

}  // namespace tpl
