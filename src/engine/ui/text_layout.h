#pragma once
// Text layout: places the items of a label (rich_text_parser.h) in its rectangle: lines broken at spaces
// and between CJK characters when wrapping (a word wider than the rectangle breaks between characters),
// each line aligned left, centred or right, the block aligned to the top, middle or bottom, and, when
// truncating, only the lines that fit wholly. Sizes come from a metrics source, in the rectangle's units.

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rich_text_parser.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // How far the pen moves past the item (a character, or a sprite).
    virtual float Advance(const TextItem& item) const = 0;
    // The ascent, descent (positive, below the baseline) and baseline-to-baseline distance of a style.
    virtual void Line(const TextStyle& style, float& ascent, float& descent, float& lineHeight) const = 0;
};

struct LayoutSettings {
    Rect rect{};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines at the rectangle's width
    bool truncate = false;  // drop the lines that do not fit its height
    float lineSpacing = 1;  // multiplies the distance between baselines
};

struct PlacedItem {
    size_t item;  // index into the laid-out items
    float x;      // pen position
    float baseline;
};

struct TextLine {
    size_t firstPlaced = 0, placedCount = 0;
    float width = 0;  // without trailing spaces
    float ascent = 0, descent = 0, lineHeight = 0;
    float baseline = 0;
};

struct TextLayout {
    std::vector<PlacedItem> placed;  // the visible items, line by line
    std::vector<TextLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // the block: first ascent to last descent
    bool truncated = false;
};

TextLayout LayoutText(const std::vector<TextItem>& items, const TextMetrics& metrics, const LayoutSettings& settings);

// Characters after which (or before which, for CJK) a line may break.
bool IsBreakingSpace(char32_t c);
bool IsCjk(char32_t c);

}  // namespace engine::ui
