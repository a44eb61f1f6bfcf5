#pragma once
// The per-kind parts of the document's print settings: the print grid
// (CPrintMriezka), the page header (CPrintHeader), the bell-time texts of the
// period header (CPrintZvonenie) and the per-teacher print settings
// (CPrintNastUcitel). Here they keep their stored values; drawing comes with the
// printing code.

#include <array>
#include <cstdint>
#include <string>

#include "model/CRokObject.h"
#include "platform/Geometry.h"
#include "printing/CPrintFont.h"

class CTrieda;
class CUcitel;

/// Print kinds 5..13, 15, 25, 27 and 28 are summaries.
bool IsSummaryPrintKind(int nKind);

class CPrintMriezka : public CObject {
public:
    static constexpr int kParts = 7;
    CPrintMriezka() { SetDefaults(); }

    std::int32_t m_nKind = 0;
    std::array<std::int32_t, kParts> m_nPartSize{};
    std::array<double, kParts> m_dPartRatio{};
    std::int32_t m_bPrintTimes = 1;
    std::int32_t m_nDayNameMode = 1;
    std::int32_t m_nRecordNameMode = 1;
    std::int32_t m_nTimesPos = 5;
    std::int32_t m_nPeriodTextPos = 0;
    std::string m_strText1, m_strText2;
    std::int32_t m_bGeneralTimes = 0;
    std::int32_t m_bTimesTwoLines = 0;
    bool m_bNameWrap = false, m_bNameShrink = true, m_bNameClip = false;
    std::int32_t m_nNameTextPos = 0;
    CPrintFont m_fontTime, m_fontDay, m_fontPeriod, m_fontRecord;
    int m_nFileVersion = 0;  ///< version of the file being read, set by the manager before loading

    /// A line of the grid dragged by (dx, dy) page units: kind 0 the header column's right edge
    /// and 1 the header row's lower edge (measured from the reference position, or the grid's
    /// edge when it is negative), 4 the upper band of the header row, 2 a row and 3 a column
    /// boundary (the drag shared by count + 1 rows or columns).
    void ApplyDrag(int nKind, int nCount, int nRefPos, const CPoint& p1, int dx, int dy, const CRect& rcGrid);
    /// The defaults of the grid's kind.
    void SetDefaults();
    void Serialize(CArchive& ar) override;
};

class CPrintHeader : public CObject {
public:
    CPrintHeader() = default;
    std::int32_t m_nKind = -1;
    CPrintFont m_fontTitle;
    CPrintFont m_fontSubtitle;

    /// Default height ratios of the title and the subtitle (smaller for summaries).
    double GetDefaultTitleRatio() const;
    double GetDefaultSubtitleRatio() const;
    /// A font with a negative ratio gets the default font of its default ratio.
    void EnsureFontRatios();
    /// Kind, title font, subtitle font.
    void Serialize(CArchive& ar) override;
};

/// One bell-time text: a class (or a whole print kind), a period and the text.
class CPrintZvonenie : public CRokObject {
    DECLARE_DYNCREATE(CPrintZvonenie)
public:
    CTrieda* m_pTrieda = nullptr;
    std::int32_t m_nKind = 0;
    std::int32_t m_nPeriod = 0;
    std::string m_strText;
    /// The class's record id, or the complement of the kind; the period; the text.
    void Serialize(CArchive& ar) override;
};

/// One per-teacher print setting: a teacher, a value and a text.
class CPrintNastUcitel : public CRokObject {
    DECLARE_DYNCREATE(CPrintNastUcitel)
public:
    CUcitel* m_pUcitel = nullptr;
    std::int32_t m_nValue = 0;
    std::string m_strText;
    /// The teacher's record id (-1 none), the value, the text.
    void Serialize(CArchive& ar) override;
};
