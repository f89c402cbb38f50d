/*
 * Builds the whole file in memory, header first and then the samples, with putLe laying down each
 * number, and saves it in one write.
 */
#pragma once
// Writes small PCM WAV files for the audio tests: a sine tone, mono, 16 bit.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace media_test {

// Lowest byte first, as WAV needs: 22050 (0x5622) in two bytes becomes 22 56.
inline void putLe(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::filesystem::path writeWav(const std::filesystem::path& path, int ms, int rate = 22050) {
    // Rounds down: 10 ms at 22050 gives 220 samples. The product must fit in 32 bits, so at the
    // default rate ms may be at most 194783.
    const std::uint32_t samples = static_cast<std::uint32_t>(rate) * ms / 1000;
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data header,
    // then two bytes per sample.
    putLe(out, 36 + samples * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, static_cast<std::uint32_t>(rate), 4);
    putLe(out, static_cast<std::uint32_t>(rate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        auto sample = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        // Going through uint16_t keeps the bits of negative samples: -1 is stored as FF FF.
        putLe(out, static_cast<std::uint16_t>(sample), 2);
    }
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
    return path;
}

}  // namespace media_test
