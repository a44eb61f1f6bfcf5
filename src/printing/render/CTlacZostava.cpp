/*
 * Holds the settings of one print report: a drag on the grid changes its sizes, a reset gives it
 * defaults, and it can be copied from another report or moved to and from an archive. Reset, save
 * and load all end up at the same helper that creates the supervision cell when there is none, and
 * that cell's default content depends on the report type, so the type must be set first. Copying
 * clones the styles, extra items and cell but keeps the target's own m_pRok. Loading finds the
 * report's tables again through the document that m_pRok leads to, so m_pRok must be set before
 * it.
 */
#include "printing/render/CTlacZostava.h"

#include <algorithm>

#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintTemplate.h"
#include "printing/IPrintDocument.h"

IMPLEMENT_DYNCREATE(CTlacZostava, CRokObject)

CTlacZostava::CTlacZostava() = default;
CTlacZostava::~CTlacZostava() = default;

// Sizes are kept in ten-thousandths of the grid, so the drag is scaled by the grid's extent along
// the same axis. With a grid 600 wide, dx = 30 gives 30 / 600 * 10000 = 500, and a width of 1000
// becomes 1500. The result is true only when the stored value really changed; an unknown kind
// changes nothing.
bool CTlacZostava::ResizeByDrag(int nKind, int dx, int dy, const CRect& rcGrid) {
    std::int32_t* pValue = nullptr;
    const bool bHorizontal = nKind == 0 || nKind == 3;
    switch (nKind) {
    case 0: pValue = &m_nHeaderWidth; break;
    case 1: pValue = &m_nHeaderHeight; break;
    case 2: pValue = &m_nCellHeight; break;
    case 3: pValue = &m_nCellWidth; break;
    default: return false;
    }
    const int nSize = bHorizontal ? rcGrid.Width() : rcGrid.Height();
    // An empty or inverted grid has no scale, and a zero extent would divide by zero below.
    if (nSize <= 0) return false;
    const double dStep = static_cast<double>(bHorizontal ? dx : dy) / nSize * 10000.0;
    // The sum is made in 64 bits so that a large step cannot overflow before the clamp. The limits
    // keep a size between 1 % and 99 % of the grid. The cast drops the fraction, so a step below
    // one unit counts as no change.
    const auto nNew = static_cast<std::int32_t>(
        std::clamp(*pValue + static_cast<std::int64_t>(dStep), std::int64_t{100}, std::int64_t{9900}));
    if (nNew == *pValue) return false;
    *pValue = nNew;
    return true;
}

// Names, type, colours and line widths stay as they are. The type must already be final, because
// the orientation and the supervision cell are derived from it.
void CTlacZostava::ResetToDefaults() {
    m_ColumnTables.RemoveAll();
    m_RowTables.RemoveAll();
    m_PageTables.RemoveAll();
    m_CardStyles.RemoveAll();
    m_ExtraColumns.RemoveAll();
    m_ExtraRows.RemoveAll();
    // Only types 23 and 24 start in portrait.
    m_bLandscape = m_nTyp != 23 && m_nTyp != 24;
    m_bFixedCellHeight = m_bFixedCellWidth = 0;
    m_nCellHeight = m_nCellWidth = m_nHeaderHeight = m_nHeaderWidth = 1000;
    m_nCellType = 0;
    m_nPagesAcross = m_nPagesDown = 1;
    m_nSheetMode = 0;
    m_dTextSizeFactor = 0.06;
    // The old cell has to go first, since EnsureSupervisionCell leaves an existing one alone.
    m_pCellDozor.reset();
    EnsureSupervisionCell();
}

// Can be called repeatedly: an existing cell is kept, even one without items, because the early
// return also skips the default item.
void CTlacZostava::EnsureSupervisionCell() {
    if (m_pCellDozor) return;
    m_pCellDozor = std::make_unique<CTlacZostavaCell>(m_nTyp == 3 || m_nTyp == 7 ? 0 : 1);
    EnsureSupervisionCellItem();
}

// Adds the default item only to a cell whose list is empty, so items already there are never
// doubled.
void CTlacZostava::EnsureSupervisionCellItem() {
    if (!m_pCellDozor || m_pCellDozor->m_Items.GetCount() > 0) return;
    // The default item: the rooms (the teachers in room reports) at a tenth of the row height in
    // the middle.
    const int nKind = m_nTyp == 3 || m_nTyp == 7 ? 0 : 1;
    auto* pItem = new CTlacZostavaCellItem;
    pItem->m_nContent = nKind != 0 ? 5 : 2;
    pItem->m_fRelSize = 0.1;
    pItem->m_bOption = 1;
    pItem->m_nPosition = 0;
    m_pCellDozor->m_Items.AddTail(pItem);
}

