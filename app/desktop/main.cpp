// plinkaroo: the desktop game. See CommandLine.h for the options and Host.h for the frame loop.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <iostream>

#include "desktop/CommandLine.h"
#include "desktop/Host.h"

int main(int argc, char** argv) {
    const Desktop::CommandLine command = Desktop::ParseCommandLine(argc, argv);
    if (command.exitCode) {
        (*command.exitCode == 0 ? std::cout : std::cerr) << command.output << "\n";
        return *command.exitCode;
    }
    SDL_SetMainReady();
    Desktop::Host host(command.options);
    return host.Run();
}
