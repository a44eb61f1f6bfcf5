#pragma once
// The program's XML tree. A node has a name, a text value and an ordered list of
// owned children. Attributes are children too: the leading run of leaf children
// (no children of their own) without the element flag and with distinct names is
// written as the node's attributes, and a parsed attribute becomes such a child, so
// FindChild finds attributes and child elements alike. Parsed elements carry the
// element flag. A written tree parses back to the same tree: names, values (blanks
// included), children in order, and which children are attributes.
// Values are UTF-8; files may be UTF-8, UTF-16 or an 8-bit code page.

#include <memory>
#include <string>
#include <vector>

#include "core/Defs.h"

class XMLNode {
public:
    XMLNode();
    XMLNode(const std::string& name, const std::string& value);
    /// A node whose value is the number's decimal text.
    XMLNode(const std::string& name, int nValue);
    ~XMLNode();
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    /// A deep copy of name, value, flags and children (not the prefix text).
    std::unique_ptr<XMLNode> Clone() const;

    // --- the node itself -----------------------------------------------------
    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    const std::string& GetValue() const { return m_strValue; }
    void SetValue(const std::string& value) { m_strValue = value; }
    /// The value read like C's "%i" (decimal, "0x" hexadecimal, leading "0" octal,
    /// with sign), wrapped to 32 bits; 0 for an empty or non-numeric text.
    int GetValueInt() const;
    /// The value as "#RRGGBB"; black when shorter than 7 characters or without "#".
    COLORREF GetValueColor() const;

    /// A leaf with the element flag is written as a child element, never as an attribute.
    bool IsElement() const { return m_bElement; }
    void SetElement(bool bElement = true) { m_bElement = bElement; }
    /// An empty node with the keep-open flag is written "<a></a>" instead of "<a/>".
    bool IsKeepOpen() const { return m_bKeepOpen; }
    void SetKeepOpen(bool bKeepOpen = true) { m_bKeepOpen = bKeepOpen; }
    /// Text written just before the node's start tag (processing instructions, such as
    /// "<?mso-application progid="Excel.Sheet"?>"); parsing fills it from the
    /// processing instructions before the root element.
    const std::string& GetPrefix() const { return m_strPrefix; }
    void SetPrefix(const std::string& prefix) { m_strPrefix = prefix; }

    // --- children ------------------------------------------------------------
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    XMLNode* GetChild(int i) const { return m_children[static_cast<std::size_t>(i)].get(); }
    bool IsLeaf() const { return m_children.empty(); }

    /// Appends a child with that name and an empty value; returns it.
    XMLNode* AddChild(const std::string& name);
    /// Appends a leaf child with a text value; returns it.
    XMLNode* AddChildText(const std::string& name, const std::string& text);
    /// Appends a leaf child with the number's decimal text; returns it.
    XMLNode* AddChildInt(const std::string& name, int nValue);
    /// Appends a leaf child with the number as "%f" text; returns it.
    XMLNode* AddChildDouble(const std::string& name, double dValue);
    /// Appends a leaf child "#RRGGBB" (upper-case hexadecimal); returns it.
    XMLNode* AddChildColor(const std::string& name, COLORREF color);
    /// Takes the node as the last child; returns it.
    XMLNode* AppendChild(std::unique_ptr<XMLNode> pChild);
    /// Takes a direct child out of the list and hands it over; null when it is not a child.
    std::unique_ptr<XMLNode> UnlinkChild(const XMLNode* pChild);
    /// Deletes every child; the node itself stays.
    void DeleteChildren();

    /// The first direct child (attribute or element) with exactly that name, or null.
    XMLNode* FindChild(const std::string& name) const;
    /// The value of FindChild(name), or an empty text.
    std::string GetChildValue(const std::string& name) const;

