/*
 * Builds the desktop application from the command line, with its output shown, and runs it.
 */
#include "platform/desktop/DesktopApp.h"
#include "platform/loop/Program.h"

using namespace duelgate;

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [](const CommandLine& commandLine) {
        return DesktopApp(commandLine, DesktopApp::Output::Shown).Run();
    });
}
