// The computer's opponents: the recorded play that a computer match's server replays.
#include "devserver/Backend.h"
#include "devserver/Commands.h"

namespace duelgate::devserver {
namespace {

/// The recorded play of an opponent of the table "aiOpponents"; "ERR_NO_DATA" for a GUID that names none.
Reply AIDataByGUID(CommandCall& call) {
    const SourceTable& opponents = call.backend.GameRules().Table("aiOpponents");
    const SourceRow* row = opponents.rows.Find(call.Text("AIDataGUID"));
    if (!row) return Reply::Word("ERR_NO_DATA");
    return Reply::Document(Json::Parse(row->At("Data")));
}

const Commands kCommands = {
    {"Ingame/GetAIDataByGUID", Access::MatchServer, AIDataByGUID},
};

}  // namespace
}  // namespace duelgate::devserver
