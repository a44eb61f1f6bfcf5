#pragma once
// CGrade: a grade (year of study) that classes and subjects belong to. The year
// creates grades 1..20 with itself; names follow the number in the current language.

#include <string>

#include "model/CRokObject.h"

/// Custom-field table of grades.
inline constexpr int kGradeCustomFieldTable = 10;

/// The translated "#3665", a blank and the number.
std::string GetGradeName(int nNumber);
/// The translated "#3666", a blank and the number.
std::string GetGradeShortName(int nNumber);

class CGrade : public CRokObject {
    DECLARE_DYNCREATE(CGrade)
public:
    /// Grade number -1, no linked object, its own custom fields (table 10).
    CGrade();
    ~CGrade() override;

    CObject* m_pLinkedObject = nullptr;  ///< not owned; nothing sets it yet
    int m_nGrade = -1;                   ///< the grade number

    CObject* GetLinkedObject() const { return m_pLinkedObject; }

    /// The common part, then text name, text short name, int grade number. Loading
    /// renames the grade from its number in the current language.
    void Serialize(CArchive& ar) override;
    /// Column 80 "grade": the number; others as the common record.
    std::string GetDbColumnValue(int nField, IDbColumnContext* pContext) const override;
    /// Only the common columns.
    bool SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) override;
};
