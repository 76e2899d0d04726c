#pragma once
// The localised components: attached next to a label, image or sub-template of a screen template, each
// applies its key's text in the current language when created (condition bit 1) and again after every
// language load (bit 2); both by default. A component registered for changes stays registered, enabled or
// not, until it is destroyed.

#include <memory>
#include <string>

#include "engine/bundle/sprite.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localisation/language_manager.h"

namespace Language {

class LanguageBase : public engine::Component {
public:
    static constexpr int ApplyOnCreate = 1;
    static constexpr int ApplyOnChange = 2;

    LanguageBase() = default;
    // A copy (a template's instance) registers a callback of its own when it wakes.
    LanguageBase(const LanguageBase& other) : engine::Component(other), key(other.key), condition(other.condition) {}

    void SetContents(const std::string& theLanguageContentKey);
    void SetEventFunc(LanguageManager::EventFunc func);
    void RemoveFunc();
    void ExecuteEventFunc();
    const LanguageManager::EventFunc& EventFunc() const { return func_event; }

    // Applies the current language.
    virtual void OnSet() = 0;

    static void Register(engine::Registration<LanguageBase>& r);

    std::string key;
    int condition = ApplyOnCreate | ApplyOnChange;

protected:
    void Awake() override;
    void OnDestroy() override;
    // Takes the label of the node before the first apply (labels only).
    virtual void TakeTarget() {}

private:
    LanguageManager::EventFunc func_event;
};

class LanguageText : public LanguageBase {
public:
    void OnSet() override;
    engine::ui::Text* Label() const { return _text.TryGet(); }
    static void Register(engine::Registration<LanguageText>& r);

protected:
    void TakeTarget() override;

private:
    engine::Ptr<engine::ui::Text> _text;
};

class LanguageRichText : public LanguageBase {
public:
    void OnSet() override;
    // Puts the language's fallback font first in the fallback list of the label's (shared) font.
    void ApplyFallbackFont();
    engine::ui::RichText* Label() const { return _text.TryGet(); }
    static void Register(engine::Registration<LanguageRichText>& r);

protected:
    void TakeTarget() override;

private:
    engine::Ptr<engine::ui::RichText> _text;
};

class LanguageImage : public LanguageBase {
public:
    void OnSet() override;
    // The picture on show, held here: the image refers to it weakly.
    const std::shared_ptr<engine::Sprite>& Picture() const { return _picture; }
    void SetPicture(std::shared_ptr<engine::Sprite> picture) { _picture = std::move(picture); }
    static void Register(engine::Registration<LanguageImage>& r);

private:
    std::shared_ptr<engine::Sprite> _picture;
};

class LanguageTemplate : public LanguageBase {
public:
    void OnSet() override;
    engine::Transform* TargetTransform() const { return targetTransform.TryGet(); }
    static void Register(engine::Registration<LanguageTemplate>& r);

    // The child made from the localised template now on show.
    engine::Ptr<engine::Transform> targetTransform;
};

}  // namespace Language
