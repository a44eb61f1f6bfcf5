/*
 * Edits a working copy of a print colour set, taken in the constructor from the design or, without
 * one, from the report, so nothing outside the dialog changes before OK. OnInitDialog fills the
 * controls from the copy; chosen colours go straight into it, while StoreValues reads the texts,
 * lists and switches on OK. OnOK then hands the result to the report, or to the design and, if the
 * user agrees, to its file. The table kColoursParts, the pointers of ColoursRects and the report's
 * m_ColorRects are walked with one index, so all three must keep the same order.
 */
#include "printing/dlg/CTlacColorsDlg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/Colour.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"
#include "printing/render/CTlacZostava.h"

// A 0 marks a control the part does not have, and loops over the rows test for it before they use
// an id. The third part has no text colour, the fourth no second back colour, and the card has
// neither a switch nor back colours.
const SColoursPart kColoursParts[5] = {
    {1174, "#4161", 2295, 2296, 1748, 2297, 1387, 1385, 1386},
    {1175, "#4162", 2298, 2299, 1749, 2300, 1390, 1388, 1389},
    {1176, "#4163", 2301, 2302, 0, 2303, 1393, 1391, 1392},
    {1177, "#4164", 2313, 0, 1751, 2315, 1396, 1394, 1395},
    {0, nullptr, 0, 0, IDC_COLOURS_CARD_TEXT, 2319, 1399, 1397, 1398},
};

