/*
 * Edits the items of one printed cell: where the text stands, what it shows and how large it is.
 * OnInitDialog fills the controls from the first item alone, and they stay disabled when there is
 * none. Position and content wait in the controls until OnOK writes them to every item of the
 * cell. The size takes another path: OnFont stores it in the first item as soon as a font is
 * chosen, as a share of the cell's base height.
 */
#include "printing/dlg/CTlacZostavaCellDlg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/FontChooser.h"
#include "platform/Translate.h"
#include "printing/dlg/PrintPositionPicker.h"
#include "printing/render/CTlacZostavaParts.h"
#include "ui/CPositionCtrl.h"

namespace {

/// The contents offered: teachers and rooms.
constexpr int kReportCellContents[] = {2, 5};

void RegisterReportCellTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_REPORT_CELL;
        t.m_strCaption = "Properties";
        t.m_controls.push_back(
            {IDC_REPORT_CELL_POSITION, EControlKind::OwnerDraw, "", "#2863", 0, 0, {}, kPrintPositionRect});
        t.m_controls.push_back({IDC_REPORT_CELL_CONTENT, EControlKind::DropDownList, "", "#4167", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_REPORT_CELL_FONT, EControlKind::Button, "#2864"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

CTlacZostavaCellItem* ReportCellFirstItem(CTlacZostavaCell* pCell) {
    return pCell && pCell->m_Items.GetCount() > 0 ? static_cast<CTlacZostavaCellItem*>(pCell->m_Items.GetAt(0))
                                                  : nullptr;
}

}  // namespace

// Character heights are negative, so the larger number is the smaller text: -200 becomes -133,
// while -20 stays.
int ClampReportCellFontHeight(int nLfHeight) { return std::max(nLfHeight, -133); }

// The height is limited before the division: -200 on a base of 266 gives 133 / 266 = 0.5. A base
// of zero or less gives 0 instead of a division by zero.
double ReportCellSizeRatio(int nLfHeight, double dBaseHeight) {
    return dBaseHeight > 0 ? std::abs(ClampReportCellFontHeight(nLfHeight)) / dBaseHeight : 0.0;
}

CTlacZostavaCellDlg::CTlacZostavaCellDlg(CTlacZostavaCell* pCell, CWnd* pParent)
    : CMLDialog(IDD_PRINT_REPORT_CELL, pParent), m_pCell(pCell) {
    RegisterReportCellTemplate();
    OnCommandHandler(IDC_REPORT_CELL_FONT, BN_CLICKED, [this] { OnFont(); });
}

// Defaulted here because the header only forward-declares CPositionCtrl, and the unique_ptr needs
// the full type to delete it.
CTlacZostavaCellDlg::~CTlacZostavaCellDlg() = default;

bool CTlacZostavaCellDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    CTlacZostavaCellItem* pItem = ReportCellFirstItem(m_pCell);
    m_pPosition = CreatePrintPositionPicker(*this, IDC_REPORT_CELL_POSITION, pItem ? pItem->m_nPosition : 0);
    if (CDialogControl* p = GetDlgItem(IDC_REPORT_CELL_CONTENT)) {
        // The item data is the content number that OnOK stores, so the order of the entries is
        // free.
        p->SetItemData(p->AddString(TranslateText("#1048")), 2);
        p->SetItemData(p->AddString(TranslateText("#1092")), 5);
        p->SetCurSel(pItem ? p->FindItemData(static_cast<std::uintptr_t>(pItem->m_nContent)) : -1);
    }
    for (int nId : {IDC_REPORT_CELL_POSITION, IDC_REPORT_CELL_CONTENT, IDC_REPORT_CELL_FONT})
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(pItem != nullptr);
    return bResult;
}

bool CTlacZostavaCellDlg::OnFont() {
    CTlacZostavaCellItem* pItem = ReportCellFirstItem(m_pCell);
    if (!pItem) return false;
    const double dBase = m_pCell->m_fBaseHeight;
    FontSpec initial;
    if (pItem->m_Font) {
        initial.strFace = pItem->m_Font->lfFaceName;
        initial.nWeight = pItem->m_Font->lfWeight > 0 ? pItem->m_Font->lfWeight : FW_NORMAL;
        initial.bItalic = pItem->m_Font->lfItalic != 0;
    }
    // The inverse of ReportCellSizeRatio, cut to a whole number: base 50 and ratio 0.33 give 16.
    // The lower limit of 1 covers a ratio or base of 0.
    initial.nHeight = std::max(1, static_cast<int>(dBase * pItem->m_fRelSize));
    const std::optional<FontSpec> chosen = AskFont(initial, TranslateText("#2864"));
    if (!chosen) return false;
    // The chosen height is positive and is negated into the character height form. Of the chosen
    // font only this ratio is kept.
    pItem->m_fRelSize = ReportCellSizeRatio(-chosen->nHeight, dBase);
    return true;
}

void CTlacZostavaCellDlg::OnOK() {
    if (!m_pCell) {
        EndDialog(IDOK);
        return;
    }
    // Every item gets the same position and content; with no entry selected the content becomes
    // -1.
    for (CObject* p : m_pCell->m_Items) {
        auto* pItem = static_cast<CTlacZostavaCellItem*>(p);
        if (m_pPosition) pItem->m_nPosition = m_pPosition->m_nPosition;
        if (const CDialogControl* pContent = GetDlgItem(IDC_REPORT_CELL_CONTENT))
            pItem->m_nContent =
                pContent->GetCurSel() >= 0 ? static_cast<int>(pContent->GetItemData(pContent->GetCurSel())) : -1;
    }
    EndDialog(IDOK);
}
