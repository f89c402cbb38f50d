#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/prismora-files-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(DocumentStore, WritesReadsAndReplacesWholeFiles) {
    TempDir tmp;
    DocumentStore store(tmp.path() / "docs");  // made on the first write
    EXPECT_FALSE(store.read("state-data.lua"));
    EXPECT_FALSE(store.exists("state-data.lua"));
    ASSERT_TRUE(store.write("state-data.lua", "first version, rather long"));
    ASSERT_TRUE(store.write("state-data.lua", "second"));
    EXPECT_EQ(store.read("state-data.lua"), "second");
    EXPECT_TRUE(store.write("empty", ""));
    EXPECT_EQ(store.read("empty"), "");
    EXPECT_EQ(entries(tmp.path() / "docs"), 2u);  // no temporary file left behind
    EXPECT_TRUE(store.remove("empty"));
    EXPECT_FALSE(store.exists("empty"));
}

TEST(DocumentStore, AWriteCutShortAtAnyStepLeavesTheOldFileWhole) {
    using Step = DocumentStore::WriteStep;
    for (Step step : {Step::open, Step::write, Step::flush, Step::sync, Step::rename}) {
        TempDir tmp;
        DocumentStore store(tmp.path());
        ASSERT_TRUE(store.write("audit-data.lua", "old record"));
        store.setFailureHook([step](Step s) { return s == step; });
        std::string error;
        EXPECT_FALSE(store.write("audit-data.lua", "a new record that never fully lands", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(store.read("audit-data.lua"), "old record") << static_cast<int>(step);
        EXPECT_EQ(entries(tmp.path()), 1u) << static_cast<int>(step);
    }
}

TEST(DocumentStore, AProcessKilledMidWriteLeavesTheOldFileWhole) {
    TempDir tmp;
    DocumentStore store(tmp.path());
    ASSERT_TRUE(store.write("gamesave-0.lua", "old game"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DocumentStore inChild(tmp.path());
        // Dies after writing part of the data, before anything is renamed.
        inChild.setFailureHook([](DocumentStore::WriteStep s) {
            if (s == DocumentStore::WriteStep::flush) _exit(0);
            return false;
        });
        inChild.write("gamesave-0.lua", std::string(100000, 'x'));
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(store.read("gamesave-0.lua"), "old game");
    // The next write goes through despite the stale temporary file.
    EXPECT_TRUE(store.write("gamesave-0.lua", "new game"));
    EXPECT_EQ(store.read("gamesave-0.lua"), "new game");
}

TEST(DocumentStore, RefusesNamesThatAreNotPlainFileNames) {
    TempDir tmp;
    DocumentStore store(tmp.path() / "docs");
    for (const char* bad : {"", ".", "..", "../escape", "sub/file", "/etc/passwd", "a\\b"}) {
        std::string error;
        EXPECT_FALSE(store.write(bad, "x", &error)) << bad;
        EXPECT_FALSE(store.read(bad)) << bad;
        EXPECT_FALSE(store.pathOf(bad)) << bad;
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "escape"));
}

TEST(Directories, XdgDefaults) {
    EXPECT_EQ(defaultDocumentsDirectory("/x/data", "/home/u"), fs::path("/x/data/prismora"));
    EXPECT_EQ(defaultDocumentsDirectory(nullptr, "/home/u"), fs::path("/home/u/.local/share/prismora"));
    EXPECT_EQ(defaultDocumentsDirectory("relative", "/home/u"), fs::path("/home/u/.local/share/prismora"));
    EXPECT_EQ(defaultCachesDirectory("", "/home/u"), fs::path("/home/u/.cache/prismora"));
}

TEST(ResourceReader, ReadsUnderTheRootOnly) {
    TempDir tmp;
    const fs::path root = tmp.path() / "res";
    writeFile(root / "images/a.png", "png");
    writeFile(root / "lang/en.txt", "hello");
    writeFile(tmp.path() / "secret.txt", "secret");
    fs::create_symlink(tmp.path() / "secret.txt", root / "link-out");
    fs::create_symlink(root / "lang/en.txt", root / "link-in");
    ResourceReader res(root);
    EXPECT_EQ(res.read("lang/en.txt"), "hello");
    EXPECT_EQ(res.read("./images/../lang/en.txt"), std::nullopt);  // ".." refused even when it stays inside
    EXPECT_EQ(res.read("link-in"), "hello");
    EXPECT_TRUE(res.exists("images/a.png"));
    for (const char* bad : {"../secret.txt", "images/../../secret.txt", "/etc/passwd", "link-out", "images",
                            "", "missing.txt"}) {
        EXPECT_FALSE(res.read(bad)) << bad;
    }
    const fs::path full = res.resolve("images/a.png").value();
    EXPECT_TRUE(full.is_absolute());
}

TEST(ResourceReader, RootWithTrailingSlashAndSiblingPrefix) {
    TempDir tmp;
    writeFile(tmp.path() / "res/a.txt", "a");
    writeFile(tmp.path() / "res2/b.txt", "b");
    fs::create_symlink(tmp.path() / "res2/b.txt", tmp.path() / "res/sib");
    ResourceReader res(tmp.path().string() + "/res/");
    EXPECT_EQ(res.read("a.txt"), "a");
    EXPECT_FALSE(res.read("sib"));  // "res2" only shares the prefix
}
