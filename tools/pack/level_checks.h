#pragma once
// The level checks of the content build.
//
// Scene descriptions (JSON text assets with "BackgroundPath", "AtlasPath" or "Targets"): they read as the
// game reads them; their background names an image and their atlas an atlas, and each makes the
// description's bundle depend on theirs; target ids are not 0 and not repeated; every sprite path names a
// sprite of the atlas; every target lies inside the background; and enough of every target's outline shows
// past the covers and targets drawn above it (kMinVisibleOutline).
//
// The level table (a "LevelConfig.csv" text asset): each row's scene names a description, every id of its
// TargetSequence is a target of that description and is listed once, and its TargetSegment counts add up
// to the sequence's length.
//
// Each error names the file, and the member (descriptions) or the row (the table).

#include "pack/content_checks.h"

namespace pack {

// Of every target's outline, at least this fraction must not lie under a cover or another target drawn
// above it (a higher sorting order; on an equal order covers count as above, and targets as above each
// other, since their order depends on the level's sequence). A target below the background (a negative
// sorting order) shows nothing.
inline constexpr float kMinVisibleOutline = 0.4f;

void CheckSceneDescriptions(ContentModel& model, Diagnostics& diagnostics);
void CheckLevelTable(ContentModel& model, Diagnostics& diagnostics);

}  // namespace pack
