/*
 * Edits one card style through seven parts that share a common index, and copies chosen portions
 * of it to the other styles of a report. CPrintKartaDlg works on m_working, a copy of the caller's
 * style: control changes and font choices go there and repaint the preview, and OK writes the copy
 * back. When the dialog opens, the pickers are created first, then the controls are filled, and
 * after that the handlers may read them. CPrintKartaSetToAllDlg refers to the same working copy,
 * but its OK writes straight into the report's styles.
 */
#include "printing/dlg/CPrintKartaDlg.h"

#include <algorithm>

#include "core/StringUtil.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/dlg/PrintFontChoice.h"
#include "printing/dlg/PrintPositionPicker.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/PrintCard.h"
#include "ui/CPositionCtrl.h"

// The row number is the part index used for m_abEnabled, m_anPos, m_aFont and m_positions, so
// reordering rows would attach controls to another part's data. Rows 5 and 6 have no option box.
const SCardStylePart kCardStyleParts[CPrintKartaStyle::kParts] = {
    {1173, "#1011", 1562, 1575, "#2860", 1544}, {1553, "#1048", 1564, 1558, "#2860", 1169},
    {1554, "#1092", 1565, 1560, "#2862", 1172}, {1552, "#1101", 1563, 1557, "#2861", 1165},
    {1571, "#1035", 1573, 1559, "#3650", 1572}, {1555, "#1266", 5228, 0, nullptr, 1166},
    {1578, "#1134", 1581, 0, nullptr, 1579}};

namespace {

/// The option of a part as stored in the style (parts 0 to 4).
std::int32_t* CardStyleOption(CPrintKartaStyle& s, int nPart) {
    switch (nPart) {
    case 0: return &s.m_nSubjectNameCol;
    case 1: return &s.m_nTeacherNameCol;
    case 2: return &s.m_bHideHomeRoom;
    case 3: return &s.m_bHideWholeClassGroup;
    case 4: return &s.m_bClassesWithGroups;
    default: return nullptr;
    }
}

void RegisterCardStyleTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_CARD_STYLE;
        t.m_strCaption = "#1429";
        for (int i = 0; i < CPrintKartaStyle::kParts; ++i) {
            const SCardStylePart& part = kCardStyleParts[i];
            const int nGroup = 3000 + i;
            t.m_controls.push_back({nGroup, EControlKind::GroupBox, part.pszCheck, "", 0,
                                    i == 4 ? static_cast<unsigned>(DCS_NEWCOLUMN) : 0u});
            // The frame names the part; its switch says what it does.
            t.m_controls.push_back({part.nCheck, EControlKind::Check, "#6428", "", nGroup});
            t.m_controls.push_back({part.nFont, EControlKind::Button, "#2864", "", nGroup, DCS_SAMEROW});
            t.m_controls.push_back(
                {part.nPosition, EControlKind::OwnerDraw, "", "#2863", nGroup, 0, {}, kPrintPositionRect});
            if (part.nOption) t.m_controls.push_back({part.nOption, EControlKind::Check, part.pszOption, "", nGroup});
        }
        t.m_controls.push_back({IDC_CARDSTYLE_DESCRIPTION, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back(
            {IDC_CARDSTYLE_PREVIEW, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 260, 120)});
        t.m_controls.push_back({IDC_CARDSTYLE_SET_TO_ALL, EControlKind::Button, "#1216"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);

        CDialogTemplate a;
        a.m_nId = IDD_PRINT_CARD_SET_TO_ALL;
        a.m_strCaption = "#1216";
        a.m_controls.push_back(
            {IDC_CARDSTYLE_DESCRIPTION, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 360, 60)});
        a.m_controls.push_back({IDC_SETTOALL_TEXTS, EControlKind::Check, "#1298"});
        a.m_controls.push_back({IDC_SETTOALL_POSITIONS, EControlKind::Check, "#2863"});
        a.m_controls.push_back({IDC_SETTOALL_FONTS, EControlKind::Check, "#2864"});
        a.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        a.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(a);
        return true;
    }();
    (void)bDone;
}

