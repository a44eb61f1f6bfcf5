#pragma once
// CChybaItem: one finding of the timetable check (a violated, satisfied or only
// optimised constraint, or a warning), filled by the constraints and listed by the
// generator; the front end shows it. Each row (CChybaItemRiadok) stands for one
// record whose timetable the finding touches, with the lessons and cards concerned
// and period-level nodes of the positions to highlight. The rows own copies of
// those nodes, so an item outlives the generator that made it.
//
// Here stands what the solver model and the constraints fill; the presentation,
// ordering and grouping of items belong to the generation front end.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "model/CRokObject.h"

class CChybaItem;
class CRok;
class CSIEkvivalenciaPool;
class CSInteger;
class JSONNode;

class CChybaItemRiadok : public CObject {
    DECLARE_DYNAMIC(CChybaItemRiadok)
public:
    explicit CChybaItemRiadok(CChybaItem* pOwner) : m_pOwner(pOwner) {}
    /// A deep copy of the source row for the owner: the same record and lists, own nodes.
    CChybaItemRiadok(CChybaItem* pOwner, const CChybaItemRiadok& source);
    ~CChybaItemRiadok() override;
    CChybaItemRiadok(const CChybaItemRiadok&) = delete;
    CChybaItemRiadok& operator=(const CChybaItemRiadok&) = delete;

    /// Appends the lessons, cards and bad cards not listed yet; bBad marks every position
    /// bad; each node given marks the positions where it is positive (marks only add).
    void AddContents(const CFastObList* pLessons, const CFastObList* pCards, const CFastObList* pBadCards, bool bBad,
                     CSInteger* pBad, CSInteger* pNode1, CSInteger* pNode2);

    /// Copies the node's values into the row's node of the slot (0 the fault node, 1 and 2 the
    /// secondary highlights), made at level H on first use.
    void AssignNode(int nSlot, const CSInteger* pSource);
    /// Replaces the row's number node (1 or 2) by the source's values.
    void AssignValues(int nSlot, const CSInteger* pSource);
    /// Writes the row (record reference, lesson and card ids, highlight masks); only when writing.
    void WriteJson(JSONNode& node, bool bWrite, const CRok& rok) const;

    CChybaItem* m_pOwner;
    CObject* m_pRiadokObject = nullptr;  ///< the record the row stands for
    CFastObList m_RelevantneHodiny;
    CFastObList m_RelevantneKarty;
    CFastObList m_ZleKarty;
    CSInteger* m_pVysvietZle = nullptr;  ///< positions in fault (1)
    CSInteger* m_pVysviet1 = nullptr;    ///< first secondary highlight
    CSInteger* m_pVysviet2 = nullptr;    ///< second secondary highlight
    CSInteger* m_pHodnoty1 = nullptr;    ///< numbers written into the cells (non-negative values)
    CSInteger* m_pHodnoty2 = nullptr;    ///< second numbers; win over the first where both exist
    CFastDObList m_Nodes;                ///< owns the row's nodes

private:
    /// The highlight node, made at level H over the item's pool on first use.
    CSInteger* EnsureNode(CSInteger*& pNode);
};

class CChybaItem : public CRokObject {
    DECLARE_DYNAMIC(CChybaItem)
public:
    /// An empty item over the partition pool of the generator that makes it.
    explicit CChybaItem(CSIEkvivalenciaPool* pPool) : m_pPool(pPool) {}

    /// The row of the record the object stands for (a helper stands for its record, a mini
    /// helper without one for its owner's), filled with the contents and mirrored into the
    /// row of the record's school year; null when the object stands for no record.
    CChybaItemRiadok* AddRowForObject(CObject* pObject, const CFastObList* pLessons = nullptr,
                                      const CFastObList* pCards = nullptr, const CFastObList* pBadCards = nullptr,
                                      bool bBad = false, CSInteger* pBad = nullptr, CSInteger* pNode1 = nullptr,
                                      CSInteger* pNode2 = nullptr);
    /// The first row of the record, or null.
    CChybaItemRiadok* FindRow(const CObject* pRecord) const;
    /// Replaces the number nodes of the record's row (made when missing; not mirrored to the
    /// school year's row). Nothing when both nodes are null.
    void AddRowValues(CObject* pObject, const CSInteger* pValues1, const CSInteger* pValues2);
    /// Copies the source's place, texts, flags, constraint, editor key, help and rows (deep);
    /// the group, its texts and the points are not copied.
    void CopyFrom(const CChybaItem& source);
    /// A new copy of the item (CopyFrom) with its points, group texts and, copied in turn, its members.
    CChybaItem* Clone() const;

