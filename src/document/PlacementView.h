#pragma once
// What the document's placement state, undo and error pane ask of the windows
// and subsystems around the document: the timetable grid view and the main
// timetable view (two of the document's views, found by FindTriedyView and
// FindPuxView), the main frame's splitter that holds the error pane, the year's
// view definitions, the error items of the quick check and the generator that
// makes them. Without them the document keeps its state and skips that work.

#include <cstdint>
#include <string>
#include <vector>

class CKarta;
class CMHodina;
class CObject;
class CPuxDoc;
class CRok;
class CXList;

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
    /// Has every row redrawn.
    virtual void RedrawAllRows() {}
    /// Brings the grid rows that show any of the records into view; false when none shows one.
    virtual bool ShowRecordRows(const std::vector<CObject*>& /*records*/) { return false; }
};

/// The main timetable view as the document sees it (a document view that implements it).
class IPuxView {
public:
    virtual ~IPuxView() = default;
};

/// The school year's view definitions (CPohlad) as the document sees them: the year's own
/// list (CRokPohladList) unless another is set (CPuxDoc::SetPohladList). Types: 0 classes, 3 teachers,
/// 4 rooms, 7 subjects, 8 students, ...
class IPohladList {
public:
    virtual ~IPohladList() = default;
    /// The current view definition, or null.
    virtual CObject* GetCurrentPohlad() const = 0;
    virtual int GetPohladType(const CObject* pPohlad) const = 0;
    /// The first view definition of that type in the year's order, or null.
    virtual CObject* FindFirstPohladOfType(int nType) const = 0;
    virtual void SetCurrentPohlad(CObject* pPohlad) = 0;
};

/// An error item of the quick check as the document sees it (the generation front end's
/// CChybaItem implements it; the items live in the document's error list as objects).
class IErrorItem {
public:
    virtual ~IErrorItem() = default;
    /// A new copy of the item; the caller owns it.
    virtual CObject* CloneErrorItem() const = 0;
    /// Shows the item's rows in the grid view; false when the view cannot show them.
    virtual bool ShowRowsInGrid(ITriedyView* pView) = 0;
    /// The records the item is about, in its order.
    virtual std::vector<CObject*> GetErrorRecords() const = 0;
    /// How the grid marks the record's cell at (term, week, day, period): 0 not, 1 in fault
    /// (red), 2 the first secondary highlight (orange), 3 the second; nNumber the number to
    /// write into the cell, -1 none.
    virtual int GetCellMark(const CObject* /*pRecord*/, int /*nTerm*/, int /*nWeek*/, int /*nDay*/, int /*nPeriod*/,
                            int& nNumber) const {
        nNumber = -1;
        return 0;
    }
};

/// The generator's quick check: a generator built for the year with the parameter text
/// appends the errors of the current timetable to the list as IErrorItem objects.
class IErrorItemCollector {
public:
    virtual ~IErrorItemCollector() = default;
    virtual void CollectErrorItems(CRok& rok, const std::string& params, int nMode, int nOption, CXList& out) = 0;
};

/// What the collector keeps for a document between its checks (CPuxDoc::m_pKeptCheck).
class IKeptCheckState {
public:
    virtual ~IKeptCheckState() = default;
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

/// The first of the document's views, in view-list order, that is the main timetable view; or null.
IPuxView* FindPuxView(const CPuxDoc& doc);

/// The main frame's splitter (set by the main frame; null in a headless run).
IErrorPaneSplitter* GetErrorPaneSplitter();
void SetErrorPaneSplitter(IErrorPaneSplitter* pSplitter);

/// The generator's quick check (installed by the application; null: the error list stays empty).
IErrorItemCollector* GetErrorItemCollector();
void SetErrorItemCollector(IErrorItemCollector* pCollector);
