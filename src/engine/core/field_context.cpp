/*
 * Tracks where a template reader is and turns "#path" and "@asset" references into live objects.
 * Defer stores a step with a copy of the current location, and RunDeferred later puts that
 * location back and runs the step, so its errors name the field that held the reference.
 * ReferenceText checks only a reference's form, while ResolveNode and ResolveComponent need root
 * and its nodes. Failures found here go through Fail, which puts Where() before the problem and
 * throws TemplateError.
 */
#include "engine/core/field_context.h"

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace engine {
namespace {

// Splits "#Panel/Ok:Button" into the path "Panel/Ok" and the type "Button".
struct Reference {
    std::string_view path;
    std::string_view type;
    // Tells "#Panel:" (true, with an empty type) from "#Panel" (false).
    bool hasType = false;
};

// Drops the first character unchecked, so the text must not be empty. The last colon divides it:
// "#a:b:Button" gives path "a:b" and type "Button". The result views the caller's text, which must
// outlive it.
Reference Split(std::string_view reference) {
    Reference r;
    std::string_view body = reference.substr(1);
    if (size_t colon = body.rfind(':'); colon != std::string_view::npos) {
        r.path = body.substr(0, colon);
        r.type = body.substr(colon + 1);
        r.hasType = true;
    } else {
        r.path = body;
    }
    return r;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::string FieldContext::Where() const {
    std::string text = source.empty() ? std::string("template") : source;
    text += ": node " + Quoted(nodePath);
    if (!component.empty()) text += ", component " + component;
    if (!field.empty()) text += ", field " + Quoted(field);
    return text;
}

void FieldContext::Fail(std::string_view problem) const { throw TemplateError(Where() + ": " + std::string(problem)); }

void FieldContext::Defer(std::function<void(FieldContext&)> step) {
    deferred_.push_back({source, nodePath, component, field, root, std::move(step)});
}

void FieldContext::RunDeferred() {
    // Index loop: a step may defer more.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Pending& p = deferred_[i];
        source = p.source;
        nodePath = p.nodePath;
        component = p.component;
        field = p.field;
        root = p.root;
        // Moved out first: the step may call Defer, whose push_back can reallocate deferred_ and
        // leave p dangling.
        auto step = std::move(p.step);
        step(*this);
    }
    deferred_.clear();
}

std::string FieldContext::ReferenceText(const nlohmann::json& value, bool allowComponent) const {
    if (!value.is_string()) Fail("expected a reference \"#path\", got " + value.dump());
    std::string text = value.get<std::string>();
    if (text.empty() || text[0] != '#') Fail("expected a reference \"#path\", got \"" + text + "\"");
    Reference r = Split(text);
    if (r.hasType && !allowComponent) Fail("a node reference names no component: '" + text + "'");
    if (r.hasType && r.type.empty()) Fail("no component type after ':' in '" + text + "'");
    return text;
}

Node& FieldContext::ResolveNode(std::string_view reference) {
    if (!root) Fail("references need a template");
    Reference r = Split(reference);
    // A ":type" part has been split off and is ignored here, so "#:Button" also means the root.
    if (r.path.empty() || r.path == "/") return *root;
    Node* found = root->FindChild(r.path);
    if (!found) Fail("no node '#" + std::string(r.path) + "'");
    return *found;
}

Component& FieldContext::ResolveComponent(std::string_view reference, std::string_view wanted,
                                          const std::function<bool(Component&)>& fits) {
    Node& node = ResolveNode(reference);
    Reference r = Split(reference);
    std::string at = "'#" + std::string(r.path) + "'";
    if (r.hasType) {
        // Takes the first component matching the name; when that one does not fit, the call fails
        // and does not look for another.
        Component* c = FindComponentNamed(node, r.type);
        if (!c) Fail("no component " + std::string(r.type) + " on " + at);
        if (!fits(*c))
            Fail("'" + std::string(reference) + "' is a " + c->Type().name + ", not a " + std::string(wanted));
        return *c;
    }
    for (const auto& c : node.Components()) {
        if (!c->IsDestroyed() && fits(*c)) return *c;
    }
    Fail("no " + std::string(wanted) + " on " + at);
}

std::shared_ptr<Object> FieldContext::ResolveAsset(std::type_index type, std::string_view wanted,
                                                   std::string_view reference) {
    std::string path(reference.substr(1));
    if (!assets) Fail("no asset resolver is set for '" + std::string(reference) + "'");
    std::shared_ptr<Object> asset;
    // A std::exception from the resolver is thrown again as TemplateError, so it gains the
    // location; other exceptions pass through.
    try {
        asset = assets(type, path);
    } catch (const std::exception& e) {
        Fail("asset '" + std::string(reference) + "': " + e.what());
    }
    if (!asset) Fail("no " + std::string(wanted) + " asset '" + std::string(reference) + "'");
    return asset;
}

// Keeps the old length, not a copy: "items" plus "[2]" is cut back to 5 characters. Scopes must
// end in reverse order, and field must not shrink below that length meanwhile.
FieldContext::Scope::Scope(FieldContext& ctx, std::string_view suffix) : ctx_(ctx), length_(ctx.field.size()) {
    ctx_.field += suffix;
}

FieldContext::Scope::~Scope() { ctx_.field.resize(length_); }

Component* FindComponentNamed(const Node& node, std::string_view typeName) {
    for (const auto& c : node.Components()) {
        if (c->IsDestroyed()) continue;
        // Component order outranks an exact match: for "Button", an earlier component derived from
        // Button wins over a later plain Button.
        for (const ComponentType* t = &c->Type(); t; t = t->base) {
            if (t->name == typeName) return c.get();
        }
    }
    return nullptr;
}

}  // namespace engine
