/*
 * Lists the seminar combinations that the shared filter lets through and lets the user take a
 * number of students from one of them. FillReport builds the combinations into m_lstKombinacie,
 * which owns them, and each row carries a pointer to its combination. The select and move handlers
 * fetch the combination with GetSelected, and AskCount fills m_lstResult from its students. That
 * result is then either left for the caller, with kSelectStudents as the end code, or moved into a
 * class, after which the rows are rebuilt. Pointers to combinations must not be kept across
 * FillReport.
 */
#include "students/dlg/CSeminareKombinacieDlg.h"

#include <algorithm>

#include "core/StringUtil.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CSeminareKombinacia.h"
#include "ui/CInputDlg.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CSeminareKombinacieDlg, CMLDialog)

namespace {
/// The combination column's least width; it takes what the two count columns leave of the list.
constexpr int kKombinacieColumnWidth = 140;
/// A count column (the combination's students, its subjects): its heading beside the sort mark (70
/// pixels cut "Students").
constexpr int kKombinacieCountWidth = 90;

// The static makes the registration happen once per process. The buttons with an empty text get
// their captions in OnInitDialog and UpdateFilterTexts, since those are composed at run time.
void RegisterKombinacieTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SEMINARE_KOMBINACIE;
        t.m_strCaption = "#3830";
        t.m_controls = {
            {IDC_KOMBINACIE_CLASSES, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE},
            {IDC_KOMBINACIE_SUBJECTS, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE},
            {IDC_KOMBINACIE_LIST, EControlKind::OwnerDraw},
            {IDC_KOMBINACIE_SELECT, EControlKind::Button, "#3830"},
            {IDC_KOMBINACIE_MOVE, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE},
            {IDC_KOMBINACIE_MOVE_NEW, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE},
            {IDC_KOMBINACIE_GENERATE, EControlKind::Button, "Generate combinations", "", 0, DCS_HIDDEN},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The translated text with its first "%s" (or, as the language file writes it, "%1") replaced.
std::string KombinacieFormat(const std::string& format, const std::string& value) {
    // Both placeholders are two characters long, so one replace serves either. "has %s students"
    // with "12" gives "has 12 students"; a text with neither placeholder comes back unchanged.
    // "%s" wins over "%1" wherever they stand.
    std::string text = LoadTranslatedString(format);
    std::size_t at = text.find("%s");
    if (at == std::string::npos) at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}
}  // namespace

CSeminareKombinacieDlg::CSeminareKombinacieDlg(CRok* pRok, CSeminarFilter* pFilter, CWnd* pParent)
    : CMLDialog(IDD_SEMINARE_KOMBINACIE, pParent), m_pRok(pRok), m_pFilter(pFilter) {
    RegisterKombinacieTemplate();
    OnCommandHandler(IDC_KOMBINACIE_CLASSES, BN_CLICKED, [this] { OnFilter(true); });
    OnCommandHandler(IDC_KOMBINACIE_SUBJECTS, BN_CLICKED, [this] { OnFilter(false); });
    OnCommandHandler(IDC_KOMBINACIE_SELECT, BN_CLICKED, [this] { OnSelect(); });
    OnCommandHandler(IDC_KOMBINACIE_MOVE, BN_CLICKED, [this] { OnMove(); });
    OnCommandHandler(IDC_KOMBINACIE_MOVE_NEW, BN_CLICKED, [this] { OnMoveToNew(); });
    OnCommandHandler(IDC_KOMBINACIE_GENERATE, BN_CLICKED, [this] { OnGenerate(); });
}

CSeminareKombinacieDlg::~CSeminareKombinacieDlg() = default;

bool CSeminareKombinacieDlg::OnInitDialog() {
    // The other methods use the year and the filter unchecked, so without either the dialog ends
    // before the list is attached.
    if (!m_pRok || !m_pFilter) {
        EndDialog(IDCANCEL);
        return false;
    }
    // The list must be attached and have its columns before FillReport runs, because that writes
    // into columns 1 and 2 of each row.
    m_list.Attach(this, IDC_KOMBINACIE_LIST);
    m_list.InsertColumn(0, TranslateText("#4193"), LVCFMT_LEFT, kKombinacieColumnWidth);
    m_list.InsertColumn(1, TranslateText("#2604"), LVCFMT_RIGHT, kKombinacieCountWidth);
    m_list.InsertColumn(2, TranslateText("#4194"), LVCFMT_RIGHT, kKombinacieCountWidth);
    m_list.m_nFillColumn = 0;
    m_list.m_nFillMinWidth = kKombinacieColumnWidth;
    UpdateFilterTexts();
    FillReport();
    SetDlgItemText(IDC_KOMBINACIE_MOVE, KombinacieFormat("#3383", "..."));
    SetDlgItemText(IDC_KOMBINACIE_MOVE_NEW, TranslateText("#3384"));
    return CMLDialog::OnInitDialog();
}

void CSeminareKombinacieDlg::UpdateFilterTexts() {
    // Each filter's button says what it filters before its choice ("*" for all).
    SetDlgItemText(IDC_KOMBINACIE_CLASSES, TranslateText("#1242") + " " + m_pFilter->m_triedy.GetText());
    SetDlgItemText(IDC_KOMBINACIE_SUBJECTS, TranslateText("#6424") + " " + m_pFilter->m_predmety.GetText());
}

void CSeminareKombinacieDlg::FillReport() {
    // The rows go first because they point to the combinations that the next line deletes.
    m_list.DeleteAllItems();
    m_lstKombinacie.DeleteAll();
    BuildSeminareKombinacie(m_pRok, m_lstKombinacie, *m_pFilter);
    // Most students first; combinations of as many students keep their build order.
    std::vector<CSeminareKombinacia*> rows;
    for (CObject* p : m_lstKombinacie) rows.push_back(static_cast<CSeminareKombinacia*>(p));
    // The strict comparison leaves equal counts in place: combinations with 3, 5 and 3 students
    // come out as 5, 3, 3, with the earlier 3 still ahead.
    std::stable_sort(rows.begin(), rows.end(), [](const CSeminareKombinacia* a, const CSeminareKombinacia* b) {
        return a->m_lstZiak.GetCount() > b->m_lstZiak.GetCount();
    });
    for (CSeminareKombinacia* pKombinacia : rows) {
        const int nRow = m_list.InsertItem(m_list.GetItemCount(), pKombinacia->GetColumnText(kKombinaciaColumnName));
        m_list.SetItemText(nRow, 1, pKombinacia->GetColumnText(kKombinaciaColumnStudents));
        m_list.SetItemText(nRow, 2, pKombinacia->GetColumnText(kKombinaciaColumnSubjects));
        // GetSelected reads the combination from this item data, so it does not depend on the
        // row's position matching the build order.
        m_list.SetItemData(nRow, pKombinacia);
    }
    // Selecting the first row lets the buttons work without a click; an empty list has no
    // selection, and GetSelected then shows its message.
    if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_list.Invalidate();
}

void CSeminareKombinacieDlg::OnFilter(bool bTriedy) {
    CSeminarFilterList& filter = bTriedy ? m_pFilter->m_triedy : m_pFilter->m_predmety;
    CXList choice;
    // The picker starts with the present choice. A filter set to all starts with nothing chosen
    // instead of every record.
    if (!filter.m_bAll) choice.AddTail(filter.m_lstChoice);
    CVyberDlg dlg(m_pRok, bTriedy ? VyberTriedy : VyberPredmety, &choice);
    if (dlg.DoModal() != IDOK) return;
    // The casts give both branches of the conditional one type, so the full list of classes or
    // subjects can be passed by reference.
    filter.SetChoice(choice, bTriedy ? static_cast<const CFastObList&>(m_pRok->m_lstTriedy)
                                     : static_cast<const CFastObList&>(m_pRok->m_lstPredmety));
    UpdateFilterTexts();
    FillReport();
}

CSeminareKombinacia* CSeminareKombinacieDlg::GetSelected() {
    const std::vector<int> selected = m_list.GetSelectedItems();
    // If several rows are selected, the first one counts. The checked downcast also turns item
    // data of another type into null, which is reported like a missing selection.
    auto* pKombinacia =
        selected.empty() ? nullptr : DynamicDowncast<CSeminareKombinacia>(m_list.GetItemData(selected.front()));
    if (!pKombinacia) tyvBox(LoadTranslatedString("Please select an item"));
    return pKombinacia;
}

bool CSeminareKombinacieDlg::AskCount(CSeminareKombinacia& kombinacia, const char* pszPrompt) {
    std::string value;
    CInputDlg input(&value, KombinacieFormat(pszPrompt, kombinacia.GetColumnText(kKombinaciaColumnStudents)), this);
    if (input.DoModal() != IDOK) return false;
    // Emptying the result before the number is checked means a rejected number leaves no students
    // of an earlier prompt behind.
    m_lstResult.RemoveAll();
    const int n = TextToInt(value);
    if (n < 1 || n > kMaxCount) {
        tyvBox(LoadTranslatedString("Please input correct number"));
        return false;
    }
    // Students are taken from the front in list order. A number above the combination's size is
    // accepted and takes them all: 10 asked of 4 students gives 4.
    for (CObject* p : kombinacia.m_lstZiak) {
        if (m_lstResult.GetCount() >= n) break;
        m_lstResult.AddTail(p);
    }
    return true;
}

void CSeminareKombinacieDlg::OnSelect() {
    CSeminareKombinacia* pKombinacia = GetSelected();
    if (!pKombinacia) return;
    // The dialog closes only when the count was accepted, so a caller that gets kSelectStudents
    // can read the chosen students from GetResult.
    if (AskCount(*pKombinacia, "This combination has %s students. How many of them you want to select?"))
        EndDialog(kSelectStudents);
}

void CSeminareKombinacieDlg::OnMove() {
    CSeminareKombinacia* pKombinacia = GetSelected();
    if (!pKombinacia) return;
    AskCount(*pKombinacia, "This combination has %s students. How many of them you want to move to different class?");
    // The picker comes back until exactly one class is chosen or it is cancelled. The list is
    // declared inside the loop, so each attempt starts with no class chosen.
    for (;;) {
        CXList chosen;
        CVyberDlg dlg(m_pRok, VyberTriedy, &chosen, 22003, "");
        if (dlg.DoModal() != IDOK) return;
        if (chosen.GetCount() != 1) {
            tyvBox("Please select just one class");
            continue;
        }
        auto* pTrieda = DynamicDowncast<CTrieda>(chosen.GetAt(0));
        // The class is asked first whether it can take the students; if it refuses, nothing moves
        // and the rows stay as they are.
        if (pTrieda && pTrieda->CanMoveZiakList(m_lstResult)) {
            pTrieda->MoveZiakListToTrieda(m_lstResult);
            FillReport();
        }
        return;
    }
}

void CSeminareKombinacieDlg::OnMoveToNew() {
    CSeminareKombinacia* pKombinacia = GetSelected();
    if (!pKombinacia) return;
    AskCount(*pKombinacia, "This combination has %s students. How many of them you want to move to different class?");
    std::string name;
    CInputDlg input(&name, TranslateText("#3402"), this);
    // The class is created after this check, so cancelling the name prompt adds nothing to the
    // year.
    if (input.DoModal() != IDOK) return;
    auto* pTrieda = new CTrieda;
    pTrieda->AttachToRok(m_pRok);
    // The one name typed serves as both the long and the short name. The class gets its year,
    // names and default group before it joins the year, and it receives the students last.
    pTrieda->m_strName = name;
    pTrieda->m_strShortName = name;
    pTrieda->CreateDefaultSkupina(true);
    m_pRok->AddTrieda(pTrieda, true);
    pTrieda->MoveZiakListHere(m_lstResult);
    FillReport();
}

void CSeminareKombinacieDlg::OnGenerate() {
    // The button stays hidden; the generator run it stands for is not part of this program yet.
    tyvBox("The generator is not available yet.");
}
