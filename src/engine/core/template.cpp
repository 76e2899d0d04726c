/*
 * Turns JSON templates into trees of nodes with components. A Template holds the parsed JSON, and
 * each Instantiate runs a fresh Builder over it. BuildNode works depth first: it creates a node,
 * or lets BuildNested call it again on another template's data, then applies placement, components
 * and children. All steps share one FieldContext holding the source, node path, component and
 * field being read, which must be kept current for errors to name the right place. The tree joins
 * its parent only when complete; a failure discards it.
 */
#include "engine/core/template.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/field_codecs.h"
#include "engine/core/json_error.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

using nlohmann::json;

// A key outside this list fails the build, so a misspelling is reported rather than ignored. A new
// node key has to be added here as well as where it is read.
constexpr std::string_view kNodeKeys[] = {"name", "active",     "layer",     "rect",      "pos",
                                          "rot",  "scale",      "anchorMin", "anchorMax", "pivot",
                                          "size", "components", "children",  "template"};
// Any of these makes a node a UI rectangle unless "rect" says otherwise, and each is refused on a
// node without one.
constexpr std::string_view kRectKeys[] = {"anchorMin", "anchorMax", "pivot", "size"};

template <size_t N>
bool OneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// "ui/popups/Panel" gives "Panel"; a source without a slash is returned whole.
std::string AssetName(const std::string& source) {
    size_t slash = source.rfind('/');
    return slash == std::string::npos ? source : source.substr(slash + 1);
}

// Builds one template's tree, detached from any scene. The root is held from the moment it exists, so a
// failure part way can tear down what was built.
class Builder {
public:
    explicit Builder(AssetResolver assets) { ctx_.assets = std::move(assets); }

    void Build(const Template& t) {
        // The outermost source goes on the list too, so a nested template that leads back to it is
        // caught.
        nesting_.push_back(t.Source());
        ctx_.source = t.Source();
        BuildNode(t.Data(), nullptr, "", false, true, nullptr);
        // Runs once, after the outermost BuildNode returns, when every node and component of the
        // tree exists, nested templates included.
        ctx_.RunDeferred();
    }

    std::shared_ptr<Node> TakeRoot() { return std::move(root_); }

    // Destroying (not just dropping) the detached tree takes its components off the engine's lists.
    void Discard() {
        if (root_) Object::DestroyImmediate(root_.get());
        root_.reset();
    }

private:
    // One node entry under `parent` (null: the whole tree's root). `templateRoot`: the entry is the root of
    // the template being read, which "#" names. `nameOverride`: the name the nesting entry gives it.
    Node* BuildNode(const json& j, Node* parent, const std::string& parentPath, bool parentRect, bool templateRoot,
                    const std::string* nameOverride) {
        // Clears what the previous node or component left, so an error in this entry is not
        // reported under that one.
        ctx_.component.clear();
        ctx_.field.clear();
        if (!j.is_object()) ctx_.Fail("a node is a JSON object, got " + detail::Shown(j));
        bool nested = j.contains("template");
        // A nesting entry without a name takes the nested root's.
        std::string name = nameOverride                      ? *nameOverride
                           : (nested && !j.contains("name")) ? ""
                                                             : NameOf(j, templateRoot);
        auto pathOf = [&parentPath](const std::string& n) { return parentPath.empty() ? n : parentPath + "/" + n; };
        const json* ref = nested ? &j["template"] : nullptr;
        // While the name of a nested root is unknown, the path shows the template reference, or
        // "?" if that is not a string. The real name replaces it once the nested tree is built.
        std::string path = pathOf(!name.empty() ? name : ref->is_string() ? ref->get<std::string>() : "?");
        ctx_.nodePath = path;
        for (const auto& [key, value] : j.items()) {
            if (!OneOf(key, kNodeKeys)) ctx_.Fail("unknown key '" + key + "'");
        }

        Node* node = nullptr;
        bool rect = false;
        if (nested) {
            node = BuildNested(j, parent, parentPath, parentRect, name.empty() ? nullptr : &name);
            // The nested template decides whether its root is a rectangle, so the built node is
            // asked instead of the entry.
            rect = node->GetRectTransform() != nullptr;
            path = pathOf(node->Name());
            ctx_.nodePath = path;
        } else {
            rect = IsRect(j, parentRect);
            auto created = Node::CreateDetached(name, rect);
            // The raw pointer is taken before the shared one is moved away. Attaching to the
            // parent at once, before any children or components are read, keeps every node
            // reachable from root_ for Discard.
            node = created.get();
            if (parent) {
                Node::Attach(std::move(created), parent, false);
            } else {
                root_ = std::move(created);
            }
        }
        // Set before components are read, since their fields may refer to the root.
        if (templateRoot) ctx_.root = node;

        // For a nesting entry all of this lands on the finished nested root. Its placement keys
        // therefore override those of the nested template, while its components and children are
        // added to the ones already there.
        ApplyPlacement(j, *node, rect);
        if (j.contains("components")) {
            const json& list = j["components"];
            if (!list.is_array()) Fail("components", "expected a list of components, got " + detail::Shown(list));
            for (size_t i = 0; i < list.size(); ++i) AddComponent(list[i], *node, i);
        }
        if (j.contains("children")) {
            const json& list = j["children"];
            if (!list.is_array()) Fail("children", "expected a list of nodes, got " + detail::Shown(list));
            for (const auto& child : list) {
                BuildNode(child, node, path, rect, false, nullptr);
                // The recursive call left the child's path in the context; later errors belong to
                // this node again.
                ctx_.nodePath = path;
            }
        }
        return node;
    }

