#pragma once
// The content the bundle benchmarks share: one enciphered 8 MiB bundle "bench/big" holding a 2048 x 2048
// texture "Big", a 200-sprite atlas "Items" and incompressible padding, built once with the pack library
// in a temporary folder that goes when the program ends.

#include <filesystem>

namespace bench {

inline constexpr const char* kBundlePassword = "bench-password";

class BigBundle {
public:
    // Built on first use.
    static const BigBundle& Get();

    const std::filesystem::path& Root() const { return root_; }
    // The packaged content folder and the bundle file in it.
    const std::filesystem::path& Output() const { return output_; }
    const std::filesystem::path& File() const { return file_; }

    ~BigBundle();
    BigBundle(const BigBundle&) = delete;

private:
    BigBundle();
    std::filesystem::path root_, output_, file_;
};

}  // namespace bench
