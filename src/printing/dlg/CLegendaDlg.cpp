#include "printing/dlg/CLegendaDlg.h"

#include <algorithm>
#include <string>

#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "model/CReportData.h"
#include "model/CRokObject.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"

namespace {

struct SLegendKindButton {
    int nId;
    int nKind;
};
constexpr SLegendKindButton kLegendKindButtons[] = {
    {IDC_LEGEND_SUBJECTS, 0}, {IDC_LEGEND_TEACHERS, 3}, {IDC_LEGEND_ROOMS, 2}, {IDC_LEGEND_LESSONS, 8}};
constexpr int kLegendMaxBlocks = 20;
constexpr int kLegendMaxBorder = 39;

std::vector<std::string> LegendBorderChoices() {
    std::vector<std::string> v{""};
    for (int i = 1; i <= kLegendMaxBorder; ++i) v.push_back(std::to_string(i));
    return v;
}

std::vector<std::string> LegendBlockChoices() {
    std::vector<std::string> v;
    for (int i = 1; i <= kLegendMaxBlocks; ++i) v.push_back(std::to_string(i));
    return v;
}

std::string LegendJoinCells(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? " | " : "") + cells[i];
    return line;
}

void RegisterLegendTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_LEGEND;
        t.m_strCaption = "Legend";
        t.m_controls.push_back({IDC_LEGEND_SUBJECTS, EControlKind::Radio, "#1021", "", 0, DCS_GROUPSTART});
        t.m_controls.push_back({IDC_LEGEND_TEACHERS, EControlKind::Radio, "#1038", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_LEGEND_ROOMS, EControlKind::Radio, "#1085", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_LEGEND_LESSONS, EControlKind::Radio, "#1032", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_LEGEND_GROUP, EControlKind::Check, "Group by subject"});
        t.m_controls.push_back(
            {IDC_LEGEND_PREVIEW, EControlKind::ListBox, "", "Preview", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 460, 150)});
        t.m_controls.push_back(
            {IDC_LEGEND_BLOCKS, EControlKind::DropDownList, "", "#1515", 0, DCS_NOTRANSLATE, LegendBlockChoices()});
        t.m_controls.push_back({IDC_LEGEND_HEADER, EControlKind::Check, "Header"});
        t.m_controls.push_back({IDC_LEGEND_HEADER_HEIGHT,
                                EControlKind::Edit,
                                "",
                                "Height (% of the legend)",
                                0,
                                DCS_NUMBER,
                                {},
                                CRect(0, 0, 60, 24)});
        t.m_controls.push_back({IDC_LEGEND_FOOTER, EControlKind::Check, "Footer"});
        t.m_controls.push_back({IDC_LEGEND_FOOTER_HEIGHT,
                                EControlKind::Edit,
                                "",
                                "Height (% of the legend)",
                                0,
                                DCS_NUMBER,
                                {},
                                CRect(0, 0, 60, 24)});
        t.m_controls.push_back({IDC_LEGEND_SUMMARY_BELOW, EControlKind::Check, "Summary at the bottom"});
        t.m_controls.push_back({IDC_LEGEND_MAIN_BORDER, EControlKind::DropDownList, "", "Main border", 0,
                                DCS_NOTRANSLATE, LegendBorderChoices()});
        t.m_controls.push_back({IDC_LEGEND_BORDERS, EControlKind::DropDownList, "", "Inner lines", 0, DCS_NOTRANSLATE,
                                LegendBorderChoices()});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

std::vector<int> DefaultLegendColumns(int nKind) {
    if (nKind == 8) return {28000, 28008, 28001, 28006, 28004};
    return {6, 3, 2, 1};
}

void ResetLegendColumns(CPrintTemplateObj& legend) {
    if (!legend.m_pReportData) legend.m_pReportData = std::make_unique<CReportData>();
    legend.m_pReportData->m_Columns.clear();
    for (const int nId : DefaultLegendColumns(legend.m_LegendaType)) {
        CReportDataColumn* pColumn = legend.m_pReportData->AddColumn(nId);
        // The lesson texts are no record properties, so they have no caption of their own.
        switch (nId) {
        case 28000: pColumn->strUserHeaderName = "Subject"; break;
        case 28008: pColumn->strUserHeaderName = "Teachers"; break;
        case 28001: pColumn->strUserHeaderName = "Classes"; break;
        case 28006: pColumn->strUserHeaderName = "Class"; break;
        case 28004: pColumn->strUserHeaderName = "Periods"; break;
        default: break;
        }
    }
}

CLegendaDlg::CLegendaDlg(CPrintTemplateObj* pLegend, CRokObject* pRecord, CWnd* pParent)
    : CMLDialog(IDD_PRINT_LEGEND, pParent), m_pLegend(pLegend), m_pRecord(pRecord) {
    RegisterLegendTemplate();
    for (const SLegendKindButton& b : kLegendKindButtons)
        OnCommandHandler(b.nId, BN_CLICKED, [this, nKind = b.nKind] { OnKind(nKind); });
    OnCommandHandler(IDC_LEGEND_GROUP, BN_CLICKED, [this] {
        if (!m_pLegend || !m_pLegend->m_pReportData) return;
        const bool bGroup = IsDlgButtonChecked(IDC_LEGEND_GROUP) != 0;
        m_pLegend->m_pReportData->m_bGroupBySubject = m_pLegend->m_pReportData->m_bMHodina = bGroup;
        FillPreview();
    });
}

