/*
 * Breaks a list of text items into lines and gives each visible item a position in a rectangle.
 * Builder first splits the items greedily, with x counted from the start of each line. LayoutText
 * then takes each line's metrics from its items, stacks the baselines downwards from the top of
 * the block, drops lines that do not fit if truncation is on, and finally aligns the block and its
 * lines. Positions refer to items by index, so the result is of use only together with the same
 * item list.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine::ui {

// A no-break space (U+00A0) is not in the list, so lines do not break at it.
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, kana, CJK unified ideographs, punctuation
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);  // extension planes
}

namespace {

// An item on a line that is not aligned yet: x is relative to the line's start.
struct Pending {
    size_t item;
    float x;
    float advance;
};

// Starts with one empty line, so lines.back() is valid from the beginning and empty text still
// yields a line.
struct Builder {
    const std::vector<TextItem>& items;
    const TextMetrics& metrics;
    const LayoutSettings& settings;
    std::vector<std::vector<Pending>> lines{{}};

    bool IsSpace(size_t i) const {
        return items[i].kind == TextItem::Kind::Character && IsBreakingSpace(items[i].character);
    }
    bool IsCjkItem(size_t i) const { return items[i].kind == TextItem::Kind::Character && IsCjk(items[i].character); }

    static float Width(const std::vector<Pending>& line, const std::vector<TextItem>& items) {
        // Trailing spaces take no room at the end of a line.
        for (auto it = line.rbegin(); it != line.rend(); ++it) {
            const TextItem& t = items[it->item];
            if (!(t.kind == TextItem::Kind::Character && IsBreakingSpace(t.character))) return it->x + it->advance;
        }
        return 0;
    }

    void Run() {
        const float maxWidth = settings.rect.width;
        float pen = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == TextItem::Kind::LineBreak) {
                // LayoutText also looks for this item at a line's end to tell a real line break
                // from a wrap.
                lines.back().push_back({i, pen, 0});  // keeps the break's style for the line height
                lines.emplace_back();
                pen = 0;
                continue;
            }
            const float advance = metrics.Advance(items[i]);
            std::vector<Pending>& line = lines.back();
            // The small tolerance keeps rounding errors from wrapping text that fits exactly.
            // Spaces never overflow; they hang over the edge. A width of 0 turns wrapping off.
            const bool overflows = settings.wrap && maxWidth > 0 && pen + advance > maxWidth + 1e-3f && !IsSpace(i);
            // An item too wide for the rectangle stays on a line that holds nothing but spaces,
            // since moving it down would gain nothing.
            if (overflows && HasContent(line)) {
                // Break after the last space, or between CJK characters, or else right here.
                size_t cut = line.size();
                // Searches backwards for the break. With width 50 and items 10 wide, "ab cdef"
                // overflows at e; the space at index 2 makes cut 3, so c and d move down to x 0
                // and 10 and e follows at 20. A CJK item skips the search and moves down alone.
                for (size_t k = line.size(); !IsCjkItem(i) && k-- > 0;) {
                    const size_t idx = line[k].item;
                    if (IsSpace(idx)) {
                        cut = k + 1;
                        break;
                    }
                    if (IsCjkItem(idx) || (k + 1 < line.size() && IsCjkItem(line[k + 1].item))) {
                        cut = k + 1;
                        break;
                    }
                }
                // Copied out before emplace_back, which may reallocate `lines` and leave `line`
                // dangling; from there on the code goes through lines.back().
                std::vector<Pending> carried(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                line.erase(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                lines.emplace_back();
                pen = 0;
                for (Pending& p : carried) {
                    p.x = pen;
                    pen += p.advance;
                    lines.back().push_back(p);
                }
            }
            lines.back().push_back({i, pen, advance});
            pen += advance;
        }
    }

    bool HasContent(const std::vector<Pending>& line) const {
        return std::any_of(line.begin(), line.end(), [&](const Pending& p) { return !IsSpace(p.item); });
    }
};

}  // namespace

TextLayout LayoutText(const std::vector<TextItem>& items, const TextMetrics& metrics, const LayoutSettings& settings) {
    Builder b{items, metrics, settings};
    b.Run();

    // Leading spaces of wrapped lines are dropped, as the break consumed them.
    TextLayout layout;
    struct LineInfo {
        std::vector<Pending> items;
        float width, ascent, descent, lineHeight;
    };
    std::vector<LineInfo> lines;
    for (size_t li = 0; li < b.lines.size(); ++li) {
        std::vector<Pending> line = b.lines[li];
        // Only a line made by wrapping loses leading spaces; after a real line break they stay as
        // indentation.
        const bool wrapped =
            li > 0 && !b.lines[li - 1].empty() && items[b.lines[li - 1].back().item].kind != TextItem::Kind::LineBreak;
        if (wrapped) {
            size_t lead = 0;
            while (lead < line.size() && b.IsSpace(line[lead].item)) ++lead;
            if (lead) {
                const float shift = lead < line.size() ? line[lead].x : 0;
                line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(lead));
                for (Pending& p : line) p.x -= shift;
            }
        }
        float ascent = 0, descent = 0, height = 0;
        bool any = false;
        for (const Pending& p : line) {
            float a = 0, d = 0, h = 0;
            // Takes the largest ascent, descent and height separately, so text of mixed sizes
            // shares a baseline without being cut.
            metrics.Line(items[p.item].style, a, d, h);
            ascent = std::max(ascent, a);
            descent = std::max(descent, d);
            height = std::max(height, h);
            any = true;
        }
        if (!any && !items.empty()) {
            // The empty line after a final break takes the height of the text before it.
            metrics.Line(items.back().style, ascent, descent, height);
        }
        lines.push_back({std::move(line), LineInfo{}.width, ascent, descent, height});
        lines.back().width = Builder::Width(lines.back().items, items);
    }

    // Baselines from the top of the block.
    const float spacing = settings.lineSpacing;
    std::vector<float> tops(lines.size());  // baseline distance below the block's top
    float y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Line spacing scales the distance between baselines but not the first line's ascent. With
        // ascent 12, descent 4, line height 18 and spacing 1, the baselines lie 12 and 30 below
        // the top, and the block is 34 high.
        y += i == 0 ? lines[i].ascent : lines[i].lineHeight * spacing;
        tops[i] = y;
    }
    size_t kept = lines.size();
    const Rect& r = settings.rect;
    if (settings.truncate) {
        // Stops at the first line whose descent passes the bottom, even if a smaller one follows.
        // Of those two lines, a height of 33 keeps one; a height below 16 keeps none.
        kept = 0;
        while (kept < lines.size() && tops[kept] + lines[kept].descent <= r.height + 1e-3f) ++kept;
        layout.truncated = kept < lines.size();
    }
    const float blockHeight = kept ? tops[kept - 1] + lines[kept - 1].descent : 0;

    // Relies on TextAnchor being numbered row by row, left to right: MiddleRight is 5, giving
    // column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    float top = r.yMax();
    if (row == 1) top = r.y + r.height / 2 + blockHeight / 2;
    if (row == 2) top = r.yMin() + blockHeight;

    for (size_t i = 0; i < kept; ++i) {
        const LineInfo& info = lines[i];
        float left = r.xMin();
        // A line wider than the rectangle sticks out equally on both sides: 120 in 100 starts 10
        // left of the edge.
        if (column == 1) left = r.x + (r.width - info.width) / 2;
        if (column == 2) left = r.xMax() - info.width;
        TextLine line;
        line.firstPlaced = layout.placed.size();
        line.width = info.width;
        line.ascent = info.ascent;
        line.descent = info.descent;
        line.lineHeight = info.lineHeight;
        line.baseline = top - tops[i];
        for (const Pending& p : info.items) {
            // Breaks draw nothing and are left out, so a line that holds only a break has a
            // placedCount of 0.
            if (items[p.item].kind == TextItem::Kind::LineBreak) continue;
            layout.placed.push_back({p.item, left + p.x, line.baseline});
        }
        line.placedCount = layout.placed.size() - line.firstPlaced;
        layout.width = std::max(layout.width, info.width);
        layout.lines.push_back(line);
    }
    layout.height = blockHeight;
    return layout;
}

}  // namespace engine::ui
