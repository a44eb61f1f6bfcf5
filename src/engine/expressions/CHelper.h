#pragma once
// CHelper: a full solver helper. Beside what a CMiniHelper has, it keeps the areas
// over sets of its lessons (its own and those of its mini helpers), the constraints
// that concern its entity, and the virtual operations that areas and constraints
// call: how an aggregate is built for it, whether a lesson surely belongs to it,
// which helpers it depends on. The expression network's areas know helpers as this
// class; the lesson, card and room bases of the network derive from it.

#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CMiniHelper.h"

class CHodina;
class CPlocha;
class CPlochaAlgoritmus;
class CSInteger;

class CHelper : public CMiniHelper {
    DECLARE_DYNAMIC(CHelper)
public:
    /// A helper that is its own owner; the subclass sets the document object and the name.
    explicit CHelper(CPlochaAlgoritmus* pAlgoritmus = nullptr);
    /// Deletes the constraints, then the areas (the mini-helper part its owned objects).
    ~CHelper() override;

    // --- virtual operations -------------------------------------------------------------
    /// Builds the aggregate of a kind for the area in this entity's own way and stores it in
    /// the area (CPlocha::SetAggregate); the base builds nothing and the area then builds the
    /// standard form.
    virtual void CreateAggregate(CPlocha& plocha, int nKind);
    /// True when the lesson surely takes part in the entity's timetable, false when it only
    /// may (a lesson that may use a room); base true.
    virtual bool IsLessonCertain(CHodina* pHodina);
    /// The aggregate of the kind over the own area of the lesson's helper.
    virtual CSInteger* GetLessonAggregate(CHodina* pHodina, int nKind);
    /// Appends the helpers this one depends on; base nothing.
    virtual void CollectLinkedHelpers(CFastObList& list);
    /// A node only some entities can build; base null.
    virtual CSInteger* CreateSpecialNode(int nKind);
    /// Prepares every check of every constraint, constraints in order.
    virtual void PrepareChecks();
    /// The name, "\n", "Analyze_pozicie=" with six decimals and "\r\n".
    std::string GetDebugName() const override;
    void Describe(SDumpLinks& request) override;

    /// The unmasked area over these lessons among the helper's areas, or a new one.
    CPlocha* FindOrCreateUnmaskedPlocha(const CFastObList& lessons);

    // --- fields --------------------------------------------------------------------------
    CFastDObList m_Plochy;               ///< every area of the helper, masked ones too (owned; each appends itself)
    CFastObList m_UnmaskedPlochy;        ///< the unmasked areas, the own area included ("Plochy cele")
    CFastDObList m_Podmienky;            ///< the constraints of the entity (owned; each appends itself)
    float m_fAnalyzePozicie = 0.0f;      ///< share of the conflicts the search met with this helper
    CFastObList m_SubHelpers;            ///< helpers whose lesson lists split this helper's (CHelper)
};
