#pragma once
// The process's default culture: how numbers shown to the player are written. The game makes "en-US" the
// default at start-up; until then it is the invariant culture. Only the cultures the game names are known.
//
//   Culture::SetDefaultThreadCurrentCulture(Culture::Get("en-US"));
//   Culture::DefaultThreadCurrentCulture().FormatPercent(0.1234f, 2);   // "12.34%"

#include <string>
#include <string_view>

namespace engine::platform {

class Culture {
public:
    // "en-US", or "" for the invariant culture; std::invalid_argument for any other name.
    static const Culture& Get(std::string_view name);
    static const Culture& Invariant();

    // The culture of every thread that has not chosen its own (all of them: the game does not).
    static const Culture& DefaultThreadCurrentCulture();
    static void SetDefaultThreadCurrentCulture(const Culture& culture);

    const std::string& Name() const { return name_; }

    // The percent format "P<decimals>": the value times 100, rounded half away from zero to `decimals`
    // places, digits grouped by three, with the culture's percent pattern ("12.34%" in en-US, "12.34 %"
    // invariant). Not-a-number and infinities are written as "NaN", "Infinity" and "-Infinity".
    std::string FormatPercent(double value, int decimals) const;

private:
    Culture(std::string name, std::string positivePattern, std::string negativePattern)
        : name_(std::move(name)), positive_(std::move(positivePattern)), negative_(std::move(negativePattern)) {}

    std::string name_;
    std::string positive_;  // "n%" style: n stands for the number
    std::string negative_;
};

}  // namespace engine::platform
