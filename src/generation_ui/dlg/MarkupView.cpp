/*
 * Parses a small XML page description, lays it out as a tree of nested boxes and paints those
 * boxes. SetMarkup keeps the node tree and gathers the colour resources, and Layout rebuilds the
 * boxes from that tree. Drawing, link hits and plain text read the boxes alone, so they give
 * nothing until a layout has run. The boxes hold pointers into the node tree, which is why new
 * markup clears both. The card list keeps one such view per list line, measures it without a
 * device context and lays it out again when the line is drawn.
 */
#include "generation_ui/dlg/MarkupView.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <functional>

#include "core/XMLNode.h"
#include "platform/CDC.h"

namespace {

/// The text with every word (a run without blanks) wider than nWidth broken by line breaks:
/// after the last comma that keeps the piece inside the width, else at the last character
/// that does (at least one character a line).
std::string MarkupBreakWideWords(const CDC& dc, const std::string& text, int nWidth) {
    // Blanks are copied as they stand, so the spacing and line breaks of the source survive, and a
    // word that fits is copied whole. Without a positive width the text comes back unchanged.
    if (nWidth <= 0) return text;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Steps over UTF-8 continuation bytes (10xxxxxx), so that a cut does not fall inside a
    // multi-byte character.
    const auto nextChar = [&text](std::size_t i) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        return i;
    };
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (blank(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !blank(text[end])) ++end;
        std::size_t from = i;
        // What is left of the word is measured again after each cut. A piece holds at least one
        // character, so the loop ends even when the width is narrower than a single letter.
        while (from < end && dc.GetTextExtent(std::string_view(text).substr(from, end - from)).cx > nWidth) {
            std::size_t fit = nextChar(from);  // at least one character
            std::size_t comma = std::string::npos;
            for (std::size_t k = fit; k < end;) {
                const std::size_t next = nextChar(k);
                if (dc.GetTextExtent(std::string_view(text).substr(from, next - from)).cx > nWidth) break;
                fit = next;
                if (text[k] == ',') comma = next;
                k = next;
            }
            // With room for five equally wide characters, "A10,A2,A3" fits up to "A10,A"; the last
            // comma of that piece ends at 4, so the lines become "A10," and "A2,A3".
            const std::size_t cut = comma != std::string::npos && comma < end ? comma : fit;
            out += text.substr(from, cut - from) + "\n";
            from = cut;
        }
        out += text.substr(from, end - from);
        i = end;
    }
    return out;
}

/// "a" or "l,t,r,b" (blanks allowed) as left, top, right, bottom.
std::array<int, 4> MarkupThickness(const std::string& text) {
    std::array<int, 4> values{};
    if (text.empty()) return values;
    std::vector<int> parts;
    std::size_t start = 0;
    // A trailing comma yields one more, empty part that reads as 0, so "4," counts as two values.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(std::atoi(text.substr(start, comma - start).c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() == 1) return {parts[0], parts[0], parts[0], parts[0]};
    // Two values mean horizontal and vertical: "4,2" gives 4 left and right, 2 top and bottom.
    if (parts.size() == 2) return {parts[0], parts[1], parts[0], parts[1]};
    // With three values the bottom stays 0; values past the fourth are ignored.
    for (std::size_t i = 0; i < 4 && i < parts.size(); ++i) values[i] = parts[i];
    return values;
}

std::string MarkupLower(std::string text) {
    // tolower is undefined for negative values other than EOF, and a plain char can be negative
    // for bytes above 127, hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The element children of a node (attributes are children too in the tree).
std::vector<const XMLNode*> MarkupElements(const XMLNode& node) {
    std::vector<const XMLNode*> elements;
    // Relies on the attributes standing before the elements among a node's children.
    for (int i = node.GetAttributeCount(); i < node.GetChildCount(); ++i) elements.push_back(node.GetChild(i));
    return elements;
}

int MarkupInt(const XMLNode& node, const char* pszName, int nDefault) {
    const std::string value = node.GetAttribute(pszName);
    return value.empty() ? nDefault : std::atoi(value.c_str());
}

}  // namespace

