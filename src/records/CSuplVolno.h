#pragma once
// CSuplVolno: a substitution-side teacher's duty and absence pattern, a time-off
// grid kept in the substitution archive. Cells: 0 nothing, 1 must be present,
// 2 absent, 3 overtime; new blocks start at 0. It has its own term and week
// counts and answers CVolno's run-time class.
//
// The substitution document builds it with itself as CSuplDoc and as
// ISuplArchiveInfo (version of the substitution archive, teacher lookup by name).
// Without the info, reading assumes the newest layout and finds no owner.
// The owner's name is written from CRecord::GetName when the owner is a CRecord.

#include "records/CVolno.h"

class ISuplArchiveInfo;

class CSuplVolno : public CVolno {
public:
    explicit CSuplVolno(CSuplDoc* pSuplDoc = nullptr, ISuplArchiveInfo* pInfo = nullptr);
    ~CSuplVolno() override;

    int m_nTermCount = 1;  ///< the grid's own term count
    int m_nWeekCount = 1;  ///< the grid's own week count
    ISuplArchiveInfo* m_pSuplInfo = nullptr;  ///< not owned; usually the substitution document

    /// The substitution archive form: int kind, text owner name, int week count, int
    /// term count, then every term, week, day 0..9 and period 0..31 as an int.
    void Serialize(CArchive& ar) override;
    bool IsSubstitutionGrid() const override { return true; }

    int GetTermCount() const override { return m_nTermCount; }
    int GetWeekCount() const override { return m_nWeekCount; }

    /// Substitution archive versions from which the reader takes the fields.
    static constexpr int kVersionWeekCount = 11;
    static constexpr int kVersionTermCount = 115;
    static constexpr int kVersionTenDays = 9;
    static constexpr int kVersionAllPeriods = 100;
};
