#pragma once
// CVztah: a basic card relationship, a rule between the cards of some subjects in
// some classes (or all classes). CVztahRovnomerne holds the parameters of the
// even-distribution kind (4), owned by its relationship.

#include <memory>
#include <string>

#include "core/CXList.h"
#include "lessons/CVztahObject.h"
#include "platform/CObject.h"

class CArchive;
class CFastObList;
class CPredmet;
class CTrieda;
class JSONNode;

/// The kinds of a basic relationship.
enum VztahKind : int {
    VztahNesmuZaSebou = 0,           ///< the subjects must not follow each other
    VztahNesmuVJedenDen = 1,         ///< the subjects must not share a day
    VztahOldKind2 = 2,               ///< old kind, turned into 4 by the loader
    VztahOldKind3 = 3,               ///< old kind, turned into 4 by the loader
    VztahRovnomerne = 4,             ///< even distribution (CVztahRovnomerne)
    VztahMusiaZaSebouAnyOrder = 5,   ///< must follow each other, either order
    VztahMusiaZaSebou = 6,           ///< must follow each other, in list order
    VztahMedziPrestavkami = 7,
    VztahMusiaVJedenDenAnyOrder = 8, ///< must share a day, either order
    VztahMusiaVJedenDen = 9,         ///< must share a day, in list order
    VztahVJedenDenViacTried = 10,
    VztahDeleneMusiaVJedenDen = 11,
    VztahSubjectGroupsTogether = 12,
    VztahPredmetyMusiaNaraz = 13,
    VztahPredmetyTuIstuHodinu = 14,
    VztahOman = 15,
    VztahPrvaAleboPosledna = 16,
    VztahBezBlokov = 17,             ///< the class's block checks leave the subjects' cards out
    VztahKindCount = 18,
};

/// Parameters of the even-distribution kind. Every field is an int32; -1 = no limit.
class CVztahRovnomerne : public CObject {
    DECLARE_DYNCREATE(CVztahRovnomerne)
public:
    CVztahRovnomerne() = default;
    ~CVztahRovnomerne() override;

    int m_bSkupinaKariet = 0;            ///< 0 the variant "#2995", 1 the variant "#2996"
    int m_nMinDni = -1;                  ///< lower limit of days (1-10)
    int m_nMaxDni = -1;                  ///< upper limit of days (1-10)
    int m_nMinHodinDen = -1;             ///< lower limit of periods a day (1-32)
    int m_nMaxHodinDen = -1;             ///< upper limit of periods a day (1-32)
    int m_bCheckDniZaSebou = 1;          ///< 0 the choice "#2997", 1 "#2998"
    int m_bKartyZaSebou = 0;             ///< flag "#2777"
    int m_bCheckCelaMedziDelenymi = 0;   ///< flag "#1347"
    int m_bCheckCelaDelenaNemozuJedenDen = 0;  ///< flag "#1337"
    int m_nPocetKarietPredHodinou = 0;   ///< cards of the rule "#2747" (1-320); 0 = unused
    int m_nPredHodinou = 0;              ///< period of the rule "#2747" (0-32)
    int m_nMinHodinVTriede = -1;         ///< lower limit of periods in the class (0-320)
    int m_nMaxHodinVTriede = -1;         ///< upper limit of periods in the class (0-320)
    /// The subject's own distribution level and importance apply (the generator's default
    /// setting; not stored, not copied, not compared).
    int m_bPodlaPredmetu = 0;

    /// Copies the 13 fields.
    void CopyFrom(const CVztahRovnomerne& other);
    /// The 13 ints in field order, both directions.
    void Serialize(CArchive& ar) override;
    /// The fields as members of the node ("a" for -1 of the day and period limits,
    /// "*" for -1 of the class limits; both read back as -1).
    void ExchangeJson(JSONNode& node, bool bWrite);
    bool operator==(const CVztahRovnomerne& other) const;
    /// True when every lower limit is within its upper limit. Otherwise the first broken pair
    /// (days "#2776", periods a day "#2651", periods in the class "#3000") is put into the
    /// message as the translated caption, a line break and "min > max"; false.
    bool Validate(std::string& message) const;
};

class CVztah : public CVztahObject {
    DECLARE_DYNCREATE(CVztah)
public:
    /// Kind 1, all classes, importance 1, order -1, white, active, table kind 11.
    CVztah();
    /// Empties both lists (the records are not deleted); deletes the even-distribution record.
    ~CVztah() override;

    /// The relationship version written by Serialize.
    static constexpr int kVersion = 5;

    // --- fields -------------------------------------------------------------------
    std::string m_strPopis;         ///< description, rebuilt by UpdateDescription
    CXList m_lstTriedy;             ///< classes (not owning), used when m_bVsetkyTriedy is 0
    CXList m_lstPredmety;           ///< subjects (not owning); their order matters for kinds 6 and 9
    int m_nTyp = VztahNesmuVJedenDen;  ///< VztahKind 0..17; other values are kept as they are
    int m_bVsetkyTriedy = 1;        ///< the rule applies to every class
    int m_bIbaDelene = 0;           ///< kinds 5, 6, 8, 9: only the divided lessons
    std::unique_ptr<CVztahRovnomerne> m_pRovnomerne;  ///< kind 4's parameters (always there for kind 4)
    int m_nOmanParam1 = -1;         ///< kind 15: -1 unset, 0 the "#4262" choice, 1-60 a number
    int m_nOmanParam2 = -1;         ///< kind 15: as the first
    int m_nPrvaAleboPosledna = 0;   ///< kind 16: 0, 1 or 2

    /// Creates the even-distribution record when it is missing; returns it.
    CVztahRovnomerne& EnsureRovnomerne();
    /// Sets the kind; kind 4 gets its even-distribution record.
    void SetTyp(int nTyp);
    /// The class is covered: the all-classes flag is set or the class is listed.
    bool CoversTrieda(const CTrieda* pTrieda) const;

    // --- forms --------------------------------------------------------------------------
    /// Binary form (relationship version 5; older versions and formats are converted on load).
    void Serialize(CArchive& ar) override;
    /// The "cardrelationships" JSON form (without the common record keys).
    void ExchangeJson(JSONNode& node, bool bWrite) override;

    // --- texts --------------------------------------------------------------------------
    /// The kind's name; "???" for a kind outside 0..17.
    std::string GetInfoText() const override;
    std::string GetTypeText() const override { return GetInfoText(); }
    std::string GetConditionText() const override { return GetClassesText(m_bVsetkyTriedy != 0); }
    std::string GetObjectsText() const override;
    std::string GetSubjectsText() const override;
    /// Translated "#1868" when bAll, else the classes' short names joined with ", ".
    std::string GetClassesText(bool bAll) const;
    /// Subjects text, "  -  ", classes text, "  -  ", kind name, and " - " with the parameters text when any.
    void UpdateDescription();
    /// The kind's name for a kind number (kind 4 needs the record's variant flag).
    static std::string GetKindName(int nTyp, bool bSkupinaKariet);

    // --- operations -----------------------------------------------------------------------
    bool Contains(const CMHodina& descriptor) const override;
    void CopyFrom(const CVztahObject& other) override;
    /// The lessons of the subjects that have a covered class and the subjects' course
    /// requests of students of covered classes, subject by subject.
    void CollectGenerateObjects(CFastObList& out) override;
    /// The covered classes: every class of the year when all classes, else the list.
    void CollectCoveredTriedy(CFastObList& out) const;
    /// Takes the record out of the subjects (classes) list; true when it was there.
    bool RemoveRecord(const CObject* pRecord);
};