// Both are defined here because the header only declares XMLNode, and the unique_ptr member needs
// the complete type to delete it.
CMarkupView::CMarkupView() = default;
CMarkupView::~CMarkupView() = default;

bool CMarkupView::SetMarkup(const std::string& text) {
    // The old state goes before the parse, so malformed text leaves an empty view. The boxes must
    // go together with the tree, since they point to its nodes.
    m_pRoot.reset();
    m_resources.clear();
    m_box = SBox();
    std::unique_ptr<XMLNode> pRoot = XMLNode::Parse(text);
    if (!pRoot) return false;
    // The gradient resources of pages, in their first colour.
    std::vector<const XMLNode*> stack{pRoot.get()};
    // Of siblings the last is visited first, so when two share a key the earlier one in the
    // document overwrites the later.
    while (!stack.empty()) {
        const XMLNode* p = stack.back();
        stack.pop_back();
        const std::string key = p->GetAttribute("x:Key");
        if (!key.empty()) {
            // The element's own Color is the starting value, white if it has none; the first
            // GradientStop among its direct children replaces it.
            COLORREF cr = Brush(p->GetAttribute("Color"), RGB(255, 255, 255));
            for (const XMLNode* pStop : MarkupElements(*p))
                if (pStop->GetName() == "GradientStop") {
                    cr = Brush(pStop->GetAttribute("Color"), cr);
                    break;
                }
            m_resources[key] = cr;
        }
        for (const XMLNode* pChild : MarkupElements(*p)) stack.push_back(pChild);
    }
    m_pRoot = std::move(pRoot);
    return true;
}

