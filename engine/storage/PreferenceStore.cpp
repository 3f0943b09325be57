#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/system/Clock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <unistd.h>
#include <utility>

namespace Engine::PreferenceStore {
namespace {

namespace fs = std::filesystem;

struct StoreState {
    std::optional<fs::path> folder;
    std::map<std::string, std::string, std::less<>> values;
    // Keys whose file exists but could not be read, with the reason: never written over.
    std::map<std::string, std::string, std::less<>> unreadable;
    // Keys whose file is known to hold exactly their value: read from it, or written to it
    // by this store. Storing that same value again is already done.
    std::set<std::string, std::less<>> onDisk;
    bool warnedUnwritable = false;
    bool flush = true; // false for a scratch folder
    BeforeRenameHook beforeRename;
};

StoreState& State() {
    static StoreState state;
    return state;
}

constexpr size_t kMaxKeyLength = 200;

fs::path FileOf(std::string_view key) {
    return Folder() / (std::string(key) + ".pref");
}

bool CheckKey(std::string_view key) {
    if (IsValidKey(key)) return true;
    Log::Error("Preference key refused (letters, digits, '_', '-' and '.' only, not starting with '.'): \"" +
               std::string(key) + "\"");
    return false;
}

std::string ErrnoText(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

bool SyncFolder(const fs::path& folder) {
    if (!State().flush) return true;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// Writes `text` to `file` and flushes it to disk. Returns an error text, empty on success.
std::string WriteDurably(const fs::path& file, std::string_view text) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText("open");
    std::string error;
    for (size_t written = 0; written < text.size() && error.empty();) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count >= 0)
            written += static_cast<size_t>(count);
        else if (errno != EINTR)
            error = ErrnoText("write");
    }
    if (error.empty() && State().flush && fsync(fd) != 0) error = ErrnoText("fsync");
    if (close(fd) != 0 && error.empty()) error = ErrnoText("close");
    if (!error.empty()) unlink(file.c_str());
    return error;
}

// The temporary file is written in the folder itself so that the rename stays on one disk.
std::string ReplaceAtomically(const fs::path& file, std::string_view text) {
    std::string error;
    if (!DataFolder::Create(file.parent_path(), error)) return error;
    const fs::path temporary = file.string() + ".tmp";
    if (error = WriteDurably(temporary, text); !error.empty()) return error;
    if (State().beforeRename && !State().beforeRename(temporary)) return "stopped before the rename";
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = ErrnoText("rename");
        unlink(temporary.c_str());
        return error;
    }
    SyncFolder(file.parent_path());
    return {};
}

void WarnUnwritableOnce(const std::string& error) {
    StoreState& state = State();
    if (state.warnedUnwritable) return;
    state.warnedUnwritable = true;
    Log::Warning("Preferences cannot be written to " + Folder().string() + " (" + error +
                 "); changes are kept in memory only");
}

// The file's text; nothing when there is no such file. A file that is there but cannot be
// read (no permission, a folder, a read error) gives nothing too, with the reason in `error`.
std::optional<std::string> ReadFile(const fs::path& file, std::string& error) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file, or a parent that is not a folder: the key was never stored.
        if (errno != ENOENT && errno != ENOTDIR) error = ErrnoText("open");
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            error = ErrnoText("read");
            break;
        }
    }
    close(fd);
    if (!error.empty()) return std::nullopt;
    return text;
}

// The key's text, from memory or from its file (which is then held in memory). A file that
// cannot be read is remembered as such, with one warning.
const std::string* Lookup(std::string_view key) {
    StoreState& state = State();
    if (auto found = state.values.find(key); found != state.values.end()) return &found->second;
    if (state.unreadable.contains(key)) return nullptr;
    std::string error;
    std::optional<std::string> text = ReadFile(FileOf(key), error);
    if (!error.empty()) {
        Log::Warning("Preference file " + FileOf(key).string() + " exists but cannot be read (" + error +
                     "); it is left as it is and changes to it are kept in memory only");
        state.unreadable.emplace(std::string(key), error);
    }
    if (!text) return nullptr;
    state.onDisk.emplace(key);
    return &state.values.emplace(std::string(key), std::move(*text)).first->second;
}

std::string TimeStamp() {
    const LocalDateTime now = Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return stamp;
}

// Writes the text to a temporary file, then links it under the first free backup name: a link
// never replaces an existing file, so two backups in one second cannot overwrite each other.
std::string WriteBackup(std::string_view key, std::string_view text, fs::path& backup) {
    std::string error;
    if (!DataFolder::Create(Folder(), error)) return error;
    const std::string base = std::string(key) + "." + TimeStamp();
    const fs::path temporary = Folder() / (std::string(key) + ".bak.tmp");
    if (error = WriteDurably(temporary, text); !error.empty()) return error;
    for (int counter = 1; error.empty(); ++counter) {
        std::string name = base;
        if (counter > 1) name.append("-").append(std::to_string(counter));
        backup = Folder() / name.append(".bak");
        if (link(temporary.c_str(), backup.c_str()) == 0) break;
        if (errno != EEXIST) error = ErrnoText("link");
    }
    unlink(temporary.c_str());
    if (error.empty()) SyncFolder(Folder());
    return error;
}

} // namespace

bool IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength || key.front() == '.') return false;
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    if (!CheckKey(key)) return std::string(fallback);
    const std::string* text = Lookup(key);
    return text ? *text : std::string(fallback);
}

bool HasKey(std::string_view key) {
    return CheckKey(key) && Lookup(key) != nullptr;
}

std::optional<std::string> ReadProblem(std::string_view key) {
    if (!CheckKey(key)) return std::nullopt;
    Lookup(key);
    const auto& unreadable = State().unreadable;
    if (const auto found = unreadable.find(key); found != unreadable.end()) return found->second;
    return std::nullopt;
}

bool SetString(std::string_view key, std::string_view value) {
    if (!CheckKey(key)) return false;
    const bool unreadable = ReadProblem(key).has_value();
    StoreState& state = State();
    // The game saves its record at many moments where nothing in it changed.
    if (const auto held = state.values.find(key);
        held != state.values.end() && held->second == value && state.onDisk.contains(key))
        return true;
    state.values.insert_or_assign(std::string(key), std::string(value));
    if (const auto known = state.onDisk.find(key); known != state.onDisk.end()) state.onDisk.erase(known);
    // A file that could not be read may hold what the player kept: it is never replaced.
    if (unreadable) return false;
    const std::string error = ReplaceAtomically(FileOf(key), value);
    if (error.empty()) {
        state.onDisk.emplace(key);
        return true;
    }
    WarnUnwritableOnce(error);
    return false;
}

std::optional<fs::path> Backup(std::string_view key) {
    if (!CheckKey(key)) return std::nullopt;
    const std::string* text = Lookup(key);
    if (text == nullptr) return std::nullopt;
    fs::path backup;
    const std::string error = WriteBackup(key, *text, backup);
    if (error.empty()) return backup;
    WarnUnwritableOnce(error);
    return std::nullopt;
}

fs::path Folder() {
    std::optional<fs::path>& folder = State().folder;
    if (!folder) folder = DataFolder::Resolve();
    return *folder;
}

void UseFolder(fs::path folder) {
    Reset();
    State().folder = std::move(folder);
}

void UseScratchFolder(fs::path folder) {
    UseFolder(std::move(folder));
    State().flush = false;
}

void Reset() {
    State() = StoreState{};
}

void SetBeforeRenameHook(BeforeRenameHook hook) {
    State().beforeRename = std::move(hook);
}

} // namespace Engine::PreferenceStore
