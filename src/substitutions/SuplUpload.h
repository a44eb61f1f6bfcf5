#pragma once
// Publishing the substitutions: the upload package (the database file "subst_db.txt", one
// day file "subst_upload<date>.txt" per day, "date.txt" and "date_extra.txt") written into a
// folder, the notification list of a day ("subst_sms<date>.xml"), and sending a package to
// the online service over HTTPS with the server's certificate checked. Nothing is sent unless
// the user asks for it (the substitution commands show the address first).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CSuplDoc;
class CSuplPuxObject;
class CSuplUcitel;
class CDovodChybania;
class CTypSuplovania;
class XMLNode;

/// "%016llX": sixteen upper-case hexadecimal digits.
std::string FormatUploadId(std::uint64_t nId);
/// "%04d-%02d-%02d" of the calendar day; empty outside the calendar.
std::string FormatUploadDate(const CSuplDoc& doc, int nDay);

/// The upload id of a substitution-side record: a stable 64-bit number made from the kind of
/// the record and its name (the name is what ties the record to every timetable version).
std::uint64_t GetUploadId(const CSuplPuxObject& object, int nKind);
std::uint64_t GetUploadId(const CDovodChybania& reason);
std::uint64_t GetUploadId(const CTypSuplovania& type);

/// The database tree ("SubstitutionExport" with the six containers).
std::unique_ptr<XMLNode> BuildSubstitutionDatabaseXml(const CSuplDoc& doc, const std::string& version);
/// The day file's tree of the day: absences, records, lessons of absent classes.
std::unique_ptr<XMLNode> BuildSubstitutionDayXml(const CSuplDoc& doc, int nDay, const std::string& version);

/// The changed days as "d.m.yyyy" joined with ","; once longer than 40 characters, "..." is
/// added (once) and no further date. Empty when no day changed.
std::string BuildChangedDaysSummary(const CSuplDoc& doc);

/// Which days an upload takes.
struct SSuplUploadRange {
    int m_nFirst = 0;
    int m_nLast = -1;
    bool m_bChangedOnly = false;  ///< only the days whose changed flag is set
};

/// Writes the package of the range into the folder: "date.txt" (the first day's date), then
/// a day file per taken school day and "date_extra.txt" (the dates, one a line). Every day of
/// the range taken gets its upload mark. False when no day file was written (the changed
/// flags of the marked days are cleared then); error receives a failure to write a file.
bool WriteSubstitutionUpload(CSuplDoc& doc, const SSuplUploadRange& range, const std::filesystem::path& folder,
                             const std::string& version, std::string& error);
/// Writes "subst_db.txt" into the folder; false with the reason.
bool WriteSubstitutionDatabase(const CSuplDoc& doc, const std::filesystem::path& folder, const std::string& version,
                               std::string& error);
/// After a package was sent: the days with the upload mark are no longer changed.
void ClearUploadedDayChanges(CSuplDoc& doc);
/// The files of the package in the folder: the database, the day files of the marked days,
/// "date.txt" and "date_extra.txt".
std::vector<std::filesystem::path> CollectUploadFiles(const CSuplDoc& doc, const std::filesystem::path& folder);

/// The notification list of the day: "substitution_sms" with one "teacher" per teacher with
/// a notice text (name, email, tel, sms), in the document's teacher order.
std::unique_ptr<XMLNode> BuildTeacherNoticesXml(const CSuplDoc& doc, int nDay);
/// The notice text of every teacher a record of the day concerns ("#1474 d.m." and a line per
/// record), in the document's teacher order; teachers without a line are left out.
std::vector<std::pair<const CSuplUcitel*, std::string>> BuildTeacherNotices(const CSuplDoc& doc, int nDay);
/// Writes "subst_sms<date>.xml" of the day into the folder (made when missing); answers the
/// path, empty with the reason on failure.
std::string ExportTeacherNotices(const CSuplDoc& doc, int nDay, const std::filesystem::path& folder,
                                 std::string& error);

/// Sends the files to the address by HTTPS (a multipart POST, one part per file). Only
/// "https://" addresses are accepted; the server's certificate and name are always checked
/// (caFile: an extra certificate authority to trust, for a school's own server; empty: the
/// system's). False with the reason; a server answer other than 2xx is a failure.
bool SendUploadPackage(const std::string& url, const std::vector<std::filesystem::path>& files,
                       const std::string& caFile, std::string& error);
