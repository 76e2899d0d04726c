/*
 * Reads the arguments into PackOptions, checks them and runs the build. Arguments are taken from
 * left to right: options set their field, the rest are collected and must come to exactly two, SRC
 * and OUT. A usage problem is written to err and ends the run before RunPack is called; otherwise
 * the exit code is the one RunPack returns.
 */
#include "pack/command_line.h"

#include <filesystem>
#include <string>
#include <vector>

#include "pack/pack.h"

namespace pack {

// A raw string, so line breaks, quotes and spacing appear just as typed, and the text would end
// early at a closing bracket followed directly by a quote. The options, defaults and paths in it
// are written by hand: a change to the code has to be repeated here, and the usage line also in
// RunCommandLine.
const char* HelpText() {
    return R"(usage: findscape-pack SRC OUT [--check] [--server-out DIR] [--quiet]

Builds the game's content bundles from the sources in SRC into the packaged content folder OUT.

Options:
  --check            validate the content without writing anything
  --server-out DIR   also write the content-server tree for server-only bundles into DIR
  --quiet            print nothing but errors
  --help             show this text

Sources:
  SRC/content.json   content settings (optional):
                       "versionNum"          catalogue version number (default 1)
                       "bundleRelativePath"  folder of the bundle files (default "bundles")
                       "cataloguePath"       resource name of the catalogue (default "assetpack/vc")
                       "password"            XXTEA password of the enciphered bundles
                       "encrypted"           bundles to encipher: names or patterns ("config/*")
                       "remote"              server-only bundles: names or patterns
                       "paged"               bundles whose images share texture pages (UI)
                       "sprites"             default sprite settings (below)
  SRC/bundles/...    every folder holding files is one bundle named by its path:
                     SRC/bundles/ui/main is the bundle "ui/main". In it, each file is an asset named
                     by its file name without the suffix:
                       .txt .csv .tsv .json .xml .bytes   text
                       .template.json                     node template; its "@bundle/asset"
                                                          strings are references and make the
                                                          bundle depend on the bundle named
                       .png .svg                          texture and a sprite of the whole image
                       .wav .ogg                          audio clip
                       .ttf .otf                          font
                       NAME.sprite.json                   sprite settings of the image NAME
                       NAME.atlas/                        sprite atlas NAME of the images in it;
                                                          NAME.atlas/atlas.json may set "padding"
                                                          (default 2), "maxSize" (default 4096)
                                                          and default sprite settings
  Sprite settings:   "pivot" [x, y] (0..1 from the bottom-left, default [0.5, 0.5]),
                     "pixelsPerUnit" (default 100), "outline" (trace a physics outline,
                     default true), "outlineTolerance" (pixels, default 1),
                     "alphaThreshold" (1..255, default 1), "scale" (SVG size factor, default 1)

Output:
  OUT/<bundleRelativePath>/<bundle>.bytes     packaged bundles (enciphered when listed)
  OUT/resources/<cataloguePath>.bytes         the catalogue: VersionNum, BundleRelativePath and
                                              each bundle's Name, MD5, Size, Dependency,
                                              Encrypted and _type (1 packaged, 2 server-only)
  OUT/.findscape-pack-state.json              build state: only changed bundles are rebuilt
  DIR/<bundleRelativePath>/<bundle>_<md5>.bytes   server-only bundles (with --server-out)
  DIR/<cataloguePath>.bytes, DIR/version.txt      the server's catalogue and version number

Checks (always, and alone with --check): file kinds and names, atlas sprite names, template
JSON and its references, dependency cycles, JSON text, the settings' bundle lists, images that
do not decode. Errors name the file and, for text, the line.

Exit status: 0 done, 1 content errors, 2 usage errors.
)";
}

// The first argument that settles the outcome wins: "--help --bad" prints the help and returns 0,
// while "--bad --help" stops at the unknown option and returns 2. When --server-out is given
// twice, the later folder replaces the earlier.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    PackOptions options;
    std::vector<std::string> positional;
    // Returns the exit code so that callers can report and leave in one statement.
    auto usage = [&](const std::string& problem) {
        err << "findscape-pack: " << problem << "\nusage: findscape-pack SRC OUT [--check] [--server-out DIR] [--quiet]"
            << "\n(findscape-pack --help explains)\n";
        return kExitUsage;
    };
    // Starts at 1, as argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out << HelpText();
            return kExitOk;
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--server-out") {
            // Tested before the index moves on, or the next line would read past the last
            // argument.
            if (i + 1 >= argc) return usage("--server-out needs a folder");
            // Steps over the folder, so the loop does not take it for SRC or OUT.
            options.serverOut = argv[++i];
        } else if (arg.rfind("--server-out=", 0) == 0) {
            // 13 is the length of "--server-out=", so "--server-out=dist" gives "dist". With
            // nothing after the sign the folder is empty, which is refused after the loop.
            options.serverOut = arg.substr(13);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else {
            // A lone "-" also lands here, because an option needs at least one character after the
            // dash.
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return usage(positional.size() < 2 ? "SRC and OUT are needed" : "too many arguments");
    options.source = positional[0];
    options.output = positional[1];
    // Only SRC has to exist already; OUT is passed on without a check.
    if (!std::filesystem::is_directory(options.source)) return usage("SRC '" + positional[0] + "' is not a folder");
    // Catches an empty folder from both spellings, "--server-out=" and "--server-out" followed by
    // an empty argument.
    if (options.serverOut && options.serverOut->empty()) return usage("--server-out needs a folder");
    return RunPack(options, out, err).exitCode;
}

}  // namespace pack
