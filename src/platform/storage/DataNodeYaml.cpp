/*
 * Turns YAML text into a tree of `DataNode`s that know their lines. The parser first builds its
 * own tree of the whole text, which `Convert` then copies depth first, calling itself through
 * `ConvertList` and `ConvertMap`. All values share one file name and one running count, so each
 * text gets a new reader. Parser exceptions become `DataError`s, while those that the conversion
 * throws pass through unchanged.
 */
#include <fmt/core.h>
#include <yaml-cpp/yaml.h>

#include "platform/storage/DataNode.h"
#include "platform/storage/Files.h"

namespace duelgate {
namespace {

/// Aliases are copied out, so a short text can stand for very many values.
constexpr int kMostValues = 1'000'000;

class YamlReader {
public:
    explicit YamlReader(std::string fileName) : file(std::make_shared<const std::string>(std::move(fileName))) {}

    DataNode Read(std::string_view text) {
        try {
            return Convert(YAML::Load(std::string(text)), {file, 1}, 0);
        } catch (const YAML::Exception& error) {
            throw DataError(PlaceOf(error.mark), "not valid YAML: " + error.msg);
        }
    }

private:
    SourcePlace PlaceOf(const YAML::Mark& mark) const { return {file, mark.line + 1}; }

    /// The parser places an empty value at whatever follows it, so that takes the place of its key or list instead.
    DataNode Convert(const YAML::Node& node, const SourcePlace& outerPlace, int level) {
        if (level > DataNode::kDeepestLevel) throw DataError(outerPlace, "values are nested too deeply");
        // Lists, maps and empty values count too, and an alias's values count again at each use.
        // The millionth value passes, the next fails.
        if (++valueCount > kMostValues) throw DataError(outerPlace, "too many values");

        if (node.IsScalar()) return DataNode::Scalar(node.Scalar(), PlaceOf(node.Mark()));
        if (node.IsSequence()) return ConvertList(node, level);
        if (node.IsMap()) return ConvertMap(node, level);
        return DataNode::Null(outerPlace);
    }

    DataNode ConvertList(const YAML::Node& node, int level) {
        DataNode list = DataNode::List(PlaceOf(node.Mark()));
        for (const YAML::Node& item : node) list.Append(Convert(item, list.Place(), level + 1));
        return list;
    }

    DataNode ConvertMap(const YAML::Node& node, int level) {
        DataNode map = DataNode::Map(PlaceOf(node.Mark()));
        for (const auto& entry : node) {
            const SourcePlace place = PlaceOf(entry.first.Mark());
            if (!entry.first.IsScalar()) throw DataError(place, "expected a text as the key");
            const std::string& key = entry.first.Scalar();
            // Must come before `Set`, which would replace the earlier value without a word.
            if (map.Find(key)) throw DataError(place, fmt::format("the key \"{}\" is repeated", key));
            map.Set(key, Convert(entry.second, place, level + 1));
        }
        return map;
    }

    std::shared_ptr<const std::string> file;
    int valueCount = 0;
};

}  // namespace

DataNode DataNode::ParseYaml(std::string_view text, std::string fileName) {
    return YamlReader(std::move(fileName)).Read(text);
}

DataNode DataNode::ReadYaml(const std::filesystem::path& file) {
    const auto text = ReadFile(file);
    // An empty file is not a failure: its text is there, only without bytes, and is parsed.
    if (!text) throw DataError({std::make_shared<const std::string>(file.string())}, "the file cannot be read");
    return ParseYaml(*text, file.string());
}

}  // namespace duelgate
