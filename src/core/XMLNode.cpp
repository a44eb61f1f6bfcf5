/*
 * Turns XML bytes into a tree of nodes and writes a tree back as text in a chosen code page.
 * Reading meets in LoadText: the bytes become UTF-8, pugixml parses them, and the result is copied
 * into a local tree that replaces the node's contents only at the very end. Writing goes through
 * CXmlWriter, which walks the tree and converts one character at a time. Both directions rely on
 * the same conventions (escaped names, the nameless root "<>", blank values written as
 * references), so a change on one side needs its counterpart on the other. Attributes and elements
 * share one child list, in which the attributes are the leading run that GetAttributeCount
 * accepts.
 */
#include "core/XMLNode.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include <pugixml.hpp>

#include "platform/CodePage.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace {

/// Deepest element nesting that parsing accepts.
constexpr int kMaxDepth = 512;
/// Stands in for an empty root element name while pugixml reads the document.
constexpr const char* kEmptyRootName = "pux.empty-root";
// Code page number of UTF-8 in kCharsets; also what DecodeDocument assumes when no encoding is
// declared.
constexpr int kUtf8 = 65001;
/// References are replaced by DecodeXmlReferences and blank text is kept, so that the
/// reader can tell written blanks from the layout of the written form.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                   pugi::parse_ws_pcdata | pugi::parse_pi;

// --- UTF-8 ----------------------------------------------------------------------

/// Decodes one UTF-8 sequence at pos; its length, or 0 for an invalid sequence.
std::size_t DecodeUtf8(const std::string& s, std::size_t pos, char32_t& cp) {
    // The caller must pass pos < s.size(), since the lead byte is read without a check. cp may
    // hold a half-built value when the result is 0, so callers set it again before using it.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const std::size_t left = s.size() - pos;
    const unsigned c = b(0);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // n is the sequence length that the lead byte promises, min the smallest code point that needs
    // that length. C0, C1 and F5 to FF can begin no valid sequence and are refused along with
    // stray continuation bytes.
    std::size_t n = 0;
    char32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Without this test a sequence cut off at the end of the text would be read past its last
    // byte.
    if (left < n) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below the minimum 0x800), values past the last
    // code point, and UTF-16 surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

/// The text with every invalid UTF-8 byte replaced by U+FFFD.
std::string SanitizeUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        char32_t cp = 0;
        const std::size_t n = DecodeUtf8(s, pos, cp);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right after a broken lead byte
            // survives. A three-byte character that lost its last byte gives two replacement
            // characters.
            ++pos;
        } else {
            out.append(s, pos, n);
            pos += n;
        }
    }
    return out;
}

// --- writing ----------------------------------------------------------------------

/// True for a character that may begin an XML 1.0 name.
bool IsXmlNameStart(char32_t c) {
    // The gaps at 0xD7 and 0xF7 leave out the multiplication and division signs, which lie among
    // the Latin-1 letters but are not name characters.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

/// True for a character that may stand in an XML 1.0 name after its first.
bool IsXmlNameChar(char32_t c) {
    // Digits, "-" and "." are allowed here but not at the start, so CXmlWriter::Name escapes the
    // "1" of "1a" and leaves that of "a1".
    return IsXmlNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Exactly the four white space characters of XML; std::isspace would also accept vertical tab and
// form feed.
bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Also true for an empty text, so a caller that means "has blanks" must test for emptiness itself.
bool IsXmlBlankOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsXmlBlank(c); });
}

/// The UTF-8 form of a code point.
std::string XmlEncodeUtf8(char32_t cp) {
    // cp must already be a valid code point; surrogates and values above 0x10FFFF are not checked
    // here. Example: 0xE9 gives C3 (0xC0 | 3) and then A9 (0x80 | 0x29).
    std::string utf8;
    if (cp < 0x80) {
        utf8 += static_cast<char>(cp);
        return utf8;
    }
    if (cp < 0x800) {
        utf8 += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (cp >> 18));
        utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    // The last byte has the same form for every length above one, so the branches before it write
    // only the leading bytes.
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    return utf8;
}

// Value of one hexadecimal digit in either case, or -1, which callers use to detect malformed
// input.
int XmlHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The name stored for an empty name (only a root may be written as "<>").
constexpr const char* kEmptyNameEscape = "_x_";

/// Length of a name escape "_xHHHH_" or "_xHHHHHHHH_" at pos (its code point in cp); 0 when none.
std::size_t XmlNameEscapeAt(const std::string& s, std::size_t pos, char32_t& cp) {
    if (s.compare(pos, 2, "_x") != 0) return 0;
    // The short form is tried first, and the "_" required after the digits tells the two apart: in
    // "_x0001F600_" the character after four digits is "F", so the eight-digit form is taken and
    // gives 0x1F600.
    for (std::size_t nDigits : {std::size_t{4}, std::size_t{8}}) {
        if (pos + 2 + nDigits >= s.size() || s[pos + 2 + nDigits] != '_') continue;
        char32_t v = 0;
        bool ok = true;
        for (std::size_t i = 0; i < nDigits && ok; ++i) {
            const int d = XmlHexDigit(s[pos + 2 + i]);
            ok = d >= 0;
            // The max keeps a bad digit's -1 out of the shift; ok already records the failure and
            // ends the loop.
            v = (v << 4) | static_cast<char32_t>(std::max(d, 0));
        }
        // Surrogates and values beyond Unicode are not escapes; such text stays in the name as
        // written.
        if (ok && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
            cp = v;
            // The digits plus "_x" and the closing "_": 7 characters for "_x0020_".
            return nDigits + 3;
        }
    }
    return 0;
}

