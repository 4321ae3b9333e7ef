#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FormatError.h"

namespace duelgate {

struct XmlAttribute {
    std::string name;
    std::string value;

    bool operator==(const XmlAttribute&) const = default;
};

/// An element and all that is inside it, as a plain value: `XmlElement{"Info", {{"No", "1"}}}`.
struct XmlElement {
    std::string name;
    std::vector<XmlAttribute> attributes;
    std::vector<XmlElement> children;

    /// The text directly inside the element.
    std::string text;

    /// The attribute's value; empty if the element lacks it.
    const std::string& Attribute(std::string_view attributeName) const;

    /// Replaces the value where it stands, or adds the attribute last.
    void SetAttribute(std::string_view attributeName, std::string value);

    /// The first child of that name, or null.
    const XmlElement* Child(std::string_view childName) const;
    XmlElement* Child(std::string_view childName);

    bool operator==(const XmlElement&) const = default;
};

/// A UTF-8 document of elements, attributes and text. Comments and the declaration are dropped.
struct XmlDocument {
    /// Deeper documents are refused.
    static constexpr int kMaxDepth = 64;

    /// Throws `FormatError` with the line of the fault. A byte order mark is skipped.
    static XmlDocument Parse(std::string_view text);

    /// Indented text without a declaration; empty if there is no root. Invalid UTF-8 in values is replaced. A name
    /// that could not be read back throws `FormatError`.
    std::string Write() const;

    std::optional<XmlElement> root;
};

}  // namespace duelgate
