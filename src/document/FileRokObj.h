#pragma once
// File objects of the school year: one stored file as a record that the list picker
// (CInputListDlg) shows like any other record: a timetable backup (CFileRokObj) or a
// substitution backup (CFileRokObjSuplBackup, whose name carries two dates and whether it was
// saved automatically). With the folder helpers that fill such lists and prune old automatic
// backups.
//
// Dates and times are shown as the program shows them everywhere: "YYYY-MM-DD" and
// "YYYY-MM-DD HH:MM" in local time.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "model/CRokObject.h"

class CObList;

/// Column ids of file records.
inline constexpr int kFileRokColumnPath = 29000;
inline constexpr int kFileRokColumnTime = 29003;
inline constexpr int kFileRokColumnSecondDate = 29004;
inline constexpr int kFileRokColumnFirstDate = 29005;
inline constexpr int kFileRokColumnKind = 29006;

/// One file of a folder.
class CFileRokObj : public CRokObject {
public:
    std::string m_strPath;      ///< folder + "/" + file name
    std::string m_strTimeText;  ///< the file's modification time as text; empty when unknown

    /// 29000..29002 the path, 29003 the time text; other columns as every record.
    std::string GetColumnText(int nColumn) const override;
    /// The record's columns, then (29000 "#3738"), (29003 "#3739", date and time), then the
    /// custom fields.
    void GetProperties(CObList& out) const override;
    /// The modification time as text; the text stays as it was when the file cannot be read.
    void ReadFileTime();
};

/// One substitution backup: "...STAT<first>_<second>S..." with each day as year * 10000 +
/// month * 100 + day (0 for none).
class CFileRokObjSuplBackup : public CFileRokObj {
public:
    std::string m_strSecondDate;
    std::string m_strFirstDate;

    /// 29004 the second date, 29005 the first, 29006 the kind; the rest as a file.
    std::string GetColumnText(int nColumn) const override;
    void GetProperties(CObList& out) const override;
    /// Fills the two dates from the file name; a missing or zero stamp gives an empty date.
    void ParseDateStamps();
    /// "#3862" (automatic) when the name holds "autosave", else "#3863" when it holds
    /// "zipsubst", else "#2544"; translated.
    std::string GetKindText() const;
};

/// The date "YYYY-MM-DD" of a stamp year * 10000 + month * 100 + day; empty for a stamp
/// below 1 or a day that does not exist.
std::string FormatDateStamp(int nStamp);

/// Appends a record made by make for every file of the folder that matches the pattern
/// ("*.ziptt"; empty: every file), in the order the file system lists them. A missing folder
/// adds nothing.
void ScanFolderForFiles(const std::function<std::unique_ptr<CFileRokObj>()>& make, CObList& out,
                        const std::filesystem::path& folder, const std::string& pattern);

/// Deletes the files of the folder that match the pattern and begin with the prefix and were
/// made (local time) before the month: a year before nYear, or in nYear before nMonth (1..12).
/// A file that cannot be deleted is left. Answers the number deleted.
int DeleteFilesCreatedBefore(const std::filesystem::path& folder, const std::string& prefix, const std::string& pattern,
                             int nYear, int nMonth);
