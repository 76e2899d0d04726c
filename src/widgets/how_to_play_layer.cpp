/*
 * Opens the how-to-play guide on its layer, fills its page view and keeps the dots and the
 * button's label in step with the page. The static methods load the layer and keep the preference
 * that stops it from opening by itself again. On the instance, Awake hides the page template and
 * Start launches FillPages, which hands the view a controller. That controller passes the view's
 * questions and its selection changes back to the layer.
 */
#include "widgets/how_to_play_layer.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/platform/preference_store.h"
#include "engine/task/awaiters.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "localisation/language_extend.h"
#include "localisation/language_keys.h"

namespace App::UI {

using engine::Node;

namespace {
// The pages' texts, in the order of the template's pictures.
constexpr const char* kPageTexts[] = {Language::Keys::HowToPlayLook, Language::Keys::HowToPlayFind,
                                      Language::Keys::HowToPlayHint};
}  // namespace

// The page view's controller: the layer's pictures and texts, page by page.
class HowToPlayLayer::Pages : public IPageViewController {
public:
    explicit Pages(HowToPlayLayer& layer) : layer_(&layer) {}
    int GetItemCount() override { return layer_->PageCount(); }
    Node* GetItemTemplate() override { return layer_->_pageTemplate.TryGet(); }
    void OnItemShown(Node* element, int index) override { layer_->ShowPage(element, index); }
    // Dragging needs no work of its own; the dots and the label change when OnElementSelect
    // reports a page.
    void OnDrag() override {}
    void OnDragEnd() override {}
    void OnElementSelect(int index) override { layer_->OnPageSelected(index); }

private:
    HowToPlayLayer* layer_;  // the layer owns the controller
};

engine::Task<> HowToPlayLayer::ShowAsync() {
    co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Guide, ResourcePath);
}

engine::Task<bool> HowToPlayLayer::ShowOnFirstRunAsync() {
    // Any value but 0 counts as seen, and then nothing is loaded.
    if (engine::platform::PreferenceStore::Default().GetInt(ShownPreference) != 0) co_return false;
    // A guide that cannot open must not hold up the level that asked for it.
    try {
        co_await ShowAsync();
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("How to play does not open: ") + error.what());
        co_return false;
    }
    // Reached only when the opening raised nothing, so after a failure the preference stays as it
    // was and the next call tries again.
    MarkShown();
    co_return true;
}

void HowToPlayLayer::MarkShown() { engine::platform::PreferenceStore::Default().SetInt(ShownPreference, 1); }

bool HowToPlayLayer::Showing() {
    auto* manager = Tolmar::Layer::LayerManager::Instance();
    auto* controller = manager ? manager->GetLayerController(LayerTag::Guide) : nullptr;
    // The cast tells the guide from other content on the same layer, which counts as not showing.
    return controller && dynamic_cast<HowToPlayLayer*>(controller->CurrentContent()) != nullptr;
}

void HowToPlayLayer::Awake() {
    PopupLayerContent::Awake();
    if (Node* page = _pageTemplate.TryGet()) page->SetActive(false);
}

void HowToPlayLayer::Start() {
    PopupLayerContent::Start();
    // Start cannot await, so the task runs on its own, and _pages stays null until its wait is
    // over.
    engine::Forget(FillPages());
}

// Once the panel has grown to its size: a scroll view cannot place its content inside a panel scaled to
// nothing by the opening animation.
engine::Task<> HowToPlayLayer::FillPages() {
    co_await engine::WaitUntil([this] {
        const engine::Transform* panel = RootTrans();
        // The limit sits just under 1 so that a rounding difference at the end of the animation
        // does not stall the wait. Without a panel there is nothing to wait for.
        return !panel || panel->LocalScale().x >= 0.999f;
    });
    _pages = std::make_shared<Pages>(*this);
    if (UIPageView* view = _pageView.TryGet()) view->SetController(_pages);
}

// A page needs both a picture and a text: five pictures with the three texts give 3 pages, two
// pictures give 2. Indexes from 0 up to this count are therefore valid in both lists, which
// ShowPage relies on.
int HowToPlayLayer::PageCount() const { return static_cast<int>(std::min(_pictures.size(), std::size(kPageTexts))); }

int HowToPlayLayer::CurrentPage() const {
    const UIPageView* view = _pageView.TryGet();
    // Without a view the answer is -1, which is no page.
    return view ? view->selectedIndex() : -1;
}

void HowToPlayLayer::ShowPage(Node* page, int index) {
    if (auto* picture = page->FindChild("Picture")) {
        if (auto* image = picture->GetComponent<engine::ui::Image>()) {
            image->SetSprite(_pictures.at(static_cast<size_t>(index)));
        }
    }
    if (auto* label = page->FindChild("Text")) {
        Language::LanguageExtendText::SetLangKey(label->GetComponent<engine::ui::Text>(),
                                                 kPageTexts[static_cast<size_t>(index)], true);
    }
}

void HowToPlayLayer::OnPageSelected(int index) {
    for (size_t i = 0; i < _dots.size(); ++i) {
        if (auto* dot = _dots[i].TryGet()) {
            engine::Color colour = dot->GetColor();
            // Only the alpha changes, so each dot keeps its own tint. An index that matches no dot
            // dims them all.
            colour.a = static_cast<int>(i) == index ? 1.f : 0.35f;
            dot->SetColor(colour);
        }
    }
    if (auto* label = _nextLabel.TryGet()) {
        // With three pages, index 2 gives 3 >= 3 and shows the closing label, while 0 and 1 show
        // the one for the next page. It is the same test that OnClickNext uses to close, so the
        // two must change together.
        Language::LanguageExtendText::SetLangKey(
            label, index + 1 >= PageCount() ? Language::Keys::HowToPlayDone : Language::Keys::HowToPlayNext, true);
    }
}

void HowToPlayLayer::OnClickNext() {
    // Read from the view, whose selection changes only when a scroll lands; a click during a
    // scroll therefore still counts from the page being left.
    const int page = CurrentPage();
    UIPageView* view = _pageView.TryGet();
    // A missing view also closes the guide, so the button still works as a way out.
    if (!view || page + 1 >= PageCount()) {
        Close();
        return;
    }
    view->ScrollTo(page + 1, true);
    // The selection follows when the view lands; the button's label turns with it now.
    OnPageSelected(page + 1);
}

void HowToPlayLayer::Register(engine::Registration<HowToPlayLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Field("_pageView", &HowToPlayLayer::_pageView);
    r.Field("_pageTemplate", &HowToPlayLayer::_pageTemplate);
    r.Field("_pictures", &HowToPlayLayer::_pictures);
    r.Field("_dots", &HowToPlayLayer::_dots);
    r.Field("_nextLabel", &HowToPlayLayer::_nextLabel);
    r.Method("OnClickNext", &HowToPlayLayer::OnClickNext);
}

}  // namespace App::UI

ENGINE_REGISTER_COMPONENT(App::UI::HowToPlayLayer);