/// A written name back to the node's name: "_x_" is the empty name, every "_xHHHH_"
/// (or "_xHHHHHHHH_") the character it names.
std::string DecodeXmlName(const std::string& name) {
    // Only the whole name "_x_" means empty; inside a longer name these characters stand for
    // themselves.
    if (name == kEmptyNameEscape) return {};
    if (name.find("_x") == std::string::npos) return name;
    std::string out;
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t cp = 0;
        if (const std::size_t n = XmlNameEscapeAt(name, pos, cp)) {
            out += XmlEncodeUtf8(cp);
            // Moving past the whole escape keeps decoded characters from being examined again:
            // "_x005F_x0041_" becomes the text "_x0041_", not "A".
            pos += n;
        } else {
            out += name[pos++];
        }
    }
    return out;
}

/// Replaces the references of a text read without reference processing: the five
/// predefined entities and decimal and hexadecimal character references. Anything
/// else (an entity of a DTD, a malformed reference) stays as written.
std::string DecodeXmlReferences(const char* raw) {
    std::string out;
    for (const char* p = raw; *p;) {
        if (*p != '&') {
            out += *p++;
            continue;
        }
        // The distance limit lets a lone "&" in running text pass as an ordinary character instead
        // of pairing with some far ";". The longest code points need 9 ("&#x10FFFF;"), which
        // leaves room for a few leading zeros.
        const char* semi = std::strchr(p, ';');
        if (!semi || semi - p > 12) {
            out += *p++;
            continue;
        }
        const std::string ref(p + 1, semi);
        static const std::pair<const char*, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool bDone = false;
        for (const auto& [name, c] : kNamed)
            if (ref == name) {
                out += c;
                bDone = true;
            }
        // Only a lower-case "x" marks a hexadecimal reference, as XML prescribes; in "&#X41;" the
        // "X" fails as a decimal digit and the text stays as written.
        if (!bDone && ref.size() >= 2 && ref[0] == '#') {
            const bool bHex = ref[1] == 'x';
            const std::size_t first = bHex ? 2 : 1;
            char32_t v = 0;
            // False for "#x" without digits, which would otherwise pass as the value 0.
            bool ok = first < ref.size();
            for (std::size_t i = first; i < ref.size() && ok; ++i) {
                const int d = bHex ? XmlHexDigit(ref[i]) : (ref[i] >= '0' && ref[i] <= '9' ? ref[i] - '0' : -1);
                // Testing v before the next digit is added keeps it from overflowing: it is at
                // most 0x10FFFF when multiplied by 16, which fits easily in 32 bits.
                ok = d >= 0 && v <= 0x10FFFF;
                v = v * (bHex ? 16 : 10) + static_cast<char32_t>(std::max(d, 0));
            }
            if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                out += XmlEncodeUtf8(v);
                bDone = true;
            }
        }
        if (bDone) {
            // Output is never scanned again, so "&amp;lt;" gives the text "&lt;" and not "<".
            p = semi + 1;
        } else {
            // Only the "&" is copied here; the rest of the unknown reference follows as ordinary
            // characters in the next rounds.
            out += *p++;
        }
    }
    return out;
}

/// Writes a tree as text in one code page, remembering how each character converts.
class CXmlWriter {
public:
    // The page is fixed for the writer's lifetime, because the cached conversions hold for that
    // page only.
    explicit CXmlWriter(int nCodePage) : m_nCodePage(nCodePage) {}

    // The text written so far, already in the target code page. WriteDocument puts the declaration
    // here before calling Node, and both users move the finished text out.
    std::string m_out;

    // For text that is markup already, such as a node's prefix: no ASCII character is escaped.
    void Raw(const std::string& text) { Text(text, Mode::Raw); }
    void Attribute(const std::string& value) { Text(value, Mode::Attribute); }
    void Content(const std::string& value) { Text(value, Mode::Content); }

