/*
 * Binds four settings pages to one document in a single sheet. The constructor creates the pages
 * and adds them in tab order, the destructor frees them, and OnOK marks the document modified
 * after the base sheet has handled OK.
 */
#include "wizard/dlg/CNastavenieSheet.h"

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "wizard/dlg/CNastZvoneniePage.h"
#include "wizard/dlg/CWizardTypPuxvrhu.h"
#include "wizard/dlg/CWizardTypPuxvrhuOtazky.h"
#include "wizard/dlg/CWizardZaklUdaje.h"

namespace {

// Runs among the base constructor's arguments, so the caption text is registered before CPuxSheet
// receives its id.
int RegisterNastavenieCaption() {
    RegisterStringResource(IDS_NASTAVENIE_SHEET, "#6502");
    return IDS_NASTAVENIE_SHEET;
}

}  // namespace

CNastavenieSheet::CNastavenieSheet(CPuxDoc& doc, CWnd* pParent)
    : CPuxSheet(doc.m_pRok, RegisterNastavenieCaption(), kPuxSheetSettings, pParent), m_doc(doc) {
    m_pZaklUdaje = new CWizardZaklUdaje(doc, kPuxSheetSettings);
    m_pLocation = new CWizardTypPuxvrhu(doc);
    m_pOtazky = new CWizardTypPuxvrhuOtazky(doc);
    m_pZvonenie = new CNastZvoneniePage(doc);
    AddPuxPage(m_pZaklUdaje);
    AddPuxPage(m_pLocation);
    AddPuxPage(m_pOtazky);
    AddPuxPage(m_pZvonenie);
}

CNastavenieSheet::~CNastavenieSheet() {
    delete m_pZaklUdaje;
    delete m_pLocation;
    delete m_pOtazky;
    delete m_pZvonenie;
}

bool CNastavenieSheet::OnInitDialog() {
    CPuxSheet::OnInitDialog();
    SetDlgItemText(IDCANCEL, TranslateText("#1007"));
    return true;
}

void CNastavenieSheet::OnOK() {
    CPuxSheet::OnOK();
    // The base OnOK can return with the sheet still open; the document is then left unmarked and
    // its undo kept.
    if (!IsEnded()) return;
    m_doc.SetModifiedFlag(true);
    m_doc.ResetUndo();
}
