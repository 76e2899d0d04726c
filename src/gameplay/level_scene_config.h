#pragma once
// The level scene description: which background and atlas a level's picture uses and where each target and
// cover sits. One JSON document per level, stored as a text asset:
//
//   {"BackgroundPath": "levels/attic/AtticBackground", "AtlasPath": "levels/attic/AtticAtlas",
//    "Targets": [{"Id": 11, "SpritePath": "Clock", "Position": {"x": 1.5, "y": -2}, "Rotation": 90,
//                 "ScaleX": 1, "ScaleY": 1, "SortingOrder": 5}],
//    "Covers": [{"SpritePath": "Curtain", "LocalPosition": {"x": 0, "y": 0.4}, "SortingOrder": 6,
//                "FollowTargetID": 11}]}
//
// A missing member keeps its default, and so does a member written as null; a vector's missing "x" or "y"
// reads as 0; unknown members are ignored. Anything else that does not fit (text that is not JSON, a member
// of the wrong type, an integer out of range) raises LevelSceneConfigError naming the member.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace App::GamePlay {

class LevelSceneConfigError : public std::runtime_error {
public:
    explicit LevelSceneConfigError(const std::string& what) : std::runtime_error(what) {}
};

// The JSON form of a 2D vector: {"x": 1.5, "y": -2}.
class Vector2Converter {
public:
    // `where` names the member for the error.
    static engine::Vector2 Read(const nlohmann::json& value, const std::string& where);
    static void Write(nlohmann::ordered_json& out, engine::Vector2 value);
};

class LevelSceneConfig {
public:
    class TargetConfig {
    public:
        // 0 is never valid: the game uses it for an empty slot.
        int32_t Id = 0;
        std::string SpritePath;    // a sprite name inside the atlas
        engine::Vector2 Position;  // world position
        float Rotation = 0;        // degrees, counter-clockwise
        float ScaleX = 1;
        float ScaleY = 1;
        int32_t SortingOrder = 0;

        bool operator==(const TargetConfig&) const = default;
    };

    class TargetCoverConfig {
    public:
        std::string SpritePath;         // a sprite name inside the atlas; also names the node
        engine::Vector2 LocalPosition;  // relative to the followed target, or to the scene node
        int32_t SortingOrder = 0;
        int32_t FollowTargetID = 0;  // 0 or less: the cover stands alone

        bool operator==(const TargetCoverConfig&) const = default;
    };

    std::string BackgroundPath;  // content path of the background sprite
    std::string AtlasPath;       // content path of the sprite atlas
    std::vector<TargetConfig> Targets;
    std::vector<TargetCoverConfig> Covers;

    // A rule of the description that does not hold: the entry at fault (for a line number) and the message,
    // which names the member.
    struct Problem {
        enum class List { Targets, Covers };
        List list;
        size_t index;
        std::string message;
    };
    // The rules that the game and the content build both hold a description to, in the order of its members:
    // target ids are not 0 and not repeated; every target's and cover's SpritePath is a sprite of the atlas
    // (`isSprite`; none: not checked). An empty list when every rule holds.
    std::vector<Problem> Validate(const std::function<bool(const std::string& name)>& isSprite = {}) const;
    // The ids of a level's target sequence that no target of the description has, in sequence order, each
    // once: the level table's rule against its scene, which the game and the content build both apply.
    std::vector<int32_t> MissingTargets(const std::vector<int32_t>& sequence) const;

    // Reads a description; LevelSceneConfigError for what the top of this file lists.
    static LevelSceneConfig FromJson(std::string_view text);
    // Every member, indented, without type names.
    std::string ToJson() const;

    bool operator==(const LevelSceneConfig&) const = default;
};

}  // namespace App::GamePlay
