#include "generation_ui/dlg/CCheckDlg.h"

#include "core/CXList.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "engine/ErrorItemView.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "ui/HelpLinks.h"

IMPLEMENT_DYNAMIC(CCheckDlg, CMLDialog)

namespace {

void RegisterCheckTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_CHECK;
        // The command's own name ("Verification"), as the ribbon calls it.
        t.m_strCaption = "#1616";
        t.m_size = CSize(900, 460);
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        t.m_controls = {
            at({IDC_CHECK_TITLE, EControlKind::Static, "#1616", "", 0, DCS_HEADING}, CRect(10, 10, 290, 34)),
            at({IDC_CHECK_DESCRIPTION, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | DCS_NOTRANSLATE},
               CRect(10, 40, 290, 410)),
            at({IDC_CHECK_REPORT, EControlKind::OwnerDraw}, CRect(300, 10, 890, 410)),
            at({IDC_CHECK_EMPTY, EControlKind::Static, "#3509", "", 0, DCS_HIDDEN}, CRect(310, 70, 880, 90)),
            at({IDC_CHECK_HELP, EControlKind::Button, "#3945"}, CRect(10, 420, 110, 445)),
            at({IDC_CHECK_SETTINGS, EControlKind::Button, "#1578"}, CRect(120, 420, 240, 445)),
            at({IDCANCEL, EControlKind::Button, "#1200"}, CRect(790, 420, 890, 445)),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

void CheckReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

}  // namespace

std::string DescribeCheckItem(const CErrorItemView& item) {
    std::string text = item.GetColumnText(23202);
    if (item.GetKind() == 2) text += ": " + std::to_string(item.GetValue());
    if (const std::string strWhere = item.GetColumnText(23201); !strWhere.empty())
        text = TranslateText("#3181") + ": " + strWhere + "\n" + text;
    std::string details = item.IsGroup() ? item.GetGroupDetails() : item.GetDetails();
    if (item.IsGroup() && details.empty())
        for (const CErrorItemView& member : item.GetMembers())
            details += member.GetColumnText(23201) +
                       (member.GetTextAppend().empty() ? "" : ": " + member.GetTextAppend()) + "\r\n";
    for (const char* pszMark : {"<imgchyba>", "<imgwarning>"}) CheckReplaceAll(details, pszMark, "(!) ");
    for (const char* pszMark : {"<red>", "</red>", "<BlockYellow>", "<BlockOrange>", "<imgok>"})
        CheckReplaceAll(details, pszMark, "");
    CheckReplaceAll(details, "\r\n", "\n");
    if (!details.empty()) text += "\n\n" + details;
    return text;
}

CCheckDlg::CCheckDlg(CPuxDoc* pDoc, CWnd* pParent) : CMLDialog(IDD_CHECK, pParent), m_pDoc(pDoc) {
    RegisterCheckTemplate();
    m_bWhiteBackground = true;
    OnCommandHandler(IDC_CHECK_REPORT, NM_LIST_SELCHANGED, [this] {
        const std::vector<int> selected = m_report.GetSelectedItems();
        if (!selected.empty()) SelectRow(selected.front());
    });
    OnCommandHandler(IDC_CHECK_REPORT, NM_DBLCLK, [this] { OnOpenItem(); });
    OnCommandHandler(IDC_CHECK_HELP, BN_CLICKED, [this] { OnHelp(); });
    OnCommandHandler(IDC_CHECK_SETTINGS, BN_CLICKED, [this] { OnSettings(); });
}

bool CCheckDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    m_report.Attach(this, IDC_CHECK_REPORT);
    m_report.m_bShowSelAlways = true;
    // The item's importance, the kind of its place and its state are pictures (the skin's
    // pictures of those names), each in a column of 24 pixels.
    m_report.AddColumn(kImportanceColumn, "", ReportCellText, false, 24);
    m_report.AddColumn(kPlaceKindColumn, "", ReportCellText, false, 24);
    // The place grows to its longest name ("5.D - Mathematics"); the description takes the
    // width the other columns leave and no more: a long one ends short in its row, the
    // description pane beside the report shows it whole.
    m_report.AddColumn(kPlaceColumn, "#3181", ReportCellText, true, 70);
    m_report.AddColumn(kStateColumn, "", ReportCellText, false, 24);
    // The points grow to their largest figure (a converted school's "1680000" showed "1680...").
    m_report.AddColumn(kPointsColumn, "#4457", ReportCellNumber, true, 70);
    m_report.AddColumn(kDescriptionColumn, "#1276", ReportCellText, false, 240);
    m_report.m_nPictureNameColumn = kImportanceColumn;
    m_report.m_nPictureNameColumn2 = kPlaceKindColumn;
    m_report.m_nPictureNameColumn3 = kStateColumn;
    m_report.m_bFillLastColumn = true;
    // A long place ("a class - its subject - its group - ...") keeps to a third of the report and
    // ends in "...": the points and the description stay in view, no sideways scrolling; the
    // tooltip over the cell and the description pane show it whole.
    m_report.SetColumnMaxPercent(kPlaceColumn, 33);
    m_report.m_toolTipColumns = {kPlaceColumn, kDescriptionColumn};
    FillReport();
    return true;
}

