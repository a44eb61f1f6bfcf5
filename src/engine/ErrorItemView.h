#pragma once
// Part of the generator's front door: the timetable check and its error items as the
// program's windows see them. CheckTimetable builds a generator over the year, which
// judges the present timetable and hands back its error items (a points summary first,
// then the items grouped and sorted for display). Each item comes as a CErrorItemView: a
// handle that keeps the item and the generator whose model made it alive (the item's
// highlight nodes live in that model's partition pool) and answers what a window shows of
// it, without the engine's headers. The error item itself (CChybaItem) stays behind the
// door.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAlgoritmus;
class CChybaItem;
class CObject;
class CRok;

/// With a selection (a selector mode 1 classes .. 6 students and its records) only the items
/// of those records stay: an item about a chosen record, about a student of a chosen class, or
/// one whose rule covers a lesson of the chosen records (the constraints of the record).
struct SErrorSelection {
    int nMode = 0;
    std::vector<CObject*> records;
};

/// One error item of a timetable check (or a member of a group item). Copies share the item.
class CErrorItemView {
public:
    CErrorItemView() = default;

    bool IsEmpty() const { return m_pItem == nullptr; }

    /// The error lists' columns (14, 23200..23209: type, place, text, picture, points, ...).
    std::string GetColumnText(int nColumn) const;
    /// 2: the points summary at the head of a list; 0 otherwise.
    int GetKind() const;
    /// The summary's value (points per week).
    std::int64_t GetValue() const;
    /// -1 unset, 0 ok, 1 error, 2 warning, 3 optimisation only.
    int GetIcon() const;
    /// The record where the finding lies, or null.
    CObject* GetPlace() const;
    /// The settings page of the editor that fixes the cause ("constraints", "timeoff",
    /// "global", "advanced", "points", ...), and the record it edits.
    const std::string& GetSettingsKey() const;
    CObject* GetSettingsRecord() const;
    /// The help page of the finding; empty: none.
    const std::string& GetHelpId() const;
    /// The class name of the rule that made the item (empty for summaries).
    const std::string& GetRuleName() const;
    /// The detail text (with the marks "<imgchyba>", "<red>", ...), the group's detail text and
    /// the text that follows the place of a member.
    const std::string& GetDetails() const;
    const std::string& GetGroupDetails() const;
    const std::string& GetTextAppend() const;

    /// The item stands for alike items merged into it.
    bool IsGroup() const;
    /// The merged items, each a view that keeps the group alive.
    std::vector<CErrorItemView> GetMembers() const;

    /// The records of the item's rows, in row order (the school year's row included).
    std::vector<CObject*> GetRowRecords() const;
    /// How the record's row marks a cell: 1 in fault, 2 and 3 the secondary highlights, 0
    /// none; nNumber gets the number written into the cell (-1 none).
    int GetCellMark(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nPeriod, int& nNumber) const;
    /// The positions the row's fault highlight marks in the first term and week: per day of
    /// the model's grid, the periods in increasing order. Empty without the row or highlight.
    std::vector<std::vector<int>> GetFaultPeriods(int nRow) const;

    /// A new item of its own (a deep copy with its members) over the same generator.
    CErrorItemView Clone() const;

private:
    struct SOwner;
    CErrorItemView(std::shared_ptr<SOwner> pOwner, CChybaItem* pItem) : m_pOwner(std::move(pOwner)), m_pItem(pItem) {}
    /// A view that owns the item; the generator lives as long as one of its items does.
    static CErrorItemView Adopt(std::shared_ptr<CAlgoritmus> pGenerator, CChybaItem* pItem);

    std::shared_ptr<SOwner> m_pOwner;  ///< the top item (and through it the generator)
    CChybaItem* m_pItem = nullptr;     ///< the top item or one of its members

    friend std::vector<CErrorItemView> CheckTimetable(CRok& rok, const std::string& strParameters, int nOption,
                                                      const SErrorSelection* pSelection);
    friend class CKeptCheckModel;
    friend class CObjectGeneration;
};

/// The timetable check: an auxiliary generator over the year (with the engine text; the
/// document is not changed) collects every broken rule of the present timetable (report
/// kind 5, nOption the filter of the error pane), groups runs of alike items and sorts them
/// for display. The list holds the points summary first (settings key "points", "#4457",
/// the points per week), then the items; a selection keeps only its records' items.
std::vector<CErrorItemView> CheckTimetable(CRok& rok, const std::string& strParameters, int nOption,
                                           const SErrorSelection* pSelection = nullptr);

/// The check's model kept while the year stays as it was: the check, the advisor and the
/// generation dialog each list the error items of the present timetable, and the generator's
/// model is most of what that costs. The kept model answers again only over the same year (the
/// same record objects) standing as it did when it was built: the same archive bytes of the
/// year (records, placements, settings) and option words, the same parameters, engine text and
/// interface texts, and the same change mark of its document. A check only reads the model
/// (CollectErrors puts its requirements back), so every answer is what a model built afresh
/// gives; anything else builds a new model, which is kept in place of the old one.
class CKeptCheckModel {
public:
    CKeptCheckModel();
    ~CKeptCheckModel();
    CKeptCheckModel(const CKeptCheckModel&) = delete;
    CKeptCheckModel& operator=(const CKeptCheckModel&) = delete;

    /// CheckTimetable's list, from the kept model when it still stands for the year.
    std::vector<CErrorItemView> Check(CRok& rok, const std::string& strParameters, int nOption,
                                      std::uint64_t nChangeMark, const SErrorSelection* pSelection = nullptr);
    /// Lets the model go (the error items shown still keep theirs alive).
    void Release();
    bool IsKept() const { return m_pGenerator != nullptr; }
    /// How many models Check has built so far.
    int GetBuildCount() const { return m_nBuilds; }

private:
    struct SKey;
    std::shared_ptr<CAlgoritmus> m_pGenerator;
    std::unique_ptr<SKey> m_pKey;
    int m_nBuilds = 0;
};

/// Column 14's question for a heuristic item that holds: does the year's document show the
/// error list (pane mode 1)? The program installs it; unset answers no.
void SetErrorItemPaneModeQuery(bool (*pfnQuery)(const CRok* pRok));