    /// A name as a valid XML name in the code page: every character that may not stand
    /// there, or that the code page lacks, is written "_xHHHH_" (8 digits beyond the
    /// basic plane), and so is a "_" that is followed by "x", so that reading can tell
    /// escapes from text. An empty name is "_x_" (but an empty root is written "<>").
    void Name(const std::string& name, bool bRoot) {
        if (name.empty()) {
            // A nameless root writes nothing, which yields "<>" and "</>"; NameEmptyRoot
            // recognizes this form when reading. Deeper nodes cannot use it, because only the root
            // is repaired there.
            if (!bRoot) m_out += kEmptyNameEscape;
            return;
        }
        bool bFirst = true;
        for (std::size_t pos = 0; pos < name.size();) {
            char32_t cp = 0xFFFD;
            std::size_t n = DecodeUtf8(name, pos, cp);
            if (n == 0) {
                // A failed decode may leave a partial value in cp, so it is set again; the stray
                // byte ends up as U+FFFD.
                cp = 0xFFFD;
                n = 1;
            }
            // Without this a name that happens to look like an escape would be decoded on reading.
            // "_x0041_" is written "_x005F_x0041_" and so comes back unchanged, and a name "_x_"
            // cannot be mistaken for the empty one.
            const bool bUnderscoreX = cp == '_' && pos + 1 < name.size() && name[pos + 1] == 'x';
            pos += n;
            const bool bAllowed = bFirst ? IsXmlNameStart(cp) : IsXmlNameChar(cp);
            bFirst = false;
            const std::string& bytes = Convert(cp);
            // All three conditions must hold to write the character itself. A name has no "&#...;"
            // form, so a character missing from the code page has to use the name escape too.
            if (bAllowed && !bUnderscoreX && !bytes.empty()) {
                m_out += bytes;
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, cp > 0xFFFF ? "_x%08X_" : "_x%04X_", static_cast<unsigned>(cp));
                m_out += buf;
            }
        }
    }

    /// bNewLine: the node starts on a line of its own, indented for its level. The children
    /// of a node with a text value are written inline, so no blank that is not its text
    /// stands between them; a value of blanks only is written as references, so that
    /// reading can tell it from the line ends and indents of the other form.
    void Node(const XMLNode& node, int nLevel, bool bNewLine, bool bRoot) {
        // Level 0 gets no line end, so a document's root directly follows whatever is already in
        // m_out.
        if (bNewLine && nLevel > 0) {
            m_out += '\n';
            m_out.append(static_cast<std::size_t>(nLevel) * 3, ' ');
        }
        Raw(node.GetPrefix());
        m_out += '<';
        Name(node.GetName(), bRoot);
        const int nCount = node.GetChildCount();
        // Children before this index are written as attributes, the others as elements; the loops
        // below rely on the list having that order.
        const int nAttributes = node.GetAttributeCount();
        for (int i = 0; i < nAttributes; ++i) {
            const XMLNode* child = node.GetChild(i);
            m_out += ' ';
            Name(child->GetName(), false);
            m_out += "=\"";
            Attribute(child->GetValue());
            m_out += '"';
        }
        // The short form "/>" is used only when there is neither text nor an element child and the
        // node does not ask to be kept open. A nameless root then becomes "</>".
        if (nAttributes == nCount && node.GetValue().empty() && !node.IsKeepOpen()) {
            m_out += "/>";
            return;
        }
        m_out += '>';
        // Text and elements together: line ends and indents added between the children would be
        // read back as part of the value, so the children are written inline.
        const bool bMixed = !node.GetValue().empty() && nAttributes < nCount;
        if (bMixed && IsXmlBlankOnly(node.GetValue())) {
            // One blank becomes "&#32;". Written literally it would count as layout in LoadText
            // and be dropped, because the node has element children.
            for (char c : node.GetValue()) m_out += "&#" + std::to_string(static_cast<int>(c)) + ';';
        } else {
            Content(node.GetValue());
        }
        // Children start on new lines unless this node is mixed. A node with the children "b" and
        // "c" but no text gives each its own line, three blanks further in.
        for (int j = nAttributes; j < nCount; ++j) Node(*node.GetChild(j), nLevel + 1, !bMixed, false);
        if (nAttributes < nCount && !bMixed) {
            m_out += '\n';
            m_out.append(static_cast<std::size_t>(nLevel) * 3, ' ');
        }
        m_out += "</";
        Name(node.GetName(), bRoot);
        m_out += '>';
    }

private:
    // Raw escapes nothing, Attribute also turns line ends and tabs into references, and Content
    // leaves those two literal.
    enum class Mode { Raw, Attribute, Content };

    // Splits the text into characters for Ascii and NonAscii. ASCII bytes need no decoding and
    // skip the conversion cache.
    void Text(const std::string& text, Mode mode) {
        for (std::size_t pos = 0; pos < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c < 0x80) {
                Ascii(static_cast<char>(c), mode);
                ++pos;
                continue;
            }
            char32_t cp = 0xFFFD;
            std::size_t n = DecodeUtf8(text, pos, cp);
            if (n == 0) {  // a stray byte
                cp = 0xFFFD;
                n = 1;
            }
            pos += n;
            NonAscii(cp, mode);
        }
    }

    // In attribute values a literal line end or tab would be read back as a blank
    // (pugi::parse_wconv_attribute), hence the references. A CR is a reference in content as well,
    // because pugi::parse_eol would turn it into a line end.
    void Ascii(char c, Mode mode) {
        if (mode == Mode::Raw) {
            m_out += c;
            return;
        }
        switch (c) {
            case '"': m_out += "&quot;"; return;
            case '&': m_out += "&amp;"; return;
            case '<': m_out += "&lt;"; return;
            case '>': m_out += "&gt;"; return;
            case '\r': m_out += "&#013;"; return;
            case '\n': m_out += mode == Mode::Attribute ? "&#010;" : "\n"; return;
            case '\t': m_out += mode == Mode::Attribute ? "&#009;" : "\t"; return;
            default: break;
        }
        // Other control characters cannot stand in XML 1.0 at all.
        m_out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }

    void NonAscii(char32_t cp, Mode mode) {
        const std::string& bytes = Convert(cp);
        if (!bytes.empty()) {
            m_out += bytes;
        } else if (mode == Mode::Raw) {
            // Raw text is markup, where a character reference would not be understood, so the
            // character is lost here.
            m_out += '?';
        } else {
            // Keeps a character that the page lacks: the euro sign in an iso-8859-1 document is
            // written "&#8364;", which DecodeXmlReferences turns back.
            m_out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ';';
        }
    }

    /// The character in the code page; empty when the page lacks it.
    const std::string& Convert(char32_t cp) {
        // The returned reference stays valid while other characters are added, since unordered_map
        // never moves its elements.
        auto it = m_cache.find(cp);
        if (it != m_cache.end()) return it->second;
        const std::string utf8 = XmlEncodeUtf8(cp);
        std::string bytes;
        // ASCII is settled here, before the "?" test below, so a real question mark is not taken
        // for a missing character.
        if (m_nCodePage == kUtf8 || cp < 0x80) {
            bytes = utf8;
        } else {
            bytes = Utf8ToCodePage(utf8, m_nCodePage);
            if (bytes == "?") bytes.clear();  // a non-ASCII character only becomes "?" when missing
        }
        return m_cache.emplace(cp, std::move(bytes)).first->second;
    }

    int m_nCodePage;
    // Results by code point, including the empty ones, so a character that the page lacks is also
    // looked up only once.
    std::unordered_map<char32_t, std::string> m_cache;
};

