#include "platform/desktop/DesktopApp.h"
#include "platform/loop/Program.h"
#include "tools/driver/Driver.h"

using namespace duelgate;

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [](const CommandLine& commandLine) {
        DesktopApp app(commandLine, DesktopApp::Output::OnlyScreenshots);
        tools::Driver::Start([&](const std::filesystem::path& file) {
            if (!app.GetWindow().SaveScreenshot(file)) throw std::runtime_error("cannot save " + file.string());
        });
        return app.Run();
    });
}
