#pragma once
// Helpers for the store tests: a fresh temporary save folder per test, raw file access, a raw SQLite
// connection (to look at or hold a store's file as another program would), a writer process that is
// killed with SIGKILL right after it reports that its writes returned, and a child process that runs
// as a player without rights to the save folder, or on a disk without room.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/Sqlite.h"
#include <gtest/gtest.h>

#include "support/TestFiles.h"

namespace store_test {
namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tt-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    /// Names of the entries in the folder that start with `prefix`.
    std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        return out;
    }

private:
    fs::path path_;
};

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& p, const std::string& bytes) { ASSERT_TRUE(tt_test::writeTextFile(p, bytes)) << p; }

/// A plain connection to `file`, as another program would open it.
inline engine::sqlite::Connection rawOpen(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    return engine::sqlite::Connection(db);
}

inline void rawExec(sqlite3* db, const std::string& sql) {
    if (engine::sqlite::exec(db, sql.c_str()) != SQLITE_OK)
        throw std::runtime_error("SQL failed: " + sql + ": " + sqlite3_errmsg(db));
}

/// Every row of a one-column query, as text.
inline std::vector<std::string> rawColumn(const fs::path& file, const std::string& sql) {
    auto db = rawOpen(file);
    engine::sqlite::Statement s(db.get(), sql);
    std::vector<std::string> out;
    while (s.step() == SQLITE_ROW) out.push_back(s.columnText(0));
    return out;
}

/// Runs `writes` in a child process. As soon as the child reports through a pipe that `writes`
/// returned, the parent kills it with SIGKILL (no exit handlers, no destructors, the store still
/// open). Returns true when the child reported and was killed; false when it failed or died first.
inline bool runThenKill(const std::function<void()>& writes) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        try {
            writes();
        } catch (...) {
            _exit(2);
        }
        char done = 'w';
        if (write(fds[1], &done, 1) != 1) _exit(3);
        for (;;) pause();  // killed here
    }
    close(fds[1]);
    char reported = 0;
    ssize_t n;
    do n = read(fds[0], &reported, 1);
    while (n < 0 && errno == EINTR);
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return n == 1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

/// Every file in `dir` (name and bytes), to tell whether anything in it changed.
inline std::map<std::string, std::string> folderContents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = readFile(e.path());
    return out;
}

/// What a child process is denied.
struct Limits {
    /// Runs as a user that owns nothing in the save folder (nobody) when the tests run as root, whom
    /// file modes do not stop; an ordinary user is already stopped by them.
    bool withoutRights = false;
    /// No file may grow past this many bytes (0: no limit): writes past it fail as on a full disk.
    long maxFileBytes = 0;
};

/// The uid a child without rights runs as (when the tests run as root).
constexpr uid_t kNobody = 65534;

/// Runs `body` in a child process under `limits` and returns what it returned, or an error text
/// starting with "child:" when it failed to report.
inline std::string runLimited(const Limits& limits, const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "child: no pipe";
    pid_t pid = fork();
    if (pid < 0) return "child: no fork";
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        try {
            if (limits.maxFileBytes > 0) {
                signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
                rlimit r{static_cast<rlim_t>(limits.maxFileBytes), static_cast<rlim_t>(limits.maxFileBytes)};
                if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(4);
            }
            if (limits.withoutRights && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(5);
            out = body();
        } catch (const std::exception& e) {
            out = std::string("child: ") + e.what();
        }
        const char* p = out.data();
        size_t left = out.size();
        while (left > 0) {
            ssize_t n = write(fds[1], p, left);
            if (n <= 0) _exit(3);
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);  // no destructors of the parent's objects, no leak report of the copied heap
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child: exited with status " + std::to_string(status);
    return out;
}

/// Sets `path`'s mode, and puts the old one back when it goes.
class ModeChange {
public:
    ModeChange(fs::path path, fs::perms mode) : path_(std::move(path)) {
        old_ = fs::status(path_).permissions();
        fs::permissions(path_, mode);
    }
    ~ModeChange() {
        std::error_code ec;
        fs::permissions(path_, old_, ec);
    }
    ModeChange(const ModeChange&) = delete;
    ModeChange& operator=(const ModeChange&) = delete;

private:
    fs::path path_;
    fs::perms old_;
};

}  // namespace store_test
