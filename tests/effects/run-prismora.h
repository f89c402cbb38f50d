/*
 * Passes the script to the game as a file in the given folder, reads its standard output through a
 * pipe and keeps the lines that parse as JSON objects.
 */
#pragma once
// Runs the built game headless on a script and answers its state lines.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<nlohmann::json> runPrismora(const std::filesystem::path& dir, const std::string& script,
                                               const std::string& environment = "") {
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the game starts.
    std::ofstream(dir / "script.txt") << script;
    const std::string command = environment + " '" + std::string(PRISMORA_BUILD_DIR) +
                                "/prismora' --headless --data '" + (dir / "data").string() + "' --script '" +
                                (dir / "script.txt").string() + "' 2>/dev/null";
    std::vector<nlohmann::json> states;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return states;
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A failed run gives an empty list, whatever it printed.
    if (pclose(pipe) != 0) return states;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a bad line yields a value that is not an object.
        auto s = nlohmann::json::parse(line, nullptr, false);
        if (s.is_object()) states.push_back(std::move(s));
    }
    return states;
}
