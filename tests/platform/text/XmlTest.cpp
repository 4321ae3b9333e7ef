/*
 * Checks that XML can be parsed, changed and written so that it reads back equal, and that
 * malformed or unwritable documents raise FormatError.
 */
#include <gmock/gmock.h>

#include "platform/text/Xml.h"

namespace duelgate {
namespace {

TEST(XmlDocuments, AreReadChangedAndWritten) {
    auto document = XmlDocument::Parse(
        "\xEF\xBB\xBF<?xml version='1.0'?>\n<Data><!-- note -->\n"
        "<Info No='1' Name='용사'/><Tip>a &amp; <![CDATA[<b>]]></Tip></Data>\n");
    // The byte order mark, the declaration and the comment leave no elements behind, so only Info
    // and Tip count.
    ASSERT_EQ(document.root->children.size(), 2u);
    EXPECT_EQ(document.root->Child("Tip")->text, "a & <b>");

    XmlElement& row = *document.root->Child("Info");
    EXPECT_EQ(row.Attribute("Name"), "용사");
    EXPECT_EQ(row.Attribute("name"), "");
    row.SetAttribute("No", "2");
    // A parser turns raw line breaks and tabs in an attribute into spaces, so they must be escaped
    // for the comparison below to hold.
    row.SetAttribute("Chat", " <\"'&>\r\n\t\x01 ");
    EXPECT_THAT(document.Write(), testing::StartsWith("<Data>\n  <Info No=\"2\" Name=\"용사\" Chat="));
    EXPECT_EQ(XmlDocument::Parse(document.Write()).root, document.root);
}

TEST(XmlDocuments, RefuseMalformedText) {
    // A hundred thousand opening tags followed by as many closing ones: well formed, but too deep
    // to accept.
    std::string deep;
    for (const char* tag : {"<a>", "</a>"}) {
        for (int level = 0; level < 100000; ++level) deep += tag;
    }
    for (const char* text : {"", "Not found", "<a>", "<a/><b/>", "<a/>rest", "<a x='1' x='2'/>", deep.c_str()}) {
        EXPECT_THROW(XmlDocument::Parse(text), FormatError) << std::string_view(text).substr(0, 20);
    }
    EXPECT_THAT([] { XmlDocument::Parse("<a>\n<b>\n</c></a>"); },
                testing::ThrowsMessage<FormatError>(testing::HasSubstr("Line 3")));
}

TEST(XmlDocuments, NeverWriteWhatCannotBeReadBack) {
    // The length 4 keeps the zero byte in the text. It and the stray 0xFF each come back as
    // U+FFFD.
    XmlDocument document{XmlElement{"Info", {{"Chat", std::string("a\0\xFFz", 4)}}}};
    EXPECT_EQ(XmlDocument::Parse(document.Write()).root->Attribute("Chat"), "a\uFFFD\uFFFDz");
    // An XML name cannot begin with a digit. The element takes it, and the fault shows only on
    // writing.
    document.root->SetAttribute("1st", "");
    EXPECT_THROW(document.Write(), FormatError);
}

}  // namespace
}  // namespace duelgate
