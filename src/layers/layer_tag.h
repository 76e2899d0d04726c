#pragma once
// The game's layer numbers. Layers draw in ascending number order, so a higher number is on top.

#include <cstdint>

namespace App::UI {

struct LayerTag {
    static constexpr int32_t Base = 30;
    static constexpr int32_t Background = 31;
    static constexpr int32_t GamePlay = 32;
    static constexpr int32_t Main = 33;    // stack
    static constexpr int32_t Dialog = 35;  // stack
    static constexpr int32_t Popup = 38;   // stack
    static constexpr int32_t TitleBar = 40;
    static constexpr int32_t Tip = 42;
    static constexpr int32_t Guide = 45;
    static constexpr int32_t Loading = 50;
    static constexpr int32_t Transition = 55;
    static constexpr int32_t Waiting = 60;
};

}  // namespace App::UI
