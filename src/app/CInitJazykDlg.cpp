/*
 * Shows the language choices as radio buttons and stores the checked one when the dialog closes.
 * The button list here supplies the controls and their names, while the language table links a
 * control id to a language letter; the two meet only through that id. OnInitDialog goes from the
 * current letter to its button, and OnOK goes back from the checked button to the letter.
 */
#include "app/CInitJazykDlg.h"

#include "app/CPuxApp.h"
#include "app/LanguageTable.h"
#include "platform/CProfile.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace {

/// The radio buttons row by row, with the names they show.
constexpr std::pair<int, const char*> kInitJazykChoices[] = {
    {1274, "English/USA"}, {1279, "Spanish"},  {1426, "Italian"},    {1273, "Portugal"},  {1268, "French"},
    {1425, "Deutsch/Österreich"},
    {635, "US High schools"}, {1284, "Greek"}, {1286, "Russian"},    {1281, "Arabian"},   {1288, "Brazil"},
    {1296, "Nederlands"},
    {1276, "Magyar"},      {1277, "Bulgaria"}, {1275, "Polska"},     {1267, "Slovak"},    {1272, "Czech"},
    {1302, "Norway"},
    {1280, "Croatian"},    {1278, "Serbia"},   {1282, "Slovenia"},   {1290, "Estonia"},   {1295, "Latvia"},
    {1287, "Lithuania"},   {767, "Oman"},
    {1289, "Turkish"},     {1283, "Romania"},  {1291, "Ukraine"},    {1285, "Hebrew"},    {1300, "Sweden"},
    {1294, "Finland"},     {766, "Iceland"},   {768, "Azeri"},
    {1751, "Catalan"},     {1293, "Basque"},   {1301, "Malta"},      {1297, "Farsi"},     {1298, "Malaysia"},
    {1299, "Indonesia"},   {1304, "Mongolia"}, {769, "Thailand"},
    {1024, "Hong Kong"},   {1025, "Taiwan"},   {1026, "China Traditional"}, {1027, "China Simplified"},
    {1756, "Korean"},      {1859, "Vietnam"},  {634, "Macedonia"},   {1303, "Albania"},
};
// Kept out of the list above, so it takes no index there and doesn't shift the columns.
constexpr int kHiddenMarathiChoice = 1292;
/// The choices run down columns of this many, so the dialog fits a 1024 x 768 screen.
constexpr int kInitJazykChoicesPerColumn = 10;

void RegisterInitJazykTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_INIT_JAZYK;
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        int nIndex = 0;
        for (const auto& [nId, name] : kInitJazykChoices) {
            // Index 0 starts the radio group, and each further multiple of ten starts a column:
            // Brazil, at index 10, opens the second.
            unsigned nStyle = DCS_NOTRANSLATE;
            if (nIndex == 0)
                nStyle |= DCS_GROUPSTART;
            else if (nIndex % kInitJazykChoicesPerColumn == 0)
                nStyle |= DCS_NEWCOLUMN;
            t.m_controls.push_back({nId, EControlKind::Radio, name, "", 0, nStyle});
            ++nIndex;
        }
        t.m_controls.push_back({kHiddenMarathiChoice, EControlKind::Radio, "Marathi", "", 0, DCS_NOTRANSLATE | DCS_HIDDEN});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

int CurrentLanguageLetter() {
    const CPuxApp* pApp = GetPuxApp();
    return pApp ? pApp->GetLanguage() : GetLanguageLetter();
}

}  // namespace

CInitJazykDlg::CInitJazykDlg(bool bApply, CWnd* pParent) : CMLDialog(IDD_INIT_JAZYK, pParent), m_bApply(bApply) {
    RegisterInitJazykTemplate();
    OnCommandHandler(IDC_INIT_JAZYK_US_SCHOOLS, BN_CLICKED, [] {
        AfxMessageBox("This option is for US high schools that use courses/sections. If you are not US High school, "
                      "please use English/USA option.");
    });
}

bool CInitJazykDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDOK, "OK");
    // A language with no row or no choice control gets no button checked here, and OnOK then
    // stores nothing unless the user picks one.
    const SLanguageRow* pRow = FindLanguageRow(CurrentLanguageLetter());
    if (pRow && pRow->m_nChoiceControl != 0)
        if (CDialogControl* pRadio = GetDlgItem(pRow->m_nChoiceControl)) pRadio->SetCheck(1);
    return true;
}

// The first table row whose button is checked wins, and rows without a control are skipped. With
// nothing checked the profile stays as it was and m_nChosenLanguage is not set, yet the dialog
// still ends with IDOK.
void CInitJazykDlg::OnOK() {
    for (const SLanguageRow& row : GetLanguageTable()) {
        if (row.m_nChoiceControl == 0 || IsDlgButtonChecked(row.m_nChoiceControl) != 1) continue;
        if (m_bApply)
            if (CPuxApp* pApp = GetPuxApp()) pApp->SetLanguage(row.m_nLetter);
        WriteProfileString("Language", "Lang0", std::string(1, static_cast<char>(row.m_nLetter)));
        m_nChosenLanguage = row.m_nLetter;
        break;
    }
    EndDialog(IDOK);
}

// The caller gets IDOK here too, so the result code can't tell cancelling from confirming.
void CInitJazykDlg::OnCancel() { OnOK(); }