// m_nDlzka counts from 0 and is left out when negative. With m_nDlzka 1 and m_nPocetRiadkov 3, the
// kind name is followed by " - 2 x" and then by " - 3 " with the translated text.
std::string CardStyleDescription(const CPrintKartaStyle& s) {
    std::string text = GetPrintKindName(s.m_nPrintArea);
    if (s.m_nDlzka >= 0) text += " - " + std::to_string(s.m_nDlzka + 1) + " x";
    if (s.m_nPocetRiadkov > 0) text += " - " + std::to_string(s.m_nPocetRiadkov) + " " + TranslateText("#1266");
    return text;
}

}  // namespace

CPrintKartaDlg::CPrintKartaDlg(CPrintKartaStyle* pStyle, const STlacCardDraw* pCard, CTlacZostava* pReport,
                               CWnd* pParent)
    : CMLDialog(IDD_PRINT_CARD_STYLE, pParent), m_pStyle(pStyle), m_pReport(pReport) {
    RegisterCardStyleTemplates();
    m_working.CopyFrom(*pStyle);
    if (pCard) {
        m_bHasCard = true;
        m_card = *pCard;
        // The copied card still points at the style it came with; redirecting it to the working
        // copy makes the preview show unsaved edits.
        m_card.m_pStyle = &m_working;
    }
    for (int i = 0; i < CPrintKartaStyle::kParts; ++i) {
        const SCardStylePart& part = kCardStyleParts[i];
        OnCommandHandler(part.nCheck, BN_CLICKED, [this, i] { OnPartState(i); });
        if (part.nOption) OnCommandHandler(part.nOption, BN_CLICKED, [this] { UpdateStyle(true); });
        OnCommandHandler(part.nFont, BN_CLICKED, [this, i] { OnFont(i); });
    }
    OnCommandHandler(IDC_CARDSTYLE_SET_TO_ALL, BN_CLICKED, [this] { OnSetToAll(); });
}

// Defined here because the header only declares CPositionCtrl, and deleting the pickers through
// unique_ptr needs the full type.
CPrintKartaDlg::~CPrintKartaDlg() = default;

bool CPrintKartaDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    SubclassDlgItem(IDC_CARDSTYLE_PREVIEW, this);
    // The picker of part i gives the position of part i; a click shows the card again.
    for (int i = 0; i < CPrintKartaStyle::kParts; ++i)
        m_positions[static_cast<std::size_t>(i)] =
            CreatePrintPositionPicker(*this, kCardStyleParts[i].nPosition,
                                      m_working.m_anPos[static_cast<std::size_t>(i)], [this] { UpdateStyle(true); });
    // Has to come before the OnPartState calls: each of them ends in UpdateStyle(true), which
    // reads all parts back and would otherwise overwrite the working style with boxes that are not
    // filled yet.
    UpdateStyle(false);
    for (int i : {2, 0, 4, 1, 3, 5, 6}) OnPartState(i);
    return bResult;
}

void CPrintKartaDlg::UpdateStyle(bool bSave) {
    for (int i = 0; i < CPrintKartaStyle::kParts; ++i) {
        const SCardStylePart& part = kCardStyleParts[i];
        const auto k = static_cast<std::size_t>(i);
        CPositionCtrl* pPosition = m_positions[k].get();
        std::int32_t* pOption = CardStyleOption(m_working, i);
        if (bSave) {
            m_working.m_abEnabled[k] = IsDlgButtonChecked(part.nCheck) ? 1 : 0;
            if (pPosition) m_working.m_anPos[k] = pPosition->m_nPosition;
            if (pOption && part.nOption) *pOption = IsDlgButtonChecked(part.nOption) ? 1 : 0;
        } else {
            CheckDlgButton(part.nCheck, m_working.m_abEnabled[k] ? 1 : 0);
            if (pPosition) {
                // A position outside 0 to 8 is pulled to the nearest end, so 12 becomes 8. The
                // next UpdateStyle(true), which comes while the dialog is still opening, stores
                // that 8 in the working style.
                pPosition->m_nPosition = std::clamp(m_working.m_anPos[k], 0, 8);
                if (pPosition->m_pControl) pPosition->m_pControl->Invalidate();
            }
            if (pOption && part.nOption) CheckDlgButton(part.nOption, *pOption ? 1 : 0);
        }
    }
    if (!bSave) SetDlgItemText(IDC_CARDSTYLE_DESCRIPTION, CardStyleDescription(m_working));
    if (CDialogControl* pPreview = GetDlgItem(IDC_CARDSTYLE_PREVIEW)) pPreview->Invalidate();
}

