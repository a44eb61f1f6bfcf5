#pragma once
// The definitions of the substitution printouts: the print reports (one per printout kind:
// which absentee lists to print, their headings, name forms and two options) and the column
// tables of the printed substitution tables (ten tables of at most 60 columns with their sort
// keys, the defaults, the tables built from the reasons and types, width normalising).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "printing/CPrintFont.h"

class CArchive;
class CDovodChybania;
class CTypSuplovania;

/// One printout kind's report.
class CTlacZostavaSupl {
public:
    CTlacZostavaSupl();
    int m_nKind = 0;
    std::string m_strName;  ///< the own name (kinds without a name of their own)
    bool m_bListTeachers = true;
    bool m_bListOthers = false;
    bool m_bListClasses = false;
    bool m_bInlineTeachers = false, m_bInlineOthers = false, m_bInlineClasses = false;
    bool m_bShortTeachers = false, m_bShortOthers = false, m_bShortClasses = false;
    std::string m_strHeadingTeachers, m_strHeadingOthers, m_strHeadingClasses;
    bool m_bSkipFlagged = false;
    bool m_bColumnOption = false;
    /// The interval kind the user chose for this report (not stored); -1: the kind's default.
    int m_nIntervalKind = -1;

    /// "#2076", "#2077", "#2078", "#2079", "#3193" (translated) for kinds 0, 1, 2, 3, 6; else
    /// the own name.
    std::string GetName() const;
    /// The picture's bare name; empty for kinds without one.
    std::string GetPictureFile() const;
    /// The interval type the kind prints by default: 0 (the day) for 0, 1, 6; 7 for 2, 3; -1.
    int GetDefaultIntervalType() const;
    /// The chosen interval kind, else the default of the report's kind.
    int GetIntervalKind() const { return m_nIntervalKind >= 0 ? m_nIntervalKind : GetDefaultIntervalType(); }
    /// The archive form at the version (fields a version lacks keep their defaults; before
    /// 135 the teachers' heading is the document's print heading, before 138 the classes'
    /// and others' headings get a ":" when they hold none).
    void Serialize(CArchive& ar, int nVersion, const std::string& printHeading);
};

/// Drops reports of kinds outside 0..10000, then adds the missing kinds 0, 1, 6, 2, 3.
void NormalizeSuplPrintReports(std::vector<std::unique_ptr<CTlacZostavaSupl>>& reports);

inline constexpr int kSuplColumnTables = 10;
inline constexpr int kSuplTableColumns = 60;
inline constexpr int kSuplSortEntries = 4;

/// One column of a printed table.
struct CTlacStlpec {
    int m_nKey = -1;  ///< the content; -1: not in use
    std::string m_strTitle;
    int m_nVisible = 0;
    int m_nStart = 0, m_nEnd = 0;  ///< percent of the width
    int m_nAlign = 0;              ///< 0 centre, 7 left, 8 right
    int m_nOption = 0;
    std::string m_strFont;  ///< the first font's description; empty: the default
    int m_nTable = 0, m_nPosition = 0;
};

class CTlacStlpceManag {
public:
    CTlacStlpceManag();
    std::array<std::array<CTlacStlpec, kSuplTableColumns>, kSuplColumnTables> m_columns;
    std::array<int, kSuplColumnTables> m_counts{};
    std::array<std::array<int, kSuplSortEntries>, kSuplColumnTables> m_sortKeys;
    std::array<std::array<int, kSuplSortEntries>, kSuplColumnTables> m_sortFlags;

    /// Tables 0, 1, 4, 5 and 6 (2, 3, 7, 8, 9 stay).
    void SetDefaultColumns();
    void SetDefaultListColumns(int nTable);  ///< table 0 or 6
    void SetDefaultColumnsTable1();
    void SetDefaultColumnsTable4();
    void SetDefaultColumnsTable5();
    /// The columns later forms added, where a table lacks them; empty tables 4, 5, 6 get
    /// their defaults.
    void AddMissingColumns();
    /// Table 3 from the reasons (at most 57), keeping the settings of columns by title.
    void BuildAbsenceReasonColumns(const std::vector<std::unique_ptr<CDovodChybania>>& reasons);
    /// Table 2 from the types (at most 58), the same way.
    void BuildSubstitutionTypeColumns(const std::vector<std::unique_ptr<CTypSuplovania>>& types);
    /// Visible columns that do not lie one after the other within 0..100 get equal shares.
    void NormalizeColumnWidths(int nTable);
    int CountVisibleColumns(int nTable) const;
    const CTlacStlpec* FindColumnByKey(int nTable, int nKey) const;
    /// The first visible column after the position (-1: the first); null past the end.
    const CTlacStlpec* GetNextVisibleColumn(int nTable, int nPosition) const;
    bool HasVisibleRoomColumn(int nTable) const;
    /// Ten tables (count and columns), four sort entries per table; larger counts are refused
    /// as damaged data. Reading adds the missing columns.
    void Serialize(CArchive& ar);
    /// Tables 0 and 1 of the oldest form: 60 pairs of (visible, start, end, title, key).
    void ReadOldFormat(CArchive& ar);

private:
    CTlacStlpec& Set(int nTable, int nPosition, int nKey, int nVisible, int nStart, int nEnd, int nOption,
                     const std::string& title);
    void AppendIfMissing(int nTable, int nKey, int nOption, const std::string& title, bool bResetLook);
};

/// A length relative to the table's height: the value (-1 not set), its ratio and the least
/// and largest ratio allowed (-1.0: no bound).
class CZPomerUdaj {
public:
    int m_nValue = -1;
    double m_dRatio = 0.0;
    double m_dMin = -1.0;
    double m_dMax = -1.0;
    void Serialize(CArchive& ar);
};

/// The grid of one printed table: its fonts, row heights and whether it prints.
class CZPrintMriezka {
public:
    CPrintFont m_tableFont;
    CPrintFont m_noteFont;
    CZPomerUdaj m_rowHeight;
    CZPomerUdaj m_secondRowHeight;
    int m_nPrint = 1;
    void Serialize(CArchive& ar);
};

/// The stored print settings of the planner: the grid count (10), the grids and the column
/// tables. A count of 0 (data written before the settings were kept) reads nothing more and
/// leaves the defaults; grids beyond the tenth are read and dropped.
void SerializeSuplPrintSettings(CArchive& ar, std::array<CZPrintMriezka, kSuplColumnTables>& grids,
                                CTlacStlpceManag& columns);