namespace {

// The entries run from 0 to 30 without a gap, so a list index is the width itself. OnInitDialog
// and StoreValues rely on this and convert nothing.
std::vector<std::string> ColoursWidths() {
    std::vector<std::string> widths;
    for (int i = 0; i <= 30; ++i) widths.push_back(std::to_string(i));
    return widths;
}

// The initialiser of the static runs on the first call only, so opening the dialog again does not
// register the template twice.
void RegisterColoursTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_COLOURS;
        t.m_strCaption = "#3346";
        t.m_controls.push_back({IDC_COLOURS_CAPTION, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_COLOURS_PRINT, EControlKind::Check, "#1438"});
        constexpr int nSources = 3200;
        t.m_controls.push_back({nSources, EControlKind::GroupBox, "#4160"});
        t.m_controls.push_back({IDC_COLOURS_SOURCE1, EControlKind::DropDownList, "", "", nSources});
        t.m_controls.push_back({IDC_COLOURS_SOURCE2, EControlKind::DropDownList, "", "", nSources});
        t.m_controls.push_back({IDC_COLOURS_LEFT_ONLY, EControlKind::Check, "#3745", "", nSources});
        t.m_controls.push_back({IDC_COLOURS_LEFT_TRIANGLE, EControlKind::Check, "#4041", "", nSources});
        // The groups get the ids 3210 to 3214. They must stay clear of the lines group: an
        // eleventh part would reach 3220 and collide with it.
        for (int i = 0; i < 5; ++i) {
            const SColoursPart& part = kColoursParts[i];
            const int nGroup = 3210 + i;
            t.m_controls.push_back({nGroup, EControlKind::GroupBox, part.pszCheck ? part.pszCheck : "#2791", "", 0,
                                    i == 2 ? static_cast<unsigned>(DCS_NEWCOLUMN) : 0u});
            // The frame names the part; its switch gives the part colours of its own.
            if (part.nCheck) t.m_controls.push_back({part.nCheck, EControlKind::Check, "#6427", "", nGroup});
            // The colour buttons start without a caption; ShowColours writes the label and the
            // current colour on them.
            for (int nId : {part.nBack1, part.nBack2, part.nText})
                if (nId) t.m_controls.push_back({nId, EControlKind::Button, "", "", nGroup, DCS_NOTRANSLATE});
            // Only the left margin carries the label and starts a row. The right, top and bottom
            // edits follow on that same row, so their order here is what the user reads.
            t.m_controls.push_back({part.nLeft, EControlKind::Edit, "", "#4170", nGroup, 0, {}, CRect(0, 0, 50, 24)});
            t.m_controls.push_back(
                {part.nRight, EControlKind::Edit, "", "", nGroup, DCS_SAMEROW, {}, CRect(0, 0, 50, 24)});
            t.m_controls.push_back(
                {part.nTop, EControlKind::Edit, "", "", nGroup, DCS_SAMEROW, {}, CRect(0, 0, 50, 24)});
            t.m_controls.push_back(
                {part.nBottom, EControlKind::Edit, "", "", nGroup, DCS_SAMEROW, {}, CRect(0, 0, 50, 24)});
        }
        constexpr int nLines = 3220;
        t.m_controls.push_back({nLines, EControlKind::GroupBox, "#4166"});
        t.m_controls.push_back({IDC_COLOURS_LINE, EControlKind::Button, "", "", nLines, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_COLOURS_FRAME_WIDTH, EControlKind::DropDownList, "", "#3330", nLines,
                                DCS_NOTRANSLATE, ColoursWidths()});
        t.m_controls.push_back({IDC_COLOURS_LESSON_WIDTH, EControlKind::DropDownList, "", "#3331", nLines,
                                DCS_NOTRANSLATE, ColoursWidths()});
        t.m_controls.push_back(
            {IDC_COLOURS_DAY_WIDTH, EControlKind::DropDownList, "", "#3241", nLines, DCS_NOTRANSLATE, ColoursWidths()});
        t.m_controls.push_back({IDC_COLOURS_USE_FONT, EControlKind::Check, "#4056"});
        t.m_controls.push_back({IDC_COLOURS_FONT, EControlKind::ComboBox, "", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// Gives the five parts as pointers into the set passed in, so that loops can pair them with
// kColoursParts. Writing through them changes that set, and they are valid only as long as it
// lives.
std::array<CPrintColorRect*, 5> ColoursRects(CPrintTemplateColors& c) {
    return {&c.m_ColorRectRowHeader, &c.m_ColorRectColumnHeader, &c.m_ColorRectVnutro, &c.m_ColorRectBreak,
            &c.m_ColorRectCard};
}

}  // namespace

// Copies field by field, because the report keeps its parts in an array and the set has a named
// member for each. A field added to the set must be added here and in SetReportColours, or it is
// lost on the way through the dialog.
CPrintTemplateColors GetReportColours(const CTlacZostava& report) {
    CPrintTemplateColors c;
    const auto rects = ColoursRects(c);
    for (std::size_t i = 0; i < rects.size(); ++i) *rects[i] = report.m_ColorRects[i];
    c.m_nFarba1 = report.m_nFarba1;
    c.m_nFarba2 = report.m_nFarba2;
    c.m_nFarbaLeftOnly = report.m_nFarbaLeftOnly;
    c.m_nFarbaLeftOnlyTriangle = report.m_nFarbaLeftOnlyTriangle;
    c.m_bPrintFarebne = report.m_bPrintFarebne;
    c.m_nSirkaCiaryLesson = report.m_nSirkaCiaryLesson;
    c.m_nSirkaCiaryOkraj = report.m_nSirkaCiaryOkraj;
    c.m_nSirkaCiaryDen = report.m_nSirkaCiaryDen;
    c.m_rgbColorCiara = static_cast<COLORREF>(report.m_rgbColorCiara);
    c.m_strFont = report.m_strFont;
    return c;
}

// The set is copied first because ColoursRects needs one it may modify; the caller's set stays as
// it is.
void SetReportColours(CTlacZostava& report, const CPrintTemplateColors& colours) {
    CPrintTemplateColors c = colours;
    const auto rects = ColoursRects(c);
    for (std::size_t i = 0; i < rects.size(); ++i) report.m_ColorRects[i] = *rects[i];
    report.m_nFarba1 = c.m_nFarba1;
    report.m_nFarba2 = c.m_nFarba2;
    report.m_nFarbaLeftOnly = c.m_nFarbaLeftOnly;
    report.m_nFarbaLeftOnlyTriangle = c.m_nFarbaLeftOnlyTriangle;
    report.m_bPrintFarebne = c.m_bPrintFarebne;
    report.m_nSirkaCiaryLesson = c.m_nSirkaCiaryLesson;
    report.m_nSirkaCiaryOkraj = c.m_nSirkaCiaryOkraj;
    report.m_nSirkaCiaryDen = c.m_nSirkaCiaryDen;
    report.m_rgbColorCiara = static_cast<std::int32_t>(c.m_rgbColorCiara);
    report.m_strFont = c.m_strFont;
}

// The comma expression registers the template before the base class receives its id. The report,
// design and record are kept as plain pointers, so they must outlive the dialog.
CTlacColorsDlg::CTlacColorsDlg(CTlacZostava* pReport, CPrintTemplate* pDesign, CRokObject* pRecord, CWnd* pParent)
    : CMLDialog((RegisterColoursTemplate(), IDD_PRINT_COLOURS), pParent),
      m_pReport(pReport),
      m_pDesign(pDesign),
      m_pRecord(pRecord) {
    // The design wins when both are given. The cast copies just the colour set out of the design;
    // with neither, the working set keeps its default values.
    if (m_pDesign)
        m_working = static_cast<const CPrintTemplateColors&>(*m_pDesign);
    else if (m_pReport)
        m_working = GetReportColours(*m_pReport);
    for (const SColoursPart& part : kColoursParts) {
        if (part.nCheck) OnCommandHandler(part.nCheck, BN_CLICKED, [this] { ShowPartControls(); });
        // The id is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        for (int nId : {part.nBack1, part.nBack2, part.nText})
            if (nId) OnCommandHandler(nId, BN_CLICKED, [this, nId] { OnColour(nId); });
    }
    OnCommandHandler(IDC_COLOURS_LINE, BN_CLICKED, [this] { OnColour(IDC_COLOURS_LINE); });
    // Hiding the font box does not clear its text, so switching back on brings the same face back.
    // StoreValues therefore tests the switch and not the text.
    OnCommandHandler(IDC_COLOURS_USE_FONT, BN_CLICKED, [this] {
        if (CDialogControl* p = GetDlgItem(IDC_COLOURS_FONT))
            p->ShowWindow(IsDlgButtonChecked(IDC_COLOURS_USE_FONT) ? SW_SHOW : SW_HIDE);
    });
}

bool CTlacColorsDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    if (m_pDesign)
        SetDlgItemText(IDC_COLOURS_CAPTION, FormatTranslatedId(4179, m_pDesign->m_strName));
    else if (m_pReport)
        SetDlgItemText(IDC_COLOURS_CAPTION, FormatTranslatedId(4180, m_pReport->GetKindName()));
    // The list index is the stored source number: entry 0 is #3862 and the six others are 1 to 6.
    // Reordering the entries would change the meaning of stored sets.
    for (int nId : {IDC_COLOURS_SOURCE1, IDC_COLOURS_SOURCE2}) {
        CDialogControl* p = GetDlgItem(nId);
        if (!p) continue;
        p->AddString(TranslateText("#3862"));
        for (const char* psz : {"#1011", "#1048", "#1035", "#1101", "#1092", "#2967"}) p->AddString(TranslateText(psz));
        p->SetCurSel(nId == IDC_COLOURS_SOURCE1 ? m_working.m_nFarba1 : m_working.m_nFarba2);
    }
    // This switch shows the report's flag even when a design is edited, and is off without a
    // report.
    CheckDlgButton(IDC_COLOURS_PRINT, m_pReport && m_pReport->m_bPrintFarebne ? 1 : 0);
    CheckDlgButton(IDC_COLOURS_LEFT_ONLY, m_working.m_nFarbaLeftOnly ? 1 : 0);
    CheckDlgButton(IDC_COLOURS_LEFT_TRIANGLE, m_working.m_nFarbaLeftOnlyTriangle ? 1 : 0);
    const auto rects = ColoursRects(m_working);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SColoursPart& part = kColoursParts[i];
        if (part.nCheck) CheckDlgButton(part.nCheck, rects[i]->m_bTlacitPozadie ? 1 : 0);
        SetDlgItemText(part.nLeft, std::to_string(rects[i]->m_nPaddingLeft));
        SetDlgItemText(part.nRight, std::to_string(rects[i]->m_nPaddingRight));
        SetDlgItemText(part.nTop, std::to_string(rects[i]->m_nPaddingTop));
        SetDlgItemText(part.nBottom, std::to_string(rects[i]->m_nPaddingBottom));
    }
    // A width outside the list is shown as the nearest entry: 45 selects 30 and -2 selects 0.
    const auto select = [this](int nId, int nWidth) {
        if (CDialogControl* p = GetDlgItem(nId)) p->SetCurSel(std::clamp(nWidth, 0, 30));
    };
    select(IDC_COLOURS_FRAME_WIDTH, m_working.m_nSirkaCiaryOkraj);
    select(IDC_COLOURS_LESSON_WIDTH, m_working.m_nSirkaCiaryLesson);
    select(IDC_COLOURS_DAY_WIDTH, m_working.m_nSirkaCiaryDen);
    SetDlgItemText(IDC_COLOURS_FONT, m_working.m_strFont);
    // An empty face name stands for no font of its own, so there is no separate flag to keep in
    // step.
    CheckDlgButton(IDC_COLOURS_USE_FONT, m_working.m_strFont.empty() ? 0 : 1);
    if (CDialogControl* p = GetDlgItem(IDC_COLOURS_FONT))
        p->ShowWindow(m_working.m_strFont.empty() ? SW_HIDE : SW_SHOW);
    // Must come after the switches are set, because it reads their state from the controls.
    ShowPartControls();
    ShowColours();
    return bResult;
}

