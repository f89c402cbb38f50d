// A seeded mutation loop for builds without libFuzzer: it mutates the seed
// catalogues (bit flips, bytes and words set to edge values, cuts, inserts)
// and runs the fuzz target on each result, the same way every run.
//
//   fuzz_mo_reader [-runs=N] [-seed=S] DIR...
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The target is defined elsewhere and linked in; C linkage makes this declaration match its
// definition.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Applies one of six kinds of change in place. Input too short for the chosen kind is left as it
// is, so a call may change nothing.
void mutate(std::string& b, std::mt19937_64& rng) {
    // Values near the limits of signed and unsigned words. 0xFFFFFFF8 is there for sums that wrap:
    // adding 8 to it in 32 bits gives 0.
    static const std::uint32_t edges[] = {0,    1,    2,      7,          8,          20,         0x7F,
                                          0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF8, 0xFFFFFFFF};
    // Gives an index below n, or 0 when n is 0, which avoids a division by zero.
    auto pick = [&](std::size_t n) { return n ? static_cast<std::size_t>(rng() % n) : 0; };
    switch (rng() % 6) {
        case 0:
            if (!b.empty()) b[pick(b.size())] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 1:
            // The cast keeps only the low byte of the edge value: 0xFFFFFFF8 writes 0xF8.
            if (!b.empty()) b[pick(b.size())] = static_cast<char>(edges[pick(std::size(edges))]);
            break;
        case 2:  // a header or table word, in either byte order
            if (b.size() >= 4) {
                // Offsets are multiples of 4 with a whole word behind them: in 30 bytes the last
                // is 24, and the write ends at 28.
                const std::size_t at = pick(b.size() / 4) * 4;
                // One time in three the word lies close to the input's own size, from 8 below to 7
                // above: 92 to 107 for 100 bytes.
                const std::uint32_t v = rng() % 3 == 0 ? static_cast<std::uint32_t>(b.size() + pick(16) - 8)
                                                       : edges[pick(std::size(edges))];
                const bool big = rng() % 2;
                for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * (big ? 3 - i : i)));
            }
            break;
        case 3:
            b.resize(pick(b.size() + 1));
            break;
        case 4:
            b.insert(pick(b.size() + 1), std::string(1 + pick(8), static_cast<char>(rng())));
            break;
        default:
            // The start is at most size - 5 and the length at most 4, so the cut stays inside the
            // string. The size test also keeps the subtraction from wrapping.
            if (b.size() > 8) b.erase(pick(b.size() - 4), 1 + pick(4));
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    std::uint64_t seed = 1;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::stol(arg.substr(6));
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = std::stoull(arg.substr(6));
        } else if (arg.rfind("-", 0) == 0) {
            continue;  // libFuzzer's other flags mean nothing here
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                std::ifstream in(entry.path(), std::ios::binary);
                seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            }
        }
    }
    // One empty seed stands in when no file was read, since the modulo below needs at least one.
    if (seeds.empty()) seeds.emplace_back();
    std::mt19937_64 rng(seed);
    for (long run = 0; run < runs; ++run) {
        // A copy is mutated, so the seeds stay intact and changes do not pile up from run to run.
        std::string bytes = seeds[rng() % seeds.size()];
        for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) mutate(bytes, rng);
        // A failed check in the target traps and ends the process, so the summary line is reached
        // only when no run has failed.
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("fuzz_mo_reader: %ld runs over %zu seeds, seed %llu\n", runs, seeds.size(),
                static_cast<unsigned long long>(seed));
    return 0;
}
