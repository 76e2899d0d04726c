#pragma once
// The levels screen's pictures: for every row of the level table (a "LevelConfig.csv" text asset) a small
// copy of its scene's background, made from whatever background the row's scene description names, so the
// pictures follow the scenes when they change. They go into the atlas kLevelThumbnailAtlas of the bundle
// kLevelThumbnailBundle (which must exist in the sources), each sprite named by the level's number,
// kLevelThumbnailWidth pixels wide. The table, the descriptions and the backgrounds become inputs of that bundle.
//
// A row whose scene or background cannot be found is left to the level checks, which report it; a
// background that is not an SVG is an error here (only SVG scales down as it rasterises).

#include "pack/diagnostics.h"
#include "pack/source_tree.h"

namespace pack {

inline constexpr const char* kLevelThumbnailBundle = "ui/levels";
inline constexpr const char* kLevelThumbnailAtlas = "LevelThumbnails";
inline constexpr int kLevelThumbnailWidth = 240;

void AddLevelThumbnails(SourceTree& tree, Diagnostics& diagnostics);

}  // namespace pack
