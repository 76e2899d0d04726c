#pragma once
// The key/value pairs of a constant file, for a constant class to pick its keys from:
//
//   void GamePlayConst::ParseConfigure(std::string_view text) {
//       ConstValues values;
//       if (!values.Read(text, "GamePlayConst")) return;   // a short line: no constant is set
//       values.Int("TipConsume", _tipConsume);
//       ...
//   }
//
// Every data line needs at least three cells: key, value and a description for the authors. A shorter line
// sends "CommonConst列数不符" to the error hook and nothing of the file is assigned. A key given twice
// raises. Keys the class does not ask for are ignored; a key it asks for that the file lacks leaves the field.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Tolmar::ABM {
class AssetRef;
}

namespace Tolmar::CSVConfig {

class ConstValues {
public:
    // False when a line had fewer than three cells.
    bool Read(std::string_view text, std::string_view className);

    // A 32-bit decimal integer; an empty or malformed value raises ConfigParseError.
    void Int(const std::string& key, int32_t& field) const;
    // An asset reference; blank or unusable text is never rejected.
    void Asset(const std::string& key, std::shared_ptr<ABM::AssetRef>& field) const;

    const std::string* Find(const std::string& key) const;

private:
    struct Value {
        std::string text;
        int line = 0;
    };
    std::string _className;
    std::unordered_map<std::string, Value> _values;
};

}  // namespace Tolmar::CSVConfig