    // --- presentation and order ---------------------------------------------------------
    bool IsGroup() const { return !m_ZgrcnuteChyby.IsEmpty(); }
    /// The detail text as markup: one text block per line, pictures for the marks.
    std::string GetDetailMarkup() const;
    /// The error lists' columns (14, 23200..23209); others as the record base.
    std::string GetColumnText(int nColumn) const override;
    int GetDisplaySortKey() const;
    int GetGroupingKey() const;
    /// -1 without a place; 7 a class with a subject; else the place's record type code.
    int GetPlaceKind() const;
    /// The constraint that made the item, or the first member's; null for summaries.
    CObject* FindConstraint() const;
    /// Unites the member's rows into the group's and takes the member over.
    void AddToGroup(CChybaItem* pMember);
    /// An estimate of the item's memory in bytes (rows, nodes, members).
    int GetMemorySize() const;
    /// Writes the item (bWrite) or reads back its texts, flags and points.
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    /// Appends a line to the details: "<imgchyba>" before it for severity 1, "<imgwarning>"
    /// for 2, then the text and CR LF; an empty text adds nothing.
    void AppendMessage(const std::string& strText, int nSeverity);
    /// Violated, of importance low, normal or high: a wish the timetable does not keep.
    bool IsSoftBreak() const { return m_nIkona == 1 && m_nImportance >= 0 && m_nImportance <= 2; }
    /// A broken rule that the user gave as a wish (the generator's own heuristics are none).
    bool IsBrokenWish() const { return IsSoftBreak() && !m_bHeuristika; }

    CSIEkvivalenciaPool* m_pPool;
    CObject* m_pKde = nullptr;           ///< the record where the finding lies
    CObject* m_pKde2 = nullptr;          ///< the subject beside a class or a student
    std::string m_Text;
    std::string m_TextAppend;
    std::string m_TextDetaily;
    std::int64_t m_nBody = 0;            ///< points
    bool m_bLocked = false;
    bool m_bHeuristika = false;
    int m_nIkona = -1;                   ///< -1 unset, 0 ok, 1 error, 2 warning, 3 optimisation only
    int m_nWarningType = -1;
    int m_nImportance = -1;
    int m_nLimit = -1;
    CObject* m_pPodmienka = nullptr;     ///< the constraint that made the item
    std::string m_PodmienkaNazov;
    CFastDObList m_Riadky;               ///< rows (owned)
    std::string m_Nastav;                ///< settings page of the editor that fixes the cause
    CObject* m_pNastavObject = nullptr;
    CFastDObList m_ZgrcnuteChyby;        ///< items merged into this one (owned)
    std::string m_HelpID;
    std::string m_ZgrcNazov;             ///< detail text of a group
    std::string m_ZgrcKde;               ///< place text of a group; empty: the member count
    std::string m_VysvietPopis;          ///< what the highlights show
    double m_dSort = 0;                  ///< free sort value, written as "sort"
    int m_nAppendNumber = -1;            ///< the number shown after the text; -1 none
    int m_nKind = 0;                     ///< 2: the points summary at the head of a result list
    std::int64_t m_nValue = 0;           ///< the summary's value (points per week)
    std::string m_strKey;                ///< the row key ("points" for the summary)
};

/// Sorts the items into increasing display key / grouping key order (equal keys keep theirs).
void SortErrorItemsForDisplay(std::vector<CChybaItem*>& items);
void SortErrorItemsForGrouping(std::vector<CChybaItem*>& items);
/// The error lists' grouping: sorted by the grouping key, runs of four or more items alike in
/// text, icon, lock, heuristic flag and place kind become one group item that owns them
/// (later alike items join it), then the list is sorted by the display key.
void GroupErrorItemRuns(CFastObList& items);
/// The markup escaping of a detail text (without the surrounding text block).
std::string EscapeErrorDetailMarkup(const std::string& strText);
/// Column 14's question for a heuristic item that holds: does the year's document show the
/// error list (pane mode 1)? Installed by the application; unset answers no.
void SetErrorPaneModeQuery(bool (*pfnQuery)(const CRok* pRok));
