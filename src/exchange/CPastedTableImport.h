#pragma once
// CPastedTableImport: a pasted table (exchange/PastedTable.h) made into records of the school
// year. The caller says what the lines are (teachers, classes, classrooms or subjects) and
// what each column holds (an exchange field number, -1 for a column not imported), and
// whether the first line holds the column names. Plan() then judges every line without
// changing anything: a new record, a change of the record of the same name, no change, or
// refused with its reason; Apply() writes what the plan found. A line matches the record
// of its kind whose name equals the line's name (blanks around it and letter case aside),
// or, for a line without a name, whose short name equals the line's short name.

#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/PastedTable.h"

class CHodina;
class CRok;
class CRokObject;

/// What the lines of a pasted table are: the exchange table kinds.
enum EPastedTableKind : int {
    PastedKindTeacher = 1,
    PastedKindClass = 2,
    PastedKindSubject = 3,
    PastedKindRoom = 4,
    PastedKindLesson = 8,
};

/// The import's own meanings of spare exchange fields.
inline constexpr int kPastedFieldDivisions = 109;      ///< a class's divisions: "|" between, "," within
inline constexpr int kPastedFieldNameFirstLast = 119;  ///< a whole name, the first name first
inline constexpr int kPastedFieldNameLastFirst = 120;  ///< a whole name, the last name first
inline constexpr int kPastedFieldLessonCount = 110;    ///< a lesson's cards a week

/// The kinds in the order the import dialog offers them.
const std::vector<int>& PastedTableKinds();
/// The translated caption of the kind (its record list's title).
std::string PastedTableKindCaption(int nKind);
/// The fields a column of the kind may hold, in the order the field menu lists them.
std::vector<int> PastedTableFields(int nKind);
/// The translated caption of the field for the kind; "???" for a kind that is not offered.
std::string PastedTableFieldCaption(int nKind, int nField);
/// The field whose caption equals the heading text (after TrimLabelLower), -1 when none.
int FindPastedFieldByHeading(int nKind, const std::string& heading);

class CPastedTableImport {
public:
    enum EAction { ActionAdd, ActionChange, ActionSame, ActionRefused };
    struct SLine {
        int nRow = 0;         ///< row of the table
        int nLine = 0;        ///< line of the pasted text
        EAction action = ActionRefused;
        std::string reason;   ///< translated, for refused lines
        std::string name;     ///< the name the line gives (or its short name)
        CRokObject* pRecord = nullptr;  ///< the matched record (change, same)
        int nSameAs = -1;     ///< index in m_lines of an earlier line with the same record, -1 none
    };

    /// columnFields: one field per column (missing entries and -1: not imported).
    CPastedTableImport(CRok& rok, int nKind, const SPastedTable& table, std::vector<int> columnFields,
                       bool bHeaderRow);

    /// Judges every line; changes nothing.
    void Plan();
    /// Writes the planned additions and changes into the year (Plan() first when it has not
    /// run). Answers how many records were added or changed.
    int Apply();

    const std::vector<SLine>& Lines() const { return m_lines; }
    int Count(EAction action) const;
    /// Some column is imported.
    bool HasBoundColumn() const;
    /// The translated counts, one per line.
    std::string SummaryText() const;
    /// One line per refused line of the table (its line number and reason), then what of the
    /// pasted text was left out; empty when nothing.
    std::string DetailsText() const;

private:
    /// The cell of the first column bound to the field in the row; empty when none.
    std::string CellOf(int nRow, int nField) const;
    bool IsBound(int nField) const;
    /// The line's name and short name (a teacher's name built from its parts).
    void NamesOfRow(int nRow, std::string& name, std::string& shortName) const;
    /// The reason the row cannot be written (translated), empty when it can.
    std::string CheckRow(int nRow, const std::string& name, const std::string& shortName) const;
    /// A lesson line: the reason it cannot be written, empty when it can; with pHodina (a
    /// lesson of the year not yet in its lists) the line's values are written into it.
    std::string FillLesson(int nRow, CHodina* pHodina) const;
    CRokObject* FindRecord(const std::string& name, const std::string& shortName) const;
    /// Whether writing the row would change the record.
    bool RowChanges(int nRow, const CRokObject& record) const;
    /// Writes the row's cells into the record (bNew: a record not yet in the year).
    void WriteRow(int nRow, CRokObject& record, bool bNew) const;
    /// The bound fields in grid order with the row's non-empty cells (first column per field).
    std::vector<std::pair<int, std::string>> ValuesOfRow(int nRow) const;

    CRok& m_rok;
    int m_nKind;
    const SPastedTable& m_table;
    std::vector<int> m_columnFields;
    bool m_bHeaderRow;
    bool m_bPlanned = false;
    std::vector<SLine> m_lines;
    /// The year's records of the kind by compared name and short name (the first of each), made
    /// by Plan().
    std::unordered_map<std::string, CRokObject*> m_recordsByName;
    std::unordered_map<std::string, CRokObject*> m_recordsByShort;
};
