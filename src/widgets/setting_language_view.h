#pragma once
// The settings' language drop-down: a scroll view of one row per language, closed to the row of the current
// language; tapping the field opens it (up to five rows high, scrolled as little as shows the current
// language; drag or wheel for the rest), and tapping another language switches to it, stores the choice (in
// the settings block and in the preference "LanguageIdentify", which start-up reads) and closes the list with
// the new row at the top. Tapping the current language closes the list.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace App::UI::Setting {

class SettingLanguageItem : public engine::Component {
public:
    static void Register(engine::Registration<SettingLanguageItem>& r);

    engine::Ptr<engine::ui::Button> Button;
    engine::Ptr<engine::ui::RichText> Text;
    bool Selected = false;
    std::string Key;
    int Index = 0;
    engine::Ptr<engine::Transform> PointPos;
};

class SettingLanguageView : public engine::Component {
public:
    static constexpr int DefaultShowNum = 5;
    static constexpr float SelectDelay = 0.1f;

    void ClickExpand();
    void SetScrollContentPosY(int index);
    void ClickLanguageItem(SettingLanguageItem* item);

    bool IsOpen() const { return _openLanguageView; }
    int SelectedIndex() const { return _selectedIndex; }
    int ShowNum() const { return _showNum; }
    float CellHeight() const { return _cellHeight; }
    const std::vector<engine::Ptr<SettingLanguageItem>>& Items() const { return _languageItems; }
    engine::ui::ScrollRect* Scroll() const { return _scroll.TryGet(); }
    engine::ui::Button* ExpandButton() const { return _expandBtn.TryGet(); }

    static void Register(engine::Registration<SettingLanguageView>& r);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MovePoint(SettingLanguageItem& item);

    engine::Ptr<engine::ui::ScrollRect> _scroll;
    engine::Ptr<SettingLanguageItem> _cell;
    int _showNum = DefaultShowNum;
    engine::Ptr<engine::ui::Button> _expandBtn;
    // The arrow, turned upside down while the list is open.
    engine::Ptr<engine::Transform> _flip;
    engine::Ptr<engine::Node> _point;
    float _cellHeight = 0;
    int _selectedIndex = 0;
    std::vector<engine::Ptr<SettingLanguageItem>> _languageItems;
    bool _openLanguageView = false;
};

}  // namespace App::UI::Setting
