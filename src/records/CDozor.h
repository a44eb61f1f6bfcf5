#pragma once
// CDozor: a supervision duty. One teacher looks after one place (a classroom record)
// during one break or one period of one day, optionally in one week and one term only.
// The year keeps every duty in its duty list and creates duties itself (CRok::SetDozorCount);
// a duty carries none of the common record fields but its year, and its archive form has
// no common record part.

#include <string>

#include "model/CRokObject.h"

class CUcebna;
class CUcitel;

class CDozor : public CRokObject {
    DECLARE_DYNAMIC(CDozor)
public:
    /// Every term and week, day 0, break 0, no place or teacher, not locked, number -1.
    explicit CDozor(CRok* pRok = nullptr);
    ~CDozor() override;

    // --- fields (in record order) -----------------------------------------------------
    int m_nTerm = -1;              ///< term index, -1 = every term
    int m_nWeek = -1;              ///< week index, -1 = every week
    int m_nDay = 0;                ///< day index
    int m_nIndex = 0;              ///< the period's or the break's number
    /// True: the duty is in break m_nIndex (between periods m_nIndex - 1 and m_nIndex);
    /// false: it lasts through period m_nIndex.
    bool m_bBreak = true;
    CUcebna* m_pUcebna = nullptr;  ///< the supervised place (not owned)
    CUcitel* m_pUcitel = nullptr;  ///< the supervising teacher (not owned); null = not yet assigned
    bool m_bLocked = false;        ///< the duty generator leaves this duty and its teacher alone
    /// Position in the year's duty list as last stored (substitution records find a duty in
    /// a saved timetable by it); -1 for a duty made since.
    int m_nNumber = -1;

    int GetObjectTypeCode() const override { return ObjectTypeSupervisionDuty; }
    /// Day and index both not negative.
    bool IsPositioned() const { return m_nDay >= 0 && m_nIndex >= 0; }
    /// The duty is at that position: same day, index and kind, and term and week equal where
    /// both sides are not -1.
    bool IsAt(int nTerm, int nWeek, int nDay, int nIndex, bool bBreak) const;

    // --- forms ------------------------------------------------------------------------
    /// Week, day, index, break flag, place id, teacher id, locked flag, number, term.
    void Serialize(CArchive& ar) override;
    /// "classroomid", "teacherid", "day", "week", "term", "break"/"period", "locked"; the
    /// common record members are not part of it.
    void ExchangeJson(JSONNode& node, bool bWrite) override;
    /// 24 teacher, 26 place, 39 term, 40 week, 41 day, 42 period, 44 break, 48 weeks, 71 terms.
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;

    // --- queries ----------------------------------------------------------------------
    /// The long name of the duty's period or break; "???" without a year.
    std::string GetBreakName() const;
    /// Minutes the duty lasts (from the bell times; 10 when they cannot tell).
    int GetDurationMinutes() const;
    /// How well the teacher suits the duty: -1000 when the teacher is busy then or not
    /// available (busy is set then too); else 99 + 12 x before + 10 x after +
    /// 100 x max(before, after) + 1 (no 1 when the lesson before a break runs across it).
    /// before and after: 0 free, 1 a lesson or duty there, 2 one in this place or nearby.
    int GetUcitelScore(const CUcitel* pUcitel, int& nBefore, int& nAfter, bool& bBusy) const;
    int RateTeacher(const CUcitel* pUcitel, int& nBefore, int& nAfter, bool& bBusy) const {
        return GetUcitelScore(pUcitel, nBefore, nAfter, bBusy);
    }

private:
    /// Neighbour value of a card: 1, or 2 when one of its rooms is the place or near it.
    int NeighbourOfKarta(const CObject* pKarta) const;
    /// Neighbour value of another duty: 1, or 2 when its place is this place or near it.
    int NeighbourOfDozor(const CDozor* pDozor) const;
};

/// The teachers of the duties (lesson descriptor text code 2 of a descriptor holding them).
std::string GetDozoryText(const CObList& duties);
