#pragma once
// CVztahAdv: an advanced card relationship, a typed rule over the cards chosen by
// teachers, classes (or single students), subjects and rooms, narrowed to positions
// and kinds of classes, and for some types set against a second set of cards (side B).
// The rule type (0..80, 81 = none chosen) says what must hold, two parameters carry its
// limits and the apply-to value names the unit the rule is counted for.
//
// An all-flag and its list are kept independently: while the flag is set the list is
// kept and stored but texts, tests and the constraints go by the flag alone. The lists
// point to records of the year and never own them; the two position grids are owned.

#include <memory>
#include <string>

#include "core/CXList.h"
#include "lessons/CVztahObject.h"
#include "records/CVolno.h"

class CArchive;
class CFastObList;
class CMHodina;
class CObList;
class CRok;
class JSONNode;

class CVztahAdv : public CVztahObject {
    DECLARE_DYNCREATE(CVztahAdv)
public:
    static constexpr int kTypeCount = 82;  ///< types 0..81
    static constexpr int kTypeNone = 81;   ///< no type chosen yet
    static constexpr int kApplyToCount = 15;  ///< apply-to values 0..14

    /// The defaults of the field table; the position grids do not exist until SetOwner.
    CVztahAdv();
    /// Frees both grids and empties the lists (never deleting the listed records).
    ~CVztahAdv() override;

    // --- fields ---------------------------------------------------------------------
    /// The unit the rule is counted for, 0..14: 0 teachers, 1 classes, 2 the school,
    /// 3 classes (second form), 4 rooms, 5 students, 6 grades, 10 subjects, ...
    int m_nApplyTo = 0;
    int m_bAllUcitelA = 1;           ///< side A means every teacher
    CXList m_lstUcitelA;             ///< teachers of side A (CUcitel)
    int m_bAllUcitelB = 1;
    CXList m_lstUcitelB;             ///< teachers of side B
    int m_bAllTriedaA = 1;
    CXList m_lstTriedaA;             ///< classes of side A (CTrieda)
    int m_bAllTriedaB = 1;
    CXList m_lstTriedaB;
    int m_bAllPredmetA = 1;
    CXList m_lstPredmetA;            ///< subjects of side A (CPredmet)
    int m_bAllPredmetB = 1;
    CXList m_lstPredmetB;
    int m_nFilterA = 0;              ///< class-filter bit set of side A; 0 = every class
    int m_nFilterB = 0;
    int m_bAllUcebne = 1;
    CXList m_lstUcebne;              ///< rooms (CUcebna)
    int m_bZiaci = 0;                ///< side A is a list of single students instead of classes
    CXList m_lstZiaci;               ///< students (CZiak), used when m_bZiaci is set
    std::unique_ptr<CVolno> m_pPositionsA;  ///< positions side A covers (kind 5); null until SetOwner
    std::unique_ptr<CVolno> m_pPositionsB;  ///< the same for side B
    int m_nType = kTypeNone;         ///< the rule type 0..81
    int m_nParam1 = 0;
    int m_nParam2 = 0;
    std::string m_strCaption;        ///< display caption, rebuilt by BuildCaption

    // --- ownership ------------------------------------------------------------------
    /// Makes the relationship a record of the year: new empty position grids of kind 5
    /// owned by it (replacing any), table kind 12.
    void SetOwner(CRok* pRok);
    /// The year's list readers give the owner this way; a year goes to SetOwner.
    void AttachOwner(CObject* pOwner) override;

    // --- forms ----------------------------------------------------------------------
    /// Binary form, gated by the document format version.
    void Serialize(CArchive& ar) override;
    /// The "cardrelationships" JSON form (without the common record keys).
    void ExchangeJson(JSONNode& node, bool bWrite) override;

    // --- texts ----------------------------------------------------------------------
    /// Importance text, " - " when it is not empty, then the type name.
    std::string GetInfoText() const override;
    /// GetInfoText, ": " and param1 when shown, " / " and param2 when not 0.
    std::string GetTypeText() const override;
    /// The condition text of the apply-to value.
    std::string GetConditionText() const override;
    /// Teachers and classes of both sides.
    std::string GetObjectsText() const override;
    /// Subjects of both sides.
    std::string GetSubjectsText() const override;
    /// Translated "#1300" when all teachers A, else their short names.
    virtual std::string GetTeachersText() const;
    /// The same for side B.
    virtual std::string GetTeachers2Text() const;
    /// Single students' names (1..3), the "#3381" count form, or the classes A text.
    std::string GetStudentsText() const;
    /// Rebuilds m_strCaption: teachers A (subjects A for type 2), " - ", the type name.
    void BuildCaption();

    // --- operations -----------------------------------------------------------------
    /// Whether the relationship concerns the descriptor's context class and subject.
    bool Contains(const CMHodina& descriptor) const override;
    /// Copies every rule field of another advanced relationship (nothing for other kinds).
    void CopyFrom(const CVztahObject& other) override;
    /// The relationship itself: its cards are generated.
    void CollectGenerateObjects(CFastObList& out) override;
    /// Empties the list and fills it with the subjects of side A (B): every subject of
    /// the year when the side's all-flag is set, else the side's list.
    void GetSubjects(CFastObList& out, bool bSideB) const;
    /// Takes a deleted teacher, class, subject, room or student out of every list and
    /// rebuilds the caption; true when it was in one.
    bool RemoveRecord(const CObject* pRecord);

    // --- the type and apply-to tables ---------------------------------------------------
    /// Translated name of a type; empty for 81 and numbers outside 0..80.
    static std::string GetTypeName(int nType);
    /// Translated name of an apply-to value; "???" and the number outside 0..14.
    static std::string GetApplyToName(int nApplyTo);
    /// Translated label of param1; empty for most types.
    static std::string GetParamLabel(int nType);
    /// Translated description shown beside param2 (types 10 and 11).
    static std::string GetTypeDescription(int nType);
    /// The constraint engine's check kind of a type, or -1.
    static int GetCheckKind(int nType);
    /// The check type a rule type builds through the check factory (8 for type 10), or -1.
    static int GetCheckType(int nType) { return GetCheckKind(nType); }
    /// The type has a side B (44 and 45: subjects B only).
    static bool HasSideB(int nType);
    /// The type has no full side A (no apply-to, filter A, positions, teachers A).
    static bool HasNoSideA(int nType);
    static bool UsesParam1(int nType);
    static bool UsesParam2(int nType);
    static bool UsesPositions(int nType);
    /// Rooms are used for every type with apply-to 4 and always for 39, 50 and 51.
    static bool UsesUcebne(int nType, int nApplyTo);
    /// The type text shows param1 even when it is 0.
    static bool AlwaysShowsParam1(int nType);

private:
    /// Fresh position grids of kind 5 owned by this relationship.
    void CreatePositionGrids();
};

/// The short names of the list's records joined by ", " (empty for an empty list).
std::string JoinShortNames(const CObList& list);
