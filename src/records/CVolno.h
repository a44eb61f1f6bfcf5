#pragma once
// CVolno: the time-off grid of a record, one small integer per term, week, day
// and period. The cells live in blocks (CVolnoTT) of one term and one week, each
// 10 days x 32 periods; a block is created on first access (reads included) as a
// copy of the grid's first block, so a grid holding only block (0, 0) behaves as
// if every term and week had that pattern.
//
// Cell values of record grids: 4 available, 2 available if necessary, 0 not
// available (1 and 3 are kept as loaded). Substitution grids (CSuplVolno) use
// 0 nothing, 1 must be present, 2 absent, 3 overtime.

#include <memory>
#include <string>
#include <vector>

#include "platform/CObject.h"

class CArchive;
class CDC;
class CKarta;
class CObdobie;
class CRok;
class CSuplDoc;
class CVolno;
class JSONNode;

/// Who owns a grid; the kind is set by the owner when it creates the grid.
enum VolnoKind : int {
    VolnoKindTeacher = 0,          ///< CUcitel ("timeoff")
    VolnoKindSubject = 1,          ///< CPredmet, CTypPredmetu ("timeoff")
    VolnoKindClass = 2,            ///< CTrieda main grid ("timeoff")
    VolnoKindRoom = 3,             ///< CUcebna ("timeoff")
    VolnoKindClassTeacherPos = 4,  ///< CTrieda class-teacher positions ("classteacherpos"); starts all 0
    VolnoKindRelation = 5,         ///< CVztahAdv ("positions", "positions2")
    VolnoKindStudent = 6,          ///< CZiak (no JSON member)
};

/// Cell values of record grids.
inline constexpr int kVolnoUnavailable = 0;
inline constexpr int kVolnoIfNecessary = 2;
inline constexpr int kVolnoAvailable = 4;
/// The minimum over an empty selection, and the archive's value for cells outside the valid periods.
inline constexpr int kVolnoNoCell = 6;

/// Cell values of substitution grids.
inline constexpr int kSuplVolnoNothing = 0;
inline constexpr int kSuplVolnoMustBe = 1;
inline constexpr int kSuplVolnoAbsent = 2;
inline constexpr int kSuplVolnoOvertime = 3;

/// The positions a card restricts a grid walk to: its lesson's term, week and day
/// definitions (a single index outside one of them answers 0), the lesson's terms and
/// the card's weeks and days (a dimension given as "all" skips indexes outside a
/// non-zero mask). Null definitions and 0 masks restrict nothing.
struct VolnoCardScope {
    const CObdobie* pTermDef = nullptr;
    const CObdobie* pTyzdenDef = nullptr;
    const CObdobie* pDenDef = nullptr;
    int nTerms = 0;
    int nWeeks = 0;
    int nDays = 0;

    static VolnoCardScope FromKarta(const CKarta& karta);
};

/// One block of a grid: the cells of one term and one week, day-major.
class CVolnoTT : public CObject {
    DECLARE_DYNAMIC(CVolnoTT)
public:
    static constexpr int kDays = 10;
    static constexpr int kPeriods = 32;
    static constexpr int kCells = kDays * kPeriods;

    explicit CVolnoTT(CVolno* pVolno = nullptr);
    ~CVolnoTT() override;
    CVolnoTT(const CVolnoTT&) = default;
    CVolnoTT& operator=(const CVolnoTT&) = default;

    /// Blocks are stored by their grid; this does nothing.
    void Serialize(CArchive& ar) override;

    int m_nTerm = 0;                 ///< term index
    int m_nWeek = 0;                 ///< week index
    int m_aCells[kCells];            ///< cell (d, p) is element d * 32 + p
    CVolno* m_pVolno = nullptr;      ///< owning grid (not owned)

    int& Cell(int nDay, int nPeriod) { return m_aCells[nDay * kPeriods + nPeriod]; }
    int Cell(int nDay, int nPeriod) const { return m_aCells[nDay * kPeriods + nPeriod]; }

