#pragma once
// PositionsRecord: seventeen usage counters (how often the user added a teacher in
// the wizard, generated, printed, published, ...). The application keeps one in the
// user's profile, every document one in its file; counted actions increase both.

#include <array>
#include <cstdint>
#include <string>

class PositionsRecord {
public:
    enum Counter {
        NewTeacher, NewClass, NewLesson, EditLesson, Test, Gener, ManualPlace, PrintPreview,
        PrintClass, PrintTeacher, PrintSummary, PublishTimeTable, PublishSubst, Kontrola,
        ExportHTML, ExportXML, ImportXML,
        kCount
    };

    std::array<std::int32_t, kCount> m_nCounters{};

    bool operator==(const PositionsRecord&) const = default;
};

/// All seventeen counters to 0.
void ClearPositionsRecord(PositionsRecord& record);
/// The text form: each counter in index order as a decimal number followed by "|".
std::string FormatPositionsRecord(const PositionsRecord& record);
/// Reads the text form. An empty text changes nothing. Tokens are split on "|" (runs
/// of "|" count as one); counters take the tokens in order, a non-number reads as 0;
/// the first counter without a token gets 0 and the ones after it keep their values.
void ParsePositionsRecord(PositionsRecord& record, const std::string& text);

/// Profile place of the application's record: section "Loramesh", key "QozUser", value "Positions".
void LoadApplicationPositions(PositionsRecord& record);
void SaveApplicationPositions(const PositionsRecord& record);
/// The application's own record (created cleared on first use; LoadApplicationPositions fills it).
PositionsRecord& GetApplicationPositions();

/// The application's record for one run of the program: the application makes one at
/// start (the record is cleared and loaded from the profile) and it writes the record
/// back when it ends. Counted actions go through CPuxDoc::CountAction meanwhile.
class ApplicationPositionsRun {
public:
    ApplicationPositionsRun() { LoadApplicationPositions(GetApplicationPositions()); }
    ~ApplicationPositionsRun() { SaveApplicationPositions(GetApplicationPositions()); }
    ApplicationPositionsRun(const ApplicationPositionsRun&) = delete;
    ApplicationPositionsRun& operator=(const ApplicationPositionsRun&) = delete;
};
