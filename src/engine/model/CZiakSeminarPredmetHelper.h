#pragma once
// CZiakSeminarPredmetHelper: one course request of one student in student mode. It lists
// the options (the option without a group, 0, then one per seminar group of the subject's
// lessons open to the student's class), owns the choice variable and, for a subject whose
// sections may differ by term, one term variable per term, and builds per option and
// lesson the nodes that make the lesson count for the student only while the option is
// chosen. CZiakSeminarPredmetHelperMoznost is an option, CZiakSeminarPredmetHelperMoznostHodina
// one lesson of an option.
//
// The network's base keeps the shared state: the option group numbers (m_SectionKeys), the
// current group (m_nDefaultSection, -1 none), the group chosen per term (m_OverrideKeys),
// the term variables (m_Overrides), the choice variable (m_pChoice) and the nodes told of a
// change (m_lstNodes). The per-term tables grow with the year's terms.

#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CMicroHelper.h"
#include "engine/expressions/CPositionServices.h"

class CAlgoritmus;
class CHodina;
class CHodinaDelenieHelper;
class CHodinaHelper;
class CParameterSeminarZiakPredmet;
class CParameterZiakPredmetTermSectionOverride;
class CSInteger;
class CSIntegerMaxY;
class CSIntegerSumH;
class CSIntegerTermSectionOverride;
class CTriedaHelper;
class CZiakHelper;
class CZiakPredmet;
class CZiakSeminarPredmetHelper;
class CZiakSeminarPredmetHelperMoznost;

/// One lesson of an option.
class CZiakSeminarPredmetHelperMoznostHodina : public CMicroHelper {
    DECLARE_DYNAMIC(CZiakSeminarPredmetHelperMoznostHodina)
public:
    CZiakSeminarPredmetHelperMoznostHodina(CZiakSeminarPredmetHelperMoznost* pMoznost, CHodina* pHodina);

    /// The position node (when the option's nodes are built).
    void BuildNodes();
    /// 0: the position node; 5, 6, 7: the lesson's most unplaced periods while the option is
    /// chosen (or the choice is open); 8: the same over the year's weeks; others: the lesson's.
    CSInteger* GetAggregate(int nKind);
    void Describe(SDumpLinks& request) override;

    CZiakSeminarPredmetHelperMoznost* m_pMoznost;
    CZiakSeminarPredmetHelper* m_pHelper;
    CHodina* m_pHodina;
    CHodinaHelper* m_pHodinaHelper;
    CHodinaDelenieHelper* m_pHodinaDelenie;  ///< the lesson's division for the student's class; may be null
    CSInteger* m_pPos = nullptr;             ///< H: the lesson's positions while the option counts
};

/// One option (a seminar group number, 0 for none).
class CZiakSeminarPredmetHelperMoznost : public CMicroHelper {
    DECLARE_DYNAMIC(CZiakSeminarPredmetHelperMoznost)
public:
    CZiakSeminarPredmetHelperMoznost(CZiakSeminarPredmetHelper* pHelper, int nGroup);

    void BuildNodes();
    void Describe(SDumpLinks& request) override;
    /// The item of the lesson, or null.
    CZiakSeminarPredmetHelperMoznostHodina* FindHodina(const CHodina* pHodina) const;

    CZiakSeminarPredmetHelper* m_pHelper;
    int m_nGroup;
    CFastObList m_Hodiny;                          ///< its lessons (CHodina)
    CSInteger* m_pValueNode = nullptr;             ///< 1 while the option is chosen
    CSIntegerTermSectionOverride* m_pTermNode = nullptr;  ///< T: with term override; else null
    CFastDObList m_Items;                          ///< CZiakSeminarPredmetHelperMoznostHodina (owned)
};

class CZiakSeminarPredmetHelper : public CZiakSeminarPredmetHelperBase {
    DECLARE_DYNAMIC(CZiakSeminarPredmetHelper)
public:
    /// Builds the options, the variables and the nodes of the request of a student whose
    /// helper exists; reads a locked document choice.
    CZiakSeminarPredmetHelper(CAlgoritmus* pAlgoritmus, CZiakPredmet* pRequest);
    ~CZiakSeminarPredmetHelper() override;

    /// Status 5 or 7 with an alternative subject: joins the alternatives of the student's
    /// request of that subject; without one the generator warns.
    void LinkAlternative();
    /// Sets the choice and term variables from the document.
    void ReadDocumentChoice();
    CZiakSeminarPredmetHelperMoznost* FindMoznost(int nGroup) const;
    CZiakSeminarPredmetHelperMoznostHodina* FindMoznostHodina(const CHodina* pHodina) const;
    /// The choice variable's value node for the option of the group; null for a group not offered.
    CSInteger* GetChoiceValueNode(int nGroup);
    /// The choice variable, then the term variables in term order.
    void CollectParameters(CFastObList& list) const;
    /// The index of a group among the options, -1 when not offered.
    int IndexOfGroup(int nGroup) const;
    /// The group number of an option index, -1 outside.
    int GroupOfIndex(int nIndex) const;
    /// The group chosen for a term (-1 none, also beyond the table).
    int GetTermGroup(int nTerm) const { return GetOverrideKey(nTerm); }
    /// Sets the group of a term (the table grows as needed).
    void SetTermGroup(int nTerm, int nGroup);
    /// True when the subject's sections may differ by term.
    bool HasTermOverride() const { return m_bTermOverride; }

    void Describe(SDumpLinks& request) override;
    std::string GetDebugName() const override;
    void GetErrorPlace(CObject*& pKde, CObject*& pKde2) const override;

    CAlgoritmus* m_pGenerator;
    CZiakPredmet* m_pRequest;
    CTriedaHelper* m_pTrieda;
    CZiakHelper* m_pZiakHelper;
    CObject* m_pSkupinaTried = nullptr;      ///< the class-group helper that took this helper, or null
    CParameterSeminarZiakPredmet* m_pChoiceVariable = nullptr;
    CSIntegerMaxY* m_pVybrany = nullptr;     ///< Y: 1 while the choice holds a real group
    CSIntegerSumH* m_pSumH = nullptr;
    int m_nGroupCount = 0;                   ///< options with a group above 0
    int m_nMaxGroup = 0;                     ///< the highest option group number
    CFastDObList m_Moznosti;                 ///< CZiakSeminarPredmetHelperMoznost (owned), creation order
    int m_nStatus;                           ///< the request's status (importance 0..7)
    CZiakSeminarPredmetHelper* m_pAlternative = nullptr;  ///< the helper of the alternative subject
    CFastObList m_Alternatives;              ///< helpers whose alternative subject is this subject
    bool m_bTermOverride = false;

private:
    CZiakSeminarPredmetHelperMoznost* AddMoznost(int nGroup);
};