    /// Same cells on days 0..D-1 and periods 0..P-1 (period 0 left out with the zero
    /// period off); counts come from the grid's year.
    bool Equals(const CVolnoTT& other) const;
    /// Copies the term index, the week index and all 320 cells.
    void CopyFrom(const CVolnoTT& other);
    /// Sets every cell to the grid's default value (4, or 0 for kind 4 and substitution grids).
    void Reset();
};

class CVolno : public CObject {
    DECLARE_DYNCREATE(CVolno)
public:
    // --- operation codes of AccessCells --------------------------------------------
    /// Ops 0..4 store the op as the value (OpSet(v)).
    static constexpr unsigned OpSetFirst = 0;
    static constexpr unsigned OpSetLast = 4;
    /// The maximum over the selection (0 when nothing is selected).
    static constexpr unsigned OpMax = 100;
    /// Ops 200..204 answer 1 when some selected cell holds op - 200, else 0 (OpTest(v)).
    static constexpr unsigned OpTestFirst = 200;
    static constexpr unsigned OpTestLast = 204;
    /// The minimum over the selection (6 when nothing is selected); any other op does the same.
    static constexpr unsigned OpMin = 0xFFFFFFFFu;
    static constexpr unsigned OpSet(int nValue) { return static_cast<unsigned>(nValue); }
    static constexpr unsigned OpTest(int nValue) { return OpTestFirst + static_cast<unsigned>(nValue); }

    /// The archive's creation path; kind, owner and year come from SetOwner and Serialize.
    CVolno();
    /// An empty grid of that kind (VolnoKind), no owner, no year.
    explicit CVolno(int nKind);
    ~CVolno() override;
    CVolno(const CVolno&) = delete;
    CVolno& operator=(const CVolno&) = delete;

    // --- fields -------------------------------------------------------------------
    int m_nKind = 0;                   ///< VolnoKind (the substitution grid reads its own)
    CObject* m_pOwner = nullptr;       ///< record or relation owning the grid (not owned)
    CRok* m_pRok = nullptr;            ///< the owner's year (not owned); null until attached
    CSuplDoc* m_pSuplDoc = nullptr;    ///< set only for CSuplVolno (not owned)

    /// Stores the owner; a record (CRokObject) or an advanced relation gives its year.
    void SetOwner(CObject* pOwner);

    // --- cells --------------------------------------------------------------------
    /// The one operation through which cells are read and written. Terms, weeks and
    /// days are masks (one bit names one index, other masks select the indexes below
    /// the year's counts whose bits they hold); period -1 means every valid period.
    /// With a card, only the positions of the card's lesson and card count; a single
    /// term, week or day outside the lesson's definitions answers 0. See the Op* codes.
    int AccessCells(int nTermMask, int nWeekMask, int nDayMask, int nPeriod, const CKarta* pKarta, unsigned nOp);
    /// AccessCells with the card's restrictions given directly (null: no card).
    int AccessCellsInScope(int nTermMask, int nWeekMask, int nDayMask, int nPeriod, const VolnoCardScope* pScope,
                           unsigned nOp);
    /// The same with indexes: a negative index means all.
    int AccessCellsAt(int nTerm, int nWeek, int nDay, int nPeriod, const CKarta* pKarta, unsigned nOp);
    /// AccessCells(IndexToMask(nTerm), IndexToMask(nWeek), IndexToMask(nDay), nPeriod, nullptr,
    /// OpMin) without the walk's set-up, for reading a grid one position at a time: the cell's
    /// value, kVolnoNoCell where the indexes name no cell; the block of that term and week is
    /// created on demand just as there (period -1: every valid period, by AccessCells itself).
    int MinCellAt(int nTerm, int nWeek, int nDay, int nPeriod);
    /// MinCellAt of one grid at many positions: the valid periods read once, the block of
    /// the last term and week kept (the same answers, the same blocks made on demand).
    class CMinCellReader {
    public:
        explicit CMinCellReader(CVolno& volno);
        int MinCellAt(int nTerm, int nWeek, int nDay, int nPeriod);

