/*
 * Builds the advisor window from the document's list of evaluated tasks and keeps its parts in
 * step. FillList sorts the tasks that found something into groups and adds each row to three
 * parallel places: the list control, m_cards and m_rows. SelectRow turns a row number into a task
 * and fills the text, the captions and the fix buttons from it. ToggleTaskDisabled and OnFix
 * change the document's state and then run FillList and BuildSummary again, so a change made
 * elsewhere needs the same two calls. The free functions above the class produce the markup of
 * headings and cards and hold no state.
 */
#include "generation_ui/dlg/CAdvisorDlg.h"

#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CAdvisorTask.h"
#include "platform/Translate.h"
#include "ui/CTyvBox.h"
#include "ui/HelpLinks.h"

IMPLEMENT_DYNAMIC(CAdvisorDlg, CMLDialog)

namespace {

// The static's initialiser runs on the first call only, so opening the dialog repeatedly registers
// the template once.
void RegisterAdvisorTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ADVISOR;
        t.m_strCaption = "#4155";
        t.m_size = CSize(900, 560);
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        // Controls whose text is set at run time start empty and carry DCS_NOTRANSLATE; the others
        // take a text id. The three fix buttons start hidden because SelectRow shows as many as
        // the selected task offers.
        t.m_controls = {
            at({IDC_ADVISOR_SUMMARY, EControlKind::Edit, "", "", 0, DCS_READONLY | DCS_NOTRANSLATE},
               CRect(10, 10, 890, 40)),
            at({IDC_ADVISOR_LIST, EControlKind::ListBox, "", "", 0, DCS_NOTRANSLATE | DCS_OWNERDRAWITEMS},
               CRect(10, 45, 890, 300)),
            at({IDC_ADVISOR_TEXT, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | DCS_NOTRANSLATE},
               CRect(10, 305, 890, 420)),
            at({IDC_ADVISOR_HELP, EControlKind::Button, "#4150"}, CRect(10, 425, 150, 450)),
            at({IDC_ADVISOR_DISABLE, EControlKind::Button, "#4149"}, CRect(160, 425, 300, 450)),
            at({IDC_ADVISOR_FIX1, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE | DCS_HIDDEN},
               CRect(10, 455, 300, 480)),
            at({IDC_ADVISOR_FIX1 + 1, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE | DCS_HIDDEN | DCS_SAMEROW},
               CRect(310, 455, 600, 480)),
            at({IDC_ADVISOR_FIX1 + 2, EControlKind::Button, "", "", 0, DCS_NOTRANSLATE | DCS_HIDDEN | DCS_SAMEROW},
               CRect(610, 455, 890, 480)),
            at({IDC_ADVISOR_FIX_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE}, CRect(10, 485, 890, 520)),
            at({IDCANCEL, EControlKind::Button, "#1200"}, CRect(790, 525, 890, 550)),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The cut comes before the filtering, so 300 counts the source's chars and dropped quotes make the
// result shorter. For example, A "B" & C becomes A B _ C. The result can stand inside a quoted
// markup attribute without further escaping, which AdvisorTaskCardMarkup relies on.
std::string AdvisorCardText(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 300)) {
        if (c == '"') continue;
        out += c == '&' || c == '<' || c == '>' ? '_' : c;
    }
    return out;
}