// --- reading ----------------------------------------------------------------------

std::string ToLower(std::string s) {
    // The cast to unsigned char is required: std::tolower is undefined for the negative values
    // that bytes above 0x7F can have as char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// pos may be at most s.size(), otherwise compare throws; a remainder shorter than the prefix
// simply does not match.
bool StartsWith(const std::string& s, std::size_t pos, const char* prefix) { return s.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0; }

/// The encoding named by the XML declaration at the start of the bytes, or "".
std::string DeclaredEncoding(const std::string& bytes) {
    // The white space after "<?xml" is required so that an instruction such as "<?xml-stylesheet"
    // is not taken for the declaration.
    if (!StartsWith(bytes, 0, "<?xml") || bytes.size() < 6 || !std::isspace(static_cast<unsigned char>(bytes[5])))
        return {};
    const std::size_t end = bytes.find("?>");
    if (end == std::string::npos) return {};
    // Searching only the declaration keeps an "encoding" attribute further down in the document
    // from being found.
    const std::string decl = bytes.substr(0, end);
    std::size_t pos = decl.find("encoding");
    if (pos == std::string::npos) return {};
    pos += 8;
    const auto skipSpace = [&] {
        while (pos < decl.size() && std::isspace(static_cast<unsigned char>(decl[pos]))) ++pos;
    };
    skipSpace();
    if (pos >= decl.size() || decl[pos] != '=') return {};
    ++pos;
    skipSpace();
    if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\'')) return {};
    // The value ends at the same kind of quote that opened it, so both encoding="utf-8" and
    // encoding='utf-8' give utf-8.
    const char quote = decl[pos++];
    const std::size_t close = decl.find(quote, pos);
    if (close == std::string::npos) return {};
    return decl.substr(pos, close - pos);
}

// Joins byte pairs from start on into UTF-16 units and converts them. An odd last byte is ignored.
// In little-endian order 3C 00 gives lo 0x3C and hi 0, the character "<".
std::string Utf16BytesToUtf8(const std::string& bytes, std::size_t start, bool bBigEndian) {
    std::u16string units;
    units.reserve((bytes.size() - start) / 2);
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[bBigEndian ? i + 1 : i]);
        const auto hi = static_cast<unsigned char>(bytes[bBigEndian ? i : i + 1]);
        units += static_cast<char16_t>(lo | (hi << 8));
    }
    return Utf16ToUtf8(units);
}

/// The document as UTF-8 text; false and a message for an unknown encoding.
bool DecodeDocument(const std::string& bytes, std::string& text, std::string& error) {
    // Positions past the end give 0x100, which equals no byte, so the tests below need no length
    // checks even for an empty document.
    const auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    // A byte order mark decides before anything else; a declaration that names another encoding is
    // then not consulted.
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        text = SanitizeUtf8(bytes.substr(3));
        return true;
    }
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        text = Utf16BytesToUtf8(bytes, 2, false);
        return true;
    }
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        text = Utf16BytesToUtf8(bytes, 2, true);
        return true;
    }
    // UTF-16 without a mark is recognized by the zero byte beside the opening "<". This must come
    // before the search for a declaration, which expects one byte per character.
    if (byte(0) == '<' && byte(1) == 0) {
        text = Utf16BytesToUtf8(bytes, 0, false);
        return true;
    }
    if (byte(0) == 0 && byte(1) == '<') {
        text = Utf16BytesToUtf8(bytes, 0, true);
        return true;
    }
    // From here on the bytes are ASCII-compatible, so the declaration can be read before the code
    // page is known.
    const std::string encoding = DeclaredEncoding(bytes);
    int nCodePage = kUtf8;
    if (!encoding.empty()) {
        // A document that declares UTF-16 but reads as 8-bit text is taken as UTF-8.
        nCodePage = StartsWith(ToLower(encoding), 0, "utf-16") ? kUtf8 : XMLNode::CodePageFromCharset(encoding);
        if (nCodePage == 0) {
            error = "Unsupported encoding \"" + encoding + "\"";
            return false;
        }
    }
    // UTF-8 input is repaired rather than refused: invalid bytes become U+FFFD. Other pages go
    // through the converter, whose exception becomes the error message.
    if (nCodePage == kUtf8) {
        text = SanitizeUtf8(bytes);
        return true;
    }
    try {
        text = CodePageToUtf8(bytes, nCodePage);
    } catch (const CCodePageError& ex) {
        error = ex.what();
        return false;
    }
    return true;
}

