#pragma once
// Shared helpers of the configuration tests: a capture of the configuration error hook, and a parse that
// reports what happened.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_base.h"
#include "config/config_error.h"

namespace config_test {

// Collects the texts sent to ConfigBase::ErrorLogger while it lives.
class ErrorHook {
public:
    ErrorHook() {
        Tolmar::CSVConfig::ConfigBase::ErrorLogger = [this](const std::string& text) { texts.push_back(text); };
    }
    ~ErrorHook() { Tolmar::CSVConfig::ConfigBase::ErrorLogger = nullptr; }
    ErrorHook(const ErrorHook&) = delete;

    std::vector<std::string> texts;
};

struct ParseOutcome {
    std::vector<std::string> hookTexts;
    std::string raised;  // the ConfigParseError's text, empty when the parse returned
};

inline ParseOutcome ParseInto(Tolmar::CSVConfig::ConfigBase& config, std::string_view text) {
    ErrorHook hook;
    ParseOutcome outcome;
    try {
        config.ParseConfigure(text);
    } catch (const Tolmar::CSVConfig::ConfigParseError& error) {
        outcome.raised = error.what();
        if (outcome.raised.empty()) outcome.raised = "(empty message)";
    }
    outcome.hookTexts = hook.texts;
    return outcome;
}

}  // namespace config_test
