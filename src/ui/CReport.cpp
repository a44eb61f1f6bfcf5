#include "ui/CReport.h"

#include <algorithm>

#include "core/Colour.h"
#include "core/StringUtil.h"
#include "core/XMLNode.h"
#include "model/CProperty.h"
#include "model/CReportData.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/CObList.h"
#include "platform/FileChooser.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace {

const CRokObject* ReportRecordOf(const CObject* p) { return dynamic_cast<const CRokObject*>(p); }

bool ReportIsSummary(const CObject* p) {
    const CRokObject* pRecord = ReportRecordOf(p);
    return pRecord && pRecord->m_pRok && pRecord->m_pRok->IsSummaryRecord(pRecord);
}

}  // namespace

CReport::CReport() {
    m_bSortOnClick = true;
    m_cellText = [](const CObject* p, int nId) {
        const CRokObject* pRecord = ReportRecordOf(p);
        return pRecord ? pRecord->GetColumnText(nId) : std::string();
    };
}

int CReport::AddColumn(int nId, const std::string& caption, int nKind, bool bAutoSize, int nWidth) {
    const int n = InsertColumn(GetColumnCount(), TranslateText(caption),
                               nKind == ReportCellNumber ? LVCFMT_RIGHT : LVCFMT_LEFT, nWidth);
    SColumn c;
    c.nID = nId;
    c.nKind = nKind;
    c.strCaption = caption;
    c.bAutoSize = bAutoSize;
    m_reportColumns.push_back(c);
    return n;
}

void CReport::CreateColumnsFromLayout(const CReportData& layout, const CRokObject& prototype) {
    const int W = m_clientRect.Width();
    m_bDescriptorMode = layout.m_bMHodina;
    CObList defs;
    prototype.GetProperties(defs);
    DeleteAllColumns();
    m_reportColumns.clear();
    for (const auto& pCol : layout.m_Columns) {
        for (int i = 0; i < defs.GetCount(); ++i) {
            const auto* pDef = static_cast<const CProperty*>(defs.GetAt(i));
            if (pDef->m_nId != pCol->nID) continue;
            const int p = pCol->nWidth == -1 ? 10 : pCol->nWidth;
            const int n = AddColumn(pCol->nID, pDef->m_strCaption, pDef->m_nKind, pCol->nWidth == -1);
            SetColumnWidth(n, static_cast<int>(static_cast<double>(W) * p / 100.0));
            std::string caption;
            if (!pCol->strScreenCaption.empty())
                caption = pCol->strScreenCaption == "*" ? std::string() : pCol->strScreenCaption;
            else
                caption = layout.GetHeaderText(pCol->nID, &prototype);
            SetColumnHeading(n, caption);
        }
    }
    for (int i = 0; i < defs.GetCount(); ++i) delete defs.GetAt(i);
}

void CReport::ApplyLayoutSort(const CReportData& layout) {
    for (std::size_t i = 0; i < layout.m_Columns.size(); ++i) {
        const int nSort = layout.m_Columns[i]->nSort;
        if (nSort == -1) continue;
        m_sortKeys = {static_cast<int>(i) + (nSort == 1 ? kDecreasing : 0)};
    }
    SortRows();
    Invalidate();
}

std::string CReport::CellText(const CObject* pObject, int nCol) const {
    return m_cellText ? m_cellText(pObject, m_reportColumns[static_cast<std::size_t>(nCol)].nID) : std::string();
}

void CReport::RefreshRow(int nItem) {
    CObject* pObject = GetItemData(nItem);
    for (int c = 0; c < GetColumnCount(); ++c) SetItemText(nItem, c, CellText(pObject, c));
    SRowInfo& info = m_rowInfo[pObject];
    const CRokObject* pRecord = ReportRecordOf(pObject);
    info.bInactive = !m_bDescriptorMode && pRecord && pRecord->GetColumnText(14) == "1";
}

void CReport::RemoveAllColumns() {
    DeleteAllColumns();
    m_reportColumns.clear();
}

void CReport::RemoveAllRows() {
    DeleteAllItems();
    m_addedOrder.clear();
    m_rowInfo.clear();
}

void CReport::AddRows(const std::vector<CObject*>& objects) {
    for (CObject* p : objects) {
        const int n = InsertItem(GetItemCount(), std::string());
        SetItemData(n, p);
        m_addedOrder.push_back(p);
        RefreshRow(n);
    }
    if (!m_sortKeys.empty()) SortRows();
}

void CReport::RefreshAllRows() {
    for (int i = 0; i < GetItemCount(); ++i) RefreshRow(i);
    Invalidate();
}

std::vector<CObject*> CReport::GetSelectedObjects() const {
    std::vector<CObject*> out;
    for (int i : GetSelectedItems()) out.push_back(GetItemData(i));
    return out;
}

CObject* CReport::GetFirstSelectedObject() const {
    const std::vector<int> sel = GetSelectedItems();
    return sel.empty() ? nullptr : GetItemData(sel.front());
}