// Shows a part's colour buttons and margins only while its switch is on. The card has no switch,
// so it is skipped and its controls stay visible.
void CTlacColorsDlg::ShowPartControls() {
    for (const SColoursPart& part : kColoursParts) {
        if (!part.nCheck) continue;
        const int nShow = IsDlgButtonChecked(part.nCheck) ? SW_SHOW : SW_HIDE;
        for (int nId : {part.nBack1, part.nBack2, part.nText, part.nLeft, part.nRight, part.nTop, part.nBottom})
            if (CDialogControl* p = nId ? GetDlgItem(nId) : nullptr) p->ShowWindow(nShow);
    }
}

// Finds the colour in the working set that a button stands for, or null for an id that is no
// part's button. Callers must not pass 0: it would match the missing text button of the third part
// and return that part's font colour.
std::int32_t* CTlacColorsDlg::ColourOf(int nId) {
    const auto rects = ColoursRects(m_working);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SColoursPart& part = kColoursParts[i];
        if (nId == part.nBack1) return &rects[i]->m_rgbBackColor1;
        if (nId == part.nBack2) return &rects[i]->m_rgbBackColor2;
        if (nId == part.nText) return &rects[i]->m_rgbColorFont;
    }
    return nullptr;
}

// Rewrites the captions of all colour buttons from the working set, each as a label, a colon and
// the hex value. Ids of 0 are dropped before ColourOf is asked.
void CTlacColorsDlg::ShowColours() {
    for (const SColoursPart& part : kColoursParts) {
        const std::pair<int, const char*> shown[] = {
            {part.nBack1, "#4169"}, {part.nBack2, "#4168"}, {part.nText, "#4167"}};
        for (const auto& [nId, pszLabel] : shown)
            if (const std::int32_t* p = nId ? ColourOf(nId) : nullptr)
                SetDlgItemText(nId, TranslateText(pszLabel) + ": " + ColourToHex(static_cast<COLORREF>(*p)));
    }
    SetDlgItemText(IDC_COLOURS_LINE, TranslateText("#4166") + ": " + ColourToHex(m_working.m_rgbColorCiara));
}

