#pragma once
// The player's preferences: texts by key, kept in the data folder between runs.
//
// Each key lives in its own file "<key>.pref" holding exactly the stored text, so the save
// record's file is the record itself. Keys are plain names (letters, digits, '_', '-' and '.',
// not starting with '.', at most 200 characters); any other key is refused with an error and
// never used as a path.
//
// Every write replaces the file atomically: the text goes to "<key>.pref.tmp" in the same
// folder, which is flushed to disk, renamed over the old file, and the folder flushed too. A
// crash leaves the old text or the new one, never a torn one. Storing the text the key's file
// is known to hold already (read from it, or written there by the store) writes nothing; the
// store takes itself for the only writer of its folder, as its reads do. When the folder cannot be
// written the values are kept in memory (later reads see them), one warning is logged, and
// nothing fails.
//
// A key's file that exists but cannot be read (no permission, a folder in its place) is not
// taken for a missing key: it is left as it is, never written over, and its key behaves as an
// unwritable one (values kept in memory), with one warning. ReadProblem() tells it apart.
//
// The store is the player's data, not game state: ResetAllStatics() leaves it alone.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::PreferenceStore {

bool IsValidKey(std::string_view key);

// The text under `key`, or `fallback` when there is none (or the key is refused).
std::string GetString(std::string_view key, std::string_view fallback = {});
bool HasKey(std::string_view key);
// Why the key's file could not be read, when it exists but could not be; nothing when it was
// read or is not there.
std::optional<std::string> ReadProblem(std::string_view key);
// Stores `value` under `key`. True once it is safely on disk; false when it is kept in
// memory only or the key was refused.
bool SetString(std::string_view key, std::string_view value);

// Keeps a copy of the key's current text beside it, as "<key>.<yyyyMMdd-HHmmss>.bak" after the
// clock's time, or "<key>.<yyyyMMdd-HHmmss>-<n>.bak" (n = 2, 3, …) when that name is taken; an
// earlier backup is never overwritten. Returns the file, or nothing when the key holds no text
// or the copy could not be written.
std::optional<std::filesystem::path> Backup(std::string_view key);

// The folder in use: the one given to UseFolder, else the data folder as resolved at first use.
std::filesystem::path Folder();
// Points the store at another folder and forgets every value held in memory.
void UseFolder(std::filesystem::path folder);
// UseFolder for a folder that is thrown away after the run (the simulator's own): files are
// still replaced by renaming, but nothing is flushed to disk, which no crash could need.
void UseScratchFolder(std::filesystem::path folder);
// Back to the data folder, with nothing held in memory and no hook.
void Reset();

// Called after a write's temporary file is on disk and before it is renamed; returning false
// stops the write there, as a crash at that moment would. For tests.
using BeforeRenameHook = std::function<bool(const std::filesystem::path& temporaryFile)>;
void SetBeforeRenameHook(BeforeRenameHook hook);

} // namespace Engine::PreferenceStore
