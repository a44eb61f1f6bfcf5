#pragma once
// Calendar entries: an entry of the year's terms, weeks or days list. An entry
// has an entry type and a list of alternative masks (bit i = index i):
//   0 all         one mask of every index of the year;
//   1 single      one index (m_nIndex), one mask with its bit;
//   2 any one     one mask per allowed index; the generator picks one;
//   3 combination one mask of several indexes, all of them together;
//   4 one of several sets: several masks; the generator picks one set.

#include <vector>

#include "model/CRokObject.h"

/// Which list an entry belongs to.
enum ObdobieKind : int {
    ObdobieWeeks = 0,
    ObdobieTerms = 1,
    ObdobieDays = 2,
};

/// Entry types.
enum ObdobieTyp : int {
    ObdobieAll = 0,
    ObdobieSingle = 1,
    ObdobieAnyOne = 2,
    ObdobieCombination = 3,
    ObdobieOneOfSets = 4,
};

class CObdobie : public CRokObject {
    DECLARE_DYNAMIC(CObdobie)
public:
    int m_nTyp = ObdobieAll;   ///< ObdobieTyp
    int m_nIndex = -1;         ///< index of a single entry, -1 otherwise
    std::vector<int> m_masks;  ///< the alternative masks

    /// ObdobieKind of the list the entry belongs to.
    virtual int GetKind() const = 0;
    /// The year's number of terms, weeks or days for the entry's kind (32 without a year).
    int GetYearCount() const;

    /// Makes the entry the single entry of an index.
    void SetSingle(int nIndex);
    /// Makes the entry the "all" entry of a year with nCount indexes.
    void SetAll(int nCount);
    /// Makes the entry an "any one" entry with one mask per index below nCount.
    void SetAnyOne(int nCount);

    int GetMaskCount() const { return static_cast<int>(m_masks.size()); }
    /// The first mask, 0 when the entry has none.
    int GetFirstMask() const { return m_masks.empty() ? 0 : m_masks.front(); }
    /// True when any of the masks holds the index.
    bool ContainsIndex(int nIndex) const;
    /// Number of the year's indexes whose bit is set in the first mask.
    int CountSelected() const;
    /// The first mask that holds the index, else the first mask.
    int GetMaskForIndex(int nIndex) const;
    /// Bitwise or of all masks (0 without masks).
    int GetMaskUnion() const;
    /// With the context mask cut to the year's count: 1 when the cut mask is empty, else the
    /// average over the masks of (bits shared with the cut mask) / (bits of the cut mask).
    /// 0 for an entry without masks.
    double GetShare(int nMask) const;
    /// The union of the masks covers every index of the year.
    bool CoversAll() const;

    /// Common record part, then int32 entry type, int32 index, int32 mask count and the masks.
    void Serialize(CArchive& ar) override;

    /// JSON names of the entry types: "all", "one", "any", "and", "or"; empty otherwise.
    static const char* GetTypName(int nTyp);
    /// The entry type of a name above, -1 when unknown.
    static int ParseTypName(const std::string& name);
};

class CTerm : public CObdobie {
    DECLARE_DYNCREATE(CTerm)
public:
    CTerm();
    int GetKind() const override { return ObdobieTerms; }
    int GetObjectTypeCode() const override { return ObjectTypeTerm; }
};

class CTyzden : public CObdobie {
    DECLARE_DYNCREATE(CTyzden)
public:
    int GetKind() const override { return ObdobieWeeks; }
    int GetObjectTypeCode() const override { return ObjectTypeWeek; }
};

class CDen : public CObdobie {
    DECLARE_DYNCREATE(CDen)
public:
    int GetKind() const override { return ObdobieDays; }
    int GetObjectTypeCode() const override { return ObjectTypeDay; }
};