    std::string NameOf(const json& j, bool templateRoot) {
        if (!j.contains("name")) {
            if (templateRoot) return AssetName(ctx_.source);
            ctx_.Fail("a child node needs a \"name\"");
        }
        const json& name = j["name"];
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            Fail("name", "expected a non-empty string, got " + detail::Shown(name));
        }
        return name.get<std::string>();
    }

    bool IsRect(const json& j, bool parentRect) {
        // An explicit "rect" wins, then the presence of a rectangle key, then the parent's kind.
        // {"rect": false, "size": [10, 10]} thus yields a plain node, and ApplyPlacement then
        // rejects its "size".
        if (j.contains("rect")) return Read<bool>(j, "rect");
        for (auto key : kRectKeys) {
            if (j.contains(key)) return true;
        }
        return parentRect;
    }

    // Another template in place of this entry, read with its own source and root.
    Node* BuildNested(const json& j, Node* parent, const std::string& parentPath, bool parentRect,
                      const std::string* rename) {
        ctx_.field = "template";
        const json& ref = j["template"];
        // The shortest accepted reference is "@" plus one character.
        if (!ref.is_string() || ref.get_ref<const std::string&>().size() < 2 ||
            ref.get_ref<const std::string&>()[0] != '@') {
            ctx_.Fail("expected a template reference \"@bundle/asset\", got " + detail::Shown(ref));
        }
        auto nested = std::dynamic_pointer_cast<Template>(
            ctx_.ResolveAsset(typeid(Template), "Template", ref.get_ref<const std::string&>()));
        if (!nested) ctx_.Fail("asset " + detail::Shown(ref) + " is not a template");
        // The list holds only the templates currently open, so A inside B inside A is refused,
        // while using B twice side by side is allowed because each use is popped when it ends.
        if (std::find(nesting_.begin(), nesting_.end(), nested->Source()) != nesting_.end()) {
            ctx_.Fail("the template '" + nested->Source() + "' contains itself");
        }
        // The nested template is read under its own source and root. Both must come back
        // afterwards, or the remaining entries of the outer template would resolve "#" against the
        // nested root. An exception skips the restoring but also ends the whole build.
        std::string outerSource = ctx_.source;
        Node* outerRoot = ctx_.root;
        nesting_.push_back(nested->Source());
        ctx_.source = nested->Source();
        Node* node = BuildNode(nested->Data(), parent, parentPath, parentRect, true, rename);
        nesting_.pop_back();
        ctx_.source = outerSource;
        ctx_.root = outerRoot;
        ctx_.component.clear();
        ctx_.field.clear();
        return node;
    }

    void ApplyPlacement(const json& j, Node& node, bool rect) {
        if (j.contains("active")) node.SetActive(Read<bool>(j, "active"));
        if (j.contains("layer")) node.SetLayer(Read<int>(j, "layer"));
        Transform& t = *node.GetTransform();
        auto* rt = node.GetRectTransform();
        for (auto key : kRectKeys) {
            if (j.contains(key) && !rect) Fail(key, "the node has no UI rectangle (\"rect\": false)");
        }
        if (rt) {
            if (j.contains("anchorMin")) rt->SetAnchorMin(Read<Vector2>(j, "anchorMin"));
            if (j.contains("anchorMax")) rt->SetAnchorMax(Read<Vector2>(j, "anchorMax"));
            if (j.contains("pivot")) rt->SetPivot(Read<Vector2>(j, "pivot"));
            if (j.contains("size")) rt->SetSizeDelta(Read<Vector2>(j, "size"));
        }
        if (j.contains("pos")) {
            Vector3 pos = Read<Vector3>(j, "pos");
            if (rt) {
                // On a rectangle x and y mean the anchored position and only z is a local
                // coordinate, so the current x and y are written back unchanged. A pos of [10, 20,
                // 5] sets z to 5 and the anchored position to (10, 20).
                rt->SetLocalPosition({rt->LocalPosition().x, rt->LocalPosition().y, pos.z});
                rt->SetAnchoredPosition(pos.xy());
            } else {
                t.SetLocalPosition(pos);
            }
        }
        if (j.contains("rot")) t.SetLocalRotation(Read<float>(j, "rot"));
        if (j.contains("scale")) {
            const json& s = j["scale"];
            // A single number scales x and y and leaves z at 1: 2 gives (2, 2, 1).
            if (s.is_number()) {
                float f = Read<float>(j, "scale");
                t.SetLocalScale({f, f, 1});
            } else {
                ctx_.field = "scale";
                // This parser is not given the context, so its error is restated through Fail,
                // which is, with the field set just above.
                try {
                    t.SetLocalScale(detail::ParseVector3(s, 1));
                } catch (const std::invalid_argument& e) {
                    ctx_.Fail(e.what());
                }
                ctx_.field.clear();
            }
        }
    }

    void AddComponent(const json& entry, Node& node, size_t index) {
        ctx_.component.clear();
        std::string slot = "components[" + std::to_string(index) + "]";
        if (!entry.is_object()) Fail(slot, "expected a component {\"type\": ...}, got " + detail::Shown(entry));
        if (!entry.contains("type") || !entry["type"].is_string()) Fail(slot, "a component needs a \"type\" string");
        const std::string& typeName = entry["type"].get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) ctx_.Fail("unknown component type '" + typeName + "'");
        // The node already has its transform from creation, so an entry must not add a second one.
        if (type->type == typeid(Transform) || type->type == typeid(RectTransform)) {
            ctx_.Fail("the node's own keys set its " + typeName + "; it is not a component entry");
        }
        if (!type->create) ctx_.Fail("the component type " + typeName + " cannot be created from a template");
        ctx_.component = type->name;
        std::shared_ptr<Component> made;
        try {
            made = type->create();
        } catch (const std::exception& e) {
            ctx_.Fail(std::string("could not be created: ") + e.what());
        }
        // The component joins the node before its fields are read, so a failing field leaves it
        // inside the tree that Discard destroys.
        Component& c = *node.AddComponentInstance(std::move(made), *type);
        // nlohmann::json keeps object keys sorted, so fields are set in key order, not in the
        // order written. A setter must not count on another field coming first in the file.
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            ctx_.field = key;
            if (key == "enabled") {
                c.SetEnabled(Read<bool>(entry, "enabled"));
                continue;
            }
            const FieldInfo* f = type->FindField(key);
            if (!f) ctx_.Fail("unknown field");
            if (!f->read) ctx_.Fail("the field cannot be set from a template");
            try {
                f->read(c, value, ctx_);
            } catch (const TemplateError&) {
                throw;
            } catch (const std::exception& e) {
                ctx_.Fail(e.what());
            }
        }
        ctx_.component.clear();
        ctx_.field.clear();
    }

    template <class V>
    V Read(const json& j, std::string_view key) {
        // The key must be present, because operator[] on a const object has no defined result for
        // a missing one; callers test for it first. If reading throws, the field stays set to mark
        // the place.
        ctx_.field = key;
        V value{};
        FieldCodec<V>::Read(value, j[std::string(key)], ctx_);
        ctx_.field.clear();
        return value;
    }

    [[noreturn]] void Fail(std::string_view field, std::string_view problem) {
        ctx_.field = field;
        ctx_.Fail(problem);
    }

    FieldContext ctx_;
    std::vector<std::string> nesting_;  // the sources being read, outermost first
    std::shared_ptr<Node> root_;
};

}  // namespace

