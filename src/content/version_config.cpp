/*
 * Reads the JSON catalogue of content bundles into a VersionConfig, checks it and writes it back
 * as JSON. ParseJson checks each field's presence and type while reading, then calls Validate for
 * the rules on values and on bundles as a whole: paths, digests, types, duplicates and dependency
 * cycles. A broken rule ends in Refuse, which throws CatalogueError, so a caller of ParseJson gets
 * a complete, checked catalogue or none. ToJson does not validate, so a config built in code needs
 * its own call to Validate.
 */
#include "content/version_config.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/crypto.h"

namespace Tolmar::ABM {

namespace {

using nlohmann::json;

// Marked noreturn because callers carry on as if the check had passed; Member, for one,
// dereferences its iterator right after it.
[[noreturn]] void Refuse(const std::string& problem) { throw CatalogueError("Catalogue refused: " + problem); }

// Returns a reference into `object`, so the document must outlive the result. `where` names the
// place in the error text.
const json& Member(const json& object, const char* name, json::value_t type, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) Refuse(where + " lacks \"" + name + "\"");
    // The parser stores 5 as an unsigned integer and -5 as a signed one. Comparing the type
    // directly would refuse the 5; is_number_integer accepts both but still refuses 5.0.
    const bool number = type == json::value_t::number_integer;
    if (number ? !it->is_number_integer() : it->type() != type) {
        const char* wanted = number                           ? "an integer"
                             : type == json::value_t::string  ? "a string"
                             : type == json::value_t::array   ? "an array"
                             : type == json::value_t::boolean ? "true or false"
                                                              : "an object";
        Refuse(where + ": \"" + name + "\" is not " + wanted);
    }
    return *it;
}

// Both letter cases pass, in line with SameMD5, which ignores case.
bool IsHexDigest(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

void CheckPath(const std::string& what, const std::string& name) {
    if (auto problem = BundlePathProblem(name)) Refuse(what + " \"" + name + "\": " + *problem);
}

AssetBundleInfo ReadBundle(const json& item, size_t index) {
    // Errors give the zero-based index until the name has been read, and the name from then on.
    const std::string where = "bundle " + std::to_string(index);
    if (!item.is_object()) Refuse(where + " is not an object");
    AssetBundleInfo info;
    info.Name = Member(item, "Name", json::value_t::string, where).get<std::string>();
    const std::string named = "bundle \"" + info.Name + "\"";
    // Not read through Member, because null is allowed here and means no dependencies; leaving the
    // key out is still refused.
    auto dependency = item.find("Dependency");
    if (dependency == item.end()) Refuse(named + " lacks \"Dependency\"");
    if (!dependency->is_null()) {
        if (!dependency->is_array()) Refuse(named + ": \"Dependency\" is not an array");
        for (const json& name : *dependency) {
            if (!name.is_string()) Refuse(named + ": a dependency is not a string");
            info.Dependency.push_back(name.get<std::string>());
        }
    }
    info.Encrypted = Member(item, "Encrypted", json::value_t::boolean, named).get<bool>();
    info.MD5 = Member(item, "MD5", json::value_t::string, named).get<std::string>();
    const json& size = Member(item, "Size", json::value_t::number_integer, named);
    // Compared in 64 bits before narrowing, so 4294967296 is refused and does not become 0. An
    // unsigned value of 2^63 or more turns negative in int64_t and fails the first test.
    if (size.get<int64_t>() < 0 || size.get<int64_t>() > std::numeric_limits<uint32_t>::max()) {
        Refuse(named + ": \"Size\" is out of range");
    }
    info.Size = static_cast<uint32_t>(size.get<int64_t>());
    const json& type = Member(item, "_type", json::value_t::number_integer, named);
    if (type.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        type.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        Refuse(named + ": \"_type\" is out of range");
    }
    info._type = type.get<int32_t>();
    return info;
}

// A cycle would make an open wait for itself forever.
void CheckNoCycles(const std::unordered_map<std::string, AssetBundleInfo>& bundles) {
    // Depth-first search: Visiting marks bundles on the current trail, Done those fully explored.
    // With a -> b -> c -> b, the visit to c finds b still Visiting; the trail is a, b, c, so the
    // message starts at b and reads "b" -> "c" -> "b".
    enum class Mark { Visiting, Done };
    std::unordered_map<std::string, Mark> marks;
    std::vector<std::string> trail;
    std::function<void(const AssetBundleInfo&)> visit = [&](const AssetBundleInfo& info) {
        marks[info.Name] = Mark::Visiting;
        trail.push_back(info.Name);
        for (const std::string& dependency : info.Dependency) {
            auto entry = bundles.find(dependency);
            if (entry == bundles.end()) continue;  // a missing dependency is reported when it is opened
            auto mark = marks.find(dependency);
            if (mark == marks.end()) {
                visit(entry->second);
            } else if (mark->second == Mark::Visiting) {
                std::string cycle;
                for (auto it = std::find(trail.begin(), trail.end(), dependency); it != trail.end(); ++it) {
                    cycle += "\"" + *it + "\" -> ";
                }
                Refuse("dependency cycle " + cycle + "\"" + dependency + "\"");
            }
        }
        trail.pop_back();
        // Done lets two bundles share a dependency: the second finds it finished and neither
        // reports a cycle nor explores it again.
        marks[info.Name] = Mark::Done;
    };
    // Each bundle is tried as a start, since some may not be reachable from others.
    for (const auto& [name, info] : bundles) {
        if (!marks.contains(name)) visit(info);
    }
}

}  // namespace

// Returns the first problem found, or none for a usable relative path. The rules keep a name
// inside the content folder and are the same on each platform, which is why backslashes and drive
// letters are refused everywhere.
std::optional<std::string> BundlePathProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    for (char c : name) {
        // Without the cast, bytes of non-ASCII UTF-8 letters could be negative and count as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20) return "the name holds a control character";
    }
    if (name.find('\\') != std::string_view::npos) return "the name holds a backslash";
    if (name.front() == '/') return "the name is an absolute path";
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        return "the name starts with a drive letter";
    }
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        // Whole parts are compared, so "a/../b" is refused but "a/..b" passes. "ui//x", and "ui/"
        // with nothing after its slash, both yield an empty part.
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty()) return "the name has an empty part";
        if (part == "..") return "the name leaves the content folder through \"..\"";
        if (part == ".") return "the name has a \".\" part";
        if (slash == std::string_view::npos) return std::nullopt;
        start = slash + 1;
    }
}

