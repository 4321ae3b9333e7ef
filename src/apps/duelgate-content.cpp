/*
 * Packs the content folders that the command line names, or only checks them, writes each problem
 * found to the error stream, and ends with 1 if there was one, else with 0.
 */
#include <iostream>

#include "platform/log/Log.h"
#include "platform/loop/Program.h"
#include "platform/storage/Files.h"
#include "tools/content/Packer.h"

using namespace duelgate;

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [](const CommandLine& commandLine) {
        commandLine.AllowOnly({"out", "cache", "set", "settings"});
        const auto& words = commandLine.Positionals();
        // The first word is the program itself, so the shortest line that passes has three: the
        // program, "pack" or "check", and one folder.
        if (words.size() < 3 || (words[1] != "pack" && words[1] != "check")) {
            throw UsageError("expected pack|check FOLDER... [--out FOLDER] [--cache FOLDER]");
        }

        Log::SetPrinting(false);
        // What the checker refuses, packing refuses too.
        const tools::PackInput input{{words.begin() + 2, words.end()},
                                     commandLine.Option("cache").value_or(InstallFolder() / "pack-cache"),
                                     words[1] == "pack"};
        const tools::Problems problems =
            words[1] == "pack" ? tools::PackContent(input, commandLine.Option("out").value_or(ConfiguredPackFolder()))
                               : tools::CheckContent(input);
        for (const std::string& problem : problems) std::cerr << problem << '\n';
        return problems.empty() ? 0 : 1;
    });
}
