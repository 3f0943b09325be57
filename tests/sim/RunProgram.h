#pragma once
// Runs a shell command as a test's program: its exit status and what it wrote on each stream.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/TempPath.h"

namespace SimTesting {

struct ProgramRun {
    int status = -1; // -1 when it could not be started or did not exit by itself
    std::string out;
    std::string err;
};

inline ProgramRun RunProgram(const std::string& command) {
    const std::filesystem::path errFile = TempPath("program.err");
    ProgramRun run;
    FILE* pipe = popen((command + " 2>'" + errFile.string() + "'").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    run.err = err.str();
    std::filesystem::remove(errFile);
    return run;
}

} // namespace SimTesting
