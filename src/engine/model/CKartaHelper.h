#pragma once
// CKartaHelper: the working copy of one card inside the generator. It keeps the
// card's week key, day key, start period and rooms (in the network's card base), owns
// the card's position variable and one room variable per room slot, tells every
// listening node when the card is placed, taken away or changes room, and reads the
// card's stored state from the document.
//
// Also here: CKartaHelperPotrebnaUcebna, one room slot of one card.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/expressions/CPositionServices.h"

class CAlgoritmus;
class CHodinaHelper;
class CHodinaHelperPotrebnaUcebna;
class CKarta;
class CKartaHelperPotrebnaUcebna;
class CObdobie;
class CParameterKartaPozicia;
class CParameterKartaUcebna;
class CSIntegerParameterToInt;
class CUcebnaHelper;

class CKartaHelper : public CKartaPlacementBase {
    DECLARE_DYNAMIC(CKartaHelper)
public:
    /// A helper of the card of the lesson helper: its variables, its room slots; a locked
    /// card reads its place from the document and its variables are locked.
    CKartaHelper(CHodinaHelper* pHodinaHelper, CKarta* pKarta);
    ~CKartaHelper() override;

    // --- operations ----------------------------------------------------------------------
    /// Moves the card: a placed card is taken away first (code 2 to every listener and room),
    /// then placed (code 1) unless the day key is 0. The same place changes nothing.
    void SetPosition(int nWeekKey, int nDayKey, int nPeriod);
    /// Changes the room of a slot: code 2 to the room listeners, the old room loses the card,
    /// the new one gets it, code 1 to the room listeners (only while the card is placed).
    void SetRoom(int nSlot, CUcebnaHelper* pUcebna);
    /// The variables from the card's stored state.
    void ReadFromDocument();
    /// Appends the position variable, each room variable and the lesson's term variable,
    /// each once.
    void CollectParameters(CFastObList& list);
    /// Kind 0 the card's "Pos" node; 9, 10, 11, 12 its sums at D, W, T, Y; others null.
    CSInteger* GetCardNode(int nKind);
    /// Registers a node for placement events (code 1 at once when placed).
    void AddPositionListener(CScriptObject* pNode);
    /// 1 where the card is in the room (a CUcebna or its helper): the sum of the room
    /// variables' value nodes of that room, registered as "Classroom=" and the short name.
    CSInteger* GetInRoomNode(CObject* pUcebna) override;
    /// Whether the card occupies the cell (mode 0 any period of the card, >0 the last, <0 the first).
    bool CoversCell(int nTerm, int nWeek, int nDay, int nPeriod, int nMode) const;
    /// The room of a slot, or null.
    CUcebnaHelper* GetRoom(int nSlot) const;
    CKartaHelperPotrebnaUcebna* GetRoomSlot(int nSlot) const;
    int GetWeekKey() const { return m_nWeekMask; }
    int GetDayKey() const { return m_nDayMask; }
    int GetPeriod() const { return m_nFirstPeriod; }
    /// How many of the cards sharing a teacher with this card stand on the day right before or
    /// after the given place (each adjacent card of each shared teacher counts once); the
    /// search's "valuecompact" value order reads it. The card itself is not counted. With
    /// pSameDay, also the number of those cards on the same day and week at all. nCounted says
    /// which teachers count: TeacherMatesAll every one, TeacherMatesGaps those with a limit of
    /// gaps (a week's or a day's, their own or the year's), TeacherMatesWeekGaps those with a
    /// limit of gaps a week. -1 when no other card shares a counted teacher.
    int CountTeacherNeighbours(int nWeekKey, int nDayKey, int nPeriod, int* pSameDay = nullptr, int nCounted = TeacherMatesAll);
    /// CountTeacherNeighbours at the place of value nValue of the card's own position variable,
    /// for a caller that counts many values while the cards stand still: nEpoch names such a
    /// stretch (NextValueOrderEpoch; 0 none). From the second count of an epoch on, every value's
    /// count is read from a table made once for the epoch (the teachers' placed cards walked
    /// once per week and day option, not once per value).
    int CountTeacherNeighboursAt(int nValue, std::uint64_t nEpoch, int* pSameDay = nullptr,
                                 int nCounted = TeacherMatesAll);
    /// A new epoch for CountTeacherNeighboursAt, never 0 and never given twice in the process.
    static std::uint64_t NextValueOrderEpoch();
    /// Whether the card at the given place leaves a hole in its class's day: the period right
    /// after it on that day is free for the card's groups, the card itself could start there
    /// (its penalty there at most nBound), and no other unplaced card of those groups can (the
    /// search's "valuehole" value order reads it). The cards of the groups are those of the
    /// lessons sharing an area of one card a period with the card's lesson in its classes; a
    /// place whose card ends the day's last period leaves no hole.
    bool LeavesClassHole(int nWeekKey, int nDayKey, int nPeriod, int nBound);
private:
    void MakeTeacherMates(int nCounted);
    void MakeNeighbourTable(int nValues, int nPeriods);
public:
    static constexpr int TeacherMatesAll = 1;
    static constexpr int TeacherMatesGaps = 2;
    static constexpr int TeacherMatesWeekGaps = 3;