/// Gives a root element written with an empty name ("<>" ... "</>") a stand-in name
/// that pugixml accepts; true when it did.
bool NameEmptyRoot(std::string& text) {
    // Skips what may precede the root: white space, processing instructions and the declaration,
    // comments, and a DOCTYPE. The text is changed only when the result is true.
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        } else if (StartsWith(text, pos, "<?")) {
            pos = text.find("?>", pos);
            if (pos == std::string::npos) return false;
            pos += 2;
        } else if (StartsWith(text, pos, "<!--")) {
            pos = text.find("-->", pos);
            if (pos == std::string::npos) return false;
            pos += 3;
        } else if (StartsWith(text, pos, "<!")) {
            // A DOCTYPE may hold declarations in brackets, each with its own ">"; only a ">"
            // outside the brackets ends it.
            int nBrackets = 0;
            for (++pos; pos < text.size(); ++pos) {
                if (text[pos] == '[') ++nBrackets;
                if (text[pos] == ']') --nBrackets;
                if (text[pos] == '>' && nBrackets <= 0) break;
            }
            ++pos;
        } else {
            break;
        }
    }
    if (pos + 1 >= text.size() || text[pos] != '<') return false;
    const char next = text[pos + 1];
    if (StartsWith(text, pos, "</>")) {  // an empty root without value and children
        text.replace(pos, 3, std::string("<") + kEmptyRootName + "/>");
        return true;
    }
    // A nameless start tag has ">" or white space directly after "<"; anything else is an ordinary
    // name and needs no help.
    if (next != '>' && !std::isspace(static_cast<unsigned char>(next))) return false;
    // Find the end of the start tag, outside quoted attribute values.
    char quote = 0;
    // A ">" may stand unescaped inside a quoted value, as in < a="x>y">, so quotes are tracked
    // until the tag really ends.
    std::size_t end = pos + 1;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (end >= text.size()) return false;
    const bool bSelfClosing = text[end - 1] == '/';
    if (!bSelfClosing) {
        // The last "</>" is the root's own, since the writer gives nameless nodes below the root
        // the name "_x_".
        const std::size_t close = text.rfind("</>");
        if (close == std::string::npos || close < end) return false;
        // The end tag is replaced before the start tag is touched; inserting at the front first
        // would shift the text and make close point to the wrong place.
        text.replace(close, 3, std::string("</") + kEmptyRootName + ">");
    }
    text.insert(pos + 1, kEmptyRootName);
    return true;
}

std::string PositionText(const std::string& text, std::ptrdiff_t offset) {
    int nLine = 1;
    int nColumn = 1;
    const auto end = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, offset));
    for (std::size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++nLine;
            nColumn = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++nColumn;
        }
    }
    return "line " + std::to_string(nLine) + ", column " + std::to_string(nColumn);
}

// Value of the two hexadecimal digits at pos, or -1 if either is not one: "1F" gives 1 * 16 + 15 =
// 31. The caller makes sure that both characters exist.
int ParseHexPair(const std::string& s, std::size_t pos) {
    int v = 0;
    for (std::size_t i = pos; i < pos + 2; ++i) {
        const char c = s[i];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// One pair of the table below, which is searched in both directions. Names must be lower case,
// because CodePageFromCharset lowers only its input. For a page with several names the first entry
// is the one GetCharsetName writes, so new aliases belong after it.
struct CharsetName {
    const char* name;
    int nCodePage;
};

/// The names written in declarations first, then other names accepted on reading.
constexpr CharsetName kCharsets[] = {
    {"utf-8", 65001},        {"windows-1250", 1250},   {"windows-1251", 1251},  {"windows-1252", 1252},
    {"windows-1253", 1253},  {"windows-1254", 1254},   {"windows-1255", 1255},  {"windows-1256", 1256},
    {"windows-1257", 1257},  {"windows-1258", 1258},   {"windows-874", 874},    {"shift_jis", 932},
    {"gb2312", 936},         {"ks_c_5601-1987", 949},  {"big5", 950},           {"iso-8859-1", 28591},
    {"iso-8859-2", 28592},   {"utf8", 65001},          {"us-ascii", 65001},     {"ascii", 65001},
    {"cp1250", 1250},        {"cp1251", 1251},         {"cp1252", 1252},        {"cp1253", 1253},
    {"cp1254", 1254},        {"cp1255", 1255},         {"cp1256", 1256},        {"cp1257", 1257},
    {"cp1258", 1258},        {"x-cp1250", 1250},       {"x-cp1251", 1251},      {"x-cp1252", 1252},
    {"cp874", 874},          {"tis-620", 874},         {"sjis", 932},           {"cp932", 932},
    {"windows-31j", 932},    {"gbk", 936},             {"cp936", 936},          {"euc-kr", 949},
    {"cp949", 949},          {"cp950", 950},     {"iso8859-1", 28591},
    {"iso_8859-1", 28591},   {"latin1", 28591},        {"iso-latin-1", 28591},  {"iso8859-2", 28592},
    {"iso_8859-2", 28592},   {"latin2", 28592},        {"iso-latin-2", 28592},
};

}  // namespace

// --- construction ---------------------------------------------------------------------

XMLNode::XMLNode() = default;
XMLNode::XMLNode(const std::string& name, const std::string& value) : m_strName(name), m_strValue(value) {}
XMLNode::XMLNode(const std::string& name, int nValue) : m_strName(name), m_strValue(std::to_string(nValue)) {}
XMLNode::~XMLNode() = default;

// Deep copy by recursion. The order of the children is kept, since it decides which of them are
// attributes, and both flags are copied so that the copy is written in the same form.
std::unique_ptr<XMLNode> XMLNode::Clone() const {
    auto copy = std::make_unique<XMLNode>(m_strName, m_strValue);
    copy->m_bElement = m_bElement;
    copy->m_bKeepOpen = m_bKeepOpen;
    copy->m_children.reserve(m_children.size());
    for (const auto& child : m_children) copy->m_children.push_back(child->Clone());
    return copy;
}

int XMLNode::GetValueInt() const {
    // Base 0 accepts C notation: "0x1F" gives 31 and "010" gives 8. Text without a leading number
    // gives 0.
    const long long v = std::strtoll(m_strValue.c_str(), nullptr, 0);
    // Keeps the low 32 bits instead of limiting the value, so "4294967295" and "0xFFFFFFFF" both
    // give -1.
    return static_cast<int>(static_cast<std::uint32_t>(v));
}

COLORREF XMLNode::GetValueColor() const {
    // The length test guarantees the six digits read below. Characters after "#RRGGBB" are
    // ignored, and any other form gives 0, the same as "#000000".
    if (m_strValue.size() < 7 || m_strValue[0] != '#') return 0;
    const int r = ParseHexPair(m_strValue, 1);
    const int g = ParseHexPair(m_strValue, 3);
    const int b = ParseHexPair(m_strValue, 5);
    if (r < 0 || g < 0 || b < 0) return 0;
    return RGB(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b));
}

