/*
 * Carries the file stamps and bundle results of one build over to the next through a JSON file.
 * Reading asks for each key with its type, and a missing key, a wrong type or broken JSON all end
 * in an empty state. Writing uses the same keys, so the two functions have to change together.
 */
#include "pack/build_state.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.h"

namespace pack {

BuildState ReadBuildState(const std::filesystem::path& file) {
    BuildState state;
    std::ifstream in(file, std::ios::binary);
    if (!in) return state;
    try {
        const nlohmann::json root = nlohmann::json::parse(in);
        for (const auto& [path, stamp] : root.at("files").items()) {
            state.files[path] = {stamp.at("size").get<uint64_t>(), stamp.at("mtime").get<int64_t>(),
                                 stamp.at("md5").get<std::string>()};
        }
        for (const auto& [name, bundle] : root.at("bundles").items()) {
            state.bundles[name] = {bundle.at("inputHash").get<std::string>(), bundle.at("md5").get<std::string>(),
                                   bundle.at("size").get<uint32_t>(), bundle.at("remote").get<bool>()};
        }
    } catch (const nlohmann::json::exception&) {
        // A new state, not the half-filled one: entries read before the damage must not pass for a
        // complete record.
        return {};  // a damaged state costs a full build, nothing more
    }
    return state;
}

void WriteBuildState(const std::filesystem::path& file, const BuildState& state) {
    nlohmann::json root;
    // Set even when there are no files: without the key, at("files") would throw on the next read
    // and the bundles would be lost with it.
    root["files"] = nlohmann::json::object();
    for (const auto& [path, stamp] : state.files) {
        root["files"][path] = {{"size", stamp.size}, {"mtime", stamp.mtime}, {"md5", stamp.md5}};
    }
    root["bundles"] = nlohmann::json::object();
    for (const auto& [name, bundle] : state.bundles) {
        root["bundles"][name] = {
            {"inputHash", bundle.inputHash}, {"md5", bundle.md5}, {"size", bundle.size}, {"remote", bundle.remote}};
    }
    const std::string text = root.dump(1);
    engine::platform::WriteFileAtomically(file, engine::platform::AsBytes(text), engine::platform::FileSharing::Shared);
}

}  // namespace pack