// Changes only the working set. The line colour is handled apart because it belongs to the whole
// set and ColourOf does not know it.
void CTlacColorsDlg::OnColour(int nId) {
    if (nId == IDC_COLOURS_LINE) {
        COLORREF colour = m_working.m_rgbColorCiara;
        if (ChooseColour(colour, this)) m_working.m_rgbColorCiara = colour;
    } else if (std::int32_t* p = ColourOf(nId)) {
        // The parts store colours as signed 32-bit numbers, so the chooser works on a converted
        // local, which is written back only if it reports a choice.
        auto colour = static_cast<COLORREF>(*p);
        if (ChooseColour(colour, this)) *p = static_cast<std::int32_t>(colour);
    }
    ShowColours();
}

// Builds the complete result in the caller's set and leaves the working set alone. Starting from
// the working set brings in the chosen colours and gives every unusable input an old value to fall
// back on.
void CTlacColorsDlg::StoreValues(CPrintTemplateColors& set) {
    set = m_working;
    // With the switch off the face is stored empty, whatever the box holds; otherwise it is cut to
    // 31 chars.
    set.m_strFont = IsDlgButtonChecked(IDC_COLOURS_USE_FONT) ? GetDlgItemText(IDC_COLOURS_FONT).substr(0, 31) : "";
    set.m_bPrintFarebne = IsDlgButtonChecked(IDC_COLOURS_PRINT) ? 1 : 0;
    // An index below 0 means nothing is selected, and the old source is kept.
    if (CDialogControl* p = GetDlgItem(IDC_COLOURS_SOURCE1); p && p->GetCurSel() >= 0) set.m_nFarba1 = p->GetCurSel();
    if (CDialogControl* p = GetDlgItem(IDC_COLOURS_SOURCE2); p && p->GetCurSel() >= 0) set.m_nFarba2 = p->GetCurSel();
    set.m_nFarbaLeftOnly = IsDlgButtonChecked(IDC_COLOURS_LEFT_ONLY) ? 1 : 0;
    set.m_nFarbaLeftOnlyTriangle = IsDlgButtonChecked(IDC_COLOURS_LEFT_TRIANGLE) ? 1 : 0;
    const auto rects = ColoursRects(set);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SColoursPart& part = kColoursParts[i];
        // The margins below are stored even if the part's switch is off, so hiding a part does not
        // lose them.
        if (part.nCheck) rects[i]->m_bTlacitPozadie = IsDlgButtonChecked(part.nCheck) != 0;
        const auto margin = [this](int nId, std::int32_t nOld) {
            // A margin that is not a number keeps its value.
            const std::string text = GetDlgItemText(nId);
            char* pEnd = nullptr;
            const long n = std::strtol(text.c_str(), &pEnd, 10);
            // The whole text must be a number within a million either way: "12" gives 12 and "-5"
            // gives -5, while "12mm", an empty text and "1000001" keep the old margin.
            if (text.empty() || *pEnd != 0 || n < -1000000 || n > 1000000) return nOld;
            return static_cast<std::int32_t>(n);
        };
        rects[i]->m_nPaddingLeft = margin(part.nLeft, rects[i]->m_nPaddingLeft);
        rects[i]->m_nPaddingRight = margin(part.nRight, rects[i]->m_nPaddingRight);
        rects[i]->m_nPaddingTop = margin(part.nTop, rects[i]->m_nPaddingTop);
        rects[i]->m_nPaddingBottom = margin(part.nBottom, rects[i]->m_nPaddingBottom);
    }
    const auto width = [this](int nId, int nOld) {
        CDialogControl* p = GetDlgItem(nId);
        return p && p->GetCurSel() >= 0 ? p->GetCurSel() : nOld;
    };
    set.m_nSirkaCiaryOkraj = width(IDC_COLOURS_FRAME_WIDTH, set.m_nSirkaCiaryOkraj);
    set.m_nSirkaCiaryLesson = width(IDC_COLOURS_LESSON_WIDTH, set.m_nSirkaCiaryLesson);
    set.m_nSirkaCiaryDen = width(IDC_COLOURS_DAY_WIDTH, set.m_nSirkaCiaryDen);
}