// --- children ---------------------------------------------------------------------------

XMLNode* XMLNode::AddChild(const std::string& name) { return AddChildText(name, {}); }

// The other AddChild methods end here. The node keeps ownership; the returned pointer stays valid
// when more children are added, because the list holds pointers and not the nodes themselves.
XMLNode* XMLNode::AddChildText(const std::string& name, const std::string& text) {
    m_children.push_back(std::make_unique<XMLNode>(name, text));
    return m_children.back().get();
}

XMLNode* XMLNode::AddChildInt(const std::string& name, int nValue) { return AddChildText(name, std::to_string(nValue)); }

XMLNode* XMLNode::AddChildDouble(const std::string& name, double dValue) {
    // "%f" writes a large double in full: up to 309 digits, a sign, the point and six decimals,
    // which fits in 400. Example: 1.5 becomes "1.500000".
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", dValue);
    return AddChildText(name, buf);
}

XMLNode* XMLNode::AddChildColor(const std::string& name, COLORREF color) {
    // Exactly "#", six digits and the terminating zero. GetValueColor reads this form back:
    // RGB(255, 128, 0) becomes "#FF8000".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return AddChildText(name, buf);
}

// Takes ownership and appends at the end. A null pointer is refused, so the loops over m_children
// can use every entry without a test.
XMLNode* XMLNode::AppendChild(std::unique_ptr<XMLNode> pChild) {
    if (!pChild) return nullptr;
    m_children.push_back(std::move(pChild));
    return m_children.back().get();
}

// Gives ownership of a direct child, found by its address, back to the caller; null when the node
// is not among the children. A result that is not kept deletes the child and its subtree.
std::unique_ptr<XMLNode> XMLNode::UnlinkChild(const XMLNode* pChild) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == pChild) {
            // Moved out before the erase, which would otherwise destroy the node.
            std::unique_ptr<XMLNode> p = std::move(*it);
            m_children.erase(it);
            return p;
        }
    }
    return nullptr;
}

void XMLNode::DeleteChildren() { m_children.clear(); }

// First direct child with exactly this name (case matters), whether attribute or element; deeper
// levels are not searched. The child still belongs to this node.
XMLNode* XMLNode::FindChild(const std::string& name) const {
    for (const auto& child : m_children)
        if (child->m_strName == name) return child.get();
    return nullptr;
}

// A missing child and a child with an empty value both give an empty text; FindChild tells them
// apart.
std::string XMLNode::GetChildValue(const std::string& name) const {
    const XMLNode* p = FindChild(name);
    return p ? p->m_strValue : std::string();
}

// Number of leading children that can be written as attributes. It is worked out anew on each
// call, so adding or changing children can turn a child from attribute into element.
int XMLNode::GetAttributeCount() const {
    int n = 0;
    for (; n < GetChildCount(); ++n) {
        const XMLNode& child = *m_children[static_cast<std::size_t>(n)];
        // m_bElement is set on everything that LoadText read as an element, so a parsed "<b/>"
        // without content is not turned into an attribute when written again.
        if (!child.IsLeaf() || child.m_bElement) break;
        // A repeated name cannot be a second attribute: it and the rest are elements.
        bool bRepeated = false;
        // With leaves named a, b, a the count is 2 and the third is written as an element, since
        // XML forbids two attributes of one name in a tag.
        for (int j = 0; j < n && !bRepeated; ++j) bRepeated = m_children[static_cast<std::size_t>(j)]->m_strName == child.m_strName;
        if (bRepeated) break;
    }
    return n;
}

// Searches only the attribute run, unlike GetChildValue, which would also find an element of that
// name. Empty when there is none.
std::string XMLNode::GetAttribute(const std::string& name) const {
    const int n = GetAttributeCount();
    for (int i = 0; i < n; ++i)
        if (GetChild(i)->m_strName == name) return GetChild(i)->m_strValue;
    return {};
}

// Distinguishes a missing attribute from one with an empty value, which GetAttribute cannot do.
bool XMLNode::HasAttribute(const std::string& name) const {
    const int n = GetAttributeCount();
    for (int i = 0; i < n; ++i)
        if (GetChild(i)->m_strName == name) return true;
    return false;
}

void XMLNode::SetAttribute(const std::string& name, const std::string& value) {
    const int n = GetAttributeCount();
    for (int i = 0; i < n; ++i) {
        if (GetChild(i)->m_strName == name) {
            GetChild(i)->m_strValue = value;
            return;
        }
    }
    // Inserted right after the existing attributes and before the first element; appended at the
    // end it would follow the elements and no longer count as an attribute.
    m_children.insert(m_children.begin() + n, std::make_unique<XMLNode>(name, value));
}

