// prismora-sound: synthesizes every sound effect and music piece of the game
// into the build tree, under "audio/": effects as WAV and Ogg Vorbis, music as
// Ogg Vorbis.
//
//   prismora-sound --out DIR [--stamp FILE]

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects.h"
#include "music.h"
#include "sound-files.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path out;
    fs::path stamp;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
        const fs::path value = argv[++i];
        if (arg == "--out")
            o.out = value;
        else if (arg == "--stamp")
            o.stamp = value;
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    if (o.out.empty()) throw std::invalid_argument("--out DIR is required");
    return o;
}

// Music of fair quality and small size: the pieces are soft and mono.
constexpr float MUSIC_QUALITY = 0.3f;
constexpr float EFFECT_QUALITY = 0.5f;

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        const auto started = std::chrono::steady_clock::now();
        const fs::path audio = options.out / "audio";
        std::vector<std::future<void>> jobs;
        for (const sounds::MusicStyle& style : sounds::musicStyles()) {
            jobs.push_back(std::async(std::launch::async, [style, audio] {
                sounds::writeOgg(audio / (style.name + ".ogg"), sounds::composeMusic(style), MUSIC_QUALITY);
            }));
        }
        int effects = 0;
        for (const sounds::EffectRecipe& recipe : sounds::effectRecipes()) {
            // WAV everywhere, Ogg for the Android profile.
            const synth::Buffer sound = recipe.make();
            sounds::writeWav(audio / (recipe.name + ".wav"), sound);
            sounds::writeOgg(audio / (recipe.name + ".ogg"), sound, EFFECT_QUALITY);
            ++effects;
        }
        for (auto& job : jobs) job.get();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "prismora-sound: " << effects << " effects and " << jobs.size() << " music pieces in " << seconds
                  << " s\n";
        if (!options.stamp.empty()) std::ofstream(options.stamp) << "sounds\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "prismora-sound: " << e.what() << '\n';
        return 1;
    }
}
