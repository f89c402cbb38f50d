#pragma once
// Writers of the two file formats the mixer reads: 16-bit PCM WAV for the
// effects (loaded whole into memory) and Ogg Vorbis for the music (streamed).

#include <filesystem>

#include "synth.h"

namespace sounds {

// Both throw std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& path, const synth::Buffer& samples);
void writeOgg(const std::filesystem::path& path, const synth::Buffer& samples, float quality);

}  // namespace sounds
