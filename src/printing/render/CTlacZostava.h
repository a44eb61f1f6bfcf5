#pragma once
// CTlacZostava: a print report: which object tables make the rows, columns and
// pages of the printed grid, sizes, sheet layout, card colours, line widths,
// card styles, extra rows and columns and the supervision cell. The document owns
// an ordered list of them and stores it in its file. Here the report keeps its
// stored values and its built-in defaults; rendering comes with the printing code.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/CXList.h"
#include "model/CRokObject.h"
#include "printing/render/CTlacZostavaParts.h"

class CTlacZostava : public CRokObject {
    DECLARE_DYNCREATE(CTlacZostava)
public:
    CTlacZostava();
    ~CTlacZostava() override;

    std::int32_t m_nTyp = 0;            ///< print kind 0..28
    bool m_bSelected = false;           ///< the document prints this report
    bool m_bReserved = false;
    bool m_bLandscape = true;
    std::int32_t m_bFixedCellHeight = 0;
    std::int32_t m_bFixedCellWidth = 0;
    std::int32_t m_nCellHeight = 1000;
    std::int32_t m_nCellWidth = 1000;
    std::int32_t m_nHeaderHeight = 1000;
    std::int32_t m_nHeaderWidth = 1000;
    CXList m_CardStyles{true};          ///< CPrintKartaStyle
    std::int32_t m_nFarba1 = 0;
    std::int32_t m_nFarba2 = 0;
    std::int32_t m_nSirkaCiaryLesson = 1;
    std::int32_t m_nSirkaCiaryOkraj = 2;
    std::int32_t m_nPagesAcross = 1;    ///< 1..10
    std::int32_t m_nPagesDown = 1;      ///< 1..10
    std::int32_t m_nCellType = 0;
    std::int32_t m_nSheetMode = 0;
    bool m_bHideEmptyRows = false;
    bool m_bHideEmptyColumns = false;
    CXList m_ExtraColumns{true};        ///< CTlacZostavaExtraItem
    CXList m_ExtraRows{true};
    CXList m_ColumnTables;              ///< CTlacDefObject of the document, not owned (null entries allowed)
    CXList m_RowTables;
    CXList m_PageTables;
    std::unique_ptr<CTlacZostavaCell> m_pCellDozor;
    bool m_bPageHeaderPrefix = true;
    std::int32_t m_nFarbaLeftOnly = 0;
    std::int32_t m_nSirkaCiaryDen = 1;
    bool m_bVerticalDayNames = false;
    std::int32_t m_nFarbaLeftOnlyTriangle = 0;
    bool m_bPlacementOption = false;
    std::array<CPrintColorRect, 5> m_ColorRects;  ///< row header, column header, inside, break, card
    std::int32_t m_bPrintFarebne = 1;
    std::int32_t m_rgbColorCiara = 0;
    bool m_bPrintLogo = false;
    std::string m_strFont;
    std::int32_t m_nTeacherNameFormat = -1;  ///< -1: the year's format
    // Memory only.
    double m_dTextSizeFactor = 0.06;    ///< ratio of the time part in new card styles
    bool m_bPreviewCopy1 = false;
    bool m_bPreviewCopy2 = false;

    /// Back to the built-in values of its kind (tables, styles and extras emptied).
    void ResetToDefaults();
    /// Creates the supervision cell when missing: kind 0 for print kinds 3 and 7, else 1.
    void EnsureSupervisionCell();
    /// Copies every stored setting of another report (tables refer to the same objects).
    void CopyFrom(const CTlacZostava& other);

    void Serialize(CArchive& ar) override;
};