namespace {

/// The gradient colours and text colours of a group (key: severity 0..3, -1 ignored), in the
/// markup's "#AARRGGBB" form.
struct SAdvisorColours {
    const char* pszFrom;
    const char* pszTo;
    const char* pszHeading;
    const char* pszCard;
};

// Severities 2 and 3 share the default colours. Any key without a case of its own lands there too,
// so the function has an answer for every number.
SAdvisorColours AdvisorColoursOf(int nKey) {
    switch (nKey) {
    case 0: return {"#FFb50100", "#FFce0100", "White", "black"};
    case 1: return {"#FFf2b100", "#FFfccd48", "White", "black"};
    case -1: return {"#FFcdcdcd", "#FFf2f2f2", "#FF333333", "gray"};
    default: return {"#FF00b1f2", "#FF48cdfc", "White", "black"};
    }
}

// Leaves the Page element open: the caller appends one Border and the closing Page tag. The
// gradient is stored under the key FolderBrush, which both the heading and the card refer to, so
// the key must stay the same in all three places.
std::string AdvisorPageStart(const SAdvisorColours& colours) {
    return std::string("<Page><Page.Resources><LinearGradientBrush x:Key=\"FolderBrush\" StartPoint=\"0,0\" "
                       "EndPoint=\"0,1\"><GradientStop Color=\"") +
           colours.pszFrom + "\" Offset=\"0\"/><GradientStop Color=\"" + colours.pszTo +
           "\" Offset=\"1\"/></LinearGradientBrush></Page.Resources>";
}

/// Markup attribute text (the card texts have no markup characters left, names may).
std::string AdvisorEscape(const std::string& text) {
    // Works on one source character at a time, so the ampersand of an entity just written is not
    // escaped again: A&B gives A&amp;B.
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

// The text goes through AdvisorEscape and not AdvisorCardText, so a heading keeps its full length
// and its special characters.
std::string AdvisorHeadingMarkup(const std::string& text, int nKey) {
    const SAdvisorColours colours = AdvisorColoursOf(nKey);
    return AdvisorPageStart(colours) +
           "<Border Margin=\"3,3,3,10\" Padding=\"0\"><StackPanel Orientation=\"Horizontal\"><Border "
           "Background=\"{StaticResource FolderBrush}\"><TextBlock Height=\"25\" Width=\"1200\" "
           "Padding=\"10,2,10,2\" TextWrapping=\"Wrap\" FontSize=\"13\" Foreground=\"" +
           colours.pszHeading + "\" Text=\"" + AdvisorEscape(text) + "\"/></Border></StackPanel></Border></Page>";
}

std::string AdvisorTaskCardMarkup(const CAdvisorTask& task, bool bOff) {
    // An ignored task takes the grey key -1 whatever its severity. Otherwise the severity is
    // clamped, so it cannot select the grey colours by being negative.
    const SAdvisorColours colours = AdvisorColoursOf(bOff ? -1 : std::clamp(task.m_nSeverity, 0, 3));
    std::string markup = AdvisorPageStart(colours) +
                         "<Border BorderThickness=\"1\" BorderBrush=\"#FFe2e2e2\" Margin=\"3,3,3,10\"><StackPanel "
                         "Orientation=\"Horizontal\"><Border Width=\"20\" Background=\"{StaticResource "
                         "FolderBrush}\"/><StackPanel Width=\"560\"><TextBlock FontWeight=\"Bold\" "
                         "TextWrapping=\"Wrap\" Padding=\"10,2,10,2\" Foreground=\"" +
                         std::string(colours.pszCard) + "\" Text=\"" + AdvisorCardText(task.GetMessage()) +
                         "\"/><TextBlock TextWrapping=\"Wrap\" Padding=\"10,2,10,2\" Foreground=\"" +
                         colours.pszCard + "\" Text=\"" + AdvisorCardText(task.GetObjectsText()) + "\"/></StackPanel>";
    // The fixes are asked for anew with each card, because which ones a task offers can depend on
    // its last evaluation. A task without fixes gets no right-hand column at all.
    CXList fixes(true);
    task.GetFixActions(fixes);
    if (!fixes.IsEmpty()) {
        markup += "<StackPanel Width=\"230\">";
        // Every fix is described on the card, with no limit here, while SelectRow gives buttons to
        // the first kAdvisorFixButtons only.
        for (CObject* p : fixes) {
            const auto* pFix = static_cast<const CAdvisorTaskFixMe*>(p);
            markup += "<TextBlock Padding=\"0,5,0,0\" FontWeight=\"Bold\" Foreground=\"#FF09286F\" Text=\"" +
                      AdvisorEscape(pFix->m_strLabel) + "\"/><TextBlock TextWrapping=\"Wrap\" Foreground=\"" +
                      colours.pszCard + "\" Text=\"" + AdvisorEscape(pFix->m_strDescription) + "\"/>";
        }
        markup += "</StackPanel>";
    }
    return markup + "</StackPanel></Border></Page>";
}

// The template must be registered before the dialog's window is created from its id, and the
// constructor is the place that precedes this. The handlers capture this, and each fix button
// captures its own i by value, so button IDC_ADVISOR_FIX1 + 2 calls OnFix(2).
CAdvisorDlg::CAdvisorDlg(CPuxDoc* pDoc, CWnd* pParent) : CMLDialog(IDD_ADVISOR, pParent), m_pDoc(pDoc) {
    RegisterAdvisorTemplate();
    m_bWhiteBackground = true;
    OnCommandHandler(IDC_ADVISOR_LIST, LBN_SELCHANGE, [this] { SelectRow(GetDlgItem(IDC_ADVISOR_LIST)->GetCurSel()); });
    OnCommandHandler(IDC_ADVISOR_HELP, BN_CLICKED, [this] { OnHelp(); });
    OnCommandHandler(IDC_ADVISOR_DISABLE, BN_CLICKED, [this] { ToggleTaskDisabled(); });
    for (int i = 0; i < kAdvisorFixButtons; ++i)
        OnCommandHandler(IDC_ADVISOR_FIX1 + i, BN_CLICKED, [this, i] { OnFix(i); });
}

// The flag belongs to the task's id, not to a record, so ignoring a task ignores everything that
// check finds. An id outside 0 to 15 has no flag and counts as not ignored, as does every task
// without a document.
bool CAdvisorDlg::IsOff(const CAdvisorTask& task) const {
    return m_pDoc && task.m_nId >= 0 && task.m_nId < 16 &&
           m_pDoc->m_bAdvisorKindOff[static_cast<std::size_t>(task.m_nId)];
}

bool CAdvisorDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    // The card list is attached after the base class has set up the controls and before FillList
    // appends the first card.
    SubclassDlgItem(IDC_ADVISOR_LIST, &m_cards);
    FillList();
    BuildSummary();
    // The list of problems takes the keys, not the summary line above it (a read-only field
    // that would show its text selected).
    GotoDlgCtrl(IDC_ADVISOR_LIST);
    return true;
}

// List strings, m_cards and m_rows are cleared together and grow together, one entry each per row.
// An append to one without the others would make a click select the wrong task. Two errors, one
// task of severity 2 and one ignored task give seven rows: heading, task, task, heading, task,
// heading, task.
void CAdvisorDlg::FillList() {
    CDialogControl* pList = GetDlgItem(IDC_ADVISOR_LIST);
    pList->ResetContent();
    m_cards.Clear();
    m_rows.clear();
    if (!m_pDoc) return;
    // Severity 0 to 3, then the ignored tasks; the document's order within a group.
    std::vector<CAdvisorTask*> buckets[5];
    for (CObject* p : m_pDoc->m_Advisors) {
        auto* pTask = static_cast<CAdvisorTask*>(p);
        buckets[IsOff(*pTask) ? 4 : std::clamp(pTask->m_nSeverity, 0, 3)].push_back(pTask);
    }
    // -5 differs from the ignored key -1 and from severities 0 to 3, so the first task shown gets
    // a heading. Later a heading appears only where the key changes.
    int nPreviousKey = -5;
    for (const auto& bucket : buckets)
        for (CAdvisorTask* pTask : bucket) {
            if (!pTask->m_bFound) continue;
            const int nKey = IsOff(*pTask) ? -1 : pTask->m_nSeverity;
            if (nKey != nPreviousKey) {
                const std::string heading = nKey < 0 ? TranslateText("#4058") : pTask->GetSeverityText();
                m_cards.Append(AdvisorHeadingMarkup(heading, nKey));
                pList->AddString(heading);
                // The null keeps the row numbers aligned and tells SelectRow that this row is a
                // heading.
                m_rows.push_back(nullptr);
                nPreviousKey = nKey;
            }
            m_cards.Append(AdvisorTaskCardMarkup(*pTask, IsOff(*pTask)));
            pList->AddString(AdvisorCardText(pTask->GetMessage()));
            m_rows.push_back(pTask);
        }
    // The selection starts on the first row that holds a task, passing over its heading. SelectRow
    // is called directly so that the details match the new list; with no task shown, SelectRow(-1)
    // empties them and disables the buttons.
    m_pSelected = nullptr;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]) {
            pList->SetCurSel(static_cast<int>(i));
            SelectRow(static_cast<int>(i));
            break;
        }
    if (!m_pSelected) SelectRow(-1);
    pList->Invalidate();
}

