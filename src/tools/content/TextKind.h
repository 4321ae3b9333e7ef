#pragma once

#include <string>

#include "tools/content/ContentSource.h"

namespace duelgate::tools {

/// Whether the text table that `type` names, "Common" or "Tutorial", has that number.
bool HasTextNumber(const ContentSource& source, const DataNode& type, const std::string& number);

}  // namespace duelgate::tools