bool CLegendaDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    if (!m_pLegend) return bResult;
    if (!m_pLegend->m_pReportData) ResetLegendColumns(*m_pLegend);
    const CReportData& data = *m_pLegend->m_pReportData;
    for (const SLegendKindButton& b : kLegendKindButtons)
        CheckDlgButton(b.nId, b.nKind == m_pLegend->m_LegendaType ? 1 : 0);
    CheckDlgButton(IDC_LEGEND_GROUP, data.m_bGroupBySubject && data.m_bMHodina ? 1 : 0);
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_GROUP))
        p->ShowWindow(m_pLegend->m_LegendaType == 8 ? SW_SHOW : SW_HIDE);
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_BLOCKS))
        p->SetCurSel(std::clamp(m_pLegend->m_nColumns, 1, kLegendMaxBlocks) - 1);
    CheckDlgButton(IDC_LEGEND_HEADER, data.m_bPrintHeader ? 1 : 0);
    CheckDlgButton(IDC_LEGEND_FOOTER, data.m_bPrintFooter ? 1 : 0);
    CheckDlgButton(IDC_LEGEND_SUMMARY_BELOW, data.m_bSummaryBellow ? 1 : 0);
    SetPositiveItemNumber(IDC_LEGEND_HEADER_HEIGHT, data.m_nHeaderHeight);
    SetPositiveItemNumber(IDC_LEGEND_FOOTER_HEIGHT, data.m_nFooterHeight);
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_MAIN_BORDER))
        p->SetCurSel(std::clamp(data.m_nDrawMainBorder, 0, kLegendMaxBorder));
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_BORDERS))
        p->SetCurSel(std::clamp(data.m_nDrawBorders, 0, kLegendMaxBorder));
    FillPreview();
    return bResult;
}

void CLegendaDlg::OnKind(int nKind) {
    if (!m_pLegend) return;
    m_pLegend->m_LegendaType = nKind;
    ResetLegendColumns(*m_pLegend);
    if (nKind != 8) {
        m_pLegend->m_pReportData->m_bGroupBySubject = m_pLegend->m_pReportData->m_bMHodina = false;
        CheckDlgButton(IDC_LEGEND_GROUP, 0);
    }
    if (CDialogControl* p = GetDlgItem(IDC_LEGEND_GROUP)) p->ShowWindow(nKind == 8 ? SW_SHOW : SW_HIDE);
    FillPreview();
}

void CLegendaDlg::FillPreview() {
    CDialogControl* pList = GetDlgItem(IDC_LEGEND_PREVIEW);
    if (!pList || !m_pLegend || !m_pLegend->m_pReportData) return;
    pList->ResetContent();
    const CReportData& data = *m_pLegend->m_pReportData;
    const std::vector<const CRokObject*> rows = m_pLegend->CollectLegendRecords(m_pRecord);
    const std::vector<std::vector<CHodina*>> groups = m_pLegend->CollectLegendLessonGroups(m_pRecord);
    // The header, then one line a row: the texts the columns print (pictures and colours by
    // their file or value).
    std::vector<std::string> header;
    for (const auto& col : data.m_Columns)
        header.push_back(TranslateText(data.GetHeaderText(col->nID, rows.empty() ? nullptr : rows.front())));
    pList->AddString(LegendJoinCells(header));
    for (const CRokObject* pRow : rows) {
        std::vector<std::string> cells;
        const std::vector<CHodina*>* pGroup = nullptr;
        for (const std::vector<CHodina*>& group : groups)
            if (static_cast<const CRokObject*>(group.front()) == pRow) pGroup = &group;
        for (const auto& col : data.m_Columns) {
            std::string text = pGroup ? LegendLessonText(m_pRecord, *pGroup, col->nID) : std::string();
            if (text.empty()) text = pRow->GetColumnText(col->nID);
            cells.push_back(text);
        }
        pList->AddString(LegendJoinCells(cells));
    }
}

void CLegendaDlg::OnOK() {
    if (m_pLegend && m_pLegend->m_pReportData) {
        CReportData& data = *m_pLegend->m_pReportData;
        if (const CDialogControl* p = GetDlgItem(IDC_LEGEND_BLOCKS); p && p->GetCurSel() >= 0)
            m_pLegend->m_nColumns = p->GetCurSel() + 1;
        data.m_bPrintHeader = IsDlgButtonChecked(IDC_LEGEND_HEADER) != 0;
        data.m_bPrintFooter = IsDlgButtonChecked(IDC_LEGEND_FOOTER) != 0;
        data.m_bSummaryBellow = IsDlgButtonChecked(IDC_LEGEND_SUMMARY_BELOW) != 0;
        data.m_nHeaderHeight = GetPositiveItemNumber(IDC_LEGEND_HEADER_HEIGHT);
        data.m_nFooterHeight = GetPositiveItemNumber(IDC_LEGEND_FOOTER_HEIGHT);
        if (const CDialogControl* p = GetDlgItem(IDC_LEGEND_MAIN_BORDER); p && p->GetCurSel() >= 0)
            data.m_nDrawMainBorder = p->GetCurSel();
        if (const CDialogControl* p = GetDlgItem(IDC_LEGEND_BORDERS); p && p->GetCurSel() >= 0)
            data.m_nDrawBorders = p->GetCurSel();
        const bool bGroup = m_pLegend->m_LegendaType == 8 && IsDlgButtonChecked(IDC_LEGEND_GROUP) != 0;
        data.m_bGroupBySubject = data.m_bMHodina = bGroup;
    }
    EndDialog(IDOK);
}
