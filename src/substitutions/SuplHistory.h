#pragma once
// The undo history of the substitution data: a snapshot of what the planner's edits change
// (the absences, the records of every day with their state and warning, the day notes, the
// calendar's timetable days and holidays, the reasons of absence and substitution types, and
// the teachers' edited substitution grids) after each edit, at most 100 steps back. Undo and
// redo write a snapshot back into the document in place; the teachers, classes, rooms and
// timetable versions are outside the snapshots and stay as they are.
//
// A snapshot names teachers, classes and rooms by their positions in the document's lists, so
// it is written back only while those lists are still the start of the present ones (records
// added since do not matter). A checkpoint that finds them reordered or shortened, or the
// versions changed, starts the history again at the present state. Reasons and types are
// written back by position too, each into the object at its place (a removed one made again).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSuplDoc;

class CSuplHistory {
public:
    /// Most snapshots kept in the undo list.
    static constexpr int kMaxUndo = 100;

    /// What an undo or redo did.
    enum EStepResult {
        StepNothing = 0,   ///< there was no step
        StepRestored = 1,  ///< the snapshot was written back
        StepFailed = 2,    ///< the snapshot no longer fitted; the history was started again
    };

    explicit CSuplHistory(CSuplDoc& doc);
    ~CSuplHistory();
    CSuplHistory(const CSuplHistory&) = delete;
    CSuplHistory& operator=(const CSuplHistory&) = delete;

    /// Empties both lists; the present state becomes the current snapshot.
    void Reset();
    /// After an edit: when the present state differs from the current snapshot, the current one
    /// becomes the newest undo step and the redo list is emptied; an equal state changes nothing.
    void Checkpoint();
    /// Writes the newest undo (redo) snapshot back as it was taken (nothing is made again from
    /// the absences); the days whose records, note or calendar entry change are marked changed
    /// (for publishing) and the teachers' counts follow.
    EStepResult Undo();
    EStepResult Redo();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }

    struct SSnapshot;

private:
    std::unique_ptr<SSnapshot> Take() const;
    /// Puts the lists the records name in the saved order, the teachers' and subjects' edited
    /// fields and the versions as saved.
    void PutStructure(const SSnapshot& saved);
    EStepResult Step(std::vector<std::unique_ptr<SSnapshot>>& source, std::vector<std::unique_ptr<SSnapshot>>& target);

    CSuplDoc& m_doc;
    std::vector<std::unique_ptr<SSnapshot>> m_undo;  ///< oldest first
    std::unique_ptr<SSnapshot> m_pCurrent;
    std::vector<std::unique_ptr<SSnapshot>> m_redo;  ///< newest undone last
};