namespace {
// Resetting first means an absent source font also clears the target, and a present one is filled
// into a newly constructed font.
void CopyFontInto(std::optional<CPrintFont>& to, const std::optional<CPrintFont>& from) {
    to.reset();
    if (from) {
        to.emplace();
        to->m_dRatio = from->m_dRatio;
        to->m_nLastHeight = from->m_nLastHeight;
        to->m_LogFont = from->m_LogFont;
    }
}

// Makes new items instead of sharing pointers, and ties them to the given pRok rather than to the
// source's. The target is emptied first, so both lists must be different objects.
void CopyExtraItems(CXList& to, const CXList& from, CRok* pRok) {
    to.RemoveAll();
    for (CObject* p : from) {
        const auto* src = static_cast<const CTlacZostavaExtraItem*>(p);
        auto* item = new CTlacZostavaExtraItem;
        item->m_pRok = pRok;
        item->m_nContent = src->m_nContent;
        item->m_strReserved = src->m_strReserved;
        item->m_strCaption = src->m_strCaption;
        CopyFontInto(item->m_CellFont, src->m_CellFont);
        CopyFontInto(item->m_HeaderFont, src->m_HeaderFont);
        item->m_nSize = src->m_nSize;
        // The print copies draw with the same missing fonts as the report.
        item->m_bCellFontVertical = src->m_bCellFontVertical;
        item->m_dCellFontRatio = src->m_dCellFontRatio;
        item->m_bHeaderFontVertical = src->m_bHeaderFontVertical;
        item->m_dHeaderFontRatio = src->m_dHeaderFontRatio;
        to.AddTail(item);
    }
}
}  // namespace

// The source must be another report, as the lists here are cleared before the source's are walked.
// m_pRok is not taken over; cloned styles and extra items get this report's own.
void CTlacZostava::CopyFrom(const CTlacZostava& o) {
    m_strName = o.m_strName;
    m_strShortName = o.m_strShortName;
    m_nTyp = o.m_nTyp;
    m_bSelected = o.m_bSelected;
    m_bReserved = o.m_bReserved;
    m_bLandscape = o.m_bLandscape;
    m_bFixedCellHeight = o.m_bFixedCellHeight;
    m_bFixedCellWidth = o.m_bFixedCellWidth;
    m_nCellHeight = o.m_nCellHeight;
    m_nCellWidth = o.m_nCellWidth;
    m_nHeaderHeight = o.m_nHeaderHeight;
    m_nHeaderWidth = o.m_nHeaderWidth;
    m_CardStyles.RemoveAll();
    for (CObject* p : o.m_CardStyles) {
        const auto* src = static_cast<const CPrintKartaStyle*>(p);
        auto* style = new CPrintKartaStyle;
        style->m_pRok = m_pRok;
        style->m_nReserved152 = src->m_nReserved152;
        style->m_abEnabled = src->m_abEnabled;
        style->m_anPos = src->m_anPos;
        for (std::size_t i = 0; i < style->m_aFont.size(); ++i) {
            style->m_aFont[i].m_dRatio = src->m_aFont[i].m_dRatio;
            style->m_aFont[i].m_nLastHeight = src->m_aFont[i].m_nLastHeight;
            style->m_aFont[i].m_LogFont = src->m_aFont[i].m_LogFont;
        }
        style->m_bHideWholeClassGroup = src->m_bHideWholeClassGroup;
        style->m_nTeacherNameCol = src->m_nTeacherNameCol;
        style->m_nSubjectNameCol = src->m_nSubjectNameCol;
        style->m_bHideHomeRoom = src->m_bHideHomeRoom;
        style->m_bClassesWithGroups = src->m_bClassesWithGroups;
        style->m_nDlzka = src->m_nDlzka;
        style->m_nPocetRiadkov = src->m_nPocetRiadkov;
        style->m_nPrintArea = src->m_nPrintArea;
        style->m_nBezTriedyAleboUcitela = src->m_nBezTriedyAleboUcitela;
        m_CardStyles.AddTail(style);
    }
    m_nFarba1 = o.m_nFarba1;
    m_nFarba2 = o.m_nFarba2;
    m_nSirkaCiaryLesson = o.m_nSirkaCiaryLesson;
    m_nSirkaCiaryOkraj = o.m_nSirkaCiaryOkraj;
    m_nPagesAcross = o.m_nPagesAcross;
    m_nPagesDown = o.m_nPagesDown;
    m_nCellType = o.m_nCellType;
    m_nSheetMode = o.m_nSheetMode;
    m_bHideEmptyRows = o.m_bHideEmptyRows;
    m_bHideEmptyColumns = o.m_bHideEmptyColumns;
    CopyExtraItems(m_ExtraColumns, o.m_ExtraColumns, m_pRok);
    CopyExtraItems(m_ExtraRows, o.m_ExtraRows, m_pRok);
    // Table entries refer to definitions found in the document, so the lists are assigned whole
    // and no new definitions are made.
    m_ColumnTables = o.m_ColumnTables;
    m_RowTables = o.m_RowTables;
    m_PageTables = o.m_PageTables;
    // A source without a cell leaves this report without one too; no default is created here.
    m_pCellDozor.reset();
    if (o.m_pCellDozor) {
        m_pCellDozor = std::make_unique<CTlacZostavaCell>(o.m_pCellDozor->m_nKind);
        m_pCellDozor->m_fBaseHeight = o.m_pCellDozor->m_fBaseHeight;
        for (CObject* p : o.m_pCellDozor->m_Items) {
            const auto* src = static_cast<const CTlacZostavaCellItem*>(p);
            auto* item = new CTlacZostavaCellItem;
            item->m_nContent = src->m_nContent;
            item->m_fRelSize = src->m_fRelSize;
            item->m_bOption = src->m_bOption;
            item->m_Font = src->m_Font;
            item->m_nPosition = src->m_nPosition;
            m_pCellDozor->m_Items.AddTail(item);
        }
    }
    m_bPageHeaderPrefix = o.m_bPageHeaderPrefix;
    m_nFarbaLeftOnly = o.m_nFarbaLeftOnly;
    m_nSirkaCiaryDen = o.m_nSirkaCiaryDen;
    m_bVerticalDayNames = o.m_bVerticalDayNames;
    m_nFarbaLeftOnlyTriangle = o.m_nFarbaLeftOnlyTriangle;
    m_bPlacementOption = o.m_bPlacementOption;
    m_ColorRects = o.m_ColorRects;
    m_bPrintFarebne = o.m_bPrintFarebne;
    m_rgbColorCiara = o.m_rgbColorCiara;
    m_bPrintLogo = o.m_bPrintLogo;
    m_strFont = o.m_strFont;
    m_nTeacherNameFormat = o.m_nTeacherNameFormat;
    m_dTextSizeFactor = o.m_dTextSizeFactor;
}

