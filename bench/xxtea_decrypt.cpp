// Deciphering a 16 MiB enciphered bundle file through the game's Decrypt (the xxtea library's framing,
// deciphered in place) against a straightforward implementation of the published algorithm and framing
// written here: bytes copied into words one by one, the textbook loop, words copied back into bytes.
//
// BM_DecryptVersusReference runs both on the same data in every iteration and reports
// speedup = reference time / Decrypt time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/asset_bundle_utility.h"
#include "engine/bundle/xxtea_framing.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr const char* kPassword = "bench-password";
constexpr size_t kSize = 16u << 20;

// ---- the published algorithm, as plainly as it is usually written ----

#define MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))

void ReferenceDecryptWords(std::vector<uint32_t>& v, const uint32_t key[4]) {
    const uint32_t n = static_cast<uint32_t>(v.size()) - 1;
    if (v.size() < 2) return;
    uint32_t z, y = v[0], e, p, q = 6 + 52 / (n + 1), sum = q * 0x9E3779B9u;
    while (sum != 0) {
        e = sum >> 2 & 3;
        for (p = n; p > 0; p--) {
            z = v[p - 1];
            y = v[p] -= MX;
        }
        z = v[n];
        y = v[0] -= MX;
        sum -= 0x9E3779B9u;
    }
}

#undef MX

std::optional<Bytes> ReferenceDecrypt(const Bytes& data, const std::string& password) {
    if (data.empty()) return Bytes{};
    uint32_t key[4] = {};
    for (size_t i = 0; i < password.size() && i < 16; ++i)
        key[i >> 2] |= static_cast<uint32_t>(static_cast<uint8_t>(password[i])) << ((i & 3) << 3);
    std::vector<uint32_t> words((data.size() + 3) / 4, 0);
    for (size_t i = 0; i < data.size(); ++i) words[i >> 2] |= static_cast<uint32_t>(data[i]) << ((i & 3) << 3);
    ReferenceDecryptWords(words, key);
    const size_t m = 4 * (words.size() - 1);
    const size_t n = words.back();
    if (n > m || n + 3 < m) return std::nullopt;
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(words[i >> 2] >> ((i & 3) << 3));
    return out;
}

// ---- data ----

struct Data {
    Bytes plain;
    Bytes cipher;
};

const Data& TheData() {
    static const Data data = [] {
        Data d;
        d.plain.resize(kSize);
        uint32_t x = 2463534242u;
        for (uint8_t& b : d.plain) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<uint8_t>(x);
        }
        d.cipher = engine::XxteaEncipherFramed(d.plain, kPassword);
        return d;
    }();
    return data;
}

// Decrypt takes the file's bytes by value (they are read into memory for it), so each run starts from a copy.
std::optional<Bytes> GameDecrypt(const Bytes& cipher) {
    return Tolmar::ABM::AssetBundleUtility::Decrypt(Bytes(cipher), kPassword);
}

void BM_Decrypt(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        auto plain = GameDecrypt(data.cipher);
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.cipher.size()));
}
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMillisecond);

void BM_ReferenceDecrypt(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        auto plain = ReferenceDecrypt(data.cipher, kPassword);
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.cipher.size()));
}
BENCHMARK(BM_ReferenceDecrypt)->Unit(benchmark::kMillisecond);

void BM_DecryptVersusReference(benchmark::State& state) {
    const Data& data = TheData();
    if (GameDecrypt(data.cipher) != data.plain || ReferenceDecrypt(data.cipher, kPassword) != data.plain) {
        state.SkipWithError("a decipher does not give the plaintext back");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration game{}, reference{};
    for (auto _ : state) {
        const auto start = Clock::now();
        auto a = GameDecrypt(data.cipher);
        benchmark::DoNotOptimize(a->data());
        const auto middle = Clock::now();
        auto b = ReferenceDecrypt(data.cipher, kPassword);
        benchmark::DoNotOptimize(b->data());
        const auto end = Clock::now();
        game += middle - start;
        reference += end - middle;
    }
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const double runs = static_cast<double>(state.iterations());
    state.counters["decrypt_ms"] = ms(game) / runs;
    state.counters["reference_ms"] = ms(reference) / runs;
    state.counters["speedup"] = ms(reference) / ms(game);
}
BENCHMARK(BM_DecryptVersusReference)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
