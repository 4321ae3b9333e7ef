// Saves one local store again and again, each time with another text in every row, and prints a line after each save.
#include <iostream>

#include "game/core/XmlDataManager.h"
#include "platform/log/Log.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

using namespace duelgate;

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    Log::SetPrinting(false);
    Settings::Set("profiles.folder", argv[1]);
    Profile::Open(argv[2]);
    for (unsigned round = 0;; ++round) {
        const auto store = XmlDataManager::CreateXmlData(argv[3], XmlDataDic::EType::USER_DIRECTORY);
        const std::string text(2000, static_cast<char>('a' + round % 26));
        while (store->Count() < std::stoi(argv[4])) store->AppendData({{"Text", text}});
        if (!XmlDataManager::SaveXmlData(store)) return 1;
        std::cout << "saved" << std::endl;
    }
}
