#pragma once
// What the school year needs of the document that owns it. The timetable
// document implements it; a year without a document behaves as a new one.

class IRokDocument {
public:
    virtual ~IRokDocument() = default;
    /// Format version of the file being read or written (kCurrentFileVersion when new).
    virtual int GetFileVersion() const = 0;
    /// True for a working copy (generator threads, undo copies): readers skip the cleaning of names.
    virtual bool IsScratchCopy() const = 0;
    virtual void SetModifiedFlag(bool bModified = true) = 0;
};