void CReport::SelectObject(const CObject* pObject) {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemData(i) == pObject) {
            SelectItems({i});
            EnsureVisible(i);
            return;
        }
    SelectItems({});
}

void CReport::SortRows() {
    SortItemsEx([this](int a, int b) {
        const bool bSumA = ReportIsSummary(GetItemData(a));
        const bool bSumB = ReportIsSummary(GetItemData(b));
        if (bSumA != bSumB) return bSumA ? -1 : 1;
        return CompareItems(a, b, this);
    });
}

COLORREF CReport::GetRowBackground(int nItem) const {
    const auto it = m_rowInfo.find(GetItemData(nItem));
    const SRowInfo info = it == m_rowInfo.end() ? SRowInfo() : it->second;
    const bool bOdd = nItem % 2 == 1;
    COLORREF back = bOdd ? kReportAlternateColor : RGB(255, 255, 255);
    if (info.clrBack != 0xFFFFFF) back = bOdd ? info.clrBack : LightenColor(info.clrBack, 0.2);
    if (info.bInactive && info.clrBack != 0xFFFFFF) back = LightenColor(info.clrBack, bOdd ? 0.7 : 0.8);
    return back;
}

COLORREF CReport::GetRowTextColour(int nItem) const {
    const auto it = m_rowInfo.find(GetItemData(nItem));
    return it != m_rowInfo.end() && it->second.bInactive ? RGB(0xC2, 0xC2, 0xC2) : RGB(0, 0, 0);
}

std::string CReport::ExportAsText(const std::string& suffix) const {
    std::string out;
    for (const CObject* p : m_addedOrder) {
        for (int c = 0; c < GetColumnCount(); ++c) out += CellText(p, c) + ",";
        out += suffix + "\n";
    }
    return out;
}

std::unique_ptr<XMLNode> CReport::ExportToXml(const std::string& sheetName) const {
    auto pBook = std::make_unique<XMLNode>("Workbook", "");
    pBook->SetPrefix("<?mso-application progid=\"Excel.Sheet\"?>\n");
    pBook->AddChildText("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    pBook->AddChildText("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    XMLNode* pStyles = pBook->AddChild("Styles");
    XMLNode* pBold = pStyles->AddChild("Style");
    pBold->AddChildText("ss:ID", "Bold");
    pBold->AddChild("Font")->AddChildText("ss:Bold", "1");
    XMLNode* pAlt = pStyles->AddChild("Style");
    pAlt->AddChildText("ss:ID", "AlternateRow");
    XMLNode* pInterior = pAlt->AddChild("Interior");
    pInterior->AddChildText("ss:Color", ColourToHex(kReportAlternateColor));
    pInterior->AddChildText("ss:Pattern", "Solid");
    XMLNode* pSheet = pBook->AddChild("Worksheet");
    pSheet->AddChildText("ss:Name", sheetName.substr(0, 31));
    XMLNode* pTable = pSheet->AddChild("Table");
    const auto addCell = [](XMLNode* pRow, const std::string& text, int nIndex, const std::string& type,
                            const std::string& style) {
        XMLNode* pCell = pRow->AddChild("Cell");
        pCell->AddChildInt("ss:Index", nIndex);
        if (!style.empty()) pCell->AddChildText("ss:StyleID", style);
        XMLNode* pData = pCell->AddChildText("Data", text);
        pData->SetElement();
        pData->SetAttribute("ss:Type", type);
        // A number column keeps text that is no number as text.
        if (type == "Number" && (text.empty() || ParseDecimalText(text) == 0.0) && text != "0")
            pData->SetAttribute("ss:Type", "String");
    };
    XMLNode* pHeader = pTable->AddChild("Row");
    for (int c = 0; c < GetColumnCount(); ++c) addCell(pHeader, GetColumnHeading(c), c + 1, "String", "Bold");
    for (std::size_t r = 0; r < m_addedOrder.size(); ++r) {
        XMLNode* pRow = pTable->AddChild("Row");
        if (r % 2 == 0) pRow->AddChildText("ss:StyleID", "AlternateRow");
        for (int c = 0; c < GetColumnCount(); ++c) {
            const std::string type =
                m_reportColumns[static_cast<std::size_t>(c)].nKind == ReportCellNumber ? "Number" : "String";
            addCell(pRow, CellText(m_addedOrder[r], c), c + 1, type, c == 0 ? "Bold" : "");
        }
    }
    return pBook;
}

bool CReport::ExportToFile(const std::string& sheetName) {
    const std::optional<std::string> path =
        AskSaveFileName(TranslateText("#2672"), sheetName + ".xml", "XML Spreadsheet (*.xml)|*.xml||");
    if (!path || path->empty()) return false;
    if (!WriteStringToFile(*path, ExportToXml(sheetName)->WriteDocument(65001))) {
        AfxMessageBox("Cannot open file: " + *path, MB_ICONERROR);
        return false;
    }
    return true;
}
