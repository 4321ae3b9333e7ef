// Saves one file again and again, each time filled with another letter, and prints a line after each save.
#include <iostream>
#include <string>

#include "platform/storage/Files.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    for (unsigned round = 0;; ++round) {
        const std::string bytes(std::stoul(argv[2]), static_cast<char>('a' + round % 26));
        if (!duelgate::SaveFile(argv[1], bytes)) return 1;
        std::cout << "saved" << std::endl;
    }
}
