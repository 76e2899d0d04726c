/*
 * Keeps labels, images and sub-templates in the current language. On waking, the base takes its
 * target, applies the key and registers a callback with the language manager, as the condition
 * bits ask. Each subclass supplies the OnSet that puts the localised result on its target. The
 * callback is removed on destruction.
 */
#include "localisation/language_components.h"

#include <stdexcept>

#include "engine/core/node.h"
#include "localisation/language_extend.h"

namespace Language {

void LanguageBase::Awake() {
    TakeTarget();
    // The bits are tested separately: 3 applies now and after each load, 1 only now, 2 only after
    // a load.
    if (condition & ApplyOnCreate) OnSet();
    if (condition & ApplyOnChange) {
        // The callback holds an engine::Ptr, so a call after the component is gone does nothing.
        engine::Ptr<LanguageBase> self(this);
        SetEventFunc(LanguageManager::MakeEventFunc([self] {
            if (LanguageBase* live = self.TryGet()) live->OnSet();
        }));
    }
}

void LanguageBase::OnDestroy() { RemoveFunc(); }

void LanguageBase::SetContents(const std::string& theLanguageContentKey) {
    key = theLanguageContentKey;
    OnSet();
}

void LanguageBase::SetEventFunc(LanguageManager::EventFunc func) {
    // The old callback is removed first, so a component has at most one registered.
    RemoveFunc();
    func_event = std::move(func);
    if (func_event) LanguageManager::Instance().AddEventHandler(func_event);
}

void LanguageBase::RemoveFunc() {
    // The manager may be gone before the component, hence the check. func_event is kept, so
    // ExecuteEventFunc can still run it.
    if (func_event && LanguageManager::Exists()) LanguageManager::Instance().RemoveEventHandler(func_event);
}

void LanguageBase::ExecuteEventFunc() {
    if (func_event && *func_event) (*func_event)();
}

void LanguageBase::Register(engine::Registration<LanguageBase>& r) {
    r.Field("key", &LanguageBase::key);
    r.Field("condition", &LanguageBase::condition);
}

void LanguageText::TakeTarget() { _text = engine::Ptr<engine::ui::Text>(GetComponent<engine::ui::Text>()); }

void LanguageText::OnSet() { LanguageExtendText::SetLang(_text.TryGet(), key); }

void LanguageText::Register(engine::Registration<LanguageText>& r) { r.Base<LanguageBase>(); }

void LanguageRichText::TakeTarget() { _text = engine::Ptr<engine::ui::RichText>(GetComponent<engine::ui::RichText>()); }

void LanguageRichText::OnSet() {
    ApplyFallbackFont();
    LanguageExtendRichText::SetLang(_text.TryGet(), key);
}

void LanguageRichText::ApplyFallbackFont() {
    // A call that comes before Awake has to find the label itself.
    if (_text.IsNull()) TakeTarget();
    engine::ui::RichText* label = _text.TryGet();
    const auto& fallback = LanguageManager::Instance().FallbackFont();
    if (!label || !fallback) return;
    std::shared_ptr<engine::ui::Font> font = label->GetFont();
    // A font must not become its own fallback.
    if (!font || font == fallback) return;
    auto& list = font->FallbackFonts();
    if (list.empty()) {
        list.push_back(fallback);
    } else {
        // Overwriting the first entry keeps the list from growing with every language load or with
        // every label that shares the font.
        list.front() = fallback;
    }
}

void LanguageRichText::Register(engine::Registration<LanguageRichText>& r) { r.Base<LanguageBase>(); }

void LanguageImage::OnSet() { LanguageExtendText::SetLang(GetComponent<engine::ui::Image>()); }

void LanguageImage::Register(engine::Registration<LanguageImage>& r) { r.Base<LanguageBase>(); }

void LanguageTemplate::OnSet() {
    std::shared_ptr<engine::Template> made = LanguageManager::Instance().GetTemplate(key);
    // With no template for the key, the child on show stays.
    if (!made) return;
    engine::Node* child = made->Instantiate(GetNode());
    if (targetTransform.IsNull()) {
        throw std::runtime_error("LanguageTemplate at " + Describe() + " has no targetTransform");
    }
    engine::Object::DestroyImmediate(targetTransform.Get()->GetNode());
    // Points at the new child, so the next language change replaces that one.
    targetTransform = engine::Ptr<engine::Transform>(child->GetTransform());
}

void LanguageTemplate::Register(engine::Registration<LanguageTemplate>& r) {
    r.Base<LanguageBase>();
    r.Field("targetTransform", &LanguageTemplate::targetTransform);
}

ENGINE_REGISTER_COMPONENT(LanguageBase);
ENGINE_REGISTER_COMPONENT(LanguageText);
ENGINE_REGISTER_COMPONENT(LanguageRichText);
ENGINE_REGISTER_COMPONENT(LanguageImage);
ENGINE_REGISTER_COMPONENT(LanguageTemplate);

}  // namespace Language
