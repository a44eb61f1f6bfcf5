#pragma once
// The substitution XML export ("subst.xml") and the loading of the substitution data of the
// program's substitution folder.

#include <filesystem>
#include <memory>
#include <string>

class CSuplDoc;
class XMLNode;

/// "substitutions" with one "date" (day, month, year) per day of first..last and one "subst"
/// per record of the day: absent, lesson, subject, forms, groups, cancelled, substituting,
/// subst_type, note, room (see the folder's README for which are written when).
std::unique_ptr<XMLNode> BuildSubstitutionsXml(const CSuplDoc& doc, int nFirst, int nLast);
/// Writes the tree to the path (UTF-8); false with the reason. The print range becomes the range.
bool ExportSubstitutionsXml(CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error);

/// How loading the substitution data ended.
enum class ESuplLoad {
    Loaded,   ///< "main.spl" was read
    Created,  ///< no "main.spl": the folder is made and the year starts empty
    Damaged,  ///< "main.spl" could not be read: kept beside as "main.spl.damaged", empty year
};
/// Loads "main.spl" of the folder into a new document (the folder is the document's). A
/// damaged file is copied to "main.spl.damaged" before anything can overwrite it, and
/// message receives the text to show once; missing data make the folder silently.
std::unique_ptr<CSuplDoc> LoadSubstitutionData(const std::filesystem::path& folder, ESuplLoad& result,
                                               std::string& message);

/// Writes the substitution data of the demo school into the folder: a school year from
/// 1 September of the given year with the demo timetable as its one version from day 0, and the default reasons and
/// types. False with the reason.
bool MakeDemoSubstitutionData(const std::filesystem::path& demoTimetable, const std::filesystem::path& folder,
                              int nStartYear, std::string& error);