// --- whole-tree operations ------------------------------------------------------------

std::vector<std::unique_ptr<XMLNode>> XMLNode::RemoveNodesNamed(const std::string& name) {
    std::vector<std::unique_ptr<XMLNode>> removed;
    std::vector<std::unique_ptr<XMLNode>> kept;
    for (auto& child : m_children) {
        if (child->m_strName == name) {
            removed.push_back(std::move(child));
        } else {
            // The child is searched before it is moved to kept, while the pointer is still valid
            // here.
            for (auto& p : child->RemoveNodesNamed(name)) removed.push_back(std::move(p));
            kept.push_back(std::move(child));
        }
    }
    // Until this point m_children holds emptied pointers, so nothing may walk this node's children
    // during the loop.
    m_children = std::move(kept);
    return removed;
}

void XMLNode::ReplaceTextInTree(const std::string& find, const std::string& replace) {
    // An empty pattern is found at every position, and with an empty replacement the loop below
    // would never end.
    if (find.empty()) return;
    for (auto& child : m_children) {
        std::string& value = child->m_strValue;
        for (std::size_t pos = value.find(find); pos != std::string::npos; pos = value.find(find, pos)) {
            value.replace(pos, find.size(), replace);
            // Continuing after the inserted text ends the loop even when the replacement holds the
            // pattern, as with "a" replaced by "aa".
            pos += replace.size();
        }
        child->ReplaceTextInTree(find, replace);
    }
}

bool XMLNode::FindTextInTree(const std::string& text, const std::string& rowName, XMLNode*& pRow,
                             const std::string& tableName, XMLNode*& pTable) {
    // Depth-first search that stops at the first child value holding the text. pRow and pTable are
    // overwritten on the way and not reset, so they name the row and table met last before the
    // hit, and may have changed even when the result is false. The caller sets their start values.
    if (m_strName == rowName) pRow = this;
    for (auto& child : m_children) {
        // A table is noted before its own value is tested, whereas a row is noted only when the
        // search enters it.
        if (child->m_strName == tableName) pTable = child.get();
        if (child->m_strValue.find(text) != std::string::npos) return true;
        if (child->FindTextInTree(text, rowName, pRow, tableName, pTable)) return true;
    }
    return false;
}

// --- text -------------------------------------------------------------------------------

std::string XMLNode::GetXmlText(int nLevel) const {
    // UTF-8 without a declaration. A level above 0 starts the text with a line end and indent,
    // ready to be placed inside other output.
    CXmlWriter writer(kUtf8);
    writer.Node(*this, nLevel, true, true);
    return std::move(writer.m_out);
}

std::string XMLNode::GetCharsetName(int nCodePage) {
    // The first match wins, so 65001 gives "utf-8" and none of its aliases. An empty result means
    // that the page is unknown.
    for (const CharsetName& c : kCharsets)
        if (c.nCodePage == nCodePage) return c.name;
    return {};
}

int XMLNode::CodePageFromCharset(const std::string& name) {
    // Names are compared without case: "UTF8" gives 65001. The result 0 means unknown, which
    // DecodeDocument reports as an unsupported encoding.
    const std::string lower = ToLower(name);
    for (const CharsetName& c : kCharsets)
        if (lower == c.name) return c.nCodePage;
    return 0;
}

std::string XMLNode::WriteDocument(int nCodePage) const {
    const std::string charset = GetCharsetName(nCodePage);
    // An unknown page falls back to UTF-8 without a declaration, which DecodeDocument reads
    // correctly because UTF-8 is its default.
    CXmlWriter writer(charset.empty() ? kUtf8 : nCodePage);
    if (!charset.empty()) writer.m_out = "<?xml version=\"1.0\" encoding=\"" + charset + "\"?>\n";
    writer.Node(*this, 0, true, true);
    return std::move(writer.m_out);
}

std::string XMLNode::GetDocumentText(bool bUtf8) const { return WriteDocument(bUtf8 ? kUtf8 : GetAnsiCodePage()); }

// --- parsing ----------------------------------------------------------------------------

std::unique_ptr<XMLNode> XMLNode::Parse(const std::string& bytes, std::string* error) {
    // Null on failure, with the reason in error when the caller passed one.
    auto p = std::make_unique<XMLNode>();
    if (!p->LoadText(bytes, error)) return nullptr;
    return p;
}

