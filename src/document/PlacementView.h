#pragma once
// What the document's placement state, undo and error pane ask of the windows
// around the document: the timetable grid view (one of the document's views,
// found by FindTriedyView) and the main frame's splitter that holds the error
// pane. Without them the document keeps its state and skips the window work.

#include <cstdint>

class CKarta;
class CMHodina;
class CObject;
class CPuxDoc;

/// The timetable grid view as the document sees it. The grid view class is a document
/// view (IPuxDocView) that also implements this.
class ITriedyView {
public:
    virtual ~ITriedyView() = default;
    /// Repaints the rectangles of a card.
    virtual void RepaintKarta(CKarta* pKarta) = 0;
    /// Repaints the grid rows of a record.
    virtual void RepaintObjectRows(CObject* pObject) = 0;
    /// Resets the blink counter to 0 and starts the blink timer (id 12, 200 ms).
    virtual void StartBlink() {}
    /// Scrolls to the rows that show the lessons of the descriptor; false when none shows them.
    virtual bool ScrollToHodina(const CMHodina& /*hodina*/) { return false; }
    /// The row object whose row shows the descriptor, or null.
    virtual CObject* GetRowObjectOf(const CMHodina& /*hodina*/) { return nullptr; }
    /// The record the grid shows its rows for (the cursor's context), or null.
    virtual CObject* GetContextObject() { return nullptr; }
    /// The lesson flags the grid passes to CRokObject::GetLessons.
    virtual int GetLessonFlags() { return 0; }
    /// Draws a pick cursor for the descriptor; 0 when it cannot.
    virtual int DrawPickCursor(const CMHodina& /*hodina*/, bool /*bHighlight*/) { return 0; }
    /// Makes the cursor the current one; destroys a cursor handle that is no longer used.
    virtual void SetCursor(int /*hCursor*/) {}
    virtual void DestroyCursor(int /*hCursor*/) {}
};

/// The main frame's splitter that holds the error pane in its row 1.
class IErrorPaneSplitter {
public:
    virtual ~IErrorPaneSplitter() = default;
    virtual void GetRowInfo(int nRow, int& nCurrent, int& nMinimum) const = 0;
    virtual void SetRowInfo(int nRow, int nIdeal, int nMinimum) = 0;
    virtual void RecalcLayout() = 0;
};

/// The first of the document's views, in view-list order, that is a grid view; or null.
ITriedyView* FindTriedyView(const CPuxDoc& doc);

/// The main frame's splitter (set by the main frame; null in a headless run).
IErrorPaneSplitter* GetErrorPaneSplitter();
void SetErrorPaneSplitter(IErrorPaneSplitter* pSplitter);