    /// How many leading children are attributes: leaves without the element flag, up to
    /// the first child that is not or that repeats an earlier one's name.
    int GetAttributeCount() const;
    /// The value of the attribute child of that name; an empty text when there is none.
    std::string GetAttribute(const std::string& name) const;
    bool HasAttribute(const std::string& name) const;
    /// Sets the attribute child of that name, or inserts one after the leading
    /// attributes so it is written as an attribute.
    void SetAttribute(const std::string& name, const std::string& value);

    // --- whole-tree operations -------------------------------------------------
    /// Takes out every node below this one whose name matches (not searching below a
    /// node taken out) and hands them over in document order.
    std::vector<std::unique_ptr<XMLNode>> RemoveNodesNamed(const std::string& name);
    /// In the values of all nodes below this one, replaces every occurrence of find
    /// (left to right; replaced text is not searched again).
    void ReplaceTextInTree(const std::string& find, const std::string& replace);
    /// Depth-first search below this node for the first child whose value contains
    /// the text. On the way, a node named rowName (this one included) is stored in
    /// pRow and a child named tableName in pTable. True when found.
    bool FindTextInTree(const std::string& text, const std::string& rowName, XMLNode*& pRow,
                        const std::string& tableName, XMLNode*& pTable);

    // --- text --------------------------------------------------------------------
    /// The tree as XML text, UTF-8: from level 1 on each element starts on a new line
    /// indented three blanks per level (the children of a node that has a value are
    /// written inline instead); the attribute children are attributes; an element without
    /// value and further children closes with "/>". No line end follows the last closing
    /// tag. Names that are not valid XML names are escaped ("_xHHHH_", see the README).
    std::string GetXmlText(int nLevel = 0) const;
    /// A whole document as bytes in the code page: the declaration naming its encoding
    /// ('<?xml version="1.0" encoding="utf-8"?>' for 65001), a line feed and the tree.
    /// Characters the code page lacks are written as character references in values
    /// and as name escapes in names. An unknown code page gives UTF-8 without a declaration.
    std::string WriteDocument(int nCodePage = 65001) const;
    /// WriteDocument in UTF-8, or in the code page of the user's language.
    std::string GetDocumentText(bool bUtf8) const;

    /// Parses a document (bytes as read from a file). The encoding comes from a byte
    /// order mark (UTF-8, UTF-16) or the declaration (UTF-8 or an 8-bit code page such
    /// as windows-1250); without either it is UTF-8. Null and a message in error for
    /// malformed text, an unknown encoding or nesting deeper than 512 levels.
    static std::unique_ptr<XMLNode> Parse(const std::string& bytes, std::string* error = nullptr);
    /// Parses a document into this node: it takes the root element's name, value and
    /// children (and the processing instructions before it as prefix). On failure the
    /// node is left unchanged.
    bool LoadText(const std::string& bytes, std::string* error = nullptr);
    /// LoadText of the file's bytes.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    /// Writes WriteDocument(nCodePage) through a temporary file renamed over the
    /// target; a failed save leaves the old file as it was.
    bool SaveFile(const std::string& path, int nCodePage = 65001, std::string* error = nullptr) const;

    /// LoadFile; when the file cannot be read and bReportFailure is set, the message box
    /// "Cannot open file: " and the path. A parse failure is only the false result.
    bool LoadFromFile(const std::string& path, bool bReportFailure);
    /// SaveFile in the code page of the user's language; on failure the message box
    /// "Cannot open file: " and the path, and false (the program goes on).
    bool SaveToFile(const std::string& path) const;

    /// The declaration's name of a code page ("utf-8", "windows-1250", "iso-8859-2");
    /// empty for a code page without one.
    static std::string GetCharsetName(int nCodePage);
    /// The code page of an encoding name (case-insensitive; "UTF-8", "windows-1250",
    /// "cp1250", "ISO-8859-2" ...); 0 when unknown.
    static int CodePageFromCharset(const std::string& name);

private:
    void TakeContentsOf(XMLNode& other);

    std::string m_strName;
    std::string m_strValue;
    std::string m_strPrefix;
    bool m_bElement = false;
    bool m_bKeepOpen = false;
    std::vector<std::unique_ptr<XMLNode>> m_children;
};
