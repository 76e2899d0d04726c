#pragma once
// Template: a node tree described in JSON (a screen, an effect, a cell), instantiated into the scene.
//
//   { "name": "MainLayer", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
//     "components": [ {"type": "MainLayer", "_progressBar": "#Panel/Bar:Slider"} ],
//     "children": [ {"name": "Panel", "pos": [0, 40], "active": false, "children": [ ... ]},
//                   {"name": "Ok", "template": "@ui/common/Button", "pos": [0, -200]} ] }
//
// Node keys: name (the root's defaults to the template's asset name), active, layer, and either a transform
// (pos [x, y(, z)], rot in degrees, scale as a number or [x, y(, z)]) or a UI rectangle (anchorMin, anchorMax,
// pivot, pos as the anchored position with an optional z, size as the size delta, rot, scale). A node has a
// UI rectangle when it gives a rectangle key or its parent has one; "rect": true/false says so explicitly.
// components: entries naming a registered "type", with "enabled" and serialized fields by name
// (field_codecs.h). children: nodes. template: "@bundle/asset" of another template, built in place of this
// node; the entry's own keys then apply on top (name, active, layer, placement; its components and children
// are added). References inside a nested template resolve from the nested template's root.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/field_context.h"
#include "engine/core/object.h"

namespace engine {

class Node;

class Template : public Object {
public:
    // Parses `text`; `source` ("ui/main/MainLayer") names the template in errors. Throws TemplateError when
    // the text is not a JSON object.
    Template(std::string_view text, std::string source);
    // A template from JSON already parsed.
    static std::shared_ptr<Template> FromJson(const nlohmann::json& data, std::string source);
    ~Template() override;

    const std::string& Source() const { return source_; }
    const nlohmann::json& Data() const { return *data_; }

    // Builds the tree detached, sets every field, resolves references (forward ones too), then attaches it
    // under `parent` (or as a root of the active scene) so Awake/OnEnable run parent first. Throws
    // TemplateError; a failed instantiation leaves nothing behind and runs no callbacks.
    Node* Instantiate(Node* parent = nullptr) const;

private:
    Template(std::shared_ptr<const nlohmann::json> data, std::string source);

    std::string source_;
    std::shared_ptr<const nlohmann::json> data_;
};

Node* Instantiate(const Template& source, Node* parent = nullptr);

}  // namespace engine
