/*
 * Builds one row per configured language, switches the list between one row and several, and
 * applies the language that is tapped. Awake measures the row height before Start clones the rows,
 * because positions, list size and scroll offsets are all multiples of it. ClickLanguageItem
 * stores a choice and then relies on ClickExpand to close the list. _selectedIndex ties the parts
 * together: it names the row the closed list shows and the one the open list must include.
 */
#include "widgets/setting_language_view.h"

#include <algorithm>

#include "data/db.h"
#include "engine/platform/preference_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "foundation/tween_extend.h"
#include "localisation/language_manager.h"

namespace App::UI::Setting {

void SettingLanguageItem::Register(engine::Registration<SettingLanguageItem>& r) {
    r.Field("Button", &SettingLanguageItem::Button);
    r.Field("Text", &SettingLanguageItem::Text);
    r.Field("Selected", &SettingLanguageItem::Selected);
    r.Field("Key", &SettingLanguageItem::Key);
    r.Field("Index", &SettingLanguageItem::Index);
    r.Field("PointPos", &SettingLanguageItem::PointPos);
}

void SettingLanguageView::Awake() {
    if (SettingLanguageItem* cell = _cell.TryGet()) _cellHeight = cell->GetNode()->GetRectTransform()->SizeDelta().y;
}

void SettingLanguageView::Start() {
    SettingLanguageItem* cell = _cell.TryGet();
    engine::ui::ScrollRect* scroll = _scroll.TryGet();
    if (!cell || !scroll || scroll->Content().IsNull()) return;
    // The template row stays inactive and serves only as the source of the clones, each of which
    // is switched on once it has its listener.
    cell->GetNode()->SetActive(false);
    _selectedIndex = 0;
    Language::LanguageManager& languages = Language::LanguageManager::Instance();
    int i = 0;
    for (const auto& [key, configuration] : languages.Cfgs()) {
        engine::Node* row = engine::Node::Instantiate(*cell->GetNode(), scroll->Content().Get()->GetNode());
        auto* item = row->GetComponent<SettingLanguageItem>();
        engine::Ptr<SettingLanguageItem> itemRef(item);
        engine::Ptr<SettingLanguageView> self(this);
        if (engine::ui::Button* button = item->Button.TryGet()) {
            // The listener holds references rather than raw pointers, as the view or the row may
            // be gone when it runs. It reads the row's Key and Index at the click, so filling them
            // in further down is early enough.
            button->OnClick().AddListener([self, itemRef] {
                if (SettingLanguageView* view = self.TryGet()) view->ClickLanguageItem(itemRef.TryGet());
            });
        }
        row->SetActive(true);
        // Rows stack downwards: at a height of 100 they lie at 0, -100, -200.
        row->GetRectTransform()->SetAnchoredPosition({0, -_cellHeight * static_cast<float>(i)});
        item->Key = key;
        item->Index = i;
        // The language in its own words ("日本語"): the list's name ("Japanese") is for matching the system's.
        if (engine::ui::RichText* text = item->Text.TryGet()) {
            text->SetText(configuration.describe.empty() ? key : configuration.describe);
        }
        // If no key matches the current language, _selectedIndex stays 0 and the point is not
        // moved.
        if (key == languages.Language()) {
            _selectedIndex = i;
            TweenExtend::DelayCall(GetTransform(), SelectDelay, [itemRef] {
                if (SettingLanguageItem* live = itemRef.TryGet()) live->Selected = true;
            });
            MovePoint(*item);
        }
        _languageItems.push_back(itemRef);
        ++i;
    }
    // Caps the open height at the rows that exist: three languages with a limit of five open to
    // three rows.
    _showNum = std::min(_showNum, static_cast<int>(_languageItems.size()));
    SetScrollContentPosY(_selectedIndex);
    // The open state is read when the delay ends, so a list opened in the meantime stays
    // scrollable.
    TweenExtend::DelayCall(GetTransform(), SelectDelay, [self = engine::Ptr<SettingLanguageView>(this)] {
        if (SettingLanguageView* view = self.TryGet()) {
            if (engine::ui::ScrollRect* list = view->_scroll.TryGet()) list->SetEnabled(view->_openLanguageView);
        }
    });
    // With a single language there is nothing to choose, so the list cannot be opened.
    if (_languageItems.size() == 1) {
        if (engine::ui::Button* expand = _expandBtn.TryGet()) expand->GetNode()->SetActive(false);
    }
}

void SettingLanguageView::ClickExpand() {
    _openLanguageView = !_openLanguageView;
    engine::ui::ScrollRect* scroll = _scroll.TryGet();
    if (scroll) scroll->SetEnabled(_openLanguageView);
    if (engine::Transform* arrow = _flip.TryGet()) {
        engine::Vector3 scale = arrow->LocalScale();
        // Taking the absolute value first makes the sign depend on the open state alone, whatever
        // the arrow's scale was before.
        scale.y = _openLanguageView ? -std::abs(scale.y) : std::abs(scale.y);
        arrow->SetLocalScale(scale);
    }
    if (scroll) {
        engine::RectTransform* rect = scroll->GetNode()->GetRectTransform();
        engine::Vector2 size = rect->SizeDelta();
        size.y = _openLanguageView ? _cellHeight * static_cast<float>(_showNum) : _cellHeight;
        rect->SetSizeDelta(size);
    }
    // Open, the list's top row lies where the field is: the field stops catching taps so that row can be
    // chosen (the current language's row closes the list), and the list starts as high as still shows the
    // current language.
    if (engine::ui::Button* expand = _expandBtn.TryGet()) {
        if (auto* field = expand->GetNode()->GetComponent<engine::ui::Image>())
            field->SetRaycastTarget(!_openLanguageView);
    }
    // The highest top row that still fills the window. With ten rows and five shown it is 5:
    // selected row 7 gives top row 3 (rows 3 to 7), row 2 gives 0 and row 9 gives 5. The inner max
    // keeps the upper bound from going below 0, which clamp requires, when no rows have been
    // built.
    const int last = static_cast<int>(_languageItems.size()) - _showNum;
    SetScrollContentPosY(_openLanguageView ? std::clamp(_selectedIndex - _showNum + 1, 0, std::max(0, last))
                                           : _selectedIndex);
}

void SettingLanguageView::SetScrollContentPosY(int index) {
    engine::ui::ScrollRect* scroll = _scroll.TryGet();
    if (!scroll || scroll->Content().IsNull()) return;
    engine::RectTransform* content = scroll->Content().Get();
    engine::Vector3 position = content->LocalPosition();
    // Raising the content by whole rows brings the given row to the top: index 3 at a height of
    // 100 gives 300, cancelling that row's own -300.
    position.y = _cellHeight * static_cast<float>(index);
    content->SetLocalPosition(position);
}

void SettingLanguageView::ClickLanguageItem(SettingLanguageItem* item) {
    if (!item) return;
    Language::LanguageManager& languages = Language::LanguageManager::Instance();
    if (item->Key == languages.Language()) {
        // On a closed list, tapping the current language does nothing.
        if (_openLanguageView) ClickExpand();
        return;
    }
    languages.SetLanguage(item->Key);
    App::Data::DB::Settings().SetLanguage(item->Key);
    // Start-up reads the choice from the preference store, so it is kept there too.
    auto& preferences = engine::platform::PreferenceStore::Default();
    preferences.SetString(Language::LanguageManager::LanguageIdentify, item->Key);
    preferences.Save();
    // Has to be set before ClickExpand, which scrolls the closing list to this index and would
    // otherwise show the old language.
    _selectedIndex = item->Index;
    MovePoint(*item);
    if (_openLanguageView) ClickExpand();
    SetScrollContentPosY(_selectedIndex);
}

void SettingLanguageView::MovePoint(SettingLanguageItem& item) {
    engine::Node* point = _point.TryGet();
    engine::Transform* at = item.PointPos.TryGet();
    if (!point || !at) return;
    // Becoming a child of the row makes the point scroll with it. The position copied next is
    // relative to the parent of PointPos, so it fits when that parent is the row itself.
    point->GetTransform()->SetParent(item.GetTransform(), false);
    point->GetTransform()->SetLocalPosition(at->LocalPosition());
}

// Start's delayed calls are tied to this transform, so those still waiting are dropped with the
// view.
void SettingLanguageView::OnDestroy() { engine::tween::Kill(GetTransform()); }

void SettingLanguageView::Register(engine::Registration<SettingLanguageView>& r) {
    r.Field("_scroll", &SettingLanguageView::_scroll);
    r.Field("_cell", &SettingLanguageView::_cell);
    r.Field("_showNum", &SettingLanguageView::_showNum);
    r.Field("_expandBtn", &SettingLanguageView::_expandBtn);
    r.Field("_flip", &SettingLanguageView::_flip);
    r.Field("_point", &SettingLanguageView::_point);
    r.Method("ClickExpand", &SettingLanguageView::ClickExpand);
}

ENGINE_REGISTER_COMPONENT(SettingLanguageItem);
ENGINE_REGISTER_COMPONENT(SettingLanguageView);

}  // namespace App::UI::Setting
