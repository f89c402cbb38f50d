/*
 * Stores whole documents in one folder, so that a reader finds either the old or the new content,
 * and reads resources from under a fixed root. Claiming the folder is meant to come first: it
 * takes the lock and clears leftover temporary files. A write then fills a temporary file and
 * renames it over the target. Document names are checked by pathOf before they reach the disk, and
 * both classes load content through readWholeFile.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {
// The variable counts only when it holds an absolute path: with xdg "data" and home "/home/u",
// documents go to /home/u/.local/share/prismora. With neither value usable, documents and caches
// share ./prismora-data, relative to the working directory.
fs::path xdgDir(const char* xdg, const char* home, const char* fallback) {
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "prismora";
    if (home && *home) return fs::path(home) / fallback / "prismora";
    return fs::path(".") / "prismora-data";
}
}  // namespace

fs::path defaultDocumentsDirectory(const char* xdgDataHome, const char* home) {
    return xdgDir(xdgDataHome, home, ".local/share");
}

fs::path defaultCachesDirectory(const char* xdgCacheHome, const char* home) {
    return xdgDir(xdgCacheHome, home, ".cache");
}

std::optional<std::string> readWholeFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file sets failbit on out, not badbit on in, so it comes back as an empty string and
    // not as nothing.
    if (in.bad()) return std::nullopt;
    return out.str();
}

DocumentStore::DocumentStore(fs::path directory) : dir_(std::move(directory)), salt_(std::random_device{}()) {}

DocumentStore::~DocumentStore() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing lets go of the lock
}

// lockFd_ is swapped for -1 in the source, so just one of the two destructors closes the
// descriptor and the claim passes on unbroken.
DocumentStore::DocumentStore(DocumentStore&& other) noexcept
    : dir_(std::move(other.dir_)),
      failAt_(std::move(other.failAt_)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      writes_(other.writes_),
      salt_(other.salt_) {}

DocumentStore& DocumentStore::operator=(DocumentStore&& other) noexcept {
    if (this != &other) {
        if (lockFd_ >= 0) ::close(lockFd_);
        dir_ = std::move(other.dir_);
        failAt_ = std::move(other.failAt_);
        lockFd_ = std::exchange(other.lockFd_, -1);
        writes_ = other.writes_;
        salt_ = other.salt_;
    }
    return *this;
}

// Refusing separators keeps a document directly inside dir_: when paths are joined, an absolute
// name such as "/x" would replace dir_ altogether. A NUL would end the path early in the system
// calls.
bool DocumentStore::isValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

bool DocumentStore::isTemporaryName(std::string_view name) {
    constexpr std::string_view suffix = ".tmp";
    // The length test comes first so that substr never starts before the beginning. More than five
    // characters are needed: ".a.tmp" passes, ".tmp" and "..tmp" do not.
    return name.size() > suffix.size() + 1 && name.front() == '.' && name.substr(name.size() - suffix.size()) == suffix;
}

std::optional<fs::path> DocumentStore::pathOf(std::string_view name) const {
    if (!isValidName(name)) return std::nullopt;
    return dir_ / fs::path(std::string(name));
}

// Another process may create the folder between the check and mkdir, so EEXIST counts as success
// when a directory is there. A folder that already exists keeps its mode.
bool DocumentStore::makeDirectory(std::string* error) const {
    std::error_code ec;
    if (fs::is_directory(dir_, ec)) return true;
    if (dir_.has_parent_path()) fs::create_directories(dir_.parent_path(), ec);
    // The player's records are theirs alone: a folder made here is 0700.
    if (::mkdir(dir_.c_str(), 0700) != 0 && !(errno == EEXIST && fs::is_directory(dir_, ec))) {
        if (error) *error = "cannot create " + dir_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Must run with the lock held, as claim does; otherwise a file found here could be another
// process's write in progress.
void DocumentStore::removeLeftovers() const {
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name)) continue;
        const auto status = it->symlink_status(ec);
        // A link is removed, never followed; folders are left alone.
        if (!ec && (fs::is_regular_file(status) || fs::is_symlink(status))) fs::remove(it->path(), ec);
        ec.clear();
    }
}

// The flock lock lasts while the descriptor is open, so lockFd_ is kept, and the kernel drops the
// lock when the process dies. The lock file stays behind; its presence alone does not mean busy. A
// repeated call after success returns owned at once.
DocumentStore::Claim DocumentStore::claim(std::string* error) {
    if (lockFd_ >= 0) return Claim::owned;
    if (!makeDirectory(error)) return Claim::failed;
    const fs::path lockPath = dir_ / LOCK_NAME;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open " + lockPath.string() + ": " + std::strerror(errno);
        return Claim::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (error) *error = dir_.string() + " is in use by another running game";
            return Claim::busy;
        }
        if (error) *error = "cannot lock " + lockPath.string() + ": " + std::strerror(why);
        return Claim::failed;
    }
    lockFd_ = fd;
    removeLeftovers();
    return Claim::owned;
}

bool DocumentStore::write(std::string_view name, std::string_view data, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    auto target = pathOf(name);
    if (!target) return fail("bad document name: " + std::string(name));
    std::string why;
    if (!makeDirectory(&why)) return fail(why);

    auto failing = [&](WriteStep step) { return failAt_ && failAt_(step); };
    // A fresh name for every write, created exclusively and never through a
    // link: no other writer (or a link planted in the folder) shares it.
    fs::path temp;
    int fd = -1;
    // O_EXCL turns a taken name into EEXIST, and the next attempt raises writes_ to get another.
    // In a new store with salt 7 and process id 12, document "a" tries ".a.12-1-7.tmp", then
    // ".a.12-2-7.tmp". Any other error ends the write at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string tempName(".");  // built by appends: GCC 12 warns wrongly on "lit" + string
        tempName.append(name).append(".").append(std::to_string(::getpid())).append("-");
        tempName.append(std::to_string(++writes_)).append("-").append(std::to_string(salt_));
        tempName.append(".tmp");
        temp = dir_ / tempName;
        if (failing(WriteStep::open)) return fail("cannot open " + temp.string());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return fail("cannot open " + temp.string() + ": " + std::strerror(errno));
    }
    if (fd < 0) return fail("cannot open a temporary file in " + dir_.string());
    auto abandon = [&](const std::string& reason) {
        ::close(fd);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(reason);
    };
    std::size_t done = 0;
    // The system may take fewer bytes than asked, so done advances by what it took: 10 bytes
    // accepted as 6 and then 4 need two passes. EINTR means nothing was taken, and the same range
    // is tried again.
    while (done < data.size()) {
        if (failing(WriteStep::write)) {
            // A write cut short: half the data reaches the temporary file only.
            (void)!::write(fd, data.data() + done, (data.size() - done) / 2);
            return abandon("write cut short: " + temp.string());
        }
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + temp.string() + ": " + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    // With empty data the loop never runs, so the hook is asked about the write step here.
    if (data.empty() && failing(WriteStep::write)) return abandon("write cut short: " + temp.string());
    if (failing(WriteStep::flush)) return abandon("cannot flush " + temp.string());
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // a file with missing content.
    if (failing(WriteStep::sync) || ::fsync(fd) != 0) return abandon("cannot sync " + temp.string());
    // From here on abandon must not be used: it would close fd a second time, when the number may
    // already belong to another file.
    if (::close(fd) != 0) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail("cannot close " + temp.string());
    }
    if (failing(WriteStep::rename) || std::rename(temp.c_str(), target->c_str()) != 0) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail("cannot replace " + target->string());
    }
    // Make the rename itself durable.
    const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> DocumentStore::read(std::string_view name) const {
    auto path = pathOf(name);
    if (!path) return std::nullopt;
    return readWholeFile(*path);
}

std::optional<std::uintmax_t> DocumentStore::size(std::string_view name) const {
    auto path = pathOf(name);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
    const auto bytes = fs::file_size(*path, ec);
    if (ec) return std::nullopt;
    return bytes;
}

bool DocumentStore::exists(std::string_view name) const {
    auto path = pathOf(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool DocumentStore::remove(std::string_view name) {
    auto path = pathOf(name);
    std::error_code ec;
    return path && fs::remove(*path, ec);
}

ResourceReader::ResourceReader(fs::path root) {
    std::error_code ec;
    // Links in the root are resolved once here, so that resolve can compare it with canonical file
    // paths.
    auto canonical = fs::weakly_canonical(fs::absolute(root, ec), ec);
    root_ = ec ? root.lexically_normal() : canonical;
    // A trailing slash leaves an empty last component that would match no file in resolve, so
    // "/g/res/" becomes "/g/res".
    if (root_.filename().empty() && root_.has_parent_path()) root_ = root_.parent_path();
}

std::optional<fs::path> ResourceReader::resolve(std::string_view relative) const {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path rel{std::string(relative)};
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    std::error_code ec;
    const fs::path full = fs::canonical(root_ / rel, ec);  // follows links
    if (ec) return std::nullopt;
    // The resolved file must still lie under the root.
    auto r = root_.begin();
    auto f = full.begin();
    // Whole components are compared, not characters: with root /g/res, the file /g/res2/a.png
    // fails at "res2" although the text begins alike. The end of full is tested before it is read,
    // since full may be shorter than the root.
    for (; r != root_.end(); ++r, ++f) {
        if (f == full.end() || *r != *f) return std::nullopt;
    }
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

std::optional<std::string> ResourceReader::read(std::string_view relative) const {
    auto path = resolve(relative);
    return path ? readWholeFile(*path) : std::nullopt;
}

}  // namespace engine
