/*
 * Checks sprite settings read from JSON and lays them over a SpriteSettings that already holds the
 * values of the earlier layer. Keys that are absent or have bad values leave the earlier value
 * alone, so calling ApplySpriteSettings once per layer, from general to specific, gives the last
 * valid value. Unknown keys are passed over there; callers report them with the help of
 * IsSpriteSettingKey.
 */
#include "pack/sprite_settings.h"

#include <cmath>

namespace pack {
namespace {

// Must agree with the branches of ApplySpriteSettings: a key missing here is reported as unknown
// by the callers, and one without a branch would be accepted without effect.
constexpr std::string_view kKeys[] = {"pivot",          "pixelsPerUnit", "outline", "outlineTolerance",
                                      "alphaThreshold", "scale",         "border",  "textArea"};

// The type is tested first, since get throws on a value that is not a number.
bool FiniteNumber(const nlohmann::json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

}  // namespace

bool IsSpriteSettingKey(std::string_view key) {
    for (std::string_view known : kKeys) {
        if (key == known) return true;
    }
    return false;
}

void ApplySpriteSettings(const nlohmann::json& object, const std::filesystem::path& file, std::string_view text,
                         SpriteSettings& settings, Diagnostics& diagnostics) {
    auto fail = [&](const std::string& key, const std::string& problem) {
        diagnostics.Error(file, "\"" + key + "\" " + problem, LineOfJsonString(text, key));
    };
    for (const auto& [key, value] : object.items()) {
        if (key == "pivot") {
            // The size is checked before the elements are read. Values outside 0 to 1 pass, so a
            // pivot may lie outside the image.
            if (!value.is_array() || value.size() != 2 || !FiniteNumber(value[0]) || !FiniteNumber(value[1])) {
                fail(key, "must be two numbers [x, y]");
                continue;
            }
            settings.pivot = {value[0].get<float>(), value[1].get<float>()};
        } else if (key == "pixelsPerUnit") {
            if (!FiniteNumber(value) || value.get<double>() <= 0) {
                fail(key, "must be a positive number");
                continue;
            }
            settings.pixelsPerUnit = value.get<float>();
        } else if (key == "outline") {
            if (!value.is_boolean()) {
                fail(key, "must be true or false");
                continue;
            }
            settings.outline = value.get<bool>();
        } else if (key == "outlineTolerance") {
            if (!FiniteNumber(value) || value.get<double>() < 0) {
                fail(key, "must be a number of pixels, 0 or more");
                continue;
            }
            settings.outlineTolerance = value.get<float>();
        } else if (key == "alphaThreshold") {
            // 0 is refused because even fully transparent pixels would then count as solid. 128.0
            // is refused too, being a floating-point number in JSON terms.
            if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 255) {
                fail(key, "must be an integer from 1 to 255");
                continue;
            }
            settings.alphaThreshold = value.get<int>();
        } else if (key == "scale") {
            if (!FiniteNumber(value) || value.get<double>() <= 0) {
                fail(key, "must be a positive number");
                continue;
            }
            settings.scale = value.get<float>();
        } else if (key == "border" || key == "textArea") {
            bool valid = value.is_array() && value.size() == 4;
            // Stops at the first bad element, and does not index at all unless there are exactly
            // four. [60, 60, 60, -1] fails at the last one; zeros pass.
            for (size_t i = 0; valid && i < 4; ++i) valid = FiniteNumber(value[i]) && value[i].get<double>() >= 0;
            if (!valid) {
                fail(key, "must be four numbers of pixels, 0 or more [left, bottom, right, top]");
                continue;
            }
            // SpriteSettings has no member for "textArea", so that key ends with the check above.
            if (key == "border") {
                settings.border = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                   value[3].get<float>()};
            }
        }
    }
}

}  // namespace pack