// Turns an attribute value into a colour, falling back to the default for an unknown resource or
// name. pNone reports an empty value alone, which lets a caller tell "no brush given" from a brush
// that resolved to the default.
COLORREF CMarkupView::Brush(const std::string& value, COLORREF crDefault, bool* pNone) const {
    if (pNone) *pNone = value.empty();
    if (value.empty()) return crDefault;
    if (value.rfind("{StaticResource ", 0) == 0) {
        // The prefix has 16 characters and the closing brace is one more: "{StaticResource Head}"
        // has 21, so 21 - 17 = 4 characters from position 16 give "Head".
        const auto it = m_resources.find(value.substr(16, value.size() - 17));
        return it == m_resources.end() ? crDefault : it->second;
    }
    if (value[0] == '#' && value.size() >= 7) {
        // Taking the last six digits drops a leading alpha pair: "#FF0A2010" is read as 0A2010,
        // which is RGB(10, 32, 16).
        const std::string hex = value.substr(value.size() - 6);
        const unsigned n = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
        return RGB((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
    }
    static const std::map<std::string, COLORREF> names = {
        {"black", RGB(0, 0, 0)},        {"white", RGB(255, 255, 255)}, {"gray", RGB(128, 128, 128)},
        {"grey", RGB(128, 128, 128)},   {"navy", RGB(0, 0, 128)},      {"red", RGB(255, 0, 0)},
        {"green", RGB(0, 128, 0)},      {"blue", RGB(0, 0, 255)},      {"orange", RGB(255, 165, 0)},
        {"transparent", crDefault},
    };
    const auto it = names.find(MarkupLower(value));
    return it == names.end() ? crDefault : it->second;
}

// Lays out one element and, by recursion, its children. x, y and nWidth describe the space offered
// including the margin; the returned size includes the margin too, so a parent can stack children
// by adding up sizes, while box.rect leaves the margin out.
CSize CMarkupView::LayoutBox(CDC* pDC, const XMLNode& node, SBox& box, int x, int y, int nWidth) {
    box.pNode = &node;
    const std::string& kind = node.GetName();
    const std::array<int, 4> margin = MarkupThickness(node.GetAttribute("Margin"));
    const std::array<int, 4> padding = MarkupThickness(node.GetAttribute("Padding"));
    const std::array<int, 4> border =
        kind == "Border" ? MarkupThickness(node.GetAttribute("BorderThickness")) : std::array<int, 4>{};
    const int nFixedWidth = MarkupInt(node, "Width", -1);
    const int nFixedHeight = MarkupInt(node, "Height", -1);
    // Width covers padding and border but not the margin. A text block with Width 100, Margin 5
    // and Padding 3 has an outer width of 110 and leaves 110 - 10 - 6 = 94 for its text.
    const int nOuter = nFixedWidth >= 0 ? nFixedWidth + margin[0] + margin[2] : nWidth;
    const int nInnerX = x + margin[0] + border[0] + padding[0];
    const int nInnerY = y + margin[1] + border[1] + padding[1];
    const int nInnerWidth = std::max(0, nOuter - margin[0] - margin[2] - border[0] - border[2] - padding[0] - padding[2]);
    CSize inner(0, 0);
    if (kind == "TextBlock") {
        // The text is the Text attribute followed by the value of each child element and of that
        // child's own elements, which covers a Run inside a Hyperlink. The tag is kept for the
        // whole block, and with several hyperlinks the last one's stays.
        box.text = node.GetAttribute("Text");
        for (const XMLNode* p : MarkupElements(node)) {
            if (p->GetName() == "Hyperlink") box.tag = p->GetAttribute("Tag");
            std::string part = p->GetValue();
            for (const XMLNode* q : MarkupElements(*p)) part += q->GetValue();
            box.text += part;
        }
        if (MarkupElements(node).empty() && box.text.empty()) box.text = node.GetValue();
        const int nFont = MarkupInt(node, "FontSize", 12);
        // The least height of a line, a quarter more than the font size plus one: 12 gives 12 + 3
        // + 1 = 16.
        const int nLine = nFont + nFont / 4 + 1;
        const bool bWrap = node.GetAttribute("TextWrapping") == "Wrap";
        if (pDC) {
            CFont font;
            font.CreateFont(nFont, MarkupLower(node.GetAttribute("FontWeight")) == "bold" ? FW_BOLD : FW_NORMAL,
                            false, "", !box.tag.empty());
            pDC->SaveDC();
            pDC->SelectObject(&font);
            if (bWrap) box.shown = MarkupBreakWideWords(*pDC, box.text, nInnerWidth);
            // DT_CALCRECT wraps at the right edge given here, so that edge must be at least 1;
            // unwrapped text gets one far beyond any usual line. An empty text is measured as a
            // blank so that it still takes up a line.
            CRect calc(0, 0, bWrap ? std::max(1, nInnerWidth) : 100000, 0);
            pDC->DrawText(box.text.empty() ? std::string(" ")
                          : bWrap          ? box.shown
                                           : box.text,
                          calc, DT_CALCRECT | DT_NOPREFIX | (bWrap ? DT_WORDBREAK : DT_SINGLELINE));
            // Takes the font out of the device context before the CFont is destroyed at the end of
            // this block.
            pDC->RestoreDC(-1);
            inner = CSize(calc.Width(), std::max(calc.Height(), nLine));
        } else {
            // About the width of an average character of the default face.
            const int nText = static_cast<int>(box.text.size()) * (nFont * 11 / 20 + 1);
            // Rounds up to whole lines. At size 12 a byte counts 12 * 11 / 20 + 1 = 7, so 100
            // bytes are 700 wide and take 3 lines at width 300, 48 high. Multi-byte characters
            // count once per byte.
            const int nLines = bWrap && nInnerWidth > 0 ? std::max(1, (nText + nInnerWidth - 1) / nInnerWidth) : 1;
            inner = CSize(bWrap ? std::min(nText, nInnerWidth) : nText, nLines * nLine);
        }
    } else if (kind == "Image") {
        // An image takes no space of its own; Width and Height below can still reserve some.
        inner = CSize(0, 0);
    } else {
        // Border, StackPanel, Page and anything else: its element children.
        const bool bHorizontal = kind == "StackPanel" && node.GetAttribute("Orientation") == "Horizontal";
        int cx = nInnerX;
        int cy = nInnerY;
        for (const XMLNode* pChild : MarkupElements(node)) {
            if (pChild->GetName().find('.') != std::string::npos) continue;  // Page.Resources and the like
            // Adding a child may move the earlier ones in memory, so the reference to the new box
            // is taken afresh and used just for the call that fills it.
            box.children.emplace_back();
            // In a row a child is offered what its predecessors left over; in a column each gets
            // the full inner width.
            const int nAvail = bHorizontal ? std::max(0, nInnerX + nInnerWidth - cx) : nInnerWidth;
            const CSize size = LayoutBox(pDC, *pChild, box.children.back(), cx, cy, nAvail);
            if (bHorizontal) {
                cx += size.cx;
                inner.cx += size.cx;
                inner.cy = std::max(inner.cy, size.cy);
            } else {
                cy += size.cy;
                inner.cy += size.cy;
                inner.cx = std::max(inner.cx, size.cx);
            }
            if (kind == "Border") break;  // one child
        }
        // The children of a row stretch to the row's height (a coloured strip beside text).
        if (bHorizontal)
            for (SBox& child : box.children)
                if (child.pNode && child.pNode->GetAttribute("Height").empty())
                    child.rect.bottom = std::max(child.rect.bottom,
                                                 nInnerY + inner.cy -
                                                     MarkupThickness(child.pNode->GetAttribute("Margin"))[3]);
    }
    int nW = inner.cx + padding[0] + padding[2] + border[0] + border[2];
    int nH = inner.cy + padding[1] + padding[3] + border[1] + border[3];
    // A fixed size replaces the measured one, even when the content is larger; the child boxes
    // keep the places they were given.
    if (nFixedWidth >= 0) nW = nFixedWidth;
    if (nFixedHeight >= 0) nH = nFixedHeight;
    // Borders and vertical panels fill the width they are given.
    const bool bFills = kind == "Border" || kind == "Page" ||
                        (kind == "StackPanel" && node.GetAttribute("Orientation") != "Horizontal");
    // The maximum keeps content that is wider than the space offered from being cut down to it.
    if (nFixedWidth < 0 && bFills)
        nW = std::max(nW, nOuter - margin[0] - margin[2]);
    // Right alignment moves the box against the right margin: with x 0, an outer width of 200, a
    // right margin of 5 and a box 50 wide, the left edge is 145. Elements that fill their width or
    // have a fixed one leave no room to move.
    int nLeft = x + margin[0];
    if (node.GetAttribute("HorizontalAlignment") == "Right" && nW < nOuter - margin[0] - margin[2])
        nLeft = x + nOuter - margin[2] - nW;
    box.rect = CRect(nLeft, y + margin[1], nLeft + nW, y + margin[1] + nH);
    return CSize(nW + margin[0] + margin[2], nH + margin[1] + margin[3]);
}

// Starts from an empty box each time, so it can be repeated for another width or device. A null
// device context is allowed and gives estimated text sizes; without markup the height is 0.
int CMarkupView::Layout(CDC* pDC, int nWidth) {
    m_box = SBox();
    if (!m_pRoot) return 0;
    return LayoutBox(pDC, *m_pRoot, m_box, 0, 0, nWidth).cy;
}

// Paints the background first, then border strips and text, then the children, so that inner
// elements lie on top. Box coordinates count from the layout's own corner and are shifted by
// origin here.
void CMarkupView::RenderBox(CDC& dc, const SBox& box, const CPoint& origin) const {
    if (!box.pNode) return;
    const XMLNode& node = *box.pNode;
    CRect rect = box.rect;
    rect.OffsetRect(origin.x, origin.y);
    bool bNoBackground = true;
    const COLORREF crBack = Brush(node.GetAttribute("Background"), RGB(255, 255, 255), &bNoBackground);
    if (!bNoBackground) dc.FillSolidRect(rect, crBack);
    if (node.GetName() == "Border") {
        const std::array<int, 4> border = MarkupThickness(node.GetAttribute("BorderThickness"));
        const COLORREF crBorder = Brush(node.GetAttribute("BorderBrush"), RGB(0, 0, 0));
        dc.FillSolidRect(CRect(rect.left, rect.top, rect.left + border[0], rect.bottom), crBorder);
        dc.FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.top + border[1]), crBorder);
        dc.FillSolidRect(CRect(rect.right - border[2], rect.top, rect.right, rect.bottom), crBorder);
        dc.FillSolidRect(CRect(rect.left, rect.bottom - border[3], rect.right, rect.bottom), crBorder);
    }
    if (node.GetName() == "TextBlock") {
        const std::array<int, 4> padding = MarkupThickness(node.GetAttribute("Padding"));
        const int nFont = MarkupInt(node, "FontSize", 12);
        CFont font;
        // The font must be built with the same values as in LayoutBox, or the text would no longer
        // fit the rectangle measured for it.
        font.CreateFont(nFont, MarkupLower(node.GetAttribute("FontWeight")) == "bold" ? FW_BOLD : FW_NORMAL, false,
                        "", !box.tag.empty());
        dc.SaveDC();
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Brush(node.GetAttribute("Foreground"), box.tag.empty() ? RGB(0, 0, 0) : RGB(9, 40, 111)));
        CRect text(rect.left + padding[0], rect.top + padding[1], rect.right - padding[2], rect.bottom - padding[3]);
        const bool bWrap = node.GetAttribute("TextWrapping") == "Wrap";
        // The broken text exists only after a layout with a device context; otherwise the plain
        // text is drawn.
        dc.DrawText(bWrap && !box.shown.empty() ? box.shown : box.text, text,
                    DT_NOPREFIX | (bWrap ? DT_WORDBREAK : DT_SINGLELINE | DT_END_ELLIPSIS));
        dc.RestoreDC(-1);
    }
    for (const SBox& child : box.children) RenderBox(dc, child, origin);
}