// With the digest in the name, new content under the same bundle name gets a different file name.
// The digest is copied in the letter case the catalogue uses.
std::string AssetBundleInfo::GetUpdatedBundleName() const {
    // The directory part keeps its separators, so this is the name, "_" and the digest.
    const size_t slash = Name.rfind('/');
    std::string updated = slash == std::string::npos ? std::string() : Name.substr(0, slash + 1);
    updated += slash == std::string::npos ? Name : Name.substr(slash + 1);
    updated += '_';
    updated += MD5;
    return updated;
}

// Computes the MD5 hash of the bytes as hexadecimal text; nothing is enciphered. Compare the
// result through SameMD5, since letter case may differ.
std::string AssetBundleInfo::EncryptMD5(engine::platform::ByteView data) { return engine::platform::Md5Hex(data); }

bool AssetBundleInfo::SameMD5(std::string_view a, std::string_view b) {
    // The form of equal with both end iterators returns false for different lengths and never
    // reads past the shorter text.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::unordered_map<std::string, AssetBundleInfo> VersionConfig::CreateDictionary() const {
    std::unordered_map<std::string, AssetBundleInfo> dictionary;
    dictionary.reserve(Bundles.size());
    for (const AssetBundleInfo& info : Bundles) {
        // emplace keeps the first entry and reports false for a repeated name, which is how
        // duplicates are found.
        if (!dictionary.emplace(info.Name, info).second) Refuse("bundle \"" + info.Name + "\" is listed twice");
    }
    return dictionary;
}

VersionConfig VersionConfig::ParseJson(engine::platform::ByteView data) {
    // The last argument turns parser exceptions off; broken text comes back as a discarded value,
    // so the caller sees a CatalogueError here too.
    json document = json::parse(data.begin(), data.end(), nullptr, false);
    if (document.is_discarded()) Refuse("the text is not JSON");
    if (!document.is_object()) Refuse("the document is not a JSON object");
    VersionConfig config;
    const json& version = Member(document, "VersionNum", json::value_t::number_integer, "the catalogue");
    if (version.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        version.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        Refuse("\"VersionNum\" is out of range");
    }
    config.VersionNum = version.get<int32_t>();
    config.BundleRelativePath =
        Member(document, "BundleRelativePath", json::value_t::string, "the catalogue").get<std::string>();
    const json& bundles = Member(document, "Bundles", json::value_t::array, "the catalogue");
    config.Bundles.reserve(bundles.size());
    for (size_t i = 0; i < bundles.size(); ++i) config.Bundles.push_back(ReadBundle(bundles[i], i));
    // Runs last because duplicates and cycles can only be judged once every bundle has been read.
    config.Validate();
    return config;
}

// An empty bundle folder is allowed, while an empty bundle or dependency name is not. Dependencies
// are checked as paths only; one that is not listed passes.
void VersionConfig::Validate() const {
    if (!BundleRelativePath.empty()) CheckPath("bundle folder", BundleRelativePath);
    for (const AssetBundleInfo& info : Bundles) {
        const std::string named = "bundle \"" + info.Name + "\"";
        CheckPath("bundle name", info.Name);
        for (const std::string& dependency : info.Dependency) CheckPath("dependency of " + named + ",", dependency);
        if (!IsHexDigest(info.MD5)) Refuse(named + ": \"MD5\" is not 32 hexadecimal digits");
        if (info._type != 1 && info._type != 2) {
            Refuse(named + ": \"_type\" is " + std::to_string(info._type) + ", not 1 or 2");
        }
    }
    // Building the dictionary refuses duplicate names before the cycle search, which looks bundles
    // up by name.
    CheckNoCycles(CreateDictionary());
}

std::string VersionConfig::ToJson() const {
    // ordered_json keeps keys in the order they are added, so equal configs give identical text. A
    // dependency list read as null is written as [], which ReadBundle accepts as well.
    nlohmann::ordered_json bundles = nlohmann::ordered_json::array();
    for (const AssetBundleInfo& info : Bundles) {
        nlohmann::ordered_json item;
        item["Dependency"] = info.Dependency;
        item["Encrypted"] = info.Encrypted;
        item["MD5"] = info.MD5;
        item["Name"] = info.Name;
        item["Size"] = info.Size;
        item["_type"] = info._type;
        bundles.push_back(std::move(item));
    }
    nlohmann::ordered_json document;
    document["VersionNum"] = VersionNum;
    document["BundleRelativePath"] = BundleRelativePath;
    document["Bundles"] = std::move(bundles);
    return document.dump();
}

}  // namespace Tolmar::ABM
