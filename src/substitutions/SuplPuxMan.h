#pragma once
// Timetable versions: each a copy of a timetable file in the substitution folder, valid from
// its start day up to the day before the next version starts. The list is kept sorted by
// start day (equal start days keep their order of insertion).

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CPuxDoc;
class CRok;
class CSuplDoc;

class CSuplPuxvrh {
public:
    explicit CSuplPuxvrh(CSuplDoc* pDoc = nullptr);
    ~CSuplPuxvrh();

    std::string m_strName;
    std::string m_strFileName;    ///< relative to the substitution folder
    std::string m_strSourceName;  ///< the timetable file the version was made from
    int m_nStartDay = 1;
    int m_nLastDay = 0;  ///< derived (SortVersions)
    int m_nReserved = 0;
    int m_nFirstWeek = 0;
    CSuplDoc* m_pDoc = nullptr;

    /// The version's timetable, loaded from its file on first use; null when it cannot be read.
    CPuxDoc* GetDocument();
    CRok* GetRok();
    /// Reads the file again (cards numbered by position); false when it cannot be read.
    bool LoadDocument();
    /// Gives the version a timetable made elsewhere (the version dialog, tests).
    void AdoptDocument(std::unique_ptr<CPuxDoc> pDoc);
    /// Writes the loaded timetable to the version's file; false (with a message) on failure.
    bool SaveDocument();
    /// Copies the timetable file into the substitution folder under a new name (MakeFileName
    /// at the time given) and makes it the version's file; the source name becomes the
    /// file's name. A name that is taken is replaced only after the user agrees ("#2083").
    bool ImportFile(const std::string& path, long long nTime);
    /// "%d_%s.pxq" from the time and the source name up to its first ".".
    static std::string MakeFileName(long long nTime, const std::string& sourceName);

    void Serialize(CArchive& ar, int nVersion);

private:
    std::unique_ptr<CPuxDoc> m_pPuxDoc;
    bool m_bLoadTried = false;
};

class CSuplPuxMan {
public:
    explicit CSuplPuxMan(CSuplDoc* pDoc) : m_pDoc(pDoc) {}
    CSuplDoc* m_pDoc;
    std::vector<std::unique_ptr<CSuplPuxvrh>> m_versions;
    /// Versions taken off the list this session (removed, or covered by a new one): kept with
    /// their timetables so that the undo history can put them back. Not stored.
    std::vector<std::unique_ptr<CSuplPuxvrh>> m_retired;

    /// Null without versions; else the last version starting at or before the day, or the
    /// first version when the day lies before every start.
    CSuplPuxvrh* GetVersionForDay(int nDay) const;
    /// The start day of the first version starting after the given one's start; the day count
    /// when there is none.
    int GetVersionEnd(const CSuplPuxvrh* pVersion) const;
    void SortVersions();
    /// Fits the new version (start and last day set) in: versions it covers go, a version it
    /// falls into is split around it; then appended and sorted.
    void AddVersion(std::unique_ptr<CSuplPuxvrh> pVersion);
    /// Takes the version off the list (into the retired ones); with fix start, when it started on day 0 the earliest
    /// remaining version takes day 0.
    void RemoveVersion(CSuplPuxvrh* pVersion, bool bFixStart);
    /// True when every version's file exists; else the message of the first missing one.
    bool CheckVersionFiles(std::string& error) const;
    void Serialize(CArchive& ar, int nVersion);
};
