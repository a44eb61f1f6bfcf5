#pragma once
// The student-mode decision variables: which seminar group a student attends for one
// course request (CParameterSeminarZiakPredmet, type 2), and, for a subject whose
// sections may differ by term, the group in one term (CParameterZiakPredmetTermSectionOverride,
// type 3). Both belong to the request's CZiakSeminarPredmetHelper and read its option list
// (group numbers; 0 stands for no seminar group).

#include <string>
#include <vector>

#include "engine/model/CParameter.h"

class CZiakSeminarPredmetHelper;

class CParameterSeminarZiakPredmet : public CParameter {
    DECLARE_DYNAMIC(CParameterSeminarZiakPredmet)
public:
    /// Becomes the helper's choice variable; a request of status 4 is not required; the
    /// unassigned value is the option without a group (-1 when there is none).
    explicit CParameterSeminarZiakPredmet(CZiakSeminarPredmetHelper* pHelper);

    int ComputeValueCount() const override;
    /// The helper's current group as an option index; -1 for none or a group not offered.
    int GetDocumentValue() const override;
    /// Leaves the current group (when any), then takes the new one; the term-section nodes
    /// hear both steps. The current value again changes nothing.
    void ApplyToDocument(int nValue) override;
    /// Before the variable has a value: the strongest rejection of the student's own area
    /// for the placed cards of the option's lessons.
    int GetValuePenalty(int nValue) override;
    /// The group number, or "neprideleny", then "(" value ")".
    std::string GetValueText(int nValue) const override;

    CZiakSeminarPredmetHelper* m_pSeminarHelper;
    const std::vector<int>* m_pOptions;  ///< the helper's option group numbers (shared)
};

class CParameterZiakPredmetTermSectionOverride : public CParameter {
    DECLARE_DYNAMIC(CParameterZiakPredmetTermSectionOverride)
public:
    /// The variable of the term (0-based); registered in the helper's term table.
    CParameterZiakPredmetTermSectionOverride(CZiakSeminarPredmetHelper* pHelper, int nTerm);

    int ComputeValueCount() const override;
    /// The helper's group for the term as an option index; -1 for none, 0 for a group not offered.
    int GetDocumentValue() const override;
    /// Sets the helper's group for the term; the term-section nodes hear a change once.
    void ApplyToDocument(int nValue) override;
    /// The group number, or "???CHYBA???", then "(" value ")".
    std::string GetValueText(int nValue) const override;

    CZiakSeminarPredmetHelper* m_pSeminarHelper;
    int m_nTerm;
    const std::vector<int>* m_pOptions;
};
