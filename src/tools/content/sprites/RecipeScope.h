#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/storage/DataNode.h"

namespace duelgate::tools {

/// The parameters of one sprite recipe or layer, inside those of the recipe around it. `$name` stands for a parameter,
/// and `${width / 2 - 4}` for a sum that is worked out from left to right.
class RecipeScope {
public:
    RecipeScope(DataNode parameters, RecipeScope* outer) : parameters(std::move(parameters)), outer(outer) {}

    void Set(std::string_view name, float value);

    /// The value with all parameters filled in. A text that is nothing but `$name` becomes that parameter's value,
    /// which may be a list, and takes its place in the file.
    DataNode Fill(const DataNode& value);

private:
    DataNode ValueOf(const std::string& name, const DataNode& user);
    std::string Calculate(std::string_view sum, const DataNode& user);

    DataNode parameters;
    RecipeScope* outer;
    std::set<std::string> beingFilled;
};

}  // namespace duelgate::tools
