/*
 * Hands the command line to the driver, whose result ends the program.
 */
#include "platform/loop/Program.h"
#include "tools/driver/Driver.h"

int main(int argc, char** argv) {
    return duelgate::RunProgram(argc, argv, &duelgate::tools::Driver::Run);
}