void CCheckDlg::FillReport() {
    m_report.DeleteAllItems();
    m_rows.clear();
    m_nSelected = -1;
    if (!m_pDoc || !m_pDoc->m_pRok) return;
    // The marks in the grid belong to the report that goes: a fault mended from its settings
    // must not stay red when the new report has nothing the grid can show.
    m_pDoc->HideErrorItem();
    m_pDoc->RebuildErrorList();
    int nReal = 0;
    for (CObject* p : m_pDoc->m_ErrorList)
        if (auto* pEntry = dynamic_cast<CErrorListEntry*>(p))
            if (pEntry->Item().GetSettingsKey() != "advanced" && pEntry->Item().GetSettingsKey() != "points") ++nReal;
    if (nReal > 0) {
        for (CObject* p : m_pDoc->m_ErrorList) {
            auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
            if (!pEntry || pEntry->Item().GetSettingsKey() == "advanced") continue;
            const CErrorItemView& item = pEntry->Item();
            const int nRow = m_report.InsertItem(m_report.GetItemCount(), item.GetColumnText(23208));
            m_report.SetItemText(nRow, kPlaceKindColumn, item.GetColumnText(23200));
            m_report.SetItemText(nRow, kPlaceColumn, item.GetColumnText(23201));
            m_report.SetItemText(nRow, kStateColumn, item.GetColumnText(23203));
            m_report.SetItemText(nRow, kPointsColumn,
                                 item.GetKind() == 2 ? std::to_string(item.GetValue()) : item.GetColumnText(23209));
            m_report.SetItemText(nRow, kDescriptionColumn, item.GetColumnText(23202));
            m_rows.push_back(pEntry);
        }
    }
    GetDlgItem(IDC_CHECK_EMPTY)->ShowWindow(m_rows.empty() ? SW_SHOW : SW_HIDE);
    // The first item that the grid can show becomes the current one.
    int nFirst = -1;
    for (std::size_t i = 0; i < m_rows.size() && nFirst < 0; ++i)
        if (m_rows[i]->Item().GetKind() != 2 && !m_rows[i]->GetErrorRecords().empty()) nFirst = static_cast<int>(i);
    if (nFirst >= 0) {
        m_report.SelectItems({nFirst});
        SelectRow(nFirst);
    } else {
        // Nothing the grid can show: the description still tells what the first fault is
        // (the first row that is no total of points), without making it the current one.
        const CErrorListEntry* pDescribed = nullptr;
        for (const CErrorListEntry* pEntry : m_rows)
            if (!pDescribed && pEntry->Item().GetKind() != 2) pDescribed = pEntry;
        if (!pDescribed && !m_rows.empty()) pDescribed = m_rows.front();
        GetDlgItem(IDC_CHECK_DESCRIPTION)
            ->SetWindowText(pDescribed ? DescribeCheckItem(pDescribed->Item()) : TranslateText("#3509"));
        GetDlgItem(IDC_CHECK_SETTINGS)->EnableWindow(false);
    }
    m_report.Invalidate();
}

