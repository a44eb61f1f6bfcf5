#pragma once
// CSettings: the settings record of one timetable, owned by its school year. It
// keeps named texts (window places, "Continent", ...), saved column layouts of
// report grids, the students dialog's split ratios and four options, the options
// of the timetable settings pages, and the legacy card-print values that old
// files carried here. The document stores it after the year (see CPuxDoc).

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/CObject.h"

class CRok;

class CSettings : public CObject {
    DECLARE_DYNCREATE(CSettings)
public:
    explicit CSettings(CRok* pRok = nullptr);

    /// Every value back to the settings of a new timetable.
    void Reset();

    CRok* m_pRok;  ///< owner, not stored; gives the format version being read

    // --- named values and layouts ----------------------------------------------------
    /// Named texts in the order they were first set.
    std::vector<std::pair<std::string, std::string>> m_Values;
    std::string GetValue(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);

    static constexpr int kMaxLayoutColumns = 30;
    struct SReportLayout {
        std::string m_strName;
        std::vector<std::int32_t> m_nWidths;  ///< at most kMaxLayoutColumns
        bool operator==(const SReportLayout&) const = default;
    };
    std::vector<SReportLayout> m_Layouts;
    /// The stored widths of a layout, or null.
    const std::vector<std::int32_t>* FindLayout(const std::string& name) const;
    /// Stores the widths (the first kMaxLayoutColumns) under the name, adding the layout when new.
    void SaveLayout(const std::string& name, const std::vector<std::int32_t>& widths);
    /// Widths usable for a restore: each 10..10000 and together at most 10000.
    static bool IsRestorableLayout(const std::vector<std::int32_t>& widths);

    // --- dialogs -------------------------------------------------------------------------
    std::int32_t m_nSeminarCount;      ///< count of the advanced seminar dialog, -1 not set
    bool m_bShowAdvancedStats;
    double m_dSplitHorizontal;         ///< students dialog, -1.0 not saved
    double m_dSplitVertical;
    std::array<std::int32_t, 4> m_rcWindow;  ///< students dialog: left, top, right, bottom
    /// The students dialog's four options: hide unused rows, and the alternative column
    /// forms of seminar view kinds 10, 9 and 12. Stored from format version 250.
    bool m_bHideUnused;
    bool m_bAltColumns10;
    bool m_bAltColumns9;
    bool m_bAltColumns12;

    // --- timetable settings pages ---------------------------------------------------------
    std::int32_t m_nClockFormat;       ///< 0..5
    std::int32_t m_nChoiceC;           ///< 0..2
    std::int32_t m_nChoiceK;           ///< 0..1
    std::int32_t m_nSettingL;
    std::int32_t m_nSettingM;
    bool m_bSettingA, m_bSettingB, m_bSettingD, m_bSettingE, m_bSettingF, m_bSettingG1,
        m_bSettingG2, m_bSettingG3, m_bSettingH, m_bSettingJ, m_bSettingN;

    // --- legacy card-print values -----------------------------------------------------------
    /// Three flags and one value that files older than version 220 carried here.
    std::array<bool, 3> m_bLegacyCardFlags;
    std::int32_t m_nLegacyCardValue;
    /// The card-print part they belong to now (see CopyLegacyCardPrint).
    std::array<bool, 3> m_bCardPrintFlags;
    std::int32_t m_nCardPrintValue;
    /// Hands the legacy values over to the card-print part (saving a file read from a
    /// version older than 220).
    void CopyLegacyCardPrint();

    void Serialize(CArchive& ar) override;
};