namespace {
// Gives null when there is no pRok, no document, or a document that does not implement
// IPrintDocument; SerializeTables accepts that.
const IPrintDocument* DocumentOf(const CRok* pRok) {
    return pRok ? dynamic_cast<const IPrintDocument*>(pRok->m_pDocument) : nullptr;
}

// Stores only the type number of each table, not the object. Loading looks up the first definition
// of the document with that number. A list of type 4 and a null entry is written as 2, 4, -1.
void SerializeTables(CArchive& ar, CXList& tables, const IPrintDocument* pDoc) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(tables.GetCount());
        for (CObject* p : tables) {
            auto* pDef = DynamicDowncast<CTlacDefObject>(p);
            ar << static_cast<std::int32_t>(pDef ? pDef->m_nType : -1);
        }
        return;
    }
    tables.RemoveAll();
    const int n = ar.ReadCount("a print report", "tables");
    for (int i = 0; i < n; ++i) {
        std::int32_t nType = 0;
        // The number is read even without a document, otherwise the fields that follow would be
        // read from the wrong place.
        ar >> nType;
        CObject* pFound = nullptr;
        if (pDoc)
            for (CObject* p : pDoc->GetPrintReportObjects()) {
                auto* pDef = DynamicDowncast<CTlacDefObject>(p);
                if (pDef && pDef->m_nType == nType) {
                    pFound = pDef;
                    break;
                }
            }
        // A type that was not found is added as null, which keeps the count and the positions of
        // the other tables. Code walking these lists must expect null entries.
        tables.AddTail(pFound);
    }
}

// Two styles count as the same when these four fields match; differences in fonts or positions do
// not matter.
bool SameStyleKey(const CPrintKartaStyle& a, const CPrintKartaStyle& b) {
    return a.m_nPrintArea == b.m_nPrintArea && a.m_nPocetRiadkov == b.m_nPocetRiadkov &&
           a.m_nBezTriedyAleboUcitela == b.m_nBezTriedyAleboUcitela && a.m_nDlzka == b.m_nDlzka;
}
}  // namespace