// Controls of a part that is switched off are hidden, not cleared, and UpdateStyle still reads
// them, so the former position and option are there when the part is switched on again.
void CPrintKartaDlg::OnPartState(int nPart) {
    const SCardStylePart& part = kCardStyleParts[nPart];
    const bool bOn = IsDlgButtonChecked(part.nCheck) != 0;
    for (int nId : {part.nPosition, part.nOption, part.nFont}) {
        CDialogControl* p = nId ? GetDlgItem(nId) : nullptr;
        if (!p) continue;
        p->ShowWindow(bOn ? SW_SHOW : SW_HIDE);
        // Control 1559, the option box of part 4, follows the switch in visibility alone; its
        // enabled state is left as it was.
        if (nId != 1559) p->EnableWindow(bOn);
    }
    UpdateStyle(true);
}

// The font belongs to m_working, so cancelling the style dialog drops the change. The reference
// height is the card's own, or 1000 when there is no card or its height is not positive.
void CPrintKartaDlg::OnFont(int nPart) {
    CPrintFont& font = m_working.m_aFont[static_cast<std::size_t>(nPart)];
    const int nRef = m_bHasCard && m_card.m_nRefHeight > 0 ? m_card.m_nRefHeight : 1000;
    // The preview follows each change in the font dialog.
    ChoosePrintFont(font, nRef, this, false, nullptr, [this] {
        if (CDialogControl* pPreview = GetDlgItem(IDC_CARDSTYLE_PREVIEW)) pPreview->Invalidate();
    });
}

// The controls are read first because the second dialog holds m_working by reference. Its OK
// changes the report at once, so cancelling this dialog afterwards does not take the copy back.
void CPrintKartaDlg::OnSetToAll() {
    UpdateStyle(true);
    CPrintKartaSetToAllDlg dlg(m_working, m_pReport, this);
    dlg.DoModal();
}

void CPrintKartaDlg::OnPaint(CDC& dc, const CRect& client) {
    CRect area = client;
    area.DeflateRect(2, 2);
    dc.FillSolidRect(client, RGB(255, 255, 255));
    if (!m_bHasCard || area.IsRectEmpty()) return;
    const int h0 = area.Height();
    if (m_working.m_nPocetRiadkov > 0) {
        // With n rows the card gets a strip of about 1/(n + 1) of the height, centred in the area.
        // For a height of 116 and 3 rows, half is 116 / 4 / 2 = 14, so the strip is 28 high and
        // starts 44 below the top.
        const int half = h0 / (m_working.m_nPocetRiadkov + 1) / 2;
        const int top = area.top;
        area.top = top + h0 / 2 - half;
        area.bottom = top + h0 / 2 + half;
    }
    // The card's proportions fitted into the area.
    const double cw = std::max(1, m_card.m_rect.Width()), ch = std::max(1, m_card.m_rect.Height());
    const double w = area.Width(), h = area.Height();
    // The tighter side sets the scale and the spare space on the other side is split evenly. A 512
    // x 128 card in a 256 x 116 area gives d = (116 - 64) / 2 = 26, which leaves 256 x 64.
    if (h / ch > w / cw) {
        const int d = static_cast<int>((h - w / cw * ch) * 0.5);
        area.top += d;
        area.bottom -= d;
    } else {
        const int d = static_cast<int>((w - h / ch * cw) * 0.5);
        area.left += d;
        area.right -= d;
    }
    STlacCardDraw draw = m_card;
    draw.m_pStyle = &m_working;
    draw.m_rect = area;
    // The fallback for a card without a reference height: the height before the row strip was cut,
    // scaled by how far the fitting shrank the area. The inner max avoids dividing by zero for an
    // empty strip.
    draw.m_nRefHeight = std::max(1, static_cast<int>(static_cast<double>(area.Height()) * h0 / std::max(1.0, h)));
    // Otherwise the card's reference shrinks with the card, which keeps the text in proportion:
    // 1000 for a card 128 high, drawn 64 high, becomes 500.
    if (m_card.m_nRefHeight > 0 && m_card.m_rect.Height() > 0)
        draw.m_nRefHeight = std::max(1, m_card.m_nRefHeight * area.Height() / m_card.m_rect.Height());
    DrawPrintCard(dc, draw);
}

