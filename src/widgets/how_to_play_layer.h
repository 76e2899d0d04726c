#pragma once
// HowToPlayLayer: three pages that show a new player how the game is played (look around, find the objects
// the bar shows, ask for a hint), on a page view that snaps from page to page. The next button turns the
// page, and on the last page closes. It opens by itself once, on the first run, and the settings open it
// again.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "layers/popup_layer_content.h"
#include "widgets/ui_page_view.h"

namespace App::UI {

class HowToPlayLayer : public Veltrin::UI::Layer::PopupLayerContent {
public:
    static constexpr const char* ResourcePath = "ui/howtoplay/HowToPlayLayer";
    // The preference that remembers that the first run showed it.
    static constexpr const char* ShownPreference = "HowToPlayShown";

    static engine::Task<> ShowAsync();
    // Opens it when this player has never seen it; true when it opened.
    static engine::Task<bool> ShowOnFirstRunAsync();
    // Remembers that this player has seen it: the first run shows it no more.
    static void MarkShown();
    // It is open (or opening) on its layer.
    static bool Showing();

    int PageCount() const;
    int CurrentPage() const;
    // Turns to the next page, or closes on the last one.
    void OnClickNext();

    static void Register(engine::Registration<HowToPlayLayer>& r);

protected:
    void Awake() override;
    void Start() override;

private:
    class Pages;
    engine::Task<> FillPages();
    void ShowPage(engine::Node* page, int index);
    void OnPageSelected(int index);

    engine::Ptr<UIPageView> _pageView;
    engine::Ptr<engine::Node> _pageTemplate;
    std::vector<std::shared_ptr<engine::Sprite>> _pictures;
    std::vector<engine::Ptr<engine::ui::Image>> _dots;
    engine::Ptr<engine::ui::Text> _nextLabel;
    std::shared_ptr<Pages> _pages;
};

}  // namespace App::UI
