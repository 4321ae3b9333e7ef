#pragma once

#include <source_location>
#include <string>

namespace duelgate {

// Names for log lines, without namespaces or template arguments. A lambda counts as the function around it.

/// The class whose method is running; empty in a free function.
std::string ThisClass(std::source_location place = std::source_location::current());

std::string ThisMethod(std::source_location place = std::source_location::current());

/// "Class : Method", or a free function's name.
std::string Here(std::source_location place = std::source_location::current());

}  // namespace duelgate
