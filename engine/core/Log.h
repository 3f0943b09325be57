#pragma once
// Engine log: Info, Warning and Error lines.
//
// Output goes to standard error while the log is enabled. The game switches it off at its
// first frame; setting PLINKAROO_LOG=1 in the environment keeps output on regardless.
// Every line is also kept in memory (whatever the switch says) so tests can see what was
// logged.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// The switch the game turns off at its first frame.
void SetEnabled(bool enabled);
bool IsEnabled();

// True when output reaches standard error now (the switch, or PLINKAROO_LOG=1).
bool IsWriting();

// Everything logged since the last ClearCaptured(), enabled or not.
const std::vector<LogEntry>& Captured();
void ClearCaptured();
// Number of captured entries of a level whose text contains `part`.
int CountCaptured(LogLevel level, std::string_view part = {});
} // namespace Log

} // namespace Engine
