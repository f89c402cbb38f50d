#pragma once
// Where the localization tests find their catalogues: the fixtures msgfmt
// compiled for them and the game's own catalogues in the built assets.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "art/sheet-library.h"

inline std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(PRISMORA_L10N_FIXTURES) / name;
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game's compiled catalogues ("fr.mo", ...).
inline std::filesystem::path builtStringsDir() { return art::builtAssetsRoot() / "strings"; }
