// A written tree always parses back to the same tree: random trees with mixed
// content, repeated and late attribute names, blank-only texts, names that are not
// XML names or that the output code page cannot hold, written in UTF-8 and in 8-bit
// code pages, read back equal, and written again they give the same bytes.

#include <gtest/gtest.h>

#include <random>

#include "core/XMLNode.h"

namespace {

/// Texts the tree may hold: everything XML can carry (tab, line ends, markup
/// characters, letters of several scripts, a character beyond the basic plane).
const char* const kXmlPropPieces[] = {"a", "Z", "0", " ", "  ", "\t", "\n", "\r", "\r\n", "<", ">", "&", "\"",
                                      "'", "]]>", "&amp;", "&#32;", "_", "_x", "_x0041_", "_x_", "-", ".", ":",
                                      "é", "ř", "Ž", "日本", "€", "𝄞", "x y", "=", "/", "?", "!", "#"};

std::string XmlPropText(std::mt19937& rng, int nMaxPieces) {
    std::string text;
    const int n = static_cast<int>(rng() % static_cast<unsigned>(nMaxPieces + 1));
    for (int i = 0; i < n; ++i) text += kXmlPropPieces[rng() % std::size(kXmlPropPieces)];
    return text;
}

std::string XmlPropName(std::mt19937& rng) {
    // Mostly plain names (so attributes repeat), sometimes anything at all.
    static const char* const kPlain[] = {"a", "b", "row", "Cell", "ss:Data", "x-1", "n.m", "_x", "m_xOffset"};
    if (rng() % 3 != 0) return kPlain[rng() % std::size(kPlain)];
    return XmlPropText(rng, 3);
}

void XmlPropFill(XMLNode& node, std::mt19937& rng, int nDepth) {
    node.SetValue(rng() % 2 ? XmlPropText(rng, 4) : std::string());
    const int nChildren = nDepth > 3 ? 0 : static_cast<int>(rng() % 5);
    for (int i = 0; i < nChildren; ++i) {
        XMLNode* child = node.AddChild(XmlPropName(rng));
        if (rng() % 3 == 0) {
            XmlPropFill(*child, rng, nDepth + 1);
        } else {
            child->SetValue(XmlPropText(rng, 4));
            if (rng() % 3 == 0) child->SetElement();
        }
        if (rng() % 8 == 0) child->SetKeepOpen();
    }
}

/// Where the two trees differ ("" when they are the same tree). Children are compared
/// in order with their role: attribute (the attribute run) or element. The element flag
/// and keep-open flag beyond that are writing hints.
std::string XmlPropDiff(const XMLNode& a, const XMLNode& b, const std::string& where) {
    if (a.GetName() != b.GetName()) return where + ": name \"" + a.GetName() + "\" / \"" + b.GetName() + "\"";
    if (a.GetValue() != b.GetValue()) return where + ": value \"" + a.GetValue() + "\" / \"" + b.GetValue() + "\"";
    if (a.GetChildCount() != b.GetChildCount()) return where + ": child count";
    if (a.GetAttributeCount() != b.GetAttributeCount()) return where + ": attribute count";
    for (int i = 0; i < a.GetChildCount(); ++i) {
        const std::string d = XmlPropDiff(*a.GetChild(i), *b.GetChild(i), where + "/" + std::to_string(i));
        if (!d.empty()) return d;
    }
    return {};
}

}  // namespace

TEST(XMLNodeProperty, WrittenTreesParseBackToTheSameTree) {
    for (int nCodePage : {65001, 1252, 1250, 28592}) {
        for (unsigned seed = 1; seed <= 400; ++seed) {
            std::mt19937 rng(seed * 7919u + static_cast<unsigned>(nCodePage));
            XMLNode root("root", "");
            XmlPropFill(root, rng, 0);
            root.SetName(seed % 7 == 0 ? std::string() : seed % 5 == 0 ? XmlPropText(rng, 2) + "r" : "root");
            const std::string written = root.WriteDocument(nCodePage);
            std::string error;
            auto back = XMLNode::Parse(written, &error);
            ASSERT_NE(back, nullptr) << "code page " << nCodePage << " seed " << seed << ": " << error << "\n" << written;
            const std::string diff = XmlPropDiff(root, *back, "");
            ASSERT_EQ(diff, "") << "code page " << nCodePage << " seed " << seed << "\n" << written;
            // Read and written again: the same bytes from round to round (the keep-open hint
            // of the first tree is the only thing a parsed tree does not carry).
            const std::string again = back->WriteDocument(nCodePage);
            auto third = XMLNode::Parse(again);
            ASSERT_NE(third, nullptr);
            ASSERT_EQ(third->WriteDocument(nCodePage), again) << "code page " << nCodePage << " seed " << seed;
            ASSERT_EQ(XmlPropDiff(root, *third, ""), "");
        }
    }
}

TEST(XMLNodeProperty, TheCasesThatUsedToChange) {
    XMLNode root("r", "");
    XMLNode* mixed = root.AddChild("mixed");
    mixed->SetValue("text");
    mixed->AddChildText("inner", "1")->SetElement();
    root.AddChildText("blank", "   ")->SetElement();
    XMLNode* blankMixed = root.AddChild("blankmixed");
    blankMixed->SetValue("\n   ");
    blankMixed->AddChild("e")->SetElement();
    XMLNode* rep = root.AddChild("rep");
    rep->AddChildText("a", "1");
    rep->AddChildText("a", "2");
    rep->AddChildText("b", "3");
    root.AddChildText("bad name", "v")->SetElement();
    root.AddChildText("1st", "v")->SetElement();
    root.AddChildText("ř", "v")->SetElement();
    root.AddChildText("", "v")->SetElement();

    const std::string text = root.WriteDocument(1252);
    EXPECT_NE(text.find("<mixed>text<inner>1</inner></mixed>"), std::string::npos) << text;
    EXPECT_NE(text.find("<blank>   </blank>"), std::string::npos) << text;
    EXPECT_NE(text.find("<bad_x0020_name>"), std::string::npos) << text;
    EXPECT_NE(text.find("<_x0031_st>"), std::string::npos) << text;
    EXPECT_NE(text.find("<_x0159_>"), std::string::npos) << text;  // ř is not in windows-1252
    EXPECT_NE(text.find("<rep a=\"1\">"), std::string::npos) << text;
    auto back = XMLNode::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FindChild("mixed")->GetValue(), "text");
    EXPECT_EQ(back->FindChild("blank")->GetValue(), "   ");
    EXPECT_EQ(back->FindChild("blankmixed")->GetValue(), "\n   ");
    EXPECT_EQ(back->FindChild("rep")->GetAttributeCount(), 1);
    EXPECT_EQ(back->FindChild("rep")->GetAttribute("a"), "1");
    EXPECT_NE(back->FindChild("bad name"), nullptr);
    EXPECT_NE(back->FindChild("1st"), nullptr);
    EXPECT_NE(back->FindChild("ř"), nullptr);
    EXPECT_NE(back->FindChild(""), nullptr);
    for (int round = 0; round < 3; ++round) {
        back = XMLNode::Parse(back->WriteDocument(1252));
        ASSERT_TRUE(back);
    }
    EXPECT_EQ(back->WriteDocument(1252), text);

    // Text that other programs wrote with layout blanks around mixed content keeps them.
    auto other = XMLNode::Parse("<a>\n  text\n  <b/>\n</a>");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetValue(), "\n  text\n  \n");
    auto layout = XMLNode::Parse("<a>\n  <b> </b>\n</a>");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->GetValue(), "");
    EXPECT_EQ(layout->GetChildValue("b"), " ");
}