void CMarkupView::Render(CDC& dc, const CPoint& origin) const { RenderBox(dc, m_box, origin); }

// The tag belongs to the text block, so its whole rectangle answers, not just the words of the
// link. The point must be relative to the origin the view was drawn at.
std::string CMarkupView::HitLink(const CPoint& point) const {
    std::vector<const SBox*> stack{&m_box};
    while (!stack.empty()) {
        const SBox* p = stack.back();
        stack.pop_back();
        if (!p->tag.empty() && p->rect.PtInRect(point)) return p->tag;
        for (const SBox& child : p->children) stack.push_back(&child);
    }
    return {};
}

// Reads the texts stored by the last layout, and the unbroken ones, so line breaks added for wide
// words do not appear.
std::string CMarkupView::GetPlainText() const {
    std::string text;
    // Depth first, in document order.
    const std::function<void(const SBox&)> walk = [&](const SBox& box) {
        if (!box.text.empty()) text += box.text + "\n";
        for (const SBox& child : box.children) walk(child);
    };
    walk(m_box);
    return text;
}

// Malformed markup still gets a card, an empty one of height 0, so that the positions here keep
// matching the lines of the list box.
void CMarkupCardList::InsertFront(const std::string& markup) {
    auto pView = std::make_unique<CMarkupView>();
    pView->SetMarkup(markup);
    m_cards.insert(m_cards.begin(), std::move(pView));
}

