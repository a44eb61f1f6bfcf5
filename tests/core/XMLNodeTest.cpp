/*
 * Writes XMLNode trees as text, parses them back from several encodings, edits them, converts
 * values and goes through files. Attributes and child elements share one list of children: the
 * writer turns leading leaves into attributes, unless a flag or a repeated name makes them
 * elements. Many tests therefore write a tree, parse it and look up the same values, some also
 * writing it again to compare the text. Parsing, loading and saving report failure by null or
 * false with an error text, while the file wrappers at the end show message boxes instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/XMLNode.h"
#include "platform/CodePage.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace {

// Uses EXPECT because a fatal ASSERT can only stand in a function returning void. A failed parse
// is recorded with the parser's message, and the null goes on to the caller.
std::unique_ptr<XMLNode> ParseOk(const std::string& bytes) {
    std::string error;
    auto p = XMLNode::Parse(bytes, &error);
    EXPECT_NE(p, nullptr) << error;
    return p;
}

// The leaves of the first "value" node come before any element, so they become attributes. The two
// "value" nodes have children of their own and stay elements, which is why their equal names do no
// harm. The line break in the description is written as a character reference, since an XML parser
// turns a raw one in an attribute into a space.
TEST(XMLNodeText, LeadingLeavesBecomeAttributes) {
    XMLNode root("statistics", "");
    XMLNode* v = root.AddChild("value");
    v->AddChildText("id", "a");
    v->AddChildText("description", "x & \"y\" <z>\nnext");
    v->AddChildInt("value", -3);
    root.AddChild("value")->AddChildInt("value", 4);
    EXPECT_EQ(root.GetXmlText(0),
              "<statistics>\n"
              "   <value id=\"a\" description=\"x &amp; &quot;y&quot; &lt;z&gt;&#010;next\" value=\"-3\"/>\n"
              "   <value value=\"4\"/>\n"
              "</statistics>");
    // At depth 2 the text starts with a line break and two levels of three blanks; at depth 0 it
    // has neither.
    EXPECT_EQ(v->GetXmlText(2), "\n      <value id=\"a\" description=\"x &amp; &quot;y&quot; &lt;z&gt;&#010;next\" "
                                "value=\"-3\"/>");
}

TEST(XMLNodeText, ElementFormsOfLeaves) {
    XMLNode root("r", "text & more\nline");
    root.AddChildText("a", "1");
    root.AddChildText("flagged", "2")->SetElement();
    root.AddChildText("late", "3");  // after an element child: an element itself
    root.AddChild("empty");
    root.AddChild("open")->SetKeepOpen();
    // A node with a value writes its children inline: no layout blanks join its text.
    EXPECT_EQ(root.GetXmlText(),
              "<r a=\"1\">text &amp; more\nline<flagged>2</flagged><late>3</late><empty/><open></open></r>");

    // Without a value of its own the node is laid out with line breaks and indents, unlike the
    // inline form above.
    XMLNode repeated("r", "");
    repeated.AddChildText("a", "1");
    repeated.AddChildText("a", "2");  // a second attribute of that name would be malformed
    EXPECT_EQ(repeated.GetXmlText(), "<r a=\"1\">\n   <a>2</a>\n</r>");

    XMLNode keepOpen("k", "");
    // An empty node is written in the short form <k/> unless this flag asks for separate start and
    // end tags.
    keepOpen.SetKeepOpen();
    EXPECT_EQ(keepOpen.GetXmlText(), "<k></k>");
    EXPECT_EQ(XMLNode("k", "").GetXmlText(), "<k/>");
}

TEST(XMLNodeDocument, RoundTripKeepsTreeAndEscapes) {
    XMLNode root("school", "");
    root.AddChildText("name", "Žluťoučký kůň & <spol.> \"'\"");
    // This leaf becomes an attribute, so its line end and tab survive only if they are written as
    // character references.
    root.AddChildText("multi", "a\r\nb\tc");
    XMLNode* t = root.AddChild("teacher");
    t->AddChildInt("id", 7);
    t->AddChildText("note", "line 1\nline 2");
    // The flag keeps this leaf an element, although only attributes precede it. Its outer blanks
    // are part of the value and must not be trimmed as layout.
    t->AddChildText("text", "  inner & <text>  ")->SetElement();
    root.AddChild("room");

    const std::string doc = root.WriteDocument();
    // Calling rfind with position 0 tests whether the text starts with this. The blank after
    // "school" is there because the leading leaves are written as attributes of the root.
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<school ", 0), 0u) << doc;
    auto back = ParseOk(doc);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), "school");
    EXPECT_EQ(back->GetChildValue("name"), "Žluťoučký kůň & <spol.> \"'\"");
    EXPECT_EQ(back->GetAttribute("multi"), "a\r\nb\tc");
    const XMLNode* t2 = back->FindChild("teacher");
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->FindChild("id")->GetValueInt(), 7);
    EXPECT_EQ(t2->GetChildValue("note"), "line 1\nline 2");
    EXPECT_EQ(t2->GetChildValue("text"), "  inner & <text>  ");
    EXPECT_EQ(back->WriteDocument(), doc);  // written again: the same text
}

// Input bytes in the code page become UTF-8 in the tree and the same bytes when written. The
// literals are split after \x8E and \x9D because the next letter is a hex digit and would
// otherwise join the escape.
TEST(XMLNodeDocument, Windows1250InputAndOutput) {
    // "Žena" and "šťastná" in windows-1250 bytes.
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<a n=\"\x8E" "ena\">\x9A\x9D" "astn\xE1</a>";
    auto node = ParseOk(bytes);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetAttribute("n"), "Žena");
    EXPECT_EQ(node->GetValue(), "šťastná");
    EXPECT_EQ(node->WriteDocument(1250), bytes);

    // A character the code page lacks survives as a character reference.
    node->SetValue("日本 č");
    // The two Japanese characters become decimal references to their code points, U+65E5 being
    // 26085, while č exists in windows-1250 and stays the single byte E8.
    const std::string out = node->WriteDocument(1250);
    EXPECT_NE(out.find("&#26085;&#26412; \xE8"), std::string::npos) << out;
    EXPECT_EQ(ParseOk(out)->GetValue(), "日本 č");

    XMLNode latin2("x", "ł");
    EXPECT_EQ(latin2.WriteDocument(28592), "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\n<x>\xB3</x>");
    EXPECT_EQ(ParseOk(latin2.WriteDocument(28592))->GetValue(), "ł");
}

TEST(XMLNodeDocument, ByteOrderMarksAndUtf16) {
    EXPECT_EQ(ParseOk("\xEF\xBB\xBF<a>é</a>")->GetValue(), "é");

    std::string utf16le = "\xFF\xFE";
    for (char16_t c : std::u16string(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a v=\"é€\"/>")) {
        // Low byte first, as the mark FF FE announces.
        utf16le += static_cast<char>(c & 0xFF);
        utf16le += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(ParseOk(utf16le)->GetAttribute("v"), "é€");

    std::string utf16be;  // no mark: recognised by its first character
    for (char16_t c : std::u16string(u"<b>ü</b>")) {
        // High byte first, so the opening "<" gives the bytes 00 3C, and the leading zero byte
        // tells this order without a mark.
        utf16be += static_cast<char>(c >> 8);
        utf16be += static_cast<char>(c & 0xFF);
    }
    EXPECT_EQ(ParseOk(utf16be)->GetValue(), "ü");

    // Invalid UTF-8 in a UTF-8 document is replaced, never kept as broken text.
    EXPECT_EQ(ParseOk("<a>x\xFFy</a>")->GetValue(), "x\xEF\xBF\xBDy");
}

TEST(XMLNodeDocument, MalformedInputGivesNullAndAMessage) {
    // 600 levels are just beyond the limit of 512 that the message must name. The 200000 levels
    // below would exhaust the stack of a parser that went one call deeper for each level without a
    // limit.
    std::string deep;
    for (int i = 0; i < 600; ++i) deep += "<a>";
    for (int i = 0; i < 600; ++i) deep += "</a>";
    std::string veryDeep;
    for (int i = 0; i < 200000; ++i) veryDeep += "<a>";
    std::string veryDeepClosed = veryDeep;
    for (int i = 0; i < 200000; ++i) veryDeepClosed += "</a>";

    // The second member is text that the error must contain. An empty one is found in every
    // string, so those rows only ask that there is some message.
    const std::pair<std::string, const char*> cases[] = {
        {"", "no root element"},
        {"   ", "no root element"},
        {"plain text", ""},
        {"<a>", ""},
        {"<a></b>", ""},
        {"<a x=1/>", ""},
        {"<a/><b/>", "more than one root element"},
        {"<?xml version=\"1.0\" encoding=\"klingon\"?><a/>", "klingon"},
        {"<?xml version=\"1.0\" encoding=\"utf-32\"?><a/>", "utf-32"},
        {deep, "512"},
        {veryDeep, ""},
        {veryDeepClosed, "512"},
    };
    for (const auto& [bytes, expected] : cases) {
        std::string error;
        // Only the first 40 bytes are shown on failure, since the longest input has 1.4 million.
        EXPECT_EQ(XMLNode::Parse(bytes, &error), nullptr) << bytes.substr(0, 40);
        EXPECT_FALSE(error.empty()) << bytes.substr(0, 40);
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }

    // A failed load leaves the node as it was.
    XMLNode node("keep", "v");
    EXPECT_FALSE(node.LoadText("<a><b></a>"));
    EXPECT_EQ(node.GetName(), "keep");
    EXPECT_EQ(node.GetValue(), "v");
}

TEST(XMLNodeDocument, EmptyRootNameAndPrefix) {
    // A default node has an empty name. It is written as "< " and "</>", which is not well-formed
    // XML, yet Parse must read it back.
    XMLNode design;
    design.AddChildInt("m_nX", 5);
    // The font node has a child and so becomes an element, while its own leaf "face" becomes an
    // attribute.
    design.AddChild("font")->AddChildText("face", "Arial");
    const std::string text = design.GetXmlText();
    EXPECT_EQ(text, "< m_nX=\"5\">\n   <font face=\"Arial\"/>\n</>");
    auto back = ParseOk(design.WriteDocument(1250));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), "");
    EXPECT_EQ(back->GetChildValue("m_nX"), "5");
    EXPECT_EQ(back->FindChild("font")->GetChildValue("face"), "Arial");
    EXPECT_EQ(ParseOk("<?xml version=\"1.0\"?>\n<>v</>")->GetValue(), "v");

    XMLNode workbook("Workbook", "");
    // The prefix stands between the XML declaration and the root tag, with no line break before
    // the root. The parser keeps it, so the second writing gives the same document.
    workbook.SetPrefix("<?mso-application progid=\"Excel.Sheet\"?>");
    workbook.AddChildText("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook.AddChild("Styles");
    const std::string doc = workbook.GetDocumentText(true);
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?><Workbook "
                        "xmlns=",
                        0),
              0u)
        << doc;
    auto wb = ParseOk(doc);
    EXPECT_EQ(wb->GetPrefix(), "<?mso-application progid=\"Excel.Sheet\"?>");
    EXPECT_EQ(wb->WriteDocument(), doc);
}

TEST(XMLNodeTree, EditingOperations) {
    auto doc = ParseOk(
        "<Workbook><Table><Row><Cell ss:ExpandedColumnCount=\"3\"><Data>{name}</Data></Cell></Row>"
        "<Row ss:ExpandedRowCount=\"2\"><Cell><Data>*MARK* {name}</Data></Cell></Row></Table></Workbook>");
    ASSERT_TRUE(doc);

    XMLNode* pRow = nullptr;
    XMLNode* pTable = nullptr;
    // The text is matched as a part of a value, and the search hands back the enclosing nodes with
    // the two given names. Here that is the second row, the one with the mark.
    EXPECT_TRUE(doc->FindTextInTree("*MARK*", "Row", pRow, "Table", pTable));
    ASSERT_NE(pTable, nullptr);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pTable->GetName(), "Table");
    EXPECT_EQ(pRow, pTable->GetChild(1));
    EXPECT_FALSE(doc->FindTextInTree("absent", "Row", pRow, "Table", pTable));

    // Unlinking passes ownership to the caller, so the node stays alive outside the tree. A second
    // unlink of it gives null because the table no longer holds it.
    std::unique_ptr<XMLNode> row = pTable->UnlinkChild(pRow);
    ASSERT_TRUE(row);
    EXPECT_EQ(pTable->GetChildCount(), 1);
    EXPECT_EQ(pTable->UnlinkChild(row.get()), nullptr);
    // The clone has to be made before the move, which leaves the pointer empty. One remaining row,
    // the clone and the original make three.
    pTable->AppendChild(row->Clone());
    pTable->AppendChild(std::move(row));
    EXPECT_EQ(pTable->GetChildCount(), 3);

    // The new text contains the searched one, so each place must be replaced once and the result
    // not searched again; otherwise the replacing would never end.
    doc->ReplaceTextInTree("{name}", "{name} & co");
    // Child 0 of the row is its attribute, so the cell is child 1.
    EXPECT_EQ(pTable->GetChild(2)->GetChild(1)->GetChild(0)->GetValue(), "*MARK* {name} & co");

    // Attributes are found by this search like any other node. There are two because the clone
    // copied the row's attribute.
    auto removed = doc->RemoveNodesNamed("ss:ExpandedRowCount");
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(doc->RemoveNodesNamed("ss:ExpandedColumnCount").size(), 1u);
    // The clone kept the element flags, so the Data leaves stay elements.
    EXPECT_EQ(doc->GetXmlText(),
              "<Workbook>\n"
              "   <Table>\n"
              "      <Row>\n"
              "         <Cell>\n"
              "            <Data>{name} &amp; co</Data>\n"
              "         </Cell>\n"
              "      </Row>\n"
              "      <Row>\n"
              "         <Cell>\n"
              "            <Data>*MARK* {name} &amp; co</Data>\n"
              "         </Cell>\n"
              "      </Row>\n"
              "      <Row>\n"
              "         <Cell>\n"
              "            <Data>*MARK* {name} &amp; co</Data>\n"
              "         </Cell>\n"
              "      </Row>\n"
              "   </Table>\n"
              "</Workbook>");

    XMLNode node("n", "");
    node.AddChild("element")->AddChild("inner")->SetElement();
    // The attributes are set after the element was added, but must go in front of it, since a leaf
    // behind an element would be written as an element. Setting "b" again replaces its value and
    // keeps its place before "a".
    node.SetAttribute("b", "2");
    node.SetAttribute("a", "1");
    node.SetAttribute("b", "3");
    EXPECT_EQ(node.GetXmlText(), "<n b=\"3\" a=\"1\">\n   <element>\n      <inner/>\n   </element>\n</n>");
    EXPECT_TRUE(node.HasAttribute("a"));
    // An element child does not count as an attribute, although FindChild finds both kinds.
    EXPECT_FALSE(node.HasAttribute("element"));
    EXPECT_EQ(node.FindChild("element")->GetName(), "element");
    EXPECT_EQ(node.FindChild("missing"), nullptr);
    EXPECT_EQ(node.GetChildValue("missing"), "");
    node.DeleteChildren();
    EXPECT_EQ(node.GetChildCount(), 0);
}

TEST(XMLNodeTree, ValueConversions) {
    // The prefix chooses the base as in C: "0x1F" is hexadecimal and "010" is octal, giving 8.
    // 4294967295 is 2^32 - 1 and wraps to -1 instead of stopping at the largest int.
    const std::pair<const char*, int> ints[] = {{"", 0},     {"12", 12},  {" -7", -7},  {"0x1F", 31},
                                                {"010", 8},  {"abc", 0},  {"4294967295", -1}};
    for (auto [text, expected] : ints) EXPECT_EQ(XMLNode("v", text).GetValueInt(), expected) << text;

    // A colour needs "#" and six hex digits; other text gives 0, which is black. The text has red
    // first while a COLORREF keeps red in its lowest byte, so the digits cannot be taken over as
    // one number.
    const std::pair<const char*, COLORREF> colours[] = {
        {"#000C30", RGB(0x00, 0x0C, 0x30)}, {"#ffA0b1", RGB(0xFF, 0xA0, 0xB1)}, {"#12", 0}, {"123456", 0}, {"#zz0000", 0}};
    for (auto [text, expected] : colours) EXPECT_EQ(XMLNode("c", text).GetValueColor(), expected) << text;

    XMLNode n;
    // The mark is combined with the colour value and must not show up in the text.
    EXPECT_EQ(n.AddChildColor("c", RGB(0x12, 0xAB, 0x0C) | kPaletteRelativeMark)->GetValue(), "#12AB0C");
    EXPECT_EQ(n.AddChildDouble("d", 1.5)->GetValue(), "1.500000");
    EXPECT_EQ(XMLNode("i", -42).GetValue(), "-42");
}

TEST(XMLNodeDocument, FileSaveAndLoad) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("pux-xml-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "design.xml").string();

    XMLNode root("root", "");
    root.AddChildText("name", "Dvořák");
    std::string error;
    ASSERT_TRUE(root.SaveFile(path, 1250, &error)) << error;
    bool ok = false;
    EXPECT_NE(ReadFileToString(path, &ok).find("encoding=\"windows-1250\""), std::string::npos);

    XMLNode loaded;
    ASSERT_TRUE(loaded.LoadFile(path, &error)) << error;
    EXPECT_EQ(loaded.GetAttribute("name"), "Dvořák");

    EXPECT_FALSE(loaded.LoadFile((dir / "missing.xml").string(), &error));
    EXPECT_EQ(error, "Cannot open file: " + (dir / "missing.xml").string());
    EXPECT_FALSE(root.SaveFile((dir / "no" / "such" / "x.xml").string(), 65001, &error));
    EXPECT_FALSE(error.empty());
    // An unknown code page has to be refused before the file is opened for writing, because
    // opening would already empty it.
    EXPECT_FALSE(root.SaveFile(path, 12345, &error));
    EXPECT_TRUE(loaded.LoadFile(path, &error));  // the failed saves left the file alone

    // The reporting wrappers show a message box and let the program go on.
    ClearAskedBoxes();
    SetAnsiCodePage(1250);
    EXPECT_TRUE(root.SaveToFile(path));
    // The second argument decides whether a failed load is reported: false shows no box, true
    // shows one. Saving has no such switch, so the two boxes expected below come from the second
    // load and the failed save.
    EXPECT_FALSE(loaded.LoadFromFile((dir / "missing.xml").string(), false));
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_FALSE(loaded.LoadFromFile((dir / "missing.xml").string(), true));
    EXPECT_FALSE(root.SaveToFile((dir / "no" / "x.xml").string()));
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].m_strText, "Cannot open file: " + (dir / "missing.xml").string());
    EXPECT_EQ(boxes[1].m_strText, "Cannot open file: " + (dir / "no" / "x.xml").string());
    SetAnsiCodePage(1252);
    ClearAskedBoxes();
    std::filesystem::remove_all(dir);
}

}  // namespace
