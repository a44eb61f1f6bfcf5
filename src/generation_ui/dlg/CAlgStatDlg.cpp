/*
 * Turns the generator's counters from the last run into four sorted lists of text. OnInitDialog
 * sums the counters for the document's school year, and FormatLines orders each group of sums and
 * writes its lines, taking the names from AlgStatNameOf. The dialog keeps nothing but the document
 * pointer, so the lists show the state at the moment of opening.
 */
#include "generation_ui/dlg/CAlgStatDlg.h"

#include <algorithm>

#include "core/CRecord.h"
#include "document/CPuxDoc.h"
#include "generation_ui/dlg/GenerRunCounters.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CAlgStatDlg, CDialog)

namespace {

void RegisterAlgStatTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ALG_STAT;
        t.m_strCaption = "Alg. stat";
        // The order matters: the subjects, third here, start a new column, which puts teachers and
        // classes in the first column and subjects and cards in the second.
        const std::pair<int, const char*> lists[] = {{IDC_ALGSTAT_TEACHERS, "#1038"},
                                                     {IDC_ALGSTAT_CLASSES, "#1026"},
                                                     {IDC_ALGSTAT_SUBJECTS, "#1021"},
                                                     {IDC_ALGSTAT_CARDS, "#2791"}};
        // Two lists a column, so the dialog fits a 1024 x 768 screen.
        for (const auto& [nId, pszCaption] : lists)
            t.m_controls.push_back({nId,
                                    EControlKind::ListBox,
                                    "",
                                    pszCaption,
                                    0,
                                    nId == IDC_ALGSTAT_SUBJECTS ? DCS_NEWCOLUMN : 0u,
                                    {},
                                    CRect(0, 0, 260, 160)});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// A card is named through its lesson, as subject, class with group, and teacher, separated by
// spaces. The card test comes before the general record test, so that a card gets this longer
// name. A card without a lesson, a null pointer and an object that is no record give an empty
// name.
std::string AlgStatNameOf(const CObject* p) {
    if (const auto* pKarta = dynamic_cast<const CKarta*>(p)) {
        const CHodina* pHodina = pKarta->m_pHodina;
        return pHodina ? pHodina->GetPredmetText(false) + " " + pHodina->GetTriedaSkupinaText() + " " +
                             pHodina->GetUcitelText()
                       : std::string();
    }
    const auto* pRecord = dynamic_cast<const CRecord*>(p);
    return pRecord ? pRecord->GetName() : std::string();
}

}  // namespace

CAlgStatDlg::CAlgStatDlg(CPuxDoc* pDoc, CWnd* pParent) : CDialog(IDD_ALG_STAT, pParent), m_pDoc(pDoc) {
    RegisterAlgStatTemplate();
}

// Takes the sums by value, so the sort leaves the caller's order alone. Sums of 5, 9 and 5 come
// out as 9, 5, 5 with the earlier 5 still first, which needs the stable sort and a strict
// comparison.
std::vector<std::string> CAlgStatDlg::FormatLines(std::vector<std::pair<CObject*, std::int64_t>> sums) {
    std::stable_sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> lines;
    for (const auto& [p, n] : sums) lines.push_back(AlgStatNameOf(p) + " (" + std::to_string(n) + ")");
    return lines;
}

// Without a document or a school year the lists are left unfilled and the dialog still opens.
bool CAlgStatDlg::OnInitDialog() {
    if (m_pDoc && m_pDoc->m_pRok) {
        const SGenerCounterSums sums = SumGenerCounters(*m_pDoc->m_pRok, GetLastGenerCardCounters(*m_pDoc));
        // Pairs each list control with a pointer into sums, which avoids copying the vectors here;
        // sums must therefore stay alive until the loop ends.
        const std::pair<int, const std::vector<std::pair<CObject*, std::int64_t>>*> lists[] = {
            {IDC_ALGSTAT_TEACHERS, &sums.teachers},
            {IDC_ALGSTAT_CLASSES, &sums.classes},
            {IDC_ALGSTAT_SUBJECTS, &sums.subjects},
            {IDC_ALGSTAT_CARDS, &sums.cards}};
        for (const auto& [nId, pSums] : lists) {
            CDialogControl* pList = GetDlgItem(nId);
            pList->ResetContent();
            for (const std::string& line : FormatLines(*pSums)) pList->AddString(line);
        }
    }
    return CDialog::OnInitDialog();
}
