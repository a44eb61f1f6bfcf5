#pragma once
// A small markup renderer for the cards of the check and advice windows: the element trees of
// the markup language the templates use (Page with its resources, Border, StackPanel,
// TextBlock with Run and Hyperlink, Image), measured for a width, laid out top-down and drawn
// into a device context. Supported attributes: Margin, Padding, BorderThickness,
// BorderBrush, Background, Width, Height, Orientation, Text, FontSize, FontWeight,
// Foreground, TextWrapping, HorizontalAlignment and a hyperlink's Tag; a brush may be a colour
// ("#RRGGBB" or a name) or a gradient resource ("{StaticResource key}", drawn in its first
// colour). Text without a device context is measured by an average character width. A
// wrapping text block breaks a word wider than itself, after a comma where it can, else where
// the width ends ("A10,A2,A3,..." of a long list stays inside its column).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/DialogControl.h"
#include "platform/Geometry.h"

class CDC;
class XMLNode;

class CMarkupView {
public:
    CMarkupView();
    ~CMarkupView();
    CMarkupView(const CMarkupView&) = delete;
    CMarkupView& operator=(const CMarkupView&) = delete;

    /// Parses the text; false (and nothing to draw) when it is not well formed.
    bool SetMarkup(const std::string& text);
    bool HasElement() const { return m_pRoot != nullptr; }
    /// Lays the tree out for the width; the height it takes.
    int Layout(CDC* pDC, int nWidth);
    /// Draws the laid-out tree with its top left corner at the point.
    void Render(CDC& dc, const CPoint& origin) const;
    /// The tag of the hyperlink at the point (relative to the origin of Render), or empty.
    std::string HitLink(const CPoint& point) const;
    /// Every text of the tree in order, one a line (what the card says).
    std::string GetPlainText() const;

private:
    struct SBox {
        const XMLNode* pNode = nullptr;
        CRect rect;        ///< the element's area without its margin
        std::string text;  ///< text blocks: the text
        std::string shown;  ///< a wrapping text block: the text as drawn (words wider than the block broken)
        std::string tag;   ///< a text block holding a hyperlink: its tag
        std::vector<SBox> children;
    };
    CSize LayoutBox(CDC* pDC, const XMLNode& node, SBox& box, int x, int y, int nWidth);
    void RenderBox(CDC& dc, const SBox& box, const CPoint& origin) const;
    COLORREF Brush(const std::string& value, COLORREF crDefault, bool* pNone = nullptr) const;
    std::unique_ptr<XMLNode> m_pRoot;
    std::map<std::string, COLORREF> m_resources;
    SBox m_box;
};

/// A list box (owner-drawn items) whose lines are markup cards: the list holds a short text per
/// line, this the card drawn for it, in the same order.
class CMarkupCardList : public IOwnerDrawControl {
public:
    explicit CMarkupCardList(int nMeasureWidth = 600) : m_nMeasureWidth(nMeasureWidth) {}
    void InsertFront(const std::string& markup);
    void Append(const std::string& markup);
    void Clear() { m_cards.clear(); }
    int OnMeasureItem(int nItem) override;
    void OnDrawItem(CDrawItemStruct& item) override;
    std::vector<std::unique_ptr<CMarkupView>> m_cards;

private:
    int m_nMeasureWidth;
};
