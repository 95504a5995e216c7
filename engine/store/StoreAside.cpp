/*
 * Renames a damaged database and its companions to a shared name that is free for all of them,
 * trying numbered suffixes until one fits. The main file goes first: if that rename fails nothing
 * has moved, while a later failure leaves the main file under its new name and still returns
 * nothing.
 */
#include "engine/store/StoreAside.h"

#include <chrono>

#include <spdlog/fmt/fmt.h>

#include "engine/store/UtcClock.h"

namespace engine {
namespace fs = std::filesystem;

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string stamp = compactUtc(std::chrono::system_clock::now());
    fs::path aside;
    for (int n = 1;; ++n) {
        std::string suffix = ".damaged-" + stamp;
        if (n > 1) suffix += fmt::format("-{}", n);  // a second damaged file within the same second
        aside = withSuffix(file, suffix);
        std::error_code ec;
        bool taken = fs::exists(aside, ec);
        // A leftover companion under that name would be taken by SQLite as belonging to the moved
        // file.
        for (const char* companion : kStoreCompanionSuffixes)
            taken = taken || fs::exists(withSuffix(aside, companion), ec);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename it: " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kStoreCompanionSuffixes) {
        fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec) {
            error = "moved it to " + aside.string() + " but cannot rename " + companion.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace engine
