#pragma once
// Undo and redo by snapshots of the placement state. A snapshot holds, for every
// lesson, its terms choice and the position, lock flag and rooms of each card
// and the year's supervision duties (where, whose, locked). Everything else of the year is outside the snapshots and
// never changed by undo or redo.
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
class CRok;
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

/// One snapshot of the year: every lesson in the order of the year's lesson list, then the
/// supervision duties.
class CUndo_SavedRok : public CObject {
    DECLARE_DYNAMIC(CUndo_SavedRok)
public:
    /// Takes a snapshot of the year.
    explicit CUndo_SavedRok(CRok* pRok);

    CRok* m_pRok;
    CFastDObList m_Objects;  ///< CUndo_SavedObject, owned, in save order

    /// Same number of saved objects and, position by position, the same kind and values.
    bool Equals(const CUndo_SavedRok& other) const;
    /// Writes the snapshot back into the year. Every saved object is checked first; when
    /// one does not fit, nothing is changed and the result is false. An empty snapshot
    /// restores as true.
    bool Restore(ITriedyView* pView) const;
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

    bool CanUndo() const { return !m_UndoList.IsEmpty(); }
    bool CanRedo() const { return !m_RedoList.IsEmpty(); }
    int GetUndoCount() const { return m_UndoList.GetCount(); }
    int GetRedoCount() const { return m_RedoList.GetCount(); }

private:
    EStepResult Step(CFastDObList& source, CFastDObList& target, ITriedyView* pView);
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
