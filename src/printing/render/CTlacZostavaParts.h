#pragma once
// The parts a print report keeps: its object tables (CTlacDefObject), extra rows
// and columns (CTlacZostavaExtraItem), the supervision cell with its items
// (CTlacZostavaCell, CTlacZostavaCellItem) and the five colour parts
// (CPrintColorRect). Here they keep their stored values.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/CXList.h"
#include "model/CRokObject.h"
#include "printing/CPrintFont.h"
#include "printing/CPrintTemplateColors.h"

/// One of the nine print object definitions: the table type 0..8 (days, periods,
/// weeks, terms, classes, teachers, subjects, rooms, students).
class CTlacDefObject : public CRokObject {
    DECLARE_DYNCREATE(CTlacDefObject)
public:
    CTlacDefObject() = default;
    explicit CTlacDefObject(int nType) : m_nType(nType) {}
    std::int32_t m_nType = 0;
    /// The table type only; the record base is not written.
    void Serialize(CArchive& ar) override;
};

/// An extra column or row of a print report.
class CTlacZostavaExtraItem : public CRokObject {
    DECLARE_DYNCREATE(CTlacZostavaExtraItem)
public:
    std::int32_t m_nContent = 0;
    std::string m_strReserved;
    std::string m_strCaption;
    std::optional<CPrintFont> m_CellFont;
    std::optional<CPrintFont> m_HeaderFont;
    std::int32_t m_nSize = 0;
    // Memory only: how the renderer makes a missing cell or header font (a share of the
    // cell's height, turned a quarter for vertical text).
    bool m_bCellFontVertical = false;
    double m_dCellFontRatio = 0.3;
    bool m_bHeaderFontVertical = false;
    double m_dHeaderFontRatio = 0.3;
    /// The cell (or header) font made from those defaults: the program's face at the ratio,
    /// escapement 900 when vertical.
    CPrintFont MakeDefaultFont(bool bHeader) const;
    /// Gives the item its missing cell and header fonts from the defaults.
    void EnsureFonts();
    /// Content, reserved text, caption (226), cell font (246), header font (317), size (325).
    void Serialize(CArchive& ar) override;
};

/// One text item of the supervision cell.
class CTlacZostavaCellItem : public CObject {
    DECLARE_DYNCREATE(CTlacZostavaCellItem)
public:
    std::int32_t m_nContent = 2;
    double m_fRelSize = 1.0;
    std::int32_t m_bOption = 0;
    std::optional<SLogFont> m_Font;
    std::int32_t m_nPosition = 0;
    void Serialize(CArchive& ar) override;
};

/// How supervision duties are labelled in a report: a kind, a base height and items.
class CTlacZostavaCell : public CObject {
public:
    explicit CTlacZostavaCell(int nKind = 1) : m_nKind(nKind) {}
    std::int32_t m_nKind;
    double m_fBaseHeight = 1.0;
    CXList m_Items{true};  ///< CTlacZostavaCellItem
    void Serialize(CArchive& ar) override;
};