    private:
        CVolno& m_volno;
        int m_nFirstPeriod;
        int m_nPeriodCount;
        int m_nTerm = -1;
        int m_nWeek = -1;
        CVolnoTT* m_pBlock = nullptr;
    };
    /// The block of that term and week, created on demand as a copy of the first block.
    CVolnoTT* GetBlock(int nTerm, int nWeek);
    /// The lowest value under a placed card (its lesson's terms, the card's weeks and
    /// days, its periods); 4 when the card is not placed.
    int MinValueOverKarta(const CKarta* pKarta);
    /// MinValueOverKarta for a placed card at a start period covering nLength + 1 periods.
    int MinValueOverPlacement(const VolnoCardScope& scope, int nPeriod, int nLength);

    /// Default value of a new block's cells: 0 for kind 4 and substitution grids, else 4.
    int GetDefaultValue() const;
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }
    /// The block at a list position (creation order), or null.
    CVolnoTT* GetBlockAt(int nIndex) const;

    // --- whole grid ---------------------------------------------------------------
    /// Copies kind, owner, year and deep copies of all blocks; self-assignment does nothing.
    void Assign(const CVolno& other);
    /// Same value in every term, week, day below D and valid period (creates blocks it visits).
    bool Equals(CVolno& other);
    /// For every week, every term's block equals term 0's block.
    bool IsSameForAllTerms();
    /// Every cell of every block holding nFrom becomes nTo.
    void ReplaceValue(int nFrom, int nTo);
    /// No cell of any block holds 0; always true for a plain grid of kind 4.
    bool HasNoZeroCells() const;
    /// After fewer terms, weeks, days or periods (or the zero period switched off): drops the
    /// blocks of terms and weeks outside the counts and gives the cells of days and periods
    /// outside them the default value, as a grid saved and read again has them. True when
    /// something changed.
    bool ForgetCellsOutsideCounts();

    // --- read-only views -----------------------------------------------------------
    /// A short text of the blocked periods for the spreadsheet export: per term and week, the
    /// runs blocked on single days ("Tu: 5"), then the runs blocked on every day ("Mo-Fr: 1-2").
    std::string GetRangesText();
    /// A small picture of the grid in the rectangle: a cell per day and valid period, red when
    /// it is 0 in every term and week, green when 4 everywhere, blue for one other value
    /// everywhere, yellow when terms or weeks differ. A class grid whose class keeps free
    /// periods in its block gets the picture file (when given) centred over it.
    void DrawMiniature(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, const std::string& discontPicture = {});
    /// The colour DrawMiniature gives the cell of day and period.
    unsigned int GetMiniatureColour(int nDay, int nPeriod);

    // --- persistence --------------------------------------------------------------
    /// The timetable archive form, gated by the year's format version.
    void Serialize(CArchive& ar) override;
    /// The JSON form under the member "timeoff" of the record's node.
    void ExchangeJson(JSONNode& node, bool bWrite);
    /// The JSON form under the given member: terms -> weeks -> days -> a string per day.
    void ExchangeJsonMember(JSONNode& node, const std::string& member, bool bWrite);

    virtual bool IsSubstitutionGrid() const { return false; }

    // --- counts the grid works with (the year's; fixed ones without a year) -----------
    /// T: the year's (1 without a year); a substitution grid has its own.
    virtual int GetTermCount() const;
    /// W: the year's (1 without a year); a substitution grid has its own.
    virtual int GetWeekCount() const;
    /// D (10 without a year).
    int GetDayCount() const;
    /// P (32 without a year).
    int GetPeriodCount() const;
    /// z: 1 with the year's zero period switched off, else 0.
    int GetFirstPeriod() const;

protected:
    /// Drops the blocks whose term or week index is outside the counts.
    void RemoveBlocksOutsideCounts();
    /// z <= period < P (any period 0..31 without a year).
    bool IsValidPeriodIndex(int nPeriod) const;
    /// Stores a value read from an archive into one cell of the block, as AccessCells
    /// would: values outside 0..4, days above 9 and cells outside the valid periods are ignored.
    void StoreLoadedValue(CVolnoTT& block, int nDay, int nPeriod, int nValue) const;
    /// The format version of the document being read (the year's; the newest without one).
    int GetDocumentVersion() const;
    /// Deletes every block.
    void RemoveAllBlocks() { m_blocks.clear(); }

    std::vector<std::unique_ptr<CVolnoTT>> m_blocks;  ///< at most one per (term, week), creation order
};
