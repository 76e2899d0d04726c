#pragma once
// What a field reader knows while a template is read: where it is (for error messages), the template's root
// (for "#path" references), the asset hook (for "@bundle/asset"), and the reference steps that wait until
// the whole tree exists.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Node;
class Object;

// A template that cannot be instantiated; the message names the template, the node path and the field.
class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const std::string& what) : std::runtime_error(what) {}
};

// Turns "bundle/asset" (without the "@") into the loaded asset of the wanted type, or throws.
using AssetResolver = std::function<std::shared_ptr<Object>(std::type_index type, const std::string& path)>;

// Given an object of the original tree, its copy; null for objects outside the copied tree.
using RemapFn = std::function<Object*(Object*)>;

class FieldContext {
public:
    std::string source;     // the template's name, "ui/main/MainLayer"
    std::string nodePath;   // the node being read, "MainLayer/Panel/Play"
    std::string component;  // the component type being read; empty for the node's own keys
    std::string field;      // the field, with list indexes and record members: "items[2].color"
    Node* root = nullptr;   // what "#" names
    AssetResolver assets;

    // "ui/main/MainLayer: node 'MainLayer/Panel', component Button, field 'onClick'".
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view problem) const;

    // Runs `step` once the whole tree exists, with this location restored for its errors.
    void Defer(std::function<void(FieldContext&)> step);
    void RunDeferred();

    // "#" is the root, "#Panel/Ok" a path from it. Fails when there is no such node.
    Node& ResolveNode(std::string_view reference);
    // "#Panel/Ok:Button" names a component by its registered type name (or a registered base's); "#Panel/Ok"
    // alone takes the node's first component that `fits`. `wanted` names the field's type in messages.
    Component& ResolveComponent(std::string_view reference, std::string_view wanted,
                                const std::function<bool(Component&)>& fits);
    // "@bundle/asset" through the asset hook.
    std::shared_ptr<Object> ResolveAsset(std::type_index type, std::string_view wanted, std::string_view reference);

    // Checks the form of a "#..." reference now, so a malformed one fails before the tree is complete.
    std::string ReferenceText(const nlohmann::json& value, bool allowComponent) const;

    // Appends to the field path ("[3]", ".color") until the scope ends.
    class Scope {
    public:
        Scope(FieldContext& ctx, std::string_view suffix);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldContext& ctx_;
        size_t length_;
    };

private:
    struct Pending {
        std::string source, nodePath, component, field;
        Node* root;
        std::function<void(FieldContext&)> step;
    };
    std::vector<Pending> deferred_;
};

// The first component on `node` whose registered type, or one of its registered bases, is named `typeName`.
Component* FindComponentNamed(const Node& node, std::string_view typeName);

}  // namespace engine
