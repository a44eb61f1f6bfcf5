/*
 * Lists the lesson periods that take place on the document's current day and adds substitution
 * records for the chosen one. OnInitDialog collects the rows from the day's cards, sorts them by
 * period and fills the list in the same order. OnOK turns the selected line back into a row by its
 * index, so m_rows and the list must stay in step.
 */
#include "substitutions/planner/dlg/CSuplLessonChangeDlg.h"

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplMan.h"

IMPLEMENT_DYNAMIC(CSuplLessonChangeDlg, CMLDialog)

namespace {

void RegisterSuplLessonChangeTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_LESSON_CHANGE;
        t.m_strCaption = "#1054";
        t.m_size = CSize(680, 460);
        t.m_controls = {
            {IDC_SUPL_LESSON_LIST, EControlKind::ListBox, "", ""},
            {IDC_SUPL_LESSON_COUNT, EControlKind::DropDownList, "", "#3814"},
            {IDOK, EControlKind::Button, "#3794", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CSuplLessonChangeDlg::CSuplLessonChangeDlg(CSuplDoc& doc, const CKarta* pKarta, int nOffset, CWnd* pParent)
    : CMLDialog(IDD_SUPL_LESSON_CHANGE, pParent), m_doc(doc), m_pKarta(pKarta), m_nOffset(nOffset) {
    RegisterSuplLessonChangeTemplate();
    OnCommandHandler(IDC_SUPL_LESSON_LIST, LBN_DBLCLK, [this] { OnOK(); });
}

bool CSuplLessonChangeDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    const int nDay = m_doc.m_nCurrentDay;
    if (CRok* pRok = m_doc.IsDayValid(nDay) ? m_doc.GetRokForDay(nDay) : nullptr) {
        // A card gives one row per period it covers: placed at period 3 with length 2, it gives
        // offsets 0 and 1, listed as 3 and 4. Cards without a lesson are left out, which lets the
        // code below use m_pHodina unchecked.
        for (CKarta* k : pRok->m_lstKarty)
            if (k->m_nPlaced && k->m_nPeriod >= 0 && k->m_pHodina && m_doc.CardTakesPlace(nDay, *k))
                for (int o = 0; o < k->GetLength(); ++o) m_rows.push_back({k, o});
    }
    // Lessons of the same period keep the order of the card list, because the sort is stable.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const SRow& a, const SRow& b) {
        return a.m_pKarta->m_nPeriod + a.m_nOffset < b.m_pKarta->m_nPeriod + b.m_nOffset;
    });
    CDialogControl* pList = GetDlgItem(IDC_SUPL_LESSON_LIST);
    for (const SRow& r : m_rows) {
        const CHodina& h = *r.m_pKarta->m_pHodina;
        pList->AddString(std::to_string(r.m_pKarta->m_nPeriod + r.m_nOffset) + ".   " + h.GetUcitelText() + "   " +
                         h.GetTriedaAndSkupinaText() + "   " +
                         (h.m_pPredmet ? h.m_pPredmet->m_strName : std::string()));
        // The line just added is the last one, so its index is the count less one.
        if (r.m_pKarta == m_pKarta && r.m_nOffset == m_nOffset) pList->SetCurSel(pList->GetCount() - 1);
    }
    CDialogControl* pCount = GetDlgItem(IDC_SUPL_LESSON_COUNT);
    for (int n = 1; n <= 8; ++n) pCount->AddString(std::to_string(n));
    pCount->SetCurSel(0);
    return true;
}

void CSuplLessonChangeDlg::OnOK() {
    const int nSel = GetDlgItem(IDC_SUPL_LESSON_LIST)->GetCurSel();
    if (nSel < 0 || nSel >= static_cast<int>(m_rows.size())) {
        tyvBox("You have to select the lesson you want to change in the list of all lessons", "", MB_OK);
        return;
    }
    const SRow& r = m_rows[static_cast<std::size_t>(nSel)];
    // The first choice, index 0, means one record; no choice (-1) would give 0 and is raised to 1.
    const int nCount = std::clamp(GetDlgItem(IDC_SUPL_LESSON_COUNT)->GetCurSel() + 1, 1, 8);
    const int nDay = m_doc.m_nCurrentDay;
    CRok* pRok = m_doc.GetRokForDay(nDay);
    const int nCardId = pRok ? pRok->m_lstKarty.IndexOf(r.m_pKarta) : -1;
    // The new records start with the document's first type, or with none when it has no types.
    CTypSuplovania* pType = m_doc.m_types.empty() ? nullptr : m_doc.m_types.front().get();
    for (int i = 0; i < nCount; ++i) {
        CRurazuriziSKartou* p =
            m_doc.m_records.NewCardRecord(nDay, nCardId, r.m_nOffset, r.m_pKarta->m_nPeriod + r.m_nOffset, nullptr);
        p->m_pType = pType;
    }
    // The day is rebuilt once, after all the records have been added, and before the dialog
    // closes.
    m_doc.MarkDayChanged(nDay);
    m_doc.RebuildDayRecords(nDay);
    CMLDialog::OnOK();
}
