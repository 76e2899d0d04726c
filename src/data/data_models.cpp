/*
 * Converts the bag between its id-to-count map and JSON, whose object keys must be text.
 */
#include "data/data_models.h"

#include <charconv>

namespace App::Data {

void to_json(nlohmann::json& j, const BagDataModel& m) {
    nlohmann::json items = nlohmann::json::object();
    for (const auto& [id, count] : m.Items) items[std::to_string(id)] = count;
    j = nlohmann::json{{"Items", std::move(items)}};
}

void from_json(const nlohmann::json& j, BagDataModel& m) {
    m.Items.clear();
    auto it = j.find("Items");
    if (it == j.end()) return;
    for (const auto& [key, value] : it->items()) {
        int32_t id = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        // "12x" parses as 12 and stops at the x, so the end check is what rejects it. The
        // exception becomes a ModelFormatError in IDataPlant::LoadData.
        if (ec != std::errc() || end != key.data() + key.size()) {
            throw nlohmann::json::type_error::create(302, "item id '" + key + "' is not a number", &j);
        }
        m.Items[id] = value.get<int32_t>();
    }
}

}  // namespace App::Data