bool XMLNode::LoadText(const std::string& bytes, std::string* error) {
    std::string message;
    // Only error is touched on a failure. The tree is built in a local root, so this node keeps
    // its former contents until TakeContentsOf.
    const auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::string text;
    if (!DecodeDocument(bytes, text, message)) return fail(message);
    const bool bEmptyRoot = NameEmptyRoot(text);

    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element) return fail("Malformed XML: no root element");
    if (!result)
        return fail(std::string("Malformed XML (") + result.description() + ") at " +
                    PositionText(text, result.offset));

    XMLNode root;
    pugi::xml_node rootElement;
    for (pugi::xml_node n : doc.children()) {
        switch (n.type()) {
            case pugi::node_element:
                // The parser alone does not refuse a second top-level element, and the tree has
                // room for one root only.
                if (rootElement) return fail("Malformed XML: more than one root element");
                rootElement = n;
                break;
            case pugi::node_pi:
                // Instructions before the root are kept as text in its prefix, which Node writes
                // back unchanged. Those after the root, and comments, are not kept.
                if (!rootElement) {
                    root.m_strPrefix += std::string("<?") + n.name();
                    if (*n.value()) root.m_strPrefix += std::string(" ") + n.value();
                    root.m_strPrefix += "?>";
                }
                break;
            default: break;
        }
    }
    if (!rootElement) return fail("Malformed XML: no root element");

    // Copy the tree without recursion, so a deep document cannot exhaust the stack.
    struct Pending {
        pugi::xml_node src;
        XMLNode* dst;
        int nDepth;
    };
    // The dst pointers stay valid while children are added, because every node has its own
    // allocation. The root counts as depth 1.
    std::vector<Pending> stack{{rootElement, &root, 1}};
    while (!stack.empty()) {
        // A copy, not a reference: the entry is popped next, and later pushes may move the
        // vector's storage.
        const Pending item = stack.back();
        stack.pop_back();
        XMLNode& dst = *item.dst;
        dst.m_strName = DecodeXmlName(item.src.name());
        dst.m_bElement = true;
        // Attributes are added before any element child, the order on which GetAttributeCount
        // depends.
        for (pugi::xml_attribute a : item.src.attributes())
            dst.m_children.push_back(std::make_unique<XMLNode>(DecodeXmlName(a.name()), DecodeXmlReferences(a.value())));
        // The text of a node with element children is its text pieces together, unless
        // all of them are blanks written literally: those are the line ends and indents of
        // the written form (a value of blanks only is written as references).
        bool bHasElements = false;
        bool bLayoutOnly = true;
        for (pugi::xml_node n : item.src.children()) {
            if (n.type() == pugi::node_element) bHasElements = true;
            if (n.type() == pugi::node_cdata || (n.type() == pugi::node_pcdata && !IsXmlBlankOnly(n.value())))
                bLayoutOnly = false;
        }
        // "<a> </a>" keeps its blank, since there are no elements. An "<a>" holding only line
        // ends, indents and "<b/>" gets an empty value, and "<a>x<b/>y</a>" gets "xy".
        const bool bKeepText = !bHasElements || !bLayoutOnly;
        for (pugi::xml_node n : item.src.children()) {
            if (n.type() == pugi::node_element) {
                // An element at depth 512 is accepted, but an element inside it is refused.
                if (item.nDepth >= kMaxDepth)
                    return fail("XML nested deeper than " + std::to_string(kMaxDepth) + " levels");
                // The child is attached here in document order and filled later, so it does not
                // matter that the stack handles the last sibling first.
                dst.m_children.push_back(std::make_unique<XMLNode>());
                stack.push_back({n, dst.m_children.back().get(), item.nDepth + 1});
            } else if (bKeepText && n.type() == pugi::node_pcdata) {
                dst.m_strValue += DecodeXmlReferences(n.value());
            } else if (bKeepText && n.type() == pugi::node_cdata) {
                // CDATA is literal by definition: "&amp;" in it stays five characters and must not
                // pass through DecodeXmlReferences.
                dst.m_strValue += n.value();
            }
        }
    }
    if (bEmptyRoot) root.m_strName.clear();
    TakeContentsOf(root);
    if (error) error->clear();
    return true;
}

// Moves the texts and children and copies the flags; the former children of this node are
// destroyed. other is left without defined contents and should only be discarded.
void XMLNode::TakeContentsOf(XMLNode& other) {
    m_strName = std::move(other.m_strName);
    m_strValue = std::move(other.m_strValue);
    m_strPrefix = std::move(other.m_strPrefix);
    m_bElement = other.m_bElement;
    m_bKeepOpen = other.m_bKeepOpen;
    m_children = std::move(other.m_children);
}

bool XMLNode::LoadFile(const std::string& path, std::string* error) {
    bool ok = false;
    const std::string bytes = ReadFileToString(path, &ok);
    // A file that cannot be read and one that does not parse are reported differently: the first
    // here with its path, the second by LoadText.
    if (!ok) {
        if (error) *error = "Cannot open file: " + path;
        return false;
    }
    return LoadText(bytes, error);
}

bool XMLNode::SaveFile(const std::string& path, int nCodePage, std::string* error) const {
    // Checked before the file is touched. WriteDocument would silently write UTF-8 for an unknown
    // page, whereas here the caller learns of it.
    if (GetCharsetName(nCodePage).empty()) {
        if (error) *error = "Unknown code page " + std::to_string(nCodePage);
        return false;
    }
    if (!WriteStringToFile(path, WriteDocument(nCodePage))) {
        if (error) *error = "Cannot write file: " + path;
        return false;
    }
    if (error) error->clear();
    return true;
}

// bReportFailure concerns only a file that cannot be read. Text that does not parse returns false
// without a message box.
bool XMLNode::LoadFromFile(const std::string& path, bool bReportFailure) {
    bool ok = false;
    const std::string bytes = ReadFileToString(path, &ok);
    if (!ok) {
        if (bReportFailure) AfxMessageBox("Cannot open file: " + path, MB_OK | MB_ICONERROR);
        return false;
    }
    return LoadText(bytes);
}

bool XMLNode::SaveToFile(const std::string& path) const {
    std::string error;
    // Uses the ANSI code page, so characters outside it are stored as references or name escapes.
    // A page without an entry in kCharsets makes SaveFile fail.
    if (SaveFile(path, GetAnsiCodePage(), &error)) return true;
    AfxMessageBox("Cannot open file: " + path, MB_OK | MB_ICONERROR);
    return false;
}