// Ignored tasks are counted apart whether or not they found anything, and they do not enter the
// severity counts. With counts of 2, 0, 1 and 0 the line has two parts, separated by four spaces.
void CAdvisorDlg::BuildSummary() {
    int counts[4] = {0, 0, 0, 0};
    int nOff = 0;
    if (m_pDoc)
        for (CObject* p : m_pDoc->m_Advisors) {
            const auto* pTask = static_cast<const CAdvisorTask*>(p);
            if (IsOff(*pTask))
                ++nOff;
            else if (pTask->m_bFound)
                ++counts[std::clamp(pTask->m_nSeverity, 0, 3)];
        }
    std::string text;
    static const char* const kLabels[] = {"#4061", "#4062", "#4063", "#4064"};
    // "Warnings: 1": the label before its count reads for one problem as for many ("1 warnings").
    for (int i = 0; i < 4; ++i)
        if (counts[i] > 0) {
            std::string label = TranslateText(kLabels[i]);
            // Only a plain a to z is raised; a label that starts with any other character stays as
            // translated.
            if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
                label[0] = static_cast<char>(label[0] - 'a' + 'A');
            text += (text.empty() ? "" : "    ") + label + ": " + std::to_string(counts[i]);
        }
    // No problem counted: the line says so, and adds a second text when some tasks are ignored, so
    // that the clean result is not misread as covering them.
    if (text.empty()) {
        text = TranslateText("#4059");
        if (nOff > 0) text += "  " + TranslateText("#4060");
    }
    GetDlgItem(IDC_ADVISOR_SUMMARY)->SetWindowText(text);
}

