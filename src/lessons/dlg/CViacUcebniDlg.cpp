/*
 * Edits the room slots of the lesson in m_pHodina, which the caller sets before the dialog runs.
 * DoDataExchange moves the count and the two check marks of each slot between controls and lesson,
 * and ShowSlots hides the slots past the chosen count. OnPickSlotUcebny replaces the room list of
 * one slot and reloads the controls. The lesson itself holds the state, so each save takes effect
 * at once, and OnOK saves before it checks.
 */
#include "lessons/dlg/CViacUcebniDlg.h"

#include <string>

#include "lessons/CHodina.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CUcebna.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CViacUcebniDlg, CMLDialog)

namespace {

// The static initialiser builds and registers the template on the first call; later dialogs reuse
// it.
void RegisterViacUcebniTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_VIAC_UCEBNI;
        t.m_strCaption = "#2553";
        t.m_controls = {{-1, EControlKind::Static, "#2554"},
                        {IDC_VU_COUNT, EControlKind::DropDownList, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW}};
        // Box i carries the caption i + 1, and its id is the parent of the three controls after
        // it. The fifth box (i == 4) starts a new column, which leaves four slots before it and
        // three after the break.
        for (std::size_t i = 0; i < 7; ++i) {
            const int nGroup = kViacUcebniGroupIds[i];
            t.m_controls.push_back({nGroup, EControlKind::GroupBox, std::to_string(i + 1), "", 0,
                                    DCS_NOTRANSLATE | (i == 4 ? DCS_NEWCOLUMN : 0u)});
            t.m_controls.push_back({kViacUcebniHomeIds[i], EControlKind::Check, "#1067", "", nGroup});
            t.m_controls.push_back({kViacUcebniSharedIds[i], EControlKind::Check, "#1068", "", nGroup, DCS_SAMEROW});
            t.m_controls.push_back({kViacUcebniButtonIds[i],
                                    EControlKind::Button,
                                    "#1070",
                                    "",
                                    nGroup,
                                    DCS_NOTRANSLATE,
                                    {},
                                    CRect(0, 0, 260, 24)});
        }
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CViacUcebniDlg::CViacUcebniDlg(CWnd* pParent) : CMLDialog(IDD_VIAC_UCEBNI, pParent) {
    RegisterViacUcebniTemplate();
    OnCommandHandler(IDC_VU_COUNT, CBN_SELCHANGE, [this] { ShowSlots(); });
    for (std::size_t i = 0; i < 7; ++i)
        OnCommandHandler(kViacUcebniButtonIds[i], BN_CLICKED, [this, i] { OnPickSlotUcebny(static_cast<int>(i)); });
}

void CViacUcebniDlg::DoDataExchange(CDataExchange* pDX) {
    if (!m_pHodina) return;
    CDialogControl* pCombo = GetDlgItem(IDC_VU_COUNT);
    if (!pDX->m_bSaveAndValidate) {
        pCombo->ResetContent();
        for (int n = 1; n <= 7; ++n) pCombo->AddString(std::to_string(n));
        // The list starts at 1, so index and count differ by one: 3 rooms select index 2.
        pCombo->SetCurSel(m_pHodina->GetSlotCount() - 1);
        // All seven slots are filled, the hidden ones too, so raising the count shows what the
        // lesson already holds for them.
        for (std::size_t i = 0; i < 7; ++i) {
            const int nSlot = static_cast<int>(i);
            CheckDlgButton(kViacUcebniHomeIds[i], m_pHodina->HasSlotMetaUcebna(1, nSlot) ? 1 : 0);
            CheckDlgButton(kViacUcebniSharedIds[i], m_pHodina->HasSlotMetaUcebna(2, nSlot) ? 1 : 0);
            // A slot that lists no room offers the choice as the lesson dialog's rooms button
            // does ("Classrooms..."): a button without a caption told the user nothing.
            const std::string rooms = m_pHodina->GetSlotUcebnaText(nSlot, false);
            SetDlgItemText(kViacUcebniButtonIds[i], rooms.empty() ? TranslateText("#1069") : rooms);
        }
        ShowSlots();
        return;
    }
    // Without a selection (-1) the lesson keeps its count.
    if (pCombo->GetCurSel() >= 0) m_pHodina->m_nSlotCount = pCombo->GetCurSel() + 1;
    for (std::size_t i = 0; i < 7; ++i) {
        const int nSlot = static_cast<int>(i);
        m_pHodina->SetSlotUcebnaById(1, nSlot, IsDlgButtonChecked(kViacUcebniHomeIds[i]) ? 1 : 0);
        m_pHodina->SetSlotUcebnaById(2, nSlot, IsDlgButtonChecked(kViacUcebniSharedIds[i]) ? 1 : 0);
    }
}

// Reads the combo box, not the lesson, so it must run after the selection is set. Index 2 shows
// slots 0 to 2 and hides 3 to 6.
void CViacUcebniDlg::ShowSlots() {
    const int n = GetDlgItem(IDC_VU_COUNT)->GetCurSel();
    if (n < 0 || n > 6) return;
    for (std::size_t i = 0; i < 7; ++i) {
        const int nShow = static_cast<int>(i) <= n ? SW_SHOW : SW_HIDE;
        for (int nId :
             {kViacUcebniGroupIds[i], kViacUcebniHomeIds[i], kViacUcebniSharedIds[i], kViacUcebniButtonIds[i]})
            GetDlgItem(nId)->ShowWindow(nShow);
    }
}

void CViacUcebniDlg::OnPickSlotUcebny(int nSlot) {
    if (!m_pHodina) return;
    // Saves the count and check marks first; the reload at the end would otherwise overwrite them
    // with the lesson's older values.
    UpdateData(true);
    CObList working;
    for (CObject* p : m_pHodina->GetSlotList(nSlot)) working.AddTail(p);
    CVyberDlg dlg(m_pHodina->m_pRok, 5, &working);
    dlg.DoModal();
    CXList& slot = m_pHodina->GetSlotList(nSlot);
    slot.RemoveAll();
    for (CObject* p : working) slot.AddTail(p);
    // Runs once the list is complete and before the reload, which takes the button captions from
    // the lesson.
    m_pHodina->RebuildSlotUcebna();
    UpdateData(false);
}

void CViacUcebniDlg::OnOK() {
    if (!m_pHodina) {
        EndDialog(IDOK);
        return;
    }
    UpdateData(true);
    // Slots past the count are not checked. One of the three ids is enough for a slot to pass; the
    // first slot with none keeps the dialog open.
    for (int i = 0; i < m_pHodina->GetSlotCount(); ++i) {
        if (m_pHodina->HasSlotMetaUcebna(1, i) || m_pHodina->HasSlotMetaUcebna(2, i) ||
            m_pHodina->HasSlotMetaUcebna(0, i))
            continue;
        tyvBox(TranslateText("#2627"), "", MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
