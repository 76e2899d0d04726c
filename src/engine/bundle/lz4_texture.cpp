/*
 * Turns an rgba-lz4 texture into RGBA pixels. The header and slice table are checked first and
 * give each slice its own range of source bytes and target rows. Helper threads and the calling
 * thread then take slices from a shared atomic counter; no lock is needed, because no two slices
 * write the same bytes. A failure stops the handing out of slices, and it is thrown only once the
 * helpers have been joined.
 */
#include "engine/bundle/lz4_texture.h"

#include <lz4.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

uint32_t LittleEndian32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

struct Slice {
    const uint8_t* source;
    uint32_t sourceBytes;
    uint8_t* target;
    size_t targetBytes;
};

// At most this many threads decode one image; more only contend for memory bandwidth.
constexpr unsigned kMaxDecodeThreads = 8;
// Images smaller than this decode on the calling thread: starting threads would cost more than they save.
constexpr size_t kParallelFromBytes = 2 * 1024 * 1024;

}  // namespace

DecodedImage DecodeLz4Texture(platform::ByteView data) {
    if (data.size() < kLz4TextureHeaderBytes || std::memcmp(data.data(), kLz4TextureMagic, 4) != 0) {
        throw std::runtime_error("the data is not an rgba-lz4 texture");
    }
    const uint32_t width = LittleEndian32(data.data() + 4);
    const uint32_t height = LittleEndian32(data.data() + 8);
    const uint32_t sliceRows = LittleEndian32(data.data() + 12);
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        throw std::runtime_error("the texture's size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is outside 1.." + std::to_string(kMaxTextureSide));
    }
    if (sliceRows == 0) throw std::runtime_error("the texture has 0 rows per slice");
    // In 64 bits: rows per slice near 2^32 would wrap the sum to a slice count of 0 in 32.
    const uint64_t sliceCount = (uint64_t{height} + sliceRows - 1) / sliceRows;
    // With 1000 rows at 128 per slice there are (1000 + 127) / 128 = 8 slices, so the table ends
    // at 16 + 8 * 4 = byte 48.
    const uint64_t tableEnd = kLz4TextureHeaderBytes + sliceCount * 4;
    if (data.size() < tableEnd) throw std::runtime_error("the texture's slice table is cut short");

    DecodedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    image.rgba = PixelBuffer(rowBytes * height);

    std::vector<Slice> slices(sliceCount);
    size_t offset = static_cast<size_t>(tableEnd);
    for (size_t i = 0; i < sliceCount; ++i) {
        const uint32_t size = LittleEndian32(data.data() + kLz4TextureHeaderBytes + i * 4);
        // offset never passes data.size(), so the subtraction cannot wrap; the second test is
        // there because LZ4 takes its sizes as int.
        if (size > data.size() - offset || size > INT32_MAX)
            throw std::runtime_error("slice " + std::to_string(i) + " runs past the data");
        const size_t firstRow = i * sliceRows;
        // The last slice gets what is left: 1000 - 7 * 128 = 104 rows.
        const size_t rows = std::min<size_t>(sliceRows, height - firstRow);
        slices[i] = {data.data() + offset, size, image.rgba.Data() + firstRow * rowBytes, rows * rowBytes};
        offset += size;
    }
    if (offset != data.size()) throw std::runtime_error("the texture has data after its last slice");

    std::atomic<size_t> next{0};
    std::atomic<size_t> failed{
        static_cast<size_t>(sliceCount)};  // the first slice that does not decode; sliceCount when none
    auto work = [&] {
        for (size_t i = next++; i < sliceCount; i = next++) {
            const Slice& s = slices[i];
            const int written =
                LZ4_decompress_safe(reinterpret_cast<const char*>(s.source), reinterpret_cast<char*>(s.target),
                                    static_cast<int>(s.sourceBytes), static_cast<int>(s.targetBytes));
            // A block that decodes to fewer bytes than its rows need is a failure too, since it
            // would leave pixels unwritten.
            if (written < 0 || static_cast<size_t>(written) != s.targetBytes) {
                size_t expected = sliceCount;
                // Only the first failure reported is kept; the next line leaves the other threads
                // no further slice to take.
                failed.compare_exchange_strong(expected, i);
                next = sliceCount;
            }
        }
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // A 1024x1024 image decodes to 4 MiB, so it gets at most 4 / 2 + 1 = 3 threads, counting the
    // calling one; below 2 MiB the result is 1.
    const size_t wanted = std::min<size_t>(
        {kMaxDecodeThreads, hardware, static_cast<size_t>(sliceCount), image.rgba.Size() / kParallelFromBytes + 1});
    std::vector<std::thread> helpers;
    try {
        for (size_t t = 1; t < wanted; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to spare: the calling thread does the rest.
    }
    work();
    // The helpers use this frame's slices and counters by reference, so they must end before it
    // does.
    for (std::thread& helper : helpers) helper.join();
    if (failed != sliceCount)
        throw std::runtime_error("slice " + std::to_string(failed.load()) + " does not decompress");
    return image;
}

}  // namespace engine
