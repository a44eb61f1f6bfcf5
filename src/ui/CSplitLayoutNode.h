#pragma once
// CSplitLayoutNode: one node of a dialog's split layout. It divides its rectangle into a
// first and a second part, one above the other (orientation 0, a horizontal bar) or side by
// side (orientation 1, a vertical bar), with a bar of 5 pixels between them. Each part is a
// child node or a dialog control; the nodes form a binary tree over the dialog's panes.
// A dialog with movable splitters owns the root, lays it out on sizing, hit-tests the bars
// and moves a bar when the user drags it.

#include "platform/Geometry.h"

class CDialogControl;

class CSplitLayoutNode {
public:
    static constexpr int kBar = 5;
    static constexpr int kPartNode = 1;
    static constexpr int kPartWindow = 2;
    static constexpr int kCursorNorthSouth = 32645;
    static constexpr int kCursorWestEast = 32644;

    explicit CSplitLayoutNode(int nOrientation = 0) : m_nOrientation(nOrientation) {}
    CSplitLayoutNode(const CSplitLayoutNode&) = delete;
    CSplitLayoutNode& operator=(const CSplitLayoutNode&) = delete;

    /// The first (nSide 1) or second (nSide 2) part becomes the node (owned) or the control.
    void SetNode(int nSide, CSplitLayoutNode* pNode);
    void SetWindow(int nSide, CDialogControl* pWindow, int nMinWidth, int nMinHeight);

    /// Deletes the node and, recursively, the parts that are nodes (controls are not touched).
    void Delete();

    int GetMinWidth() const;
    int GetMinHeight() const;
    /// Down the chain of first parts to the first control: its width (height); 0 without one.
    int GetFirstWindowWidth() const;
    int GetFirstWindowHeight() const;
    void SetFirstWindowWidth(int nWidth);
    void SetFirstWindowHeight(int nHeight);
    /// The first part's size when it is a control (the remembered size along the split while
    /// the second part is hidden); false when the first part is no control.
    bool GetFirstPaneSize(int& nWidth, int& nHeight) const;
    /// The node whose bar holds the point (this node first, then the first and the second
    /// parts) with its cursor; null when no bar is there.
    CSplitLayoutNode* HitTest(int& nCursor, int x, int y);
    /// Moves the bar to the point, each part kept at its minimum, and lays the node out again.
    void MoveBar(int x, int y);
    void Layout(int nLeft, int nTop, int nWidth, int nHeight);

    bool IsFirstShown() const { return IsPartShown(0); }
    bool IsSecondShown() const { return IsPartShown(1); }

    // --- state ---------------------------------------------------------------------------------
    void* m_pPart[2] = {nullptr, nullptr};
    int m_nKind[2] = {0, 0};  ///< kPartNode, kPartWindow, anything else empty
    int m_nOrientation = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nMinWidth[2] = {0, 0};  ///< minima of parts that are controls
    int m_nMinHeight[2] = {0, 0};
    int m_nLeft = 0;
    int m_nTop = 0;
    bool m_bShown = true;  ///< read when this node is a part of its parent
    bool m_bWindowShown[2] = {true, true};
    int m_nRememberedFirstSize = 0;  ///< along the split, used while the second part is hidden
    CRect m_rcBar;
    bool m_bBarActive = true;

private:
    ~CSplitLayoutNode() = default;
    bool IsPartShown(int i) const;
    CSplitLayoutNode* Node(int i) const {
        return m_nKind[i] == kPartNode ? static_cast<CSplitLayoutNode*>(m_pPart[i]) : nullptr;
    }
    CDialogControl* Window(int i) const {
        return m_nKind[i] == kPartWindow ? static_cast<CDialogControl*>(m_pPart[i]) : nullptr;
    }
    int PartMinWidth(int i) const;
    int PartMinHeight(int i) const;
    void PlacePart(int i, const CRect& rect);
};
