#pragma once

#include <string>
#include <vector>

#include "platform/storage/SourceTables.h"
#include "tools/content/ContentKind.h"

namespace duelgate::tools {

/// The tables under the content's "tables" folder.
SourceTables ReadTables(const ContentSource& source);

/// Adds rows to a bundle in the form that the game loads: an XML table in the data-file cipher.
void PackTable(PackJob& job, const std::string& name, const std::string& bundle, const std::vector<SourceRow>& rows);

}  // namespace duelgate::tools
