#pragma once
// CParameterKartaPozicia: where a card stands, one value per (week option, day option,
// start period): value = (week option x D + day option) x P + (period - the first
// period in use), where P = the periods in use minus the lesson's extra periods. A
// negative value leaves the card unplaced. Its penalty test judges a tentative value
// through the checks of the areas the card surely belongs to and of its rooms.

#include <string>
#include <vector>

#include "engine/model/CParameter.h"

class CKartaHelper;
class CObdobie;

class CParameterKartaPozicia : public CParameter {
    DECLARE_DYNAMIC(CParameterKartaPozicia)
public:
    /// The variable of the card ("KartaPozicia: " and the card's name), owned by the card
    /// helper, initialised.
    explicit CParameterKartaPozicia(CKartaHelper* pKartaHelper);

    /// W x D x P.
    int ComputeValueCount() const override;
    /// -1 while the card helper is unplaced, else the value of its place.
    int GetDocumentValue() const override;
    /// Moves the card helper (a negative value unplaces it).
    void ApplyToDocument(int nValue) override;
    /// 0 while assigned or for a negative value; 1000003 when another card of the lesson
    /// holds the value; 0 while the lesson has no term; otherwise the largest placement answer
    /// of the lesson's quick-check areas and of the current rooms' areas.
    int GetValuePenalty(int nValue) override;
    /// GetValuePenalty's tests in the same order, ending at the first answer above the bound.
    bool ValuePenaltyExceeds(int nValue, int nBound) override;
    /// "neumiestnena", or week name ":" day name ":" period; then "(" value ")".
    std::string GetValueText(int nValue) const override;
    /// Adds the card's length at its day and start period to an analysis node (0 classes,
    /// 1 teachers, 2 rooms), in every term and week.
    void MarkValue(int nValue) override;
    /// Compiles GetValuePenalty (while "jit" is on and a compiler is installed): the lesson's
    /// other cards, its quick-check areas (their compiled checks) and the decoding of values
    /// are fixed in the code; the rooms the slots hold are asked when it runs.
    void EmitPenaltyJit() override;
    /// Compiles the free variable's listeners first, then the base steps.
    void CompileJitForCard();

    /// Decodes a value: week key, day key and period; false for a value outside the count.
    bool Decode(int nValue, int& nWeekKey, int& nDayKey, int& nPeriod) const;

    CKartaHelper* m_pKartaHelper;
    const CObdobie* m_pWeeksDef;
    const CObdobie* m_pDaysDef;
    int m_nW;
    int m_nD;
    int m_nP;
    std::vector<int> m_aPenaltyDecode;  ///< the compiled penalty's tables: week keys, day keys, periods per value

private:
    /// ValuePenaltyExceeds' split of the lesson's placement checks for this card: the checks whose
    /// answer at a value is the placement's alone (a strict time-off check of a constant table,
    /// CCheck::MakeTimeOffTable; a constraint that says so, CPodmienkaBase::IsPlacementAnswerFixed),
    /// kept as the largest of their answers per value (made at the value's first test while they
    /// are strict), and the other checks that can answer above 0, asked at every test
    /// (those that can answer no more than a clash first). Made again when a check was registered,
    /// or the lesson's term, the first period in use or the card's length is another.
    struct SFixedAnswers {
        int nMadeAt = -1;               ///< CCheck::GetPlacementRegistrations when made; -1 never
        int nTerm = 0;
        int nFirstPeriod = -1;
        int nLengthMinusOne = -1;
        std::vector<CCheck*> fixedChecks;   ///< answered from the table below while none is tolerant
        std::vector<CCheck*> askedChecks;   ///< the others that can answer above 0, by PlacementAnswerBound rising
        std::vector<int> askedBounds;       ///< their PlacementAnswerBound, in the same order
        std::vector<int> answers;           ///< per value: the largest answer of the fixed checks; -1 not made yet
    };
    SFixedAnswers m_fixed;
    /// m_fixed for the present registrations, term, first period and length.
    [[gnu::always_inline]] SFixedAnswers& FixedAnswers(const std::vector<CCheck*>& checks, int nTerm);
    /// FixedAnswers' making, out of the line of its test (every quick check asks the test).
    [[gnu::noinline]] void MakeFixedAnswers(const std::vector<CCheck*>& checks, int nTerm, int nNow, int nFirst);

    /// Decode's table: week key, day key and period of each value, made at the first decode
    /// (and again when the generator's first period in use is another): a card's every move and
    /// every quick check of the search decode a value, and the divisions cost more than the reads.
    mutable std::vector<int> m_aDecodeTable;
    mutable int m_nDecodeFirstPeriod = -1;
    /// Makes Decode's table for the first period in use. Out of Decode's line: the decode itself
    /// is a few reads, and with the making inline every call paid for its registers.
    [[gnu::noinline]] void MakeDecodeTable(int nFirst) const;
    /// Decode, for this file's own calls (the move's apply and the quick check), inline.
    [[gnu::always_inline]] bool DecodeInline(int nValue, int& nWeekKey, int& nDayKey, int& nPeriod) const;
};

/// The card position value of a week key, day key and period over the definitions (option
/// lists); the week-and-day part counts as 0 when either key is no option; -1 when the
/// period lies outside the start periods.
int PositionIndexOf(const CObdobie* pWeeksDef, const CObdobie* pDaysDef, int nFirstPeriod, int nP, int nWeekKey,
                    int nDayKey, int nPeriod);
