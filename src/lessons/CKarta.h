#pragma once
// CKarta: one meeting of a lesson in the week. This is the card's position part:
// its start period, day and week masks and the placed flag; the lesson, room
// slots and forms come with the lesson records.

#include "model/CRokObject.h"

class CHodina;
class CObdobie;

class CKarta : public CRokObject {
    DECLARE_DYNCREATE(CKarta)
public:
    CKarta();
    ~CKarta() override;

    int GetObjectTypeCode() const override { return ObjectTypeCard; }

    int m_nPeriod = -1;            ///< start period index (0 is the zero period); -1 when not placed
    int m_nDays = 0;               ///< day bits of the placement (one bit for a placed card)
    int m_nWeeks = 0;              ///< week bits in which the card takes place
    CHodina* m_pHodina = nullptr;  ///< the card's lesson; not owned
    int m_nPlaced = 0;             ///< 1 when the card stands on the timetable

    bool IsPlaced() const { return m_nPlaced != 0; }

    // --- what position queries need of the card's lesson -----------------------------
    // Null definitions and 0 masks mean "no restriction"; a card without a lesson has none.
    const CObdobie* GetLessonTermDefinition() const;
    const CObdobie* GetLessonTyzdenDefinition() const;
    const CObdobie* GetLessonDenDefinition() const;
    /// The lesson's own choice of terms inside its term definition (0 = none chosen).
    int GetLessonTermsMask() const;
    /// The lesson's length field: the number of periods a card covers minus one.
    int GetLessonLength() const;
};