Template::Template(std::string_view text, std::string source) : source_(std::move(source)) {
    SetName(AssetName(source_));
    json data;
    try {
        data = json::parse(text);
    } catch (const json::exception& e) {
        // Bad syntax and numbers past a double ("1e400") alike.
        const size_t line = JsonErrorLine(text, e);
        throw TemplateError(source_ + ": not valid JSON (line " + std::to_string(line) + "): " + e.what());
    }
    if (!data.is_object()) throw TemplateError(source_ + ": a template is a JSON object");
    data_ = std::make_shared<const json>(std::move(data));
}

// The data must not be null, as it is dereferenced at once. It is shared, not copied.
Template::Template(std::shared_ptr<const nlohmann::json> data, std::string source)
    : source_(std::move(source)), data_(std::move(data)) {
    SetName(AssetName(source_));
    if (!data_->is_object()) throw TemplateError(source_ + ": a template is a JSON object");
}

// Copies the JSON, so later changes to the caller's object do not reach the template.
std::shared_ptr<Template> Template::FromJson(const nlohmann::json& data, std::string source) {
    return std::shared_ptr<Template>(new Template(std::make_shared<const json>(data), std::move(source)));
}

Template::~Template() = default;

Node* Template::Instantiate(Node* parent) const {
    if (parent && parent->IsDestroyed()) {
        throw MissingReferenceError("Instantiate of '" + source_ + "' under the destroyed node '" + parent->Name() +
                                    "'");
    }
    // The resolver is fetched and copied for each call, so replacing the hook affects later
    // instantiations but not one under way.
    Builder builder(ComponentRegistry::GetAssetResolver());
    try {
        builder.Build(*this);
    } catch (...) {
        builder.Discard();
        throw;
    }
    // Attached last, so the parent never holds a half-built tree.
    return Node::Attach(builder.TakeRoot(), parent, false);
}

Node* Instantiate(const Template& source, Node* parent) { return source.Instantiate(parent); }

}  // namespace engine
