#pragma once
// Helpers for the store tests: a fresh temporary save folder per test, raw file access, a raw SQLite
// connection (to look at or hold a store's file as another program would), and a writer process
// that is killed with SIGKILL right after it reports that its writes returned.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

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

}  // namespace store_test
