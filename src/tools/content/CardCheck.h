#pragma once

#include "platform/storage/SourceTables.h"
#include "tools/content/ContentSource.h"

namespace duelgate::tools {

/// Logs each card that lacks its picture, its texts or a row for one of its levels, and the same for its skills; and
/// each unit card that lacks its template, or its ghost if a player can hold it, or whose template's skills are not its
/// row's.
void CheckCards(const ContentSource& source, const SourceTables& tables);

}  // namespace duelgate::tools
