/*
 * Keeps the look that the views paint with and lets the user edit it. One function-local slot
 * holds the current look: Current fills it from the profile on first use, while Save, MakeCurrent
 * and Reload replace it. The dialog edits the three colours in its own array, which the swatches
 * point into, and copies them to the caller's SLookColours and the profile on OK. The defaults
 * button is the exception, as it writes to the caller's look at once.
 */
#include "ui/CApplicationLookDlg.h"

#include <optional>

#include "platform/CDC.h"
#include "platform/CProfile.h"
#include "platform/DialogRunner.h"

IMPLEMENT_DYNAMIC(CApplicationLookDlg, CMLDialog)

namespace {

void RegisterApplicationLookTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_APPLICATION_LOOK;
        t.m_strCaption = "#3031";
        t.m_controls = {
            {IDC_LOOK_BACK, EControlKind::Button, "#3145"},
            {IDC_LOOK_BACK_SWATCH, EControlKind::OwnerDraw, "", "", 0, DCS_SAMEROW, {}, CRect(0, 0, 60, 22)},
            {IDC_LOOK_PANEL, EControlKind::Button, "#3262"},
            {IDC_LOOK_BACK_SWATCH + 1, EControlKind::OwnerDraw, "", "", 0, DCS_SAMEROW, {}, CRect(0, 0, 60, 22)},
            {IDC_LOOK_INFO_CARD, EControlKind::Button, "#3261"},
            {IDC_LOOK_BACK_SWATCH + 2, EControlKind::OwnerDraw, "", "", 0, DCS_SAMEROW, {}, CRect(0, 0, 60, 22)},
            {IDC_LOOK_SHADOWS, EControlKind::Check, "#3257"},
            {IDC_LOOK_THEME_FIRST, EControlKind::Radio, "Office 2000", "", 0,
             DCS_GROUPSTART | DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_LOOK_THEME_FIRST + 1, EControlKind::Radio, "Office XP", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_LOOK_THEME_FIRST + 2, EControlKind::Radio, "Office 2003", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_LOOK_THEME_FIRST + 3, EControlKind::Radio, "Windows XP", "", 0, DCS_HIDDEN | DCS_NOTRANSLATE},
            {IDC_LOOK_DEFAULTS, EControlKind::Button, "#1345"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The look in force for the views; empty until first read.
std::optional<SLookColours>& LookCurrentSlot() {
    static std::optional<SLookColours> current;
    return current;
}

}  // namespace

/// A field that shows one colour.
struct CApplicationLookDlg::SSwatch : IOwnerDrawControl {
    // Points into the dialog's m_colours, so a changed colour needs no more than a repaint. It has
    // to be set before the first paint, which the dialog's constructor does.
    const COLORREF* m_pColour = nullptr;
    void OnPaint(CDC& dc, const CRect& client) override {
        // Fills the whole field black and then all but a one-pixel rim with the colour: a field of
        // 60 by 22 shows 58 by 20 of it.
        dc.FillSolidRect(client, RGB(0, 0, 0));
        CRect inner = client;
        inner.DeflateRect(1, 1);
        dc.FillSolidRect(inner, *m_pColour);
    }
};

// The theme is not among the entries written. It stays in the current look through MakeCurrent,
// but a later Reload starts again from theme 0.
void SLookColours::Save() const {
    WriteProfileInt("Settings", "m_PuxvrhBackColor", static_cast<int>(m_rgbBack));
    WriteProfileInt("Settings", "m_PuxvrhPanelColor", static_cast<int>(m_rgbPanel));
    WriteProfileInt("Settings", "m_PuxvrhInfoCardColor", static_cast<int>(m_rgbInfoCard));
    WriteProfileInt("Settings", "CardShadows", m_bCardShadows ? 1 : 0);
    MakeCurrent();
}

void SLookColours::MakeCurrent() const { LookCurrentSlot() = *this; }

const SLookColours& SLookColours::Current() {
    // Reload always fills the slot, so the dereference below is valid. Later changes assign into
    // the same object: a reference returned here stays usable but shows the new values, so copy
    // the look if it must not change.
    std::optional<SLookColours>& slot = LookCurrentSlot();
    if (!slot) Reload();
    return *slot;
}

void SLookColours::Reload() {
    // Starts from the member defaults, and each colour is its own fallback: an entry missing from
    // the profile keeps the default colour.
    SLookColours look;
    const auto read = [](const char* name, COLORREF def) {
        return static_cast<COLORREF>(GetProfileInt("Settings", name, static_cast<int>(def)));
    };
    look.m_rgbBack = read("m_PuxvrhBackColor", look.m_rgbBack);
    look.m_rgbPanel = read("m_PuxvrhPanelColor", look.m_rgbPanel);
    look.m_rgbInfoCard = read("m_PuxvrhInfoCardColor", look.m_rgbInfoCard);
    look.m_bCardShadows = GetProfileInt("Settings", "CardShadows", 1) != 0;
    LookCurrentSlot() = look;
}

CApplicationLookDlg::CApplicationLookDlg(SLookColours& look, CWnd* pParent)
    : CMLDialog(IDD_APPLICATION_LOOK, pParent),
      m_look(look),
      m_colours{look.m_rgbBack, look.m_rgbPanel, look.m_rgbInfoCard} {
    RegisterApplicationLookTemplate();
    // Index i links three things: button 1747 + i, swatch 1757 + i and m_colours[i]. For the
    // panel, i is 1, so button 1748 changes the colour shown in 1758. The ids must stay
    // consecutive and in the array's order.
    for (int i = 0; i < 3; ++i) {
        m_swatches[i] = std::make_unique<SSwatch>();
        m_swatches[i]->m_pColour = &m_colours[i];
        OnCommandHandler(IDC_LOOK_BACK + i, BN_CLICKED, [this, i] { OnPick(i); });
    }
    OnCommandHandler(IDC_LOOK_DEFAULTS, BN_CLICKED, [this] { OnDefaults(); });
}

// Defined here because SSwatch is incomplete in the header, and unique_ptr needs the complete type
// to delete it.
CApplicationLookDlg::~CApplicationLookDlg() = default;

bool CApplicationLookDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    // The swatches are attached before ShowValues asks for their repaint.
    for (int i = 0; i < 3; ++i) AddSubclassedControl(IDC_LOOK_BACK_SWATCH + i, m_swatches[i].get());
    ShowValues();
    return true;
}

// The check box and the theme come from m_look, the colours from m_colours through the swatches.
// Code that replaces the whole look has to set both, as OnDefaults does.
void CApplicationLookDlg::ShowValues() {
    CheckDlgButton(IDC_LOOK_SHADOWS, m_look.m_bCardShadows ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(IDC_LOOK_THEME_FIRST + i, m_look.m_nTheme == i ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 3; ++i) GetDlgItem(IDC_LOOK_BACK_SWATCH + i)->Invalidate();
}

void CApplicationLookDlg::OnPick(int nIndex) {
    // The colour dialog works on a copy, so cancelling it leaves the swatch as it was. The
    // caller's look gets the picked colour only in OnOK.
    COLORREF colour = m_colours[nIndex];
    if (!ChooseColour(colour, this)) return;
    m_colours[nIndex] = colour;
    GetDlgItem(IDC_LOOK_BACK_SWATCH + nIndex)->Invalidate();
}

void CApplicationLookDlg::OnDefaults() {
    // A default-constructed look carries the default colours. They go to the caller's look and to
    // the edited copy; without the second, OnOK would write the old colours back. The theme is
    // left alone, and nothing is saved to the profile here.
    const SLookColours defaults;
    m_look.m_rgbBack = defaults.m_rgbBack;
    m_look.m_rgbPanel = defaults.m_rgbPanel;
    m_look.m_rgbInfoCard = defaults.m_rgbInfoCard;
    m_look.m_bCardShadows = true;
    m_colours[0] = defaults.m_rgbBack;
    m_colours[1] = defaults.m_rgbPanel;
    m_colours[2] = defaults.m_rgbInfoCard;
    m_bDefaultsApplied = true;
    ShowValues();
}

void CApplicationLookDlg::OnOK() {
    // If no theme button is checked, the theme keeps its value.
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(IDC_LOOK_THEME_FIRST + i) == BST_CHECKED) m_look.m_nTheme = i;
    m_look.m_bCardShadows = IsDlgButtonChecked(IDC_LOOK_SHADOWS) == BST_CHECKED;
    m_look.m_rgbBack = m_colours[0];
    m_look.m_rgbPanel = m_colours[1];
    m_look.m_rgbInfoCard = m_colours[2];
    m_look.Save();
    EndDialog(IDOK);
}