// The caller's style is overwritten only after the check passes; when no part is enabled, the
// early return leaves the dialog open with the edits intact.
void CPrintKartaDlg::OnOK() {
    UpdateStyle(true);
    if (std::none_of(m_working.m_abEnabled.begin(), m_working.m_abEnabled.end(),
                     [](std::int32_t b) { return b != 0; })) {
        AfxMessageBox(kCardStyleEmptyText, MB_OK);
        return;
    }
    m_pStyle->CopyFrom(m_working);
    EndDialog(IDOK);
}

// --- set to all ---------------------------------------------------------------------------------------

CPrintKartaSetToAllDlg::CPrintKartaSetToAllDlg(const CPrintKartaStyle& source, CTlacZostava* pReport, CWnd* pParent)
    : CMLDialog(IDD_PRINT_CARD_SET_TO_ALL, pParent), m_source(source), m_pReport(pReport) {
    RegisterCardStyleTemplates();
}

bool CPrintKartaSetToAllDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_CARDSTYLE_DESCRIPTION, GetPrintKindName(m_source.m_nPrintArea) + " - " + TranslateText("#1216") +
                                                  "\n\n" + TranslateText("#2955"));
    for (int nId : {IDC_SETTOALL_TEXTS, IDC_SETTOALL_POSITIONS, IDC_SETTOALL_FONTS}) {
        CheckDlgButton(nId, 1);
        if (nId != IDC_SETTOALL_TEXTS) SetDlgItemText(nId, TrimTrailingPunctuation(GetDlgItemText(nId)));
    }
    return bResult;
}

// The result counts the visited styles of the same kind, even when no portion was chosen or the
// values were already equal. The cast relies on m_CardStyles holding nothing but CPrintKartaStyle
// objects.
int CPrintKartaSetToAllDlg::CopyToStyles(const CPrintKartaStyle& source, CTlacZostava& report, bool bTexts,
                                         bool bPositions, bool bFonts) {
    int nChanged = 0;
    for (CObject* p : report.m_CardStyles) {
        auto* s = static_cast<CPrintKartaStyle*>(p);
        // The source is recognised by address, not by content, so passing the dialog's m_working
        // does not exclude the style it was copied from.
        if (s == &source || s->m_nPrintArea != source.m_nPrintArea) continue;
        if (bTexts) {
            s->m_abEnabled = source.m_abEnabled;
            s->m_nSubjectNameCol = source.m_nSubjectNameCol;
            s->m_nTeacherNameCol = source.m_nTeacherNameCol;
            s->m_bHideHomeRoom = source.m_bHideHomeRoom;
            s->m_bHideWholeClassGroup = source.m_bHideWholeClassGroup;
            s->m_bClassesWithGroups = source.m_bClassesWithGroups;
        }
        if (bPositions) s->m_anPos = source.m_anPos;
        if (bFonts)
            for (std::size_t i = 0; i < s->m_aFont.size(); ++i) {
                // Three fields are copied, not the whole font object, so anything else it holds
                // stays with the target.
                s->m_aFont[i].m_dRatio = source.m_aFont[i].m_dRatio;
                s->m_aFont[i].m_nLastHeight = source.m_aFont[i].m_nLastHeight;
                s->m_aFont[i].m_LogFont = source.m_aFont[i].m_LogFont;
            }
        ++nChanged;
    }
    return nChanged;
}

void CPrintKartaSetToAllDlg::OnOK() {
    if (m_pReport)
        CopyToStyles(m_source, *m_pReport, IsDlgButtonChecked(IDC_SETTOALL_TEXTS) != 0,
                     IsDlgButtonChecked(IDC_SETTOALL_POSITIONS) != 0, IsDlgButtonChecked(IDC_SETTOALL_FONTS) != 0);
    EndDialog(IDOK);
}