    // --- virtual operations ----------------------------------------------------------------
    void Describe(SDumpLinks& request) override;
    std::string GetDebugName() const override;
    void AddPlacementListener(CScriptObject* pNode) override { AddPositionListener(pNode); }

    // --- fields ------------------------------------------------------------------------------
    // The week key, day key and period are the network base's m_nWeekMask, m_nDayMask and
    // m_nFirstPeriod; the position listeners its m_lstNodes, the room listeners its
    // m_lstRoomNodes, each slot's room its m_RoomSlots.
    CAlgoritmus* m_pGenerator;
    CKarta* m_pKarta;
    CHodinaHelper* m_pHodinaHelper;
    int m_nIndex;                        ///< place in the generator's card helpers
    int m_nExtraPeriods;
    int m_nCardKind;
    int m_nSingleDay = -1;               ///< the day of a one-day key, else -1
    int m_nCached = -1;                  ///< reset whenever a position node registers
    CParameterKartaPozicia* m_pPozicia = nullptr;
    const CObdobie* m_pWeeksDef;
    const CObdobie* m_pDaysDef;
    int m_nRoomSlotCount = 0;
    std::array<CKartaHelperPotrebnaUcebna*, 7> m_aRoomSlots{};
    std::vector<CKartaHelper*> m_aTeacherMates;  ///< the other cards sharing a teacher, one entry per shared teacher
    int m_nTeacherMatesMode = 0;                 ///< m_aTeacherMates made for: 0 not yet, else the nCounted it was made for
    /// CountTeacherNeighboursAt's table: each value's count, then each week and day option's
    /// cards on that day; valid for m_nNeighbourEpoch once m_bNeighbourTable is set.
    std::vector<int> m_aNeighbourTable;
    std::uint64_t m_nNeighbourEpoch = 0;
    int m_nNeighbourAsks = 0;  ///< counts of m_nNeighbourEpoch so far (the first one is made directly)
    bool m_bNeighbourTable = false;
    /// The table as made in an earlier epoch: for its value count and first period, with each
    /// mate's week key, day key and first period then (three entries a mate). A later epoch
    /// whose mates all stand there takes it as it is.
    bool m_bNeighbourTableKept = false;
    int m_nNeighbourTableValues = 0;
    int m_nNeighbourTableFirst = -1;
    std::vector<int> m_aNeighbourMatesSeen;
    std::vector<CKartaHelper*> m_aClassMates;    ///< the other cards of the lessons sharing a class area with this card's
    bool m_bClassMatesMade = false;
};

/// One room slot of one card.
class CKartaHelperPotrebnaUcebna : public CObject {
    DECLARE_DYNAMIC(CKartaHelperPotrebnaUcebna)
public:
    CKartaHelperPotrebnaUcebna(CKartaHelper* pKartaHelper, int nSlot);

    /// The slot's current room, or null.
    CUcebnaHelper* GetRoom() const;
    /// Y: the quality level (1..4) of the room the card uses in the slot, 0 for none; built
    /// on first use.
    CSInteger* GetParameterToIntNode();

    CKartaHelper* m_pKartaHelper;
    CKarta* m_pKarta;
    CHodinaHelperPotrebnaUcebna* m_pPotrebna;
    int m_nSlot;
    CAlgoritmus* m_pGenerator;
    CParameterKartaUcebna* m_pParameter = nullptr;
    CSIntegerParameterToInt* m_pQuality = nullptr;
};
