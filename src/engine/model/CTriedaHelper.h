#pragma once
// CTriedaHelper: the solver helper of one class. This part gathers what the lesson,
// group and division helpers build on: the class's lessons and subjects, its
// class-subject helpers, its division helpers (which make the group helpers), the
// break nodes, the flags that decide the block rules, and the class's view of a
// lesson's certainty. The block, day and lunch network, the class's constraints and
// the group partition are built on top of it by the class model.

#include <string>

#include "engine/model/CHelper.h"

class CAlgoritmus;
class CDelenieHelper;
class CPredmet;
class CSkupina;
class CTrieda;
class CTriedaPredmetHelper;
class CUcitel;

class CTriedaHelper : public CHelper {
    DECLARE_DYNAMIC(CTriedaHelper)
public:
    /// Gathers the class's lessons and subjects, the break nodes, one class-subject helper per
    /// subject and one division helper per division (and the students division when needed).
    CTriedaHelper(CAlgoritmus* pAlgoritmus, CTrieda* pTrieda);

    /// The class-subject helper of the subject; with bCreate a new one when missing.
    CTriedaPredmetHelper* GetTriedaPredmetHelper(CPredmet* pPredmet, bool bCreate);
    /// The division helper of a division index (-1: the students division), or null.
    CDelenieHelper* FindDelenie(int nDelenie) const;

    /// True when the lesson is taught to groups of a division of the class.
    bool IsLessonCertain(CHodina* pHodina) override;
    /// The lesson division's students-part aggregate of the kind.
    CSInteger* GetLessonAggregate(CHodina* pHodina, int nKind) override;
    std::string GetDebugName() const override;

    CAlgoritmus* m_pGenerator;
    CTrieda* m_pTrieda;
    CUcitel* m_pTriedny = nullptr;       ///< the class teacher, or null
    CFastObList m_Delenia;               ///< CDelenieHelper, in creation order
    CFastObList m_TriedaPredmety;        ///< CTriedaPredmetHelper
    CFastObList m_HodinaDelenia;         ///< the lesson divisions of the class (CHodinaDelenieHelper)
    CSkupina* m_pCelaTrieda = nullptr;   ///< the entire-class group
    CFastObList m_Predmety;              ///< distinct subjects of the lessons, first seen first
    CFastObList m_SeminarPredmety;       ///< subjects of the class's seminar lessons (student mode)
    CDelenieHelper* m_pZiaciDelenie = nullptr;  ///< the students division, or null
    CFastObList m_Ziaci;                 ///< student helpers of the class
    bool m_bPoZiakoch = false;           ///< the lunch rule is built per student
    bool m_bAutoBlok = false;            ///< block mode 0
    bool m_bVariableWeeks = false;       ///< some lesson picks its term or week
    bool m_bYearLevel = false;           ///< the block network keeps year-level sums
    bool m_bNoBlok = false;              ///< block mode 2: no block network
    bool m_bGapLimitSet = false;
    int m_nGapLimit = 0;                 ///< the custom field "blokMaxDier", 0 when absent or negative
    bool m_bMultiPeriod = false;         ///< some lesson lasts two or more periods
    CSInteger* m_pPrestavkaPredHodinou = nullptr;       ///< H: 1 after a break of the class
    CSInteger* m_pVelkaPrestavkaPredHodinou = nullptr;  ///< H: 1 after a big break of the class
    CSInteger* m_pBlok = nullptr;        ///< H: the class's block ("Blok"); made by the block network
    bool m_bDayLimitSwitch = false;
    int m_nMaxDays = 16;
};
