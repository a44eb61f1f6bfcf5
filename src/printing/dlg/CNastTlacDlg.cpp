/*
 * Edits a document's title line, note text and the colour flag of its current report, and rebuilds
 * or imports its print reports. The edits wait in the controls until OnOK, while OnReset and
 * OnFromFile change the document at once through the two static methods, so Cancel does not bring
 * the old reports back. Both static methods can delete report objects. They therefore note the
 * current report by its kind, clear the document's pointer before deleting that report, and select
 * the kind again at the end.
 */
#include "printing/dlg/CNastTlacDlg.h"

#include <memory>
#include <vector>

#include "core/JSONNode.h"
#include "document/CPuxDoc.h"
#include "platform/DialogTemplate.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/render/CTlacZostava.h"

namespace {

// The initializer of the static runs on the first call only, so every dialog's constructor can
// call this and the template is still registered once.
void RegisterPrintSettingsTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_SETTINGS;
        t.m_strCaption = "#1429";
        t.m_controls.push_back({IDC_PRINTSET_TITLE, EControlKind::Edit, "", "#2711", 0, 0, {}, CRect(0, 0, 320, 24)});
        t.m_controls.push_back({IDC_PRINTSET_COLOUR, EControlKind::Check, "#1438"});
        t.m_controls.push_back({IDC_PRINTSET_NOTE, EControlKind::Edit, "", "#4004", 0, 0, {}, CRect(0, 0, 320, 24)});
        t.m_controls.push_back({IDC_PRINTSET_RESET, EControlKind::Button, "#2883"});
        t.m_controls.push_back({IDC_PRINTSET_FROM_FILE, EControlKind::Button, "#4353", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CNastTlacDlg::CNastTlacDlg(CPuxDoc* pDoc, CWnd* pParent) : CMLDialog(IDD_PRINT_SETTINGS, pParent), m_pDoc(pDoc) {
    RegisterPrintSettingsTemplate();
    OnCommandHandler(IDC_PRINTSET_RESET, BN_CLICKED, [this] { OnReset(); });
    OnCommandHandler(IDC_PRINTSET_FROM_FILE, BN_CLICKED, [this] { OnFromFile(); });
}

bool CNastTlacDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    if (m_pDoc) {
        SetDlgItemText(IDC_PRINTSET_TITLE, m_pDoc->m_strExtraText1);
        SetDlgItemText(IDC_PRINTSET_NOTE, m_pDoc->m_strPrintFooter);
        // Without a current report the box starts unticked, and OnOK then stores its state
        // nowhere.
        CheckDlgButton(IDC_PRINTSET_COLOUR, m_pDoc->m_pCurrentZostava && m_pDoc->m_pCurrentZostava->m_bPrintFarebne);
    }
    return bResult;
}

void CNastTlacDlg::OnOK() {
    if (m_pDoc) {
        const std::string title = GetDlgItemText(IDC_PRINTSET_TITLE), note = GetDlgItemText(IDC_PRINTSET_NOTE);
        const int nColour = IsDlgButtonChecked(IDC_PRINTSET_COLOUR) ? 1 : 0;
        // The comparison comes first so that an OK with nothing different neither flags the
        // document as modified nor sets m_bChanged.
        if (title != m_pDoc->m_strExtraText1 || note != m_pDoc->m_strPrintFooter ||
            (m_pDoc->m_pCurrentZostava && m_pDoc->m_pCurrentZostava->m_bPrintFarebne != nColour)) {
            m_pDoc->m_strExtraText1 = title;
            m_pDoc->m_strPrintFooter = note;
            if (m_pDoc->m_pCurrentZostava) m_pDoc->m_pCurrentZostava->m_bPrintFarebne = nColour;
            m_pDoc->SetModifiedFlag(true);
            m_bChanged = true;
        }
    }
    EndDialog(IDOK);
}

void CNastTlacDlg::ResetPrintReports(CPuxDoc& doc) {
    const int nCurrent = doc.m_pCurrentZostava ? doc.m_pCurrentZostava->m_nTyp : -1;
    std::vector<CTlacZostava*> reports;
    // The pointers are copied out because the second loop removes entries from m_Zostavy, which
    // must not happen during a walk over that list.
    for (CObject* p : doc.m_Zostavy) reports.push_back(static_cast<CTlacZostava*>(p));
    for (CTlacZostava* pReport : reports) {
        doc.CreateDefaultZostavy(pReport->m_nTyp);
        pReport->m_CardStyles.RemoveAll();
    }
    // One report a kind: the first stays.
    std::vector<bool> seen(64, false);
    // With reports of kinds 2, 5 and 2, the first two mark their slots in seen, and the third
    // finds slot 2 taken and is unlisted and deleted.
    for (CTlacZostava* pReport : reports) {
        const int nKind = pReport->m_nTyp;
        // Kinds outside 0 to 63 have no slot in seen, so their reports stay, duplicates included.
        if (nKind < 0 || nKind >= 64) continue;
        if (!seen[static_cast<std::size_t>(nKind)]) {
            seen[static_cast<std::size_t>(nKind)] = true;
            continue;
        }
        if (doc.m_pCurrentZostava == pReport) doc.m_pCurrentZostava = nullptr;
        doc.m_Zostavy.RemoveAt(doc.m_Zostavy.Find(pReport));
        delete pReport;
    }
    // Selecting by kind works even if the former current report was a duplicate that has just been
    // deleted; -1 means there was none to restore.
    if (nCurrent >= 0) doc.SetCurrentZostava(nCurrent);
    doc.SetModifiedFlag(true);
}

bool CNastTlacDlg::TakePrintReportsFromFile(CPuxDoc& doc, const std::string& path) {
    // The loaded document lives only until this method returns, so its reports are copied through
    // JSON instead of having their pointers moved over.
    auto pOther = std::make_unique<CPuxDoc>();
    if (!pOther->ReadDocumentFile(path) || !pOther->m_pRok) {
        MessageBoxId(63000, MB_OK);
        return false;
    }
    const int nCurrent = doc.m_pCurrentZostava ? doc.m_pCurrentZostava->m_nTyp : -1;
    for (CObject* p : pOther->m_Zostavy) {
        auto* pSource = static_cast<CTlacZostava*>(p);
        JSONNode node;
        pSource->ExchangeJson(node, true);
        auto* pNew = new CTlacZostava;
        pNew->m_pRok = doc.m_pRok;
        pNew->m_nTyp = pSource->m_nTyp;
        pNew->ExchangeJson(node, false);
        // The kind is set again after the read, so the copy ends with the source's kind whatever
        // the node did to it; the lookup below depends on that.
        pNew->m_nTyp = pSource->m_nTyp;
        // A replacement takes over the old report's place in the list and its selected flag. Kinds
        // found only in the file are appended, and kinds the file lacks keep their present report.
        // If the file holds one kind twice, the later copy replaces the earlier one.
        if (CTlacZostava* pOld = doc.FindZostava(pNew->m_nTyp)) {
            const int nAt = doc.m_Zostavy.Find(pOld);
            pNew->m_bSelected = pOld->m_bSelected;
            if (doc.m_pCurrentZostava == pOld) doc.m_pCurrentZostava = nullptr;
            doc.m_Zostavy.RemoveAt(nAt);
            delete pOld;
            doc.m_Zostavy.InsertAt(nAt, pNew);
        } else {
            doc.m_Zostavy.AddTail(pNew);
        }
    }
    if (nCurrent >= 0) doc.SetCurrentZostava(nCurrent);
    doc.SetModifiedFlag(true);
    return true;
}

void CNastTlacDlg::OnReset() {
    if (!m_pDoc) return;
    // Both No and Cancel leave the reports as they are.
    if (AfxMessageBox(TranslateText("#3899"), MB_YESNOCANCEL) != IDYES) return;
    ResetPrintReports(*m_pDoc);
    m_bChanged = true;
}

void CNastTlacDlg::OnFromFile() {
    if (!m_pDoc || !m_pDoc->m_pCurrentZostava) return;
    const std::optional<std::string> path = AskOpenFileName(TranslateText("#4353"), {}, "Pux Files (*.pux)|*.pux||");
    if (!path || path->empty()) return;
    if (TakePrintReportsFromFile(*m_pDoc, *path)) m_bChanged = true;
}
