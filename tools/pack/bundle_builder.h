#pragma once
// Builds one bundle's archive from its sources: texts, templates, audio and fonts as they are; each image as a
// texture plus a whole-image sprite with its traced outline; each atlas folder packed into one texture with
// its sprites. In a paged bundle (the UI's, drawn image beside image every frame) the images up to 1536 pixels
// a side are packed together into pages ("UiPage0", ...) of at most 2048 x 2048 instead, each sprite keeping
// its name, borders and settings; there is no texture of the image's name. The archive is the same bytes for
// the same sources.

#include <optional>

#include "engine/platform/bytes.h"
#include "pack/diagnostics.h"
#include "pack/source_tree.h"

namespace pack {

// The zip archive (not enciphered); none when a source fails, with errors naming the files.
std::optional<engine::platform::Bytes> BuildBundleArchive(const BundleSource& bundle, bool paged,
                                                          Diagnostics& diagnostics);

}  // namespace pack
