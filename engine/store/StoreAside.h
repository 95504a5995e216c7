#pragma once
// Keeping a damaged store file: it is renamed, never deleted, together with the -wal and -shm files
// SQLite keeps beside it, so that the set stays readable by SQLite under its new name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The companions SQLite keeps beside a WAL database.
inline constexpr const char* kStoreCompanionSuffixes[] = {"-wal", "-shm"};

/// `p` with `suffix` appended to its file name ("settings.db" + "-wal").
std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix);

/// Renames `file` and its -wal/-shm to "<file>.damaged-<UTC time>[-N]" ("<aside>-wal", "<aside>-shm").
/// Returns the new name of the main file, or nothing with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine
