#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/storage/DataNode.h"
#include "support/Folders.h"

namespace duelgate::test {

/// The card numbers, of characters and spells, by their names in English and in Korean, as the game's tables have
/// them.
inline std::map<std::string, std::string> CardsByName() {
    std::map<std::string, std::string> cards;
    for (const auto& file : std::filesystem::directory_iterator(SourceFolder() / "content/tables/cards")) {
        const DataNode tables = DataNode::ReadYaml(file.path());
        for (const char* table : {"cardTexts", "spellTexts"}) {
            const DataNode* texts = tables.Find(table);
            if (!texts) continue;
            for (const auto& [cardNo, text] : texts->Entries()) {
                const DataNode* name = text.Find("Name");
                if (!name) continue;
                for (const char* language : {"en", "ko"}) {
                    if (const DataNode* shown = name->Find(language)) cards[shown->AsText()] = cardNo;
                }
            }
        }
    }
    return cards;
}

}  // namespace duelgate::test
