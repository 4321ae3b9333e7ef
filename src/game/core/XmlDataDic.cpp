#include "game/core/XmlDataDic.h"

#include "platform/collections/Lists.h"

namespace duelgate {

XmlDataDic::XmlDataDic(std::string xmlName, XmlDocument xmlDoc, EType type)
    : type(type), xmlName(std::move(xmlName)), xmlDoc(std::move(xmlDoc)) {}

const XmlElement* XmlDataDic::Element() const {
    return xmlDoc.root && xmlDoc.root->name == kRootName ? &*xmlDoc.root : nullptr;
}

std::span<const XmlElement> XmlDataDic::Rows() const {
    return Element() ? Element()->children : std::span<const XmlElement>();
}

std::string XmlDataDic::GetData(int index, std::string_view column) const {
    return HasRow(index) ? Rows()[index].Attribute(column) : std::string();
}

std::string XmlDataDic::FindData(std::string_view keyColumn, std::string_view key, std::string_view column) const {
    return GetData(FindDataIndex(keyColumn, key), column);
}

int XmlDataDic::FindDataIndex(std::string_view keyColumn, std::string_view key) const {
    return Lists::IndexWhere(Rows(), [&](const XmlElement& row) { return row.Attribute(keyColumn) == key; });
}

bool XmlDataDic::ChangeData(std::string_view keyColumn, std::string_view key, std::string_view column,
                            std::string value) {
    const int index = FindDataIndex(keyColumn, key);
    if (!HasRow(index)) return false;
    xmlDoc.root->children[index].SetAttribute(column, std::move(value));
    return true;
}

std::optional<XmlElement> XmlDataDic::RemoveData(int index) {
    if (!HasRow(index)) return std::nullopt;
    return Lists::RemoveAt(xmlDoc.root->children, index);
}

std::optional<XmlElement> XmlDataDic::RemoveData(std::string_view keyColumn, std::string_view key) {
    return RemoveData(FindDataIndex(keyColumn, key));
}

const XmlElement* XmlDataDic::InsertRow(int index, const std::vector<XmlData>& datas) {
    if (!Element()) return nullptr;
    XmlElement row{kRowName};
    for (const auto& [name, value] : datas) row.SetAttribute(name, value);
    Lists::Insert(xmlDoc.root->children, index, std::move(row));
    return &Rows()[index];
}

}  // namespace duelgate
