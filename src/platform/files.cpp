#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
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
    if (in.bad()) return std::nullopt;
    return out.str();
}

DocumentStore::DocumentStore(fs::path directory) : dir_(std::move(directory)) {}

bool DocumentStore::isValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

std::optional<fs::path> DocumentStore::pathOf(std::string_view name) const {
    if (!isValidName(name)) return std::nullopt;
    return dir_ / fs::path(std::string(name));
}

bool DocumentStore::write(std::string_view name, std::string_view data, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    auto target = pathOf(name);
    if (!target) return fail("bad document name: " + std::string(name));
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return fail("cannot create " + dir_.string() + ": " + ec.message());

    auto failing = [&](WriteStep step) { return failAt_ && failAt_(step); };
    std::string tempName(".");  // built by appends: GCC 12 warns wrongly on "lit" + string
    tempName.append(name).append(".tmp");
    const fs::path temp = dir_ / tempName;
    if (failing(WriteStep::open)) return fail("cannot open " + temp.string());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open " + temp.string() + ": " + std::strerror(errno));
    auto abandon = [&](const std::string& why) {
        ::close(fd);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(why);
    };
    std::size_t done = 0;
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
    if (data.empty() && failing(WriteStep::write)) return abandon("write cut short: " + temp.string());
    if (failing(WriteStep::flush)) return abandon("cannot flush " + temp.string());
    if (failing(WriteStep::sync) || ::fsync(fd) != 0) return abandon("cannot sync " + temp.string());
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
    auto canonical = fs::weakly_canonical(fs::absolute(root, ec), ec);
    root_ = ec ? root.lexically_normal() : canonical;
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
