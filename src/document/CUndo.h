#pragma once
// Undo and redo by snapshots of the placement state. A snapshot holds, for every
// lesson, its terms choice and the position, lock flag and rooms of each card
// and the year's supervision duties (where, whose, locked). Everything else of the year is outside the snapshots and
// never changed by undo or redo, with one exception: the lessons the history made
// itself (a teacher's marker typed by its key, CUndo::NoteMadeLesson) and the course
// sections it put students into (CUndo::NoteMadeSection). A snapshot lists those of them
// the year holds with what it takes to make them again, so a step takes such a lesson
// away or brings it back with its card, and takes a student out of such a section or puts
// the student back.
//
// Code that changes placements calls CUndo::Checkpoint after the change; an
// operation that makes many changes holds a CUndoBatch so that the whole
// operation becomes one step.
//
// Records are saved by record id, never by address: a snapshot outlives the
// records it names, and an id is looked up again (and must name exactly one
// record) when the snapshot is restored.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CFastObList.h"
#include "platform/CObject.h"

class CHodina;
class CPredmet;
class CRok;
class CTerm;
class CTyzden;
class CUcitel;
class ITriedyView;
struct SUndoRecordIndex;

/// One saved record: its kind and a run of 32-bit integers.
///
/// A lesson (kind 8): lesson id, card count, room-slot count, terms choice, then per
/// card of its card list the placed flag (0/1) and, for a placed card, the lock flag,
/// weeks mask, days mask, period and one room id per slot (0 = none).
class CUndo_SavedObject : public CObject {
    DECLARE_DYNAMIC(CUndo_SavedObject)
public:
    static constexpr int kKindLesson = 8;
    static constexpr int kKindDuty = 33;
    /// A lesson the history made (SUndoMadeLesson's values); a restore does not write it.
    static constexpr int kKindMadeLesson = 9;
    /// A course section the history put a student into (SUndoMadeSection's values).
    static constexpr int kKindMadeSection = 10;

    CUndo_SavedObject() = default;
    CUndo_SavedObject(int nKind, std::vector<std::int32_t> values) : m_nKind(nKind), m_Values(std::move(values)) {}

    int m_nKind = 0;
    std::vector<std::int32_t> m_Values;

    void SetValues(const std::vector<std::int32_t>& values) { m_Values = values; }
    bool Equals(const CUndo_SavedObject& other) const {
        return m_nKind == other.m_nKind && m_Values == other.m_Values;
    }

    /// The saved values of a lesson.
    static CUndo_SavedObject* SaveLesson(const CHodina& hodina);
    /// The year's supervision duties (kind 33): their count, then per duty its term, week,
    /// day, index, break flag, place id, teacher id (0 = none), lock flag and number.
    static CUndo_SavedObject* SaveDuties(const CRok& rok);

    /// Checks (bApply false) or writes back (bApply true) the saved state. False when the
    /// record no longer fits: it is gone or its id is ambiguous, its card or slot count
    /// changed, a saved position or room is no longer allowed, or the values are damaged.
    /// The grid view (may be null) repaints what changes. The index of the year's records
    /// by id is built when none is given.
    bool Restore(CRok& rok, ITriedyView* pView, bool bApply, const SUndoRecordIndex* pIndex = nullptr) const;

private:
    bool RestoreLesson(CRok& rok, ITriedyView* pView, bool bApply, const SUndoRecordIndex& index) const;
    /// The duty list takes the saved length and values (a place or teacher that is gone does not fit).
    bool RestoreDuties(CRok& rok, ITriedyView* pView, bool bApply) const;
};

/// A lesson the history made: a temporary subject's one-card lesson of one teacher, as
/// typing the subject's key over a teacher row makes it. Entries by record id; the term and
/// week entries also by their place in the year's lists (-1: none).
struct SUndoMadeLesson {
    int nId = 0;
    int nSubject = 0;
    int nTeacher = 0;
    int nTermIndex = -1;
    int nTermId = 0;
    int nWeekIndex = -1;
    int nWeekId = 0;

    /// The values of the lesson; false when it is not of that shape.
    static bool Describe(const CRok& rok, const CHodina& hodina, SUndoMadeLesson& out);
    std::vector<std::int32_t> ToValues() const;
    static bool FromValues(const std::vector<std::int32_t>& values, SUndoMadeLesson& out);
    bool operator==(const SUndoMadeLesson&) const = default;
};

/// A student the history put into a course section: the student's first request of the
/// subject had no section and got the section of that number (by a click in the grid while the
/// card pane holds the subject's sections). Student and subject by record id.
struct SUndoMadeSection {
    int nStudent = 0;
    int nSubject = 0;
    int nGroup = -1;
    bool operator==(const SUndoMadeSection&) const = default;
};

