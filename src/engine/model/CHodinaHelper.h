#pragma once
// CHodinaHelper: the solver helper of one lesson. It creates the helpers of the
// lesson's cards and room slots, the lesson's term variable when the lesson can take
// one of several terms, and its divisions (one per division of the classes its
// groups belong to). It keeps the lesson-level nodes (allowed terms, weeks and days,
// forbidden positions, placed and unplaced cards, assigned students), decides how
// the aggregates of the lesson's area are built, and makes the lesson's own
// constraints.
//
// Also here: CHodinaHelperPotrebnaUcebna (one room slot of the lesson: its rooms,
// their quality levels and the set of rooms it needs) and CParameterHodinaTerm (the
// lesson's term variable: an option of the terms definition).

#include <array>
#include <string>
#include <vector>

#include "engine/expressions/CMicroHelper.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/model/CParameter.h"

class CAlgoritmus;
class CDelenieHelper;
class CHodinaDelenieHelper;
class CHodinaHelperPotrebnaUcebna;
class CMnozinaUcebniHelper;
class CObdobie;
class CParameterHodinaTerm;
class CPredmet;
class CPredmetHelper;
class CSIntegerSumBool;
class CTriedaHelper;

/// The network's term mask of a lesson whose term is not chosen (key 0): a bit above every
/// term of a year, so that the lesson's cards cover nothing.
inline constexpr int kHodinaNoTermMask = kHodinaPlacementNoTerm;

class CHodinaHelper : public CHodinaPlacementBase {
    DECLARE_DYNAMIC(CHodinaHelper)
public:
    static constexpr int kMaxRoomSlots = 7;

    /// Builds the whole helper; the subject, room and class helpers must exist.
    CHodinaHelper(CAlgoritmus* pAlgoritmus, CHodina* pHodina);
    ~CHodinaHelper() override;

    // --- operations ----------------------------------------------------------------------
    /// The term key the lesson uses (0: none). A change takes every placed card away and puts
    /// it back under the new key; the same key notifies nobody.
    void SetTerm(int nKey);
    /// Appends the term variable, then each card's variables, each once.
    void CollectParameters(CFastObList& list);
    /// The lesson's division of the class helper, or null.
    CHodinaDelenieHelper* FindHodinaDelenieForClass(const CTriedaHelper* pTrieda) const;
    /// The class's division helper behind that lesson division, or null.
    CDelenieHelper* FindDivisionForClass(const CTriedaHelper* pTrieda) const;
    /// The own area's aggregate of a kind family at a level.
    CSInteger* GetAggregateAtLevel(int nKind, int nLevel);
    /// The lesson's own constraints (model build, constraint phase).
    void CreateLessonConstraints();
    /// The room-slot helper of a slot, or null.
    CHodinaHelperPotrebnaUcebna* GetRoomSlot(int nSlot) const;
    /// Converts week, day and period into a card position value (negative when the
    /// position is not among the options: the week-and-day part then counts as 0).
    int PositionIndexOf(int nWeekKey, int nDayKey, int nPeriod) const;
    /// P: the start periods a card of the lesson can take.
    int GetStartPeriodCount() const;
    /// The big-break node the lesson's double cards must not span.
    CSInteger* GetBigBreakNode() const;

    // --- virtual operations ----------------------------------------------------------------
    void Describe(SDumpLinks& request) override;
    std::string GetDebugName() const override;
    /// The subject's time off.
    CVolno* GetVolno() const override;
    void CreateAggregate(CPlocha& plocha, int nKind) override;
    void CollectLinkedHelpers(CFastObList& list) override;