void CCheckDlg::SelectRow(int nRow) {
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return;
    m_nSelected = nRow;
    CErrorListEntry* pEntry = m_rows[static_cast<std::size_t>(nRow)];
    const CErrorItemView& item = pEntry->Item();
    if (m_pDoc) m_pDoc->ShowErrorItem(pEntry);
    GetDlgItem(IDC_CHECK_DESCRIPTION)->SetWindowText(DescribeCheckItem(item));
    // Without a settings record the description has no settings part.
    GetDlgItem(IDC_CHECK_SETTINGS)->EnableWindow(!item.GetSettingsKey().empty() && item.GetSettingsRecord());
}

void CCheckDlg::OnHelp() {
    if (m_nSelected >= 0 && !m_rows[static_cast<std::size_t>(m_nSelected)]->Item().GetHelpId().empty())
        OpenHelpLink("?" + m_rows[static_cast<std::size_t>(m_nSelected)]->Item().GetHelpId());
    else
        OpenHelpLink("?verification");
}

CObject* FindCheckItemRecord(const CErrorItemView& item) {
    // The item's own records first (a rule of relations, a course group), then its place, then
    // the records of its rows; the school year is no record to open.
    const auto opens = [](CObject* pRecord) {
        switch (pRecord ? GetObjectTypeCode(pRecord) : ObjectTypeNone) {
        case ObjectTypeTeacher:
        case ObjectTypeClass:
        case ObjectTypeSubject:
        case ObjectTypeRoom:
        case ObjectTypeLesson:
        case ObjectTypeCard:
        case ObjectTypeRelations:
        case ObjectTypeCourseGroup: return true;
        default: return false;
        }
    };
    if (opens(item.GetSettingsRecord())) return item.GetSettingsRecord();
    if (opens(item.GetPlace())) return item.GetPlace();
    for (CObject* pRecord : item.GetRowRecords())
        if (opens(pRecord)) return pRecord;
    // A group of alike items opens its first member's record.
    for (const CErrorItemView& member : item.GetMembers())
        if (CObject* pRecord = FindCheckItemRecord(member)) return pRecord;
    return nullptr;
}

bool CCheckDlg::OnOpenItem() {
    if (OnSettings()) return true;
    if (m_nSelected < 0 || !m_pDoc) return false;
    CObject* pRecord = FindCheckItemRecord(m_rows[static_cast<std::size_t>(m_nSelected)]->Item());
    if (!pRecord) return false;
    IRecordEditors* pEditors = GetRecordEditors();
    if (!pEditors) return false;
    // A card opens its lesson, a lesson the lesson dialog, any other record its own dialog.
    if (auto* pKarta = dynamic_cast<CKarta*>(pRecord)) pRecord = pKarta->m_pHodina;
    bool bChanged;
    if (auto* pHodina = dynamic_cast<CHodina*>(pRecord))
        bChanged = pEditors->EditLesson(*m_pDoc, pHodina, nullptr);
    else
        bChanged = pEditors->RunRecordCommand(*m_pDoc, pRecord, kRecordCommandEdit);
    if (bChanged) {
        m_pDoc->SaveUndoAndSetModified();
        m_pDoc->UpdateAllViews(0);
        FillReport();
    }
    return true;
}

bool CCheckDlg::OnSettings() {
    if (m_nSelected < 0) return false;
    if (!OpenErrorItemEditor(m_rows[static_cast<std::size_t>(m_nSelected)]->Item(), m_pDoc)) return false;
    if (m_pDoc) m_pDoc->UpdateAllViews(0);
    FillReport();
    return true;
}
