#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/NamedEnum.h"
#include "platform/text/Xml.h"

namespace duelgate {

/// One column of a row: its `name` and `value`.
using XmlData = XmlAttribute;

/// A table in memory: `<Data>` with an `<Info>` for each row, whose attributes are the columns. Every value is a text,
/// and whatever is missing reads as the empty one. A key is compared exactly, and the first row that has it counts.
class XmlDataDic {
public:
    /// Where a table is kept.
    NAMED_MEMBER_ENUM(EType, ENGINE_RESOURCES, ASSET_BUNDLE_XML, USER_DIRECTORY, ORIGINAL_RESOURCES);

    static constexpr const char* kRootName = "Data";
    static constexpr const char* kRowName = "Info";

    XmlDataDic(std::string xmlName, XmlDocument xmlDoc, EType type);

    EType Type() const { return type; }
    const std::string& XmlName() const { return xmlName; }
    const XmlDocument& XmlDoc() const { return xmlDoc; }

    /// What holds the rows; null once the table is cleared.
    const XmlElement* Element() const;

    /// Valid until the table changes.
    std::span<const XmlElement> Rows() const;
    int Count() const { return static_cast<int>(Rows().size()); }

    std::string GetData(int index, std::string_view column) const;
    std::string FindData(std::string_view keyColumn, std::string_view key, std::string_view column) const;

    /// -1 if no row has the key.
    int FindDataIndex(std::string_view keyColumn, std::string_view key) const;

    // Both answer the new row, valid until the table changes. A cleared table takes none and answers null.
    const XmlElement* AppendData(const std::vector<XmlData>& datas) { return InsertRow(Count(), datas); }
    const XmlElement* PrependData(const std::vector<XmlData>& datas) { return InsertRow(0, datas); }

    /// Whether a row has the key.
    bool ChangeData(std::string_view keyColumn, std::string_view key, std::string_view column, std::string value);

    // Both answer the removed row.
    std::optional<XmlElement> RemoveData(int index);
    std::optional<XmlElement> RemoveData(std::string_view keyColumn, std::string_view key);

    /// Drops the whole document. Saved like that, the table loads as missing.
    void Clear() { xmlDoc = {}; }

private:
    bool HasRow(int index) const { return index >= 0 && index < Count(); }
    const XmlElement* InsertRow(int index, const std::vector<XmlData>& datas);

    EType type;
    std::string xmlName;
    XmlDocument xmlDoc;
};

}  // namespace duelgate
