#pragma once
// What the school year needs of the document that owns it. The timetable
// document implements it; a year without a document behaves as a new one.

#include <string>

class IRokDocument {
public:
    virtual ~IRokDocument() = default;
    /// Format version of the file being read or written (kCurrentFileVersion when new).
    virtual int GetFileVersion() const = 0;
    /// True for a working copy (generator threads, undo copies): readers skip the cleaning of names.
    virtual bool IsScratchCopy() const = 0;
    virtual void SetModifiedFlag(bool bModified = true) = 0;
    /// A generator worker's copy (subjects then keep their stored custom texts).
    virtual bool IsWorkerCopy() const { return false; }
    /// The document is being copied in memory (teachers neither trim nor clean their names).
    virtual bool IsMemoryCopy() const { return false; }
    /// The header's legacy-name flag: subjects translate their old default names on load.
    virtual bool TranslatesLegacyNames() const { return false; }
    /// The timetable-type questionnaire answer of an item id: -1 unanswered, else its flag.
    virtual int GetQuestionAnswer(int /*nItemId*/) const { return -1; }
    /// The records of a table kind (RokTableType) gained or lost members (groups, classes ...).
    virtual void OnStructureChanged(int /*nTableType*/) {}
    /// Every view of the document redraws for the hint.
    virtual void UpdateAllViews(int /*nHint*/) {}
    /// The document's title (its file name); empty without one.
    virtual std::string GetDocumentTitle() const { return {}; }
    /// The year's placements changed through an edit of the model: the document's undo
    /// history takes a checkpoint (nothing without a history).
    virtual void TakeUndoCheckpoint() {}
};
