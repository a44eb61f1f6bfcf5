#pragma once
// What the print settings and print reports need of the document that stores them
// while they are read or written: the file's format version, the school year their
// records belong to, and the document's print-report object slots. The timetable
// document implements it, so the printing code never includes the document.

#include <string>

class CPrintKartyManag;
class CRok;
class CXList;

class IPrintDocument {
public:
    virtual ~IPrintDocument() = default;
    /// Format version of the file being read (the newest when writing).
    virtual int GetPrintFileVersion() const = 0;
    /// The school year; null when there is none.
    virtual CRok* GetPrintRok() const = 0;
    /// The print-report object slots (CTlacDefObject) that reports name by type.
    virtual const CXList& GetPrintReportObjects() const = 0;
    /// The document's card print settings (grids, headers, bell texts); null when none.
    virtual CPrintKartyManag* GetCardPrintSettings() const { return nullptr; }
    /// Deletes the card styles of every print report of the document.
    virtual void DeletePrintReportCardStyles() {}
    /// The left footer text of printed pages; empty gives the date of the timetable.
    virtual std::string GetPrintFooterText() const { return {}; }
};