// Without a design the report takes the set and the dialog closes. With one, the answer decides:
// Yes also writes the file, No keeps the set in memory only, and Cancel returns to the open
// dialog.
void CTlacColorsDlg::OnOK() {
    if (!m_pDesign) {
        CPrintTemplateColors set;
        StoreValues(set);
        if (m_pReport) SetReportColours(*m_pReport, set);
        EndDialog(IDOK);
        return;
    }
    std::string question;
    if (m_pRecord) {
        question = TranslateText("#4178");
        // The search result is tested because replace throws when given npos, which happens if the
        // translated text lacks the placeholder.
        if (const auto at = question.find("%1"); at != std::string::npos) question.replace(at, 2, m_pRecord->GetName());
        if (const auto at = question.find("%2"); at != std::string::npos) question.replace(at, 2, m_pDesign->m_strName);
    }
    question += FormatTranslatedId(4177, m_pDesign->m_strName);
    const int nAnswer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Nothing has been stored yet at this point, so the design and the report are untouched.
    if (nAnswer == IDCANCEL) return;
    CPrintTemplateColors set;
    StoreValues(set);
    // The design must hold the new set before WritePrintDesignXml is called on it further down.
    // The cast limits the assignment to the colour set, so the name and the rest of the design
    // stay.
    static_cast<CPrintTemplateColors&>(*m_pDesign) = set;
    // The dialog can stay open after this, so a second OK starts from these values: a margin
    // stored as 12 and then mistyped falls back to 12.
    m_working = set;
    // The report takes the flag before the No branch clears it in the design, so colour printing
    // stays as the user set it.
    if (m_pReport) m_pReport->m_bPrintFarebne = set.m_bPrintFarebne;
    if (nAnswer == IDNO) {
        m_pDesign->m_bPrintFarebne = 0;
        EndDialog(IDOK);
        return;
    }
    if (IsBuiltInPrintDesignName(m_pDesign->m_strName)) {
        // A built-in design is never overwritten: the user saves it under a name of its own in
        // the print designs dialog.
        AfxMessageBox(TranslateText("#3173"));
        return;
    }
    std::string error;
    // On failure the reason is shown and the dialog stays open, with the new set already in the
    // design in memory.
    if (!m_pDesign->WritePrintDesignXml(&error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return;
    }
    // Set only after a successful write, so Saved() stays false for the No answer.
    m_bSaved = true;
    EndDialog(IDOK);
}