/// Makes a temporary subject's lesson of one card for a teacher in the given term and week
/// entries, with the record id given (0: the next free one), and adds it to the year with its
/// card (not placed). The grid's key over a teacher row and the history's redo make it so.
CHodina* MakeTeacherMarkLesson(CRok& rok, CPredmet* pPredmet, CUcitel* pUcitel, CTerm* pTermDef, CTyzden* pTyzdenDef,
                               int nId = 0);

/// One snapshot of the year: every lesson in the order of the year's lesson list, then the
/// supervision duties, then the lessons the history made that the year holds.
class CUndo_SavedRok : public CObject {
    DECLARE_DYNAMIC(CUndo_SavedRok)
public:
    /// Takes a snapshot of the year; pMade: the lessons the history made (may be null).
    explicit CUndo_SavedRok(CRok* pRok, const std::vector<SUndoMadeLesson>* pMade = nullptr,
                            const std::vector<SUndoMadeSection>* pSections = nullptr);

    CRok* m_pRok;
    CFastDObList m_Objects;  ///< CUndo_SavedObject, owned, in save order

    /// Same number of saved objects and, position by position, the same kind and values.
    bool Equals(const CUndo_SavedRok& other) const;
    /// Writes the snapshot back into the year. Every saved object is checked first; when
    /// one does not fit, nothing is changed and the result is false. An empty snapshot
    /// restores as true.
    bool Restore(ITriedyView* pView) const;
    /// The lessons the history made that the snapshot lists.
    std::vector<SUndoMadeLesson> GetMadeLessons() const;
    /// The sections the history put students into that the snapshot lists.
    std::vector<SUndoMadeSection> GetMadeSections() const;
};

class CUndo : public CObject {
    DECLARE_DYNAMIC(CUndo)
public:
    /// Most snapshots kept in the undo list.
    static constexpr int kMaxUndo = 100;

    /// What an undo or redo did.
    enum EStepResult {
        StepNothing = 0,   ///< the source list was empty
        StepRestored = 1,  ///< the snapshot was written back
        StepFailed = 2,    ///< the snapshot no longer fitted; the history was reset
    };

    /// Binds to the year and takes the first snapshot (Reset).
    explicit CUndo(CRok* pRok);
    ~CUndo() override;
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    CRok* m_pRok;
    CFastDObList m_UndoList;                     ///< older snapshots, oldest first; at most kMaxUndo
    std::unique_ptr<CUndo_SavedRok> m_pCurrent;  ///< the present state
    CFastDObList m_RedoList;                     ///< undone snapshots, newest last
    std::uint8_t m_bDisabled = 0;                ///< while set, Checkpoint does nothing

    /// Empties both lists and takes a new current snapshot.
    void Reset();
    /// Takes a snapshot; when it differs from the current one, the current one becomes
    /// the newest undo entry, the new one current, and the redo list is emptied. An equal
    /// snapshot changes nothing (the redo list survives).
    void Checkpoint();
    /// Restores the newest undo (redo) snapshot. A snapshot that no longer fits leaves the
    /// year as it is and resets the history.
    EStepResult Undo(ITriedyView* pView = nullptr);
    EStepResult Redo(ITriedyView* pView = nullptr);

    /// The lesson was made by an edit that the next checkpoint records as its step: from
    /// then on snapshots list it, an undo past that step deletes it and a redo makes it
    /// again. Only a lesson of the shape SUndoMadeLesson describes is taken.
    void NoteMadeLesson(const CHodina& hodina);
    /// The student was put into the section of that number of the subject by an edit that the
    /// next checkpoint records as its step: an undo past it takes the student out of the
    /// section again (while the student is still in it), a redo puts the student back (while
    /// the request still has no section).
    void NoteMadeSection(const SUndoMadeSection& section);

    bool CanUndo() const { return !m_UndoList.IsEmpty(); }
    bool CanRedo() const { return !m_RedoList.IsEmpty(); }
    int GetUndoCount() const { return m_UndoList.GetCount(); }
    int GetRedoCount() const { return m_RedoList.GetCount(); }

private:
    EStepResult Step(CFastDObList& source, CFastDObList& target, ITriedyView* pView);
    /// Writes the snapshot back, making the lessons it lists that the year lacks and deleting
    /// those the present lists and it does not. False (the year unchanged) when it does not fit.
    bool RestoreWithMadeLessons(const CUndo_SavedRok& saved, ITriedyView* pView);

    std::vector<SUndoMadeLesson> m_made;       ///< the lessons the history made (or made again)
    std::vector<SUndoMadeSection> m_sections;  ///< the sections the history put students into
};

/// Holds undo off while an operation makes many placement changes, then takes one
/// checkpoint, so the operation is one undo step. Nested batches take the checkpoint
/// when the outermost one ends.
class CUndoBatch {
public:
    explicit CUndoBatch(CUndo* pUndo);
    ~CUndoBatch();
    CUndoBatch(const CUndoBatch&) = delete;
    CUndoBatch& operator=(const CUndoBatch&) = delete;

private:
    CUndo* m_pUndo;
    std::uint8_t m_bWasDisabled;
};
