#pragma once
// Copies of the school year for the passes of a batch run that run side by side, each on
// a copy of its own. The engine never reads the document: the program that holds the
// year's document makes the copies (it reads the document's archive anew for each).

#include <memory>

class CRok;

class IGeneratorYearCopies {
public:
    virtual ~IGeneratorYearCopies() = default;
    /// Takes the year as it stands now, before any pass runs; false when no copy can be made.
    virtual bool Snapshot() = 0;
    /// A new copy of the snapshot, owned by the pointer (the copy's document with it); null
    /// when it cannot be read. The engine asks for one copy at a time.
    virtual std::shared_ptr<CRok> MakeCopy() = 0;
};
