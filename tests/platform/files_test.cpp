/*
 * Exercises file storage against real temporary folders: whole-file saves, the locking of a save
 * folder, the choice of default directories, and resource reads confined to a root. Failures are
 * produced by a hook called at each write step, and concurrent or dying writers by forked children
 * that report through their exit codes. The checks read back contents and also count folder
 * entries, so a leftover temporary file fails a test just as damaged data does.
 */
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

// Owns a fresh directory for one test and deletes it with its contents on leaving scope. Declare
// it before the stores that use it, so that they are destroyed first.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/prismora-files-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Creates missing parent folders first, since opening an ofstream does not. Binary mode stores the
// text byte for byte.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Counts direct entries of whatever kind, dot files included, which is how hidden temporary files
// come to light.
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
    // The second text is shorter on purpose: overwriting in place without truncating would leave
    // the tail of the first behind it.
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
    // A fresh folder and store per step keep one simulated failure from influencing the next.
    for (Step step : {Step::open, Step::write, Step::flush, Step::sync, Step::rename}) {
        TempDir tmp;
        DocumentStore store(tmp.path());
        ASSERT_TRUE(store.write("audit-data.lua", "old record"));
        // Returning true makes the named step fail; the steps before it run for real. The hook is
        // set after the first save, so that the old record exists.
        store.setFailureHook([step](Step s) { return s == step; });
        std::string error;
        EXPECT_FALSE(store.write("audit-data.lua", "a new record that never fully lands", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(store.read("audit-data.lua"), "old record") << static_cast<int>(step);
        // One entry means that the failed write also removed its temporary file. The streamed step
        // number tells which round went wrong.
        EXPECT_EQ(entries(tmp.path()), 1u) << static_cast<int>(step);
    }
}

TEST(DocumentStore, AProcessKilledMidWriteLeavesTheOldFileWhole) {
    TempDir tmp;
    DocumentStore store(tmp.path());
    ASSERT_TRUE(store.write("gamesave-0.lua", "old game"));
    // The child must leave through _exit, which skips destructors: a normal return would run
    // TempDir's cleanup and delete the folder under the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DocumentStore inChild(tmp.path());
        // Dies after writing part of the data, before anything is renamed.
        inChild.setFailureHook([](DocumentStore::WriteStep s) {
            // Exits at the flush step, which comes after the data was handed over and before the
            // rename, so the new text exists at most under a temporary name.
            if (s == DocumentStore::WriteStep::flush) _exit(0);
            return false;
        });
        inChild.write("gamesave-0.lua", std::string(100000, 'x'));
        // Reached only if the hook did not end the process; status 1 then tells the parent that
        // the kill never happened.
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
    // Reads and path lookups must refuse the same names as writes, so that no entry point accepts
    // what another rejects.
    for (const char* bad : {"", ".", "..", "../escape", "sub/file", "/etc/passwd", "a\\b"}) {
        std::string error;
        EXPECT_FALSE(store.write(bad, "x", &error)) << bad;
        EXPECT_FALSE(store.read(bad)) << bad;
        EXPECT_FALSE(store.pathOf(bad)) << bad;
    }
    // From "docs", the name "../escape" would land beside the store's folder, which is where a
    // write that got through would show.
    EXPECT_FALSE(fs::exists(tmp.path() / "escape"));
}

TEST(Directories, XdgDefaults) {
    EXPECT_EQ(defaultDocumentsDirectory("/x/data", "/home/u"), fs::path("/x/data/prismora"));
    EXPECT_EQ(defaultDocumentsDirectory(nullptr, "/home/u"), fs::path("/home/u/.local/share/prismora"));
    // A relative base directory is ignored as if it were unset, as the XDG specification asks, so
    // the result does not depend on the working directory.
    EXPECT_EQ(defaultDocumentsDirectory("relative", "/home/u"), fs::path("/home/u/.local/share/prismora"));
    EXPECT_EQ(defaultCachesDirectory("", "/home/u"), fs::path("/home/u/.cache/prismora"));
}

TEST(ResourceReader, ReadsUnderTheRootOnly) {
    TempDir tmp;
    const fs::path root = tmp.path() / "res";
    writeFile(root / "images/a.png", "png");
    writeFile(root / "lang/en.txt", "hello");
    writeFile(tmp.path() / "secret.txt", "secret");
    // The two links differ only in where they lead. The one leaving the root is refused and the
    // one staying inside is read, so the decision rests on the resolved target and not on being a
    // link.
    fs::create_symlink(tmp.path() / "secret.txt", root / "link-out");
    fs::create_symlink(root / "lang/en.txt", root / "link-in");
    ResourceReader res(root);
    EXPECT_EQ(res.read("lang/en.txt"), "hello");
    EXPECT_EQ(res.read("./images/../lang/en.txt"), std::nullopt);  // ".." refused even when it stays inside
    EXPECT_EQ(res.read("link-in"), "hello");
    EXPECT_TRUE(res.exists("images/a.png"));
    // Besides the paths that leave the root, a directory and a missing file must also come back as
    // no value.
    for (const char* bad :
         {"../secret.txt", "images/../../secret.txt", "/etc/passwd", "link-out", "images", "", "missing.txt"}) {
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
    // Compared as plain text, ".../res2/b.txt" begins with ".../res", so the containment check has
    // to respect path component boundaries, and the trailing slash must not upset it.
    ResourceReader res(tmp.path().string() + "/res/");
    EXPECT_EQ(res.read("a.txt"), "a");
    EXPECT_FALSE(res.read("sib"));  // "res2" only shares the prefix
}

namespace {

// Reads without the store, so that a file outside its folder can be checked independently.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DocumentStore, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    TempDir tmp;
    const fs::path victim = tmp.path() / "precious.txt";
    writeFile(victim, "precious");
    DocumentStore store(tmp.path() / "docs");
    // The store makes its folder on the first write, but the links have to be in place before
    // that.
    fs::create_directories(store.directory());
    // The name a write would once have taken, and a guess at a fresh one.
    fs::create_symlink(victim, store.directory() / ".halcyra-flag.lua.tmp");
    fs::create_symlink(victim, store.directory() / ".halcyra-flag.lua.1.tmp");
    ASSERT_TRUE(store.write("halcyra-flag.lua", "{}"));
    EXPECT_EQ(readFile(victim), "precious");
    // symlink_status does not follow links, so this fails if the saved name has itself become a
    // link, even one to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store.directory() / "halcyra-flag.lua")));
    EXPECT_EQ(store.read("halcyra-flag.lua"), "{}");
}

TEST(DocumentStore, SavedFilesAre0600InAFolderItMakes0700) {
    TempDir tmp;
    DocumentStore store(tmp.path() / "new" / "docs");
    ASSERT_TRUE(store.write("state-data.lua", "{}"));
    // The mask keeps the nine read, write and execute bits and drops set-id and sticky bits, which
    // a parent folder may pass on.
    const auto perms = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(perms(store.directory()), fs::perms::owner_all);
    EXPECT_EQ(perms(store.directory() / "state-data.lua"), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DocumentStore, WritersOnOneFolderNeverInstallATornFile) {
    // Two processes (a double launch) saving the same record: whatever the
    // interleaving, the live file is always one of the two records whole.
    TempDir tmp;
    // The records differ in both letter and length, so a mixture, or either one cut short, equals
    // neither.
    const std::string a(200000, 'a'), b(150000, 'b');
    DocumentStore store(tmp.path());
    ASSERT_TRUE(store.write("0game-data.lua", a));
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            // Each child opens a store of its own, as a separately launched process would, and
            // leaves by _exit so that the parent's folder is not cleaned away.
            DocumentStore writer(tmp.path());
            for (int n = 0; n < 150; ++n) writer.write("0game-data.lua", i == 0 ? a : b);
            _exit(0);
        }
    }
    int torn = 0;
    for (int look = 0; look < 400; ++look) {
        const auto text = store.read("0game-data.lua");
        // A read that yields nothing is not counted as torn; only text that matches neither record
        // is.
        if (text && *text != a && *text != b) ++torn;
    }
    for (pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(torn, 0);
    const auto last = store.read("0game-data.lua");
    ASSERT_TRUE(last);
    EXPECT_TRUE(*last == a || *last == b);
    EXPECT_EQ(entries(tmp.path()), 1u);  // each writer cleaned up after itself
}

TEST(DocumentStore, OneStoreAtATimeClaimsAFolderAndTheClaimClearsLeftovers) {
    TempDir tmp;
    const fs::path dir = tmp.path() / "docs";
    const fs::path victim = tmp.path() / "precious.txt";
    writeFile(victim, "precious");
    // The leftovers to be cleared have a leading dot and a .tmp ending. "notes.tmp" below lacks
    // the dot and has to survive the claim.
    writeFile(dir / ".state-data.lua.4242-1-7.tmp", "half a record");
    writeFile(dir / "state-data.lua", "{}");
    writeFile(dir / "notes.tmp", "not ours to remove");
    fs::create_symlink(victim, dir / ".audit-data.lua.tmp");
    {
        DocumentStore first(dir);
        EXPECT_EQ(first.claim(), DocumentStore::Claim::owned);
        EXPECT_EQ(first.claim(), DocumentStore::Claim::owned);  // already its own
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".state-data.lua.4242-1-7.tmp")));
        // Without symlink_status the check would follow the link to its target. Here the link
        // itself must be gone, while the file it pointed to keeps its text.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".audit-data.lua.tmp")));
        EXPECT_EQ(readFile(victim), "precious");
        EXPECT_TRUE(fs::exists(dir / "state-data.lua"));
        EXPECT_TRUE(fs::exists(dir / "notes.tmp"));

        // Refused even within the same process, so the claim belongs to one store object and not
        // to the process as a whole.
        DocumentStore second(dir);
        std::string error;
        EXPECT_EQ(second.claim(&error), DocumentStore::Claim::busy);
        EXPECT_NE(error.find(dir.string()), std::string::npos);
        // Another process is refused too (the lock is the folder's, not the process's).
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The verdict travels in the exit code, 0 for busy, because assertions recorded in the
        // child would not reach the parent.
        if (child == 0) _exit(DocumentStore(dir).claim() == DocumentStore::Claim::busy ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The first store is gone, and its lock with it.
    DocumentStore next(dir);
    // Leaving the block destroyed the first store; no explicit release is needed before the folder
    // can be claimed again.
    EXPECT_EQ(next.claim(), DocumentStore::Claim::owned);
}

TEST(DocumentStore, AClaimMakesAMissingFolder0700) {
    TempDir tmp;
    DocumentStore store(tmp.path() / "a" / "b");
    EXPECT_EQ(store.claim(), DocumentStore::Claim::owned);
    EXPECT_EQ(fs::status(store.directory()).permissions() & fs::perms::all, fs::perms::owner_all);
    // A folder that cannot be made is a failure, not someone else's claim.
    writeFile(tmp.path() / "file", "x");
    // "file" is a regular file, so no folder can be made beneath it. The result must differ from
    // busy, or a caller would blame another running copy.
    DocumentStore blocked(tmp.path() / "file" / "docs");
    std::string error;
    EXPECT_EQ(blocked.claim(&error), DocumentStore::Claim::failed);
    EXPECT_FALSE(error.empty());
}