// A heading row and a number outside the list both end with a null m_pSelected, and then the text
// is empty, help and ignore are disabled and the fix buttons are hidden.
void CAdvisorDlg::SelectRow(int nRow) {
    m_pSelected =
        nRow >= 0 && nRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(nRow)] : nullptr;
    m_fixCodes.clear();
    CXList fixes(true);
    std::string text;
    if (m_pSelected) {
        text = AdvisorCardText(m_pSelected->GetMessage()) + "\n\n" + AdvisorCardText(m_pSelected->GetObjectsText());
        m_pSelected->GetFixActions(fixes);
    }
    GetDlgItem(IDC_ADVISOR_TEXT)->SetWindowText(text);
    GetDlgItem(IDC_ADVISOR_HELP)->EnableWindow(m_pSelected != nullptr);
    GetDlgItem(IDC_ADVISOR_DISABLE)->EnableWindow(m_pSelected != nullptr);
    GetDlgItem(IDC_ADVISOR_DISABLE)
        ->SetWindowText(TranslateText(m_pSelected && IsOff(*m_pSelected) ? "#3944" : "#4149"));
    std::string descriptions;
    int i = 0;
    for (CObject* p : fixes) {
        if (i >= kAdvisorFixButtons) break;
        const auto* pFix = static_cast<const CAdvisorTaskFixMe*>(p);
        CDialogControl* pButton = GetDlgItem(IDC_ADVISOR_FIX1 + i);
        pButton->SetWindowText(pFix->m_strLabel);
        pButton->ShowWindow(SW_SHOW);
        // The codes are copied in button order, because the list of fixes lives only as long as
        // this call. OnFix uses the button's number as the index here.
        m_fixCodes.push_back(pFix->m_strCode);
        descriptions += (descriptions.empty() ? "" : "\n") + pFix->m_strLabel + ": " + pFix->m_strDescription;
        ++i;
    }
    // Goes on from the first unused button, hiding those a previous selection may have left
    // visible.
    for (; i < kAdvisorFixButtons; ++i) GetDlgItem(IDC_ADVISOR_FIX1 + i)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_ADVISOR_FIX_TEXT)->SetWindowText(descriptions);
}

void CAdvisorDlg::OnHelp() {
    if (m_pSelected) OpenHelpLink(m_pSelected->m_strHelpTopic);
}

// No and Cancel both leave the flag alone. The tasks are not evaluated again, since the flag only
// moves a task between groups and out of the counts. FillList replaces m_pSelected, so the id is
// read before it runs.
void CAdvisorDlg::ToggleTaskDisabled() {
    if (!m_pSelected || !m_pDoc) return;
    const bool bOff = IsOff(*m_pSelected);
    if (ShowMessageBox(MB_YESNOCANCEL, TranslateText(bOff ? "#4067" : "#4066")) != IDYES) return;
    m_pDoc->m_bAdvisorKindOff[static_cast<std::size_t>(m_pSelected->m_nId)] = !bOff;
    m_pDoc->SetModifiedFlag();
    FillList();
    BuildSummary();
}

// When the task's Fix answers false, the window stays as it is. Otherwise the evaluation must come
// before FillList and BuildSummary, which read the results it stores. FillList then selects the
// first task again, which may be a different one from the task just fixed.
bool CAdvisorDlg::OnFix(int nButton) {
    if (!m_pSelected || nButton < 0 || nButton >= static_cast<int>(m_fixCodes.size()) || !m_pDoc) return false;
    if (!m_pSelected->Fix(m_fixCodes[static_cast<std::size_t>(nButton)])) return false;
    EvaluateAdvisorTasks(*m_pDoc);
    FillList();
    BuildSummary();
    return true;
}