// The order of the calls is the file format, and one sequence serves both directions, so a field
// may not be moved. Fields newer than the file being loaded are skipped and keep the value they
// had before.
void CTlacZostava::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion : GetFileVersion();
    const IPrintDocument* pDoc = DocumentOf(m_pRok);

    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    ar.Exchange(m_nTyp);
    ar.ExchangeByteFlag(m_bSelected);
    ar.ExchangeByteFlag(m_bReserved);
    ar.ExchangeByteFlag(m_bLandscape);
    ar.Exchange(m_bFixedCellHeight);
    ar.Exchange(m_bFixedCellWidth);
    ar.Exchange(m_nCellHeight);
    ar.Exchange(m_nCellWidth);
    ar.Exchange(m_nHeaderHeight);
    ar.Exchange(m_nHeaderWidth);
    if (ar.IsStoring()) {
        m_CardStyles.SerializeObjects(ar, RUNTIME_CLASS(CPrintKartaStyle), m_pRok);
    } else {
        // Styles of no print kind, and repeats of a style key, are dropped.
        CXList read(true);
        read.SerializeObjects(ar, RUNTIME_CLASS(CPrintKartaStyle), m_pRok);
        m_CardStyles.RemoveAll();
        for (int i = 0; i < read.GetCount(); ++i) {
            auto* pStyle = static_cast<CPrintKartaStyle*>(read.GetAt(i));
            // Print kinds run from 0 to 29. The style is then compared with those already kept, so
            // the first of several with equal keys wins.
            bool bKeep = pStyle->m_nPrintArea >= 0 && pStyle->m_nPrintArea <= 29;
            for (CObject* p : m_CardStyles)
                if (bKeep && SameStyleKey(*static_cast<CPrintKartaStyle*>(p), *pStyle)) bKeep = false;
            if (!bKeep) continue;
            // Clearing the slot leaves the kept style in one list only, and the indexes of the
            // loop stay valid because nothing is removed.
            read.SetAt(i, nullptr);
            m_CardStyles.AddTail(pStyle);
        }
    }
    ar.Exchange(m_nFarba1);
    ar.Exchange(m_nFarba2);
    ar.Exchange(m_nSirkaCiaryLesson);
    ar.Exchange(m_nSirkaCiaryOkraj);
    ar.Exchange(m_nPagesAcross);
    ar.Exchange(m_nPagesDown);
    ar.Exchange(m_nCellType);
    ar.Exchange(m_nSheetMode);
    ar.ExchangeByteFlag(m_bHideEmptyRows);
    ar.ExchangeByteFlag(m_bHideEmptyColumns);
    m_ExtraColumns.SerializeObjects(ar, RUNTIME_CLASS(CTlacZostavaExtraItem), m_pRok);
    m_ExtraRows.SerializeObjects(ar, RUNTIME_CLASS(CTlacZostavaExtraItem), m_pRok);
    // The format carries both names a second time. On loading, the later pair overwrites the
    // first; leaving it out would shift all that follows.
    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    SerializeTables(ar, m_ColumnTables, pDoc);
    SerializeTables(ar, m_RowTables, pDoc);
    SerializeTables(ar, m_PageTables, pDoc);
    if (ar.IsStoring()) {
        // Saving writes the cell unconditionally, so one must exist by now; this can add a default
        // cell to the report being saved.
        EnsureSupervisionCell();
        m_pCellDozor->Serialize(ar);
    } else {
        m_pCellDozor.reset();
        // Files before version 229 hold no cell; they get the default one at the end of loading.
        if (nVersion >= 229) {
            m_pCellDozor = std::make_unique<CTlacZostavaCell>(-1);
            m_pCellDozor->Serialize(ar);
        }
    }
    // From here each group depends on the version that introduced it, in rising order. A file of
    // version 300 supplies the fields up to 289 and none of the later ones.
    if (nVersion >= 236) ar.ExchangeByteFlag(m_bPageHeaderPrefix);
    if (nVersion >= 238) ar.Exchange(m_nFarbaLeftOnly);
    if (nVersion >= 241) ar.Exchange(m_nSirkaCiaryDen);
    if (nVersion >= 289) ar.ExchangeByteFlag(m_bVerticalDayNames);
    if (nVersion >= 306) {
        ar.Exchange(m_nFarbaLeftOnlyTriangle);
        ar.ExchangeByteFlag(m_bPlacementOption);
    }
    if (nVersion >= 315) {
        for (CPrintColorRect& r : m_ColorRects) r.Serialize(ar);
        ar.Exchange(m_bPrintFarebne);
        ar.Exchange(m_rgbColorCiara);
        ar.ExchangeByteFlag(m_bPrintLogo);
        ar.Exchange(m_strFont);
    }
    if (nVersion >= 324) ar.Exchange(m_nTeacherNameFormat);

    if (ar.IsLoading()) {
        // Sheet layouts of 1..10 pages each way; other values would leave nothing to print.
        m_nPagesAcross = std::clamp(m_nPagesAcross, 1, 10);
        m_nPagesDown = std::clamp(m_nPagesDown, 1, 10);
        // For type 15 in files up to version 235, the cell type just read is replaced by 2.
        if (nVersion <= 235 && m_nTyp == 15) m_nCellType = 2;
        // Has an effect only when no cell was read, and relies on m_nTyp having been loaded above.
        EnsureSupervisionCell();
    }
}
