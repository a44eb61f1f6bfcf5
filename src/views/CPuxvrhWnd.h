#pragma once
// CPuxvrhWnd: the floating timetable window. A small borderless popup that shows the
// printed timetable of one record (a class, teacher, room, subject or student) as its
// print report draws it, with arrows to the previous and next record of the same kind, a
// week label for week cycles, and title-bar buttons to maximise, close, print and preview.
// The opener owns it: the window only asks to be closed (m_fnClose), and the document's
// views drop it on hint 27, which it sends when it loses the activation.

#include <functional>

#include "platform/ViewWindow.h"

class CFastObList;
class CPuxDoc;
class CObject;
class CPredmet;
class CTrieda;
class CUcebna;
class CUcitel;
class CZiak;

class CPuxvrhWnd : public CViewWindow {
public:
    /// The window for the document in a screen rectangle, with its opener. It shows the first
    /// record of the document's selector when that is in mode 1, 2, 3, 4 or 6.
    CPuxvrhWnd(CPuxDoc* pDoc, int left, int top, int right, int bottom, CViewWindow* pParent);

    /// The window of a grid menu: 500 x 300, centred on the main window (screen rectangle),
    /// its left and top at least 4 and its right and bottom edges at least 4 pixels inside
    /// the main window's width and height.
    static CRect GetCentredRect(const CRect& mainWindow);

    /// Creates the window from m_rcWindow (a popup of the main window when the program has
    /// one) and lays out the buttons.
    void ShowWindowAt();
    /// Shows a record of a kind (1 class, 2 teacher, 3 room, 4 subject, 6 student).
    void SetRecord(int nKind, CObject* pRecord);
    /// The record shown for the current kind, or null.
    CObject* GetRecord() const;
    /// The week cycle for the record shown: a class's own, 1 for a teacher, the year's for
    /// the others.
    int ComputeCycleWeeks() const;
    /// The week label's text ("#1863" for all weeks, else "#1862" with the week's number).
    std::string GetWeekLabel() const;
    /// The print report kind of a record kind (class 0, teacher 1, room 3, subject 4,
    /// student 2; -1 for none).
    static int GetPrintKind(int nKind);

    void OnPaint(CDC& dc) override;
    void OnSize(int cx, int cy) override;
    void OnLButtonDown(unsigned nFlags, CPoint point) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    void OnActivate(bool bActive) override;

    /// Asked to close (Escape, the close button, the print buttons): the opener destroys it.
    std::function<void()> m_fnClose;
    /// The print buttons: the opener prints (true) or previews (false) the document's
    /// current report. Without it the two buttons are not shown.
    std::function<void(bool bPrint)> m_fnPrint;

    CRect m_rcMaxButton, m_rcRestoreButton, m_rcCloseButton, m_rcPrintButton, m_rcPreviewButton;
    bool m_bMaximized = false;
    CRect m_rcRestore;  ///< screen rectangle to return to from the maximised state
    CRect m_rcWindow;   ///< screen rectangle now
    CPuxDoc* m_pDoc;
    CViewWindow* m_pParent;
    int m_nCycleWeeks = 1;
    int m_nCycleWeek = -1;  ///< -1: all weeks
    CUcitel* m_pUcitel = nullptr;
    CTrieda* m_pTrieda = nullptr;
    CUcebna* m_pUcebna = nullptr;
    CPredmet* m_pPredmet = nullptr;
    CZiak* m_pZiak = nullptr;
    CRect m_rcPrevArrow, m_rcNextArrow, m_rcWeekLabel;
    int m_nKind = 0;

private:
    void LayoutButtons();
    const CFastObList* GetKindList() const;
    /// The previous (-1) or next (+1) record of the shown one in its list, or null.
    CObject* GetNeighbour(int nDirection) const;
    void DrawButtons(CDC& dc);
    bool HasPrintButtons() const;
    void RequestClose();
};