void CMarkupCardList::Append(const std::string& markup) {
    auto pView = std::make_unique<CMarkupView>();
    pView->SetMarkup(markup);
    m_cards.push_back(std::move(pView));
}

// No device context is at hand, so the height rests on estimated text widths and the fixed
// measuring width; an index outside the cards gives 0.
int CMarkupCardList::OnMeasureItem(int nItem) {
    if (nItem < 0 || nItem >= static_cast<int>(m_cards.size())) return 0;
    return m_cards[static_cast<std::size_t>(nItem)]->Layout(nullptr, m_nMeasureWidth);
}

void CMarkupCardList::OnDrawItem(CDrawItemStruct& item) {
    if (!item.m_pDC || item.m_nItemId < 0 || item.m_nItemId >= static_cast<int>(m_cards.size())) return;
    CMarkupView& view = *m_cards[static_cast<std::size_t>(item.m_nItemId)];
    item.m_pDC->FillSolidRect(item.m_rcItem, (item.m_nItemState & ODS_SELECTED) ? RGB(166, 175, 201) : RGB(255, 255, 255));
    // Laid out again with the real device and width, since the measured boxes used estimates. The
    // boxes this leaves behind are the ones HitLink then searches.
    view.Layout(item.m_pDC, item.m_rcItem.Width());
    view.Render(*item.m_pDC, CPoint(item.m_rcItem.left, item.m_rcItem.top));
}
