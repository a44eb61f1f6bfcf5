#pragma once
// The basic card relationships as constraints: the cards of some subjects must not
// follow each other, must not share a day, must follow each other, must share a day,
// divided lessons must share a day, cards must be first or last of the day, cards
// must sit between the same breaks, and the subject sets that run at the same time.
// One constraint is made per class (or per class and subject, or per relationship for
// the whole school), as each builder below says.

#include <vector>

#include "engine/model/CPodmienka.h"

class CDelenieHelper;
class CTriedaHelper;
class CTriedaPredmetHelper;
class CVztah;

/// The base of the relationship constraints: the relationship and the helper it was built for.
class CPodmVztahTriedy : public CPodmienka {
    DECLARE_DYNAMIC(CPodmVztahTriedy)
public:
    /// Settings page "vztah", settings object the relationship.
    CPodmVztahTriedy(CMiniHelper* pHelper, CVztah* pVztah);

    CVztah* m_pVztah;
};

/// Cards of the subjects must not follow each other (type 57 per group).
class CPodmVztahNesmuZaSebou : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahNesmuZaSebou)
public:
    CPodmVztahNesmuZaSebou(CTriedaHelper* pTrieda, CVztah* pVztah);
};

/// Cards of different subjects must not share a day (type 34 per group, allowed 1).
class CPodmVztahNesmuVJedenDen : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahNesmuVJedenDen)
public:
    CPodmVztahNesmuVJedenDen(CTriedaHelper* pTrieda, CVztah* pVztah);
    /// Clears the details text.
    void ReportErrors(CChybaItem& item) override;

    CFastObList m_lstPlochy;  ///< the subject areas (CPlocha)
};

/// Cards of the two subjects must follow each other (type 41; 42 in list order).
class CPodmVztahMusiaZaSebou : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahMusiaZaSebou)
public:
    CPodmVztahMusiaZaSebou(CTriedaHelper* pTrieda, CVztah* pVztah);

    bool m_bAnyOrder;  ///< kind 5
};

/// Cards of the two subjects must share a day (type 51; kind 9 also 44).
class CPodmVztahMusiaVJedenDen : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahMusiaVJedenDen)
public:
    CPodmVztahMusiaVJedenDen(CTriedaHelper* pTrieda, CVztah* pVztah);

    bool m_bAnyOrder;  ///< kind 8
};

/// The divided cards of one class and subject must share a day (type 51 over the groups).
class CPodmVztahDeleneMusiaVJedenDen : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahDeleneMusiaVJedenDen)
public:
    CPodmVztahDeleneMusiaVJedenDen(CTriedaPredmetHelper* pHelper, CVztah* pVztah);
    /// With problem kinds, a row for the divided cards.
    void ReportErrors(CChybaItem& item) override;

    CPlocha* m_pDelenePlocha = nullptr;  ///< the divided cards
};

/// Cards of the subjects are the first (0), the last (1) or either (2) of the class's day.
class CPodmVztahPrvaAleboPosledna : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahPrvaAleboPosledna)
public:
    CPodmVztahPrvaAleboPosledna(CTriedaHelper* pTrieda, CVztah* pVztah);
    /// A row for the subjects' cards, marked where the check is violated.
    void ReportErrors(CChybaItem& item) override;

    CFastObList m_lstPredmety;  ///< the relationship's subjects
    CCheck* m_pCheck = nullptr;
    CPlocha* m_pOwnPlocha = nullptr;  ///< the class's cards of the subjects
};

/// Cards of the subjects in all the classes stand between the same breaks (kind 7) or on
/// the same days (kind 10): one constraint per relationship for the whole school.
class CPodmVztahMedziPrestavkami : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahMedziPrestavkami)
public:
    CPodmVztahMedziPrestavkami(CHelper* pRoot, CVztah* pVztah);
    /// A row per group with its cards.
    void ReportErrors(CChybaItem& item) override;

    CFastObList m_lstSegmenty;  ///< H: 1 inside a time segment between breaks
    CFastObList m_lstPlochy;    ///< the group areas
    CFastObList m_lstSucty;     ///< D: per segment, the groups' cards
    CFastObList m_lstFiltre;    ///< D: per group and segment (group-major), others' cards where it has none
};

/// The groups of a division have their cards of the subjects at the same positions: a week's
/// distinct starting positions at most what the largest group needs (kind 12).
class CPodmTriedaVztahSubjectGroupsTogether : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmTriedaVztahSubjectGroupsTogether)
public:
    CPodmTriedaVztahSubjectGroupsTogether(CTriedaHelper* pTrieda, CVztah* pVztah, CDelenieHelper* pDelenie);
    /// A row for the division's cards, and one for the class marked where the check counts.
    void ReportErrors(CChybaItem& item) override;

    CCheck* m_pCheck = nullptr;
    CPlocha* m_pPlocha = nullptr;    ///< the division's cards of the subjects
    CSInteger* m_pTarget = nullptr;  ///< W: the starting positions the groups need
};

/// Subjects that must run at the same time in a set of classes (kind 13; type 9 check).
class CPodmVztahPredmetyMusiaNaraz : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahPredmetyMusiaNaraz)
public:
    CPodmVztahPredmetyMusiaNaraz(CHelper* pRoot, CVztah* pVztah);

    int m_nParameter = 1;  ///< the largest weekly target count of the classes, at least 1
};

/// Subjects in the same period inside one class (kind 14; type 61 check).
class CPodmVztahPredmetyTuIstuHodinu : public CPodmVztahTriedy {
    DECLARE_DYNAMIC(CPodmVztahPredmetyTuIstuHodinu)
public:
    CPodmVztahPredmetyTuIstuHodinu(CTriedaHelper* pTrieda, CVztah* pVztah);
};

/// The class's relationships of the first pass (kinds 1, 0, 12, 14, 16).
void AddVztahConstraintsFirstPass(CTriedaHelper* pTrieda);
/// The class's relationships of the second pass (kinds 5, 6, 8, 9).
void AddVztahConstraintsSecondPass(CTriedaHelper* pTrieda);
/// Kind 11 for one class-subject helper.
void AddVztahDeleneConstraints(CTriedaPredmetHelper* pHelper);
/// The school-wide relationships (kinds 7, 10 and 13), unless the relations group is off.
void AddVztahSchoolConstraints(CAlgoritmus* pAlgoritmus);
