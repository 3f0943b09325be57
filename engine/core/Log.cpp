/*
 * Funnels lines of all levels through one writer, which stores each in a shared list before it
 * checks whether to print, so the queries also see lines that never reached standard error.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine::Log {
namespace {

struct LogState {
    bool enabled = true;
    std::vector<LogEntry> captured;
};

LogState& State() {
    static LogState state;
    return state;
}

bool ForcedByEnvironment() {
    // Read once, at the first call, so later changes to the variable have no effect; unset, empty
    // and "0" all leave output to the switch.
    static const bool forced = [] {
        const char* value = std::getenv("PLINKAROO_LOG");
        return value != nullptr && std::strcmp(value, "0") != 0 && *value != '\0';
    }();
    return forced;
}

// Tests and long simulator runs log a lot; keep memory bounded.
constexpr size_t kMaxCaptured = 10000;

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // At 10000 entries the oldest 5000 go, so this line becomes entry 5001.
    if (state.captured.size() >= kMaxCaptured) // drop the older half at once: cheap on average
        state.captured.erase(state.captured.begin(), state.captured.begin() + kMaxCaptured / 2);
    state.captured.push_back({level, std::string(text)});
    if (!IsWriting()) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

} // namespace

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool IsEnabled() {
    return State().enabled;
}
bool IsWriting() {
    return State().enabled || ForcedByEnvironment();
}

// The reference is to the live list: a later log line can move or drop its entries.
const std::vector<LogEntry>& Captured() {
    return State().captured;
}
void ClearCaptured() {
    State().captured.clear();
}

int CountCaptured(LogLevel level, std::string_view part) {
    int count = 0;
    // An empty part is found in every text, so it counts the whole level.
    for (const LogEntry& entry : State().captured)
        if (entry.level == level && entry.text.find(part) != std::string::npos) ++count;
    return count;
}

} // namespace Engine::Log
