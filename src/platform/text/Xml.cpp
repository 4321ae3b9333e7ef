/*
 * Converts between XML text and a tree of plain `XmlElement` values, with pugixml doing the
 * parsing and printing. `Parse` checks what stands at the top level and then copies the nodes
 * recursively, so the result does not depend on the library's document. `Write` builds a library
 * document from the tree and prints it. Both directions refuse repeated attributes, and faults are
 * thrown as `FormatError`.
 */
#include "platform/text/Xml.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

#include <pugixml.hpp>

#include "platform/text/Format.h"
#include "platform/text/Regex.h"
#include "platform/text/Text.h"
#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

[[noreturn]] void Refuse(std::string_view source, ptrdiff_t offset, std::string_view fault) {
    const auto line = std::ranges::count(source.substr(0, std::max<ptrdiff_t>(offset, 0)), '\n') + 1;
    throw FormatError(Format("The text is not XML. Line {0}: {1}.", line, fault));
}

std::optional<std::string> RepeatedAttribute(const XmlElement& element) {
    // The set holds views into the element's own names, so the element must not change while it is
    // in use.
    std::set<std::string_view> names;
    for (const XmlAttribute& attribute : element.attributes) {
        if (!names.insert(attribute.name).second) return attribute.name;
    }
    return std::nullopt;
}

XmlElement ReadElement(pugi::xml_node node, std::string_view source, int depth) {
    // The root has depth 1, so 64 levels pass and the 65th is refused before the recursion goes
    // further.
    if (depth > XmlDocument::kMaxDepth) Refuse(source, node.offset_debug(), "Elements are nested too deeply");

    XmlElement element{node.name()};
    for (const auto attribute : node.attributes()) element.attributes.push_back({attribute.name(), attribute.value()});
    if (const auto name = RepeatedAttribute(element)) {
        Refuse(source, node.offset_debug(), Format("The attribute {0} is repeated", *name));
    }
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            element.children.push_back(ReadElement(child, source, depth + 1));
        } else {
            // Pieces of text around child elements are joined, and their place among the children
            // is lost: "a<b/>c" leaves the text "ac".
            element.text += child.value();
        }
    }
    return element;
}

const char* CheckedName(const std::string& name) {
    // `\A` and `\z` make the whole name count. "No1" passes, while "1No" and an empty name do not.
    static const Regex kName(R"(\A[\p{L}_:][\w:.\-]*\z)");
    if (!kName.IsMatch(name)) throw FormatError(Format("\"{0}\" is no XML name.", name));
    // The pointer leads into `name` and is good only as long as that string lives unchanged.
    return name.c_str();
}

/// XML has no zero character, and the library would cut the value off there.
std::string Writable(std::string_view value) {
    // The zero is built as a string of length 1, because a "\0" literal would turn into an empty
    // view, which `Replace` finds nowhere.
    return Text::Replace(Utf8::Repair(value), std::string(1, '\0'), Utf8::Encode(Utf8::kReplacement));
}

void WriteElement(const XmlElement& element, pugi::xml_node parent) {
    if (const auto name = RepeatedAttribute(element))
        throw FormatError(Format("The attribute {0} is repeated.", *name));

    pugi::xml_node node = parent.append_child(CheckedName(element.name));
    for (const auto& [name, value] : element.attributes) {
        node.append_attribute(CheckedName(name)).set_value(Writable(value).c_str());
    }
    // The text goes in ahead of the child elements, whatever its place was in a document that was
    // parsed.
    if (!element.text.empty()) node.text().set(Writable(element.text).c_str());
    for (const XmlElement& child : element.children) WriteElement(child, node);
}

}  // namespace

const std::string& XmlElement::Attribute(std::string_view attributeName) const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kMissing;
    const auto found = std::ranges::find(attributes, attributeName, &XmlAttribute::name);
    return found == attributes.end() ? kMissing : found->value;
}

void XmlElement::SetAttribute(std::string_view attributeName, std::string value) {
    const auto found = std::ranges::find(attributes, attributeName, &XmlAttribute::name);
    if (found == attributes.end()) {
        attributes.push_back({std::string(attributeName), std::move(value)});
    } else {
        found->value = std::move(value);
    }
}

const XmlElement* XmlElement::Child(std::string_view childName) const {
    const auto found = std::ranges::find(children, childName, &XmlElement::name);
    // Points into `children`, so adding or removing children may leave it dangling.
    return found == children.end() ? nullptr : &*found;
}

XmlElement* XmlElement::Child(std::string_view childName) {
    // `as_const` picks the const overload; without it the method would call itself forever.
    // Casting const away is allowed because this overload runs only on an element that is not
    // const.
    return const_cast<XmlElement*>(std::as_const(*this).Child(childName));
}

XmlDocument XmlDocument::Parse(std::string_view text) {
    // Read as a fragment, so that whatever stands beside the root shows and can be refused.
    pugi::xml_document parsed;
    const pugi::xml_parse_result result =
        parsed.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) Refuse(text, result.offset, result.description());

    const pugi::xml_node top = parsed.first_child();
    // An empty text has no first child. Its null node is no element either, so it ends here as
    // well.
    if (top.type() != pugi::node_element) Refuse(text, top.offset_debug(), "Expected a root element");
    if (top.next_sibling()) Refuse(text, top.next_sibling().offset_debug(), "Expected nothing after the root element");
    return {ReadElement(top, text, 1)};
}

std::string XmlDocument::Write() const {
    if (!root) return "";
    pugi::xml_document document;
    // A name that is refused throws out of here, and the half-built document goes away with the
    // call.
    WriteElement(*root, document);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(text).str();
}

}  // namespace duelgate