    // --- fields ------------------------------------------------------------------------------
    // Kept in the network's base: the lesson (m_pHodina), the lesson partition
    // (m_pPositionPartition), the choice level (m_nCalendarLevel), the duration (m_nLength),
    // the term node (m_TermNode), the teacher helpers (m_UcitelHelpers), the room helpers
    // (m_Ucebne), the card helpers (m_Karty), the forbidden positions (m_pZakazane) and the
    // quick-check areas (m_PlacementPlochy).
    CAlgoritmus* m_pGenerator;
    const CObdobie* m_pTermsDef = nullptr;
    const CObdobie* m_pWeeksDef = nullptr;
    const CObdobie* m_pDaysDef = nullptr;
    int m_nCardKind = -1;                ///< 100 or 101: every term and week on one day; -1 otherwise
    CObject* m_pSeminarHelper = nullptr; ///< the class-seminar helper of the lesson, or null
    std::string m_sLessonName;           ///< GetLessonDebugName, made once for the lesson, its cards and divisions
    CPredmet* m_pPredmet = nullptr;
    CPredmetHelper* m_pPredmetHelper = nullptr;
    int m_nCount = 0;                    ///< cards per week
    int m_nExtraPeriods = 0;             ///< duration - 1
    int m_nDaysPerCard = 1;
    int m_nWeeksPerCard = 1;
    int m_nTermsPerCard = 1;
    int m_nRoomSlotCount = 0;            ///< 0..7
    std::array<CHodinaHelperPotrebnaUcebna*, kMaxRoomSlots> m_aRoomSlots{};
    bool m_bSharedPosition = false;      ///< two cards of the lesson may share a position
    int m_nTerm = 0;                     ///< the term key in use; 0 none
    CParameterHodinaTerm* m_pTermVariable = nullptr;
    CFastObList m_BudovaHelpers;         ///< buildings of the room helpers, each once
    CFastObList m_DelenieHelpers;        ///< the lesson's CHodinaDelenieHelper objects
    CFastObList m_StudentLinks;          ///< filled by the student helpers
    CFastObList m_SingleRooms;           ///< rooms that are the only room of a slot (CUcebna)
    CSInteger* m_pMoznyTConst = nullptr;  ///< T: 1 in the terms of the options ("MoznyT")
    CSInteger* m_pWeekConst = nullptr;
    CSInteger* m_pDayConst = nullptr;
    CSInteger* m_pMoznyD = nullptr;
    CSInteger* m_pCountNode = nullptr;   ///< Y: the card count
    CSIntegerSumBool* m_pForbidden = nullptr;  ///< H: >= 1 where the lesson may not be
    CSIntegerSum* m_pPlaced = nullptr;   ///< "UmiestnenychKarietY"
    CSInteger* m_pUnplaced = nullptr;    ///< "NeumiestnenychKarietY"
    CSIntegerSum* m_pGroupSizes = nullptr;
    CSIntegerSum* m_pStudentTotal = nullptr;  ///< the groups' sizes plus the assigned students
    /// Y: the students assigned to the lesson as a section ("PridelenychZiakov"), a source of
    /// the student total; made on first use (only a year with students' choices of sections
    /// fills it: elsewhere it was two nodes a lesson that stayed 0).
    CSIntegerSumBool* GetAssignedStudents();
    /// Y: the aggregate kind PAK_CELKOVO_ZIAKOV_MAXNEUMIESTNENYCH; made on first use.
    CSIntegerSumBool* GetStudentsSecond();

private:
    CSIntegerSumBool* m_pAssignedStudents = nullptr;
    CSIntegerSumBool* m_pStudentsSecond = nullptr;

    void BuildDivisions();
    void BuildTerm();
    void BuildCalendarNodes();
    void BuildForbidden();
    /// Every term of the year (a lesson without a terms definition).
    int FullMaskOfTerms() const;
    CSInteger* BuildMostUnplacedPerWeek(CPlocha& plocha);
    CSInteger* Multiply(CSInteger* pSource, int nFactor, int nLevel);
};

/// One room slot of a lesson.
class CHodinaHelperPotrebnaUcebna : public CMicroHelper {
    DECLARE_DYNAMIC(CHodinaHelperPotrebnaUcebna)
public:
    /// Enters itself in the lesson's slots, finds or makes the set of its rooms and lists
    /// the lesson with each room.
    CHodinaHelperPotrebnaUcebna(CHodinaHelper* pHodinaHelper, int nSlot);
    ~CHodinaHelperPotrebnaUcebna() override;

    void Describe(SDumpLinks& request) override;
    std::string GetDebugName() const override;
    /// The quality level (1..4) of a room helper of the slot; 0 when it is not one of them.
    int GetQualityLevel(const CObject* pUcebnaHelper) const;

    CAlgoritmus* m_pGenerator;
    CHodina* m_pHodina;
    CHodinaHelper* m_pHodinaHelper;
    int m_nSlot;
    CFastObList m_Ucebne;                ///< the slot's rooms (CUcebna) as the lesson lists them
    CFastObList m_UcebnaHelpers;         ///< their distinct room helpers, in that order
    int m_nCount = 0;                    ///< the number of room helpers
    std::vector<int> m_aPriorita;        ///< quality level per room helper: 1 best .. 4 emergency
    int m_nMinPriorita = 1;
    int m_nMaxPrioritaBezZlavy = 3;
    bool m_bPrioritaRozne = false;       ///< some room's level differs from the first one's
    bool m_bNadMaximum = false;          ///< some room's level is above 3
    CMnozinaUcebniHelper* m_pMnozina = nullptr;
};

/// The term of a lesson that may take one of several terms (type 4).
class CParameterHodinaTerm : public CParameter {
    DECLARE_DYNAMIC(CParameterHodinaTerm)
public:
    explicit CParameterHodinaTerm(CHodinaHelper* pHodinaHelper);

    /// The number of options of the terms definition.
    int ComputeValueCount() const override;
    /// The option of the helper's term key; -1 when the key is 0 or no option.
    int GetDocumentValue() const override;
    /// The helper's SetTerm with the option's key (0 for a negative value).
    void ApplyToDocument(int nValue) override;
    /// The term's name, or "nepridelene", then ":" and the value.
    std::string GetValueText(int nValue) const override;

    CHodinaHelper* m_pHodinaHelper;
    const CObdobie* m_pTermsDef;
};
