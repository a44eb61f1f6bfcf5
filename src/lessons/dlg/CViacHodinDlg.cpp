/*
 * Edits planned lessons as rows of combos, check boxes and a rooms button, and on OK turns the
 * rows into lessons of the year. m_rows holds each row as names: ReadRow copies the controls into
 * it and WriteRow copies it back, but the rooms live in m_rows alone because their button shows a
 * shortened text. Within a row the class must be selected before FillGroups runs, and a stored
 * group after it. Named sets of rows are loaded from a file when the dialog opens and written back
 * when one is saved and on OK.
 */
#include "lessons/dlg/CViacHodinDlg.h"

#include <algorithm>
#include <cstdint>

#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/CProfile.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNCREATE(CPopisHodiny, CObject)
IMPLEMENT_DYNCREATE(CVariantaHodin, CObject)
IMPLEMENT_DYNAMIC(CViacHodinDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CVarNameDlg, CMLDialog)

namespace {

constexpr const char* kVariantClassName = "CVariantaHodin";
// Tags of the framework's object stream: 0xFFFF introduces a class by name, and 0x8000 combined
// with an index refers to a class already introduced.
constexpr std::uint16_t kVariantNewClassTag = 0xFFFF;
constexpr std::uint16_t kVariantClassTag = 0x8000;
constexpr std::uint16_t kVariantBigCount = 0xFFFF;

/// A list count as the framework writes it: a 16-bit count, or 0xFFFF and a 32-bit count.
void ViacHodinWriteCount(CArchive& ar, std::size_t n) {
    // A count of 65534 still fits the short form; 65535 equals the marker and has to take the long
    // one.
    if (n < kVariantBigCount) {
        ar << static_cast<std::uint16_t>(n);
    } else {
        ar << kVariantBigCount << static_cast<std::uint32_t>(n);
    }
}

std::size_t ViacHodinReadCount(CArchive& ar) {
    std::uint16_t n16 = 0;
    ar >> n16;
    if (n16 != kVariantBigCount) return n16;
    std::uint32_t n32 = 0;
    ar >> n32;
    // A count larger than what is left in the archive cannot be true and is refused before a loop
    // runs on it.
    if (n32 > ar.GetRemaining()) CArchive::ThrowBadFormat("Bad count in the lesson variants");
    return n32;
}

// Serves both directions, so the callers list their fields once. Loading replaces the former
// contents of the list.
void ViacHodinStrings(CArchive& ar, std::vector<std::string>& list) {
    if (ar.IsStoring()) {
        ViacHodinWriteCount(ar, list.size());
        for (const std::string& s : list) ar << s;
        return;
    }
    list.clear();
    const std::size_t n = ViacHodinReadCount(ar);
    for (std::size_t i = 0; i < n; ++i) {
        std::string s;
        ar >> s;
        list.push_back(s);
    }
}

void RegisterViacHodinTemplates() {
    // Both templates are registered together and once, whichever of the two dialogs is constructed
    // first.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_VIAC_HODIN;
        t.m_strCaption = "#2782";
        t.m_controls = {
            {-1, EControlKind::Static, "Rows:"},
            {IDC_VH_ROWS, EControlKind::DropDownList, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {-1, EControlKind::Static, "#2783"},
        };
        struct Column {
            int nHeader;
            const char* pszText;
            int nWidth;
        };
        // The group and subject columns hold "Entire class" and "Physical Education" whole.
        static const Column kColumns[] = {{1475, "#1035", 90},  {1476, "#1101", 115}, {1484, "#1048", 130},
                                          {1477, "#1011", 155}, {1478, "#1266", 55},  {1479, "#1640", 90},
                                          {1480, "#1067", 60},  {1481, "#1068", 60},  {1482, "#2708", 140}};
        bool bFirst = true;
        for (const Column& c : kColumns) {
            t.m_controls.push_back({c.nHeader,
                                    EControlKind::Static,
                                    c.pszText,
                                    "",
                                    0,
                                    bFirst ? DCS_FIELDCOLUMN : DCS_SAMEROW,
                                    {},
                                    CRect(0, 0, c.nWidth, 18)});
            bFirst = false;
        }
        // Must keep the order of kColumns, as the index c picks both the id base and the width. It
        // also decides the kind: 0 to 5 are combos, 6 and 7 check boxes, 8 the button.
        static const int kBases[] = {kVhClass,  kVhGroup, kVhTeacher, kVhSubject, kVhCount,
                                     kVhLength, kVhHome,  kVhShared,  kVhRooms};
        for (int r = 0; r < kViacHodinRows; ++r) {
            for (int c = 0; c < 9; ++c) {
                const EControlKind kind = c < 6   ? EControlKind::DropDownList
                                          : c < 8 ? EControlKind::Check
                                                  : EControlKind::Button;
                // A control's id is its column's base plus the row, which is how the range
                // handlers and the row methods find it. Column 0 lacks DCS_SAMEROW and so begins a
                // new line.
                t.m_controls.push_back({kBases[c] + r,
                                        kind,
                                        "",
                                        "",
                                        0,
                                        DCS_NOTRANSLATE | (c > 0 ? DCS_SAMEROW : 0u),
                                        {},
                                        CRect(0, 0, kColumns[c].nWidth, 24)});
            }
        }
        t.m_controls.push_back({IDC_VH_VARIANTS, EControlKind::DropDownList, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_VH_SAVE, EControlKind::Button, "#2577", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);

        CDialogTemplate n;
        n.m_nId = IDD_VAR_NAME;
        n.m_strCaption = "Enter name";
        n.m_controls = {
            {IDC_VN_NAME, EControlKind::ComboBox, "", "Enter name:", 0, DCS_NOTRANSLATE | DCS_SORT},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(n);
        return true;
    }();
    (void)bDone;
}

// The rows keep lists of names while a combo shows one, so the first entry stands for the list,
// and an empty text for an empty list.
std::string ViacHodinFirst(const std::vector<std::string>& list) { return list.empty() ? std::string() : list.front(); }

/// Characters a row's rooms button shows at most: about what its column's width holds.
constexpr std::size_t kViacHodinRoomsChars = 22;

/// The rooms joined by ", " while they fit the button's column; the rest as "...". A button
/// naming every room of a lesson with many rooms made the dialog wider than the screen.
std::string ViacHodinRoomsText(const std::vector<std::string>& rooms) {
    // With two rooms of ten characters the joined text has 22 and is shown whole. If a third
    // follows, 22 + 5 exceeds the limit and the result is the first name with ", ...". The first
    // name is taken whatever its length, so the button is not left blank for it.
    std::string text;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const std::string next = text.empty() ? rooms[i] : text + ", " + rooms[i];
        const bool bLast = i + 1 == rooms.size();
        // Room is kept for the ", ..." that follows when more rooms come.
        if (!text.empty() && next.size() + (bLast ? 0 : 5) > kViacHodinRoomsChars) return text + ", ...";
        text = next;
    }
    return text;
}

}  // namespace

// --- rows and variants ------------------------------------------------------------------------------

void CPopisHodiny::FromHodina(const CHodina& hodina) {
    // The ids 2 and 1 in slot 0 are the ones OnOK sets from the same two flags when it creates a
    // lesson.
    m_bShared = hodina.HasSlotMetaUcebna(2, 0) ? 1 : 0;
    m_bHome = hodina.HasSlotMetaUcebna(1, 0) ? 1 : 0;
    // The code below only adds to these lists, so a row used before has to be emptied first.
    m_ucitelia.clear();
    m_triedy.clear();
    m_skupiny.clear();
    m_ucebne.clear();
    for (CObject* p : hodina.GetSlotList(0)) {
        const auto* pUcebna = DynamicDowncast<CUcebna>(p);
        // Special rooms and kinds 5 to 8 are left out, so the row names just the remaining rooms
        // of slot 0.
        if (!pUcebna || (pUcebna->m_nSpecialKind >= 5 && pUcebna->m_nSpecialKind <= 8) || pUcebna->IsSpecial())
            continue;
        // Inserting at the front reverses the order: A, B, C in the slot becomes C, B, A in the
        // row.
        m_ucebne.insert(m_ucebne.begin(), pUcebna->GetName());
    }
    const auto* pSkupina =
        hodina.m_lstSkupiny.IsEmpty() ? nullptr : DynamicDowncast<CSkupina>(hodina.m_lstSkupiny.GetHead());
    // Stored in translated form, because FillGroups lists the groups that way and OnOK compares
    // with the translated name.
    if (pSkupina) m_skupiny.push_back(TranslateText(pSkupina->GetName()));
    // A seminar lesson takes its class from the seminar list, another lesson from its first group.
    // In both cases just one class is kept, as a row has one class combo.
    if (hodina.IsSeminar()) {
        if (const auto* pTrieda = DynamicDowncast<CTrieda>(hodina.m_lstSeminarTriedy.GetHead()))
            m_triedy.push_back(pTrieda->GetName());
    } else if (pSkupina && pSkupina->m_pTrieda) {
        m_triedy.push_back(pSkupina->m_pTrieda->GetName());
    }
    if (const auto* pUcitel = DynamicDowncast<CUcitel>(hodina.m_lstUcitelia.GetHead()))
        m_ucitelia.push_back(pUcitel->GetName());
    m_nLength = hodina.m_nLength;
    m_nCount = hodina.m_nCount;
    m_strPredmet = hodina.m_pPredmet ? hodina.m_pPredmet->GetName() : std::string();
}

// The rooms and the subject are not touched. ReadRow depends on this for the rooms, which it
// cannot get back from the controls.
void CPopisHodiny::Reset() {
    m_nCount = 0;
    m_nLength = 0;
    m_bHome = 0;
    m_bShared = 0;
    m_ucitelia.clear();
    m_triedy.clear();
    m_skupiny.clear();
}

// The same calls read and write, so their order is the layout of the stored row; moving one would
// make existing files unreadable.
void CPopisHodiny::Serialize(CArchive& ar) {
    int nVersion = 1;
    ar.ExchangeInt(nVersion);
    ar.ExchangeInt(m_bShared);
    ar.ExchangeInt(m_bHome);
    ar.ExchangeInt(m_nLength);
    ar.ExchangeInt(m_nCount);
    ar.Exchange(m_strPredmet);
    ViacHodinStrings(ar, m_ucebne);
    ViacHodinStrings(ar, m_skupiny);
    ViacHodinStrings(ar, m_triedy);
    ViacHodinStrings(ar, m_ucitelia);
}

void CVariantaHodin::Reset() {
    for (CPopisHodiny& row : m_rows) row.Reset();
    // Ten is also the row count given to a stored variant that carries none.
    m_nRowCount = 10;
}

void CVariantaHodin::Serialize(CArchive& ar) {
    int nVersion = 2;
    ar.ExchangeInt(nVersion);
    ar.Exchange(m_strName);
    // A version 1 variant has no row count in the stream, so reading one there would shift
    // everything after it.
    if (ar.IsStoring() || nVersion > 1)
        ar.ExchangeInt(m_nRowCount);
    else
        m_nRowCount = 10;
    // A stored 0 becomes 1 and a 25 becomes 10, so that the dialog's loops and its selection of
    // count - 1 stay within the rows.
    m_nRowCount = std::clamp(m_nRowCount, 1, 10);
    // All rows are stored whatever the row count, so the reader needs no count to know where the
    // variant ends.
    for (CPopisHodiny& row : m_rows) row.Serialize(ar);
}

// Loading appends to the list and does not clear it. A bad tag, class name or count throws, and
// the variants read until then remain.
void SerializeLessonVariants(CArchive& ar, CVariantList& variants) {
    int nVersion = 1;
    ar.ExchangeInt(nVersion);
    if (ar.IsStoring()) {
        ViacHodinWriteCount(ar, variants.size());
        bool bClassWritten = false;
        for (const auto& pVariant : variants) {
            // The class is named at its first appearance and referred to by its index (1) after.
            if (!bClassWritten) {
                // The first variant is preceded by 0xFFFF, schema 1, the length 14 and the class
                // name, and each later one by 0x8001 alone.
                ar << kVariantNewClassTag << static_cast<std::uint16_t>(1)
                   << static_cast<std::uint16_t>(std::char_traits<char>::length(kVariantClassName));
                ar.Write(kVariantClassName, std::char_traits<char>::length(kVariantClassName));
                bClassWritten = true;
            } else {
                ar << static_cast<std::uint16_t>(kVariantClassTag | 1);
            }
            pVariant->Serialize(ar);
        }
        return;
    }
    const std::size_t n = ViacHodinReadCount(ar);
    bool bClassRead = false;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint16_t nTag = 0;
        ar >> nTag;
        // The class may be introduced once, before any reference to it. A second introduction or
        // an early reference falls to the branch that throws.
        if (nTag == kVariantNewClassTag && !bClassRead) {
            std::uint16_t nSchema = 0;
            std::uint16_t nLength = 0;
            ar >> nSchema >> nLength;
            std::string name(nLength, '\0');
            ar.Read(name.data(), nLength);
            if (name != kVariantClassName) CArchive::ThrowBadFormat("Unknown class in the lesson variants");
            bClassRead = true;
        } else if (nTag != (kVariantClassTag | 1) || !bClassRead) {
            CArchive::ThrowBadFormat("Bad object in the lesson variants");
        }
        auto pVariant = std::make_unique<CVariantaHodin>();
        pVariant->Serialize(ar);
        // Added only after it was read completely, so an exception midway leaves no half-filled
        // variant in the list.
        variants.push_back(std::move(pVariant));
    }
}

// The variants lie beside the profile file, in the same folder.
std::filesystem::path GetLessonVariantsPath() { return GetProfilePath().parent_path() / "lvar.dat"; }

bool SaveLessonVariants(const CVariantList& variants, const std::filesystem::path& path) {
    try {
        // An error in creating the folder is not reported here; the outcome depends on the
        // archive, and an exception from opening to closing it gives false.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        CArchive ar(path, CArchive::store);
        // One function serves both directions and therefore takes a non-const list; storing
        // neither adds nor removes variants.
        SerializeLessonVariants(ar, const_cast<CVariantList&>(variants));
        ar.Close();
        return true;
    } catch (...) {
        return false;
    }
}

void LoadLessonVariants(CVariantList& variants, const std::filesystem::path& path) {
    try {
        std::error_code ec;
        // A missing file is no error, as nothing has been saved yet, and the list stays as it was
        // passed in.
        if (!std::filesystem::is_regular_file(path, ec)) return;
        CArchive ar(path, CArchive::load);
        SerializeLessonVariants(ar, variants);
    } catch (...) {
        // What was read stays.
    }
}

// --- CViacHodinDlg -------------------------------------------------------------------------------------

CViacHodinDlg::CViacHodinDlg(CRok* pRok, CUcitel* pUcitel, CTrieda* pTrieda, CWnd* pParent)
    : CMLDialog(IDD_VIAC_HODIN, pParent),
      m_pRok(pRok),
      m_pUcitel(pUcitel),
      m_pTrieda(pTrieda),
      m_variantsPath(GetLessonVariantsPath()) {
    RegisterViacHodinTemplates();
    OnCommandHandler(IDC_VH_SAVE, BN_CLICKED, [this] { OnSaveVariant(); });
    OnCommandHandler(IDC_VH_VARIANTS, CBN_SELCHANGE, [this] { OnLoadVariant(); });
    OnCommandHandler(IDC_VH_ROWS, CBN_SELCHANGE, [this] { OnRowCount(); });
    // The class column has a handler of its own because its change must also refill the group
    // combo. The lambda subtracts the base to get the row.
    OnCommandRangeHandler(kVhClass, kVhClass + kViacHodinRows - 1, CBN_SELCHANGE,
                          [this](int nId) { OnClassChanged(nId - kVhClass); });
    OnCommandRangeHandler(kVhRooms, kVhRooms + kViacHodinRows - 1, BN_CLICKED,
                          [this](int nId) { OnPickRooms(nId - kVhRooms); });
    for (int nBase : {kVhGroup, kVhTeacher, kVhSubject, kVhCount, kVhLength})
        OnCommandRangeHandler(nBase, nBase + kViacHodinRows - 1, CBN_SELCHANGE, [this](int nId) { OnCopyDown(nId); });
    for (int nBase : {kVhHome, kVhShared})
        OnCommandRangeHandler(nBase, nBase + kViacHodinRows - 1, BN_CLICKED, [this](int nId) { OnCopyDown(nId); });
}

// Copies a changed control to the rows below it, but only while Shift is held.
void CViacHodinDlg::OnCopyDown(int nId) {
    if (!(GetHeldModifiers() & MK_SHIFT)) return;
    const CDialogControl* pFrom = GetDlgItem(nId);
    // Works when the column bases are multiples of 1000: with a base of 3000, id 3004 is row 4,
    // and row 5 is reached as 3004 - 4 + 5. Rows hidden at the moment are filled as well.
    const int nRow = nId % 1000;
    for (int r = nRow + 1; r < kViacHodinRows; ++r) {
        CDialogControl* pTo = GetDlgItem(nId - nRow + r);
        if (!pTo) continue;
        // Combos are matched by text and not by index, since the group lists differ between
        // classes. A text the target lacks clears its selection.
        if (pFrom->GetKind() == EControlKind::Check)
            pTo->SetCheck(pFrom->GetCheck());
        else
            pTo->SetCurSel(pTo->FindStringExact(-1, pFrom->GetItemText(pFrom->GetCurSel())));
    }
}

CViacHodinDlg::~CViacHodinDlg() = default;

bool CViacHodinDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CDialogControl* pRows = GetDlgItem(IDC_VH_ROWS);
    for (int n = 1; n <= kViacHodinRows; ++n) pRows->AddString(std::to_string(n));
    for (int r = 0; r < kViacHodinRows; ++r) {
        CDialogControl* pClass = GetDlgItem(kVhClass + r);
        for (const CTrieda* p : m_pRok->m_lstTriedy) pClass->AddString(p->GetName());
        // The group combo stays disabled until FillGroups finds a class for the row.
        GetDlgItem(kVhGroup + r)->EnableWindow(false);
        CDialogControl* pTeacher = GetDlgItem(kVhTeacher + r);
        for (const CUcitel* p : m_pRok->m_lstUcitelia) pTeacher->AddString(p->GetName());
        CDialogControl* pSubject = GetDlgItem(kVhSubject + r);
        for (const CPredmet* p : m_pRok->m_lstPredmety) pSubject->AddString(p->GetName());
        CDialogControl* pCount = GetDlgItem(kVhCount + r);
        for (int n = 1; n <= 60; ++n) pCount->AddString(std::to_string(n));
        pCount->SetCurSel(0);
        CDialogControl* pLength = GetDlgItem(kVhLength + r);
        // ReadRow stores the index as the length, so the order matters: the three worded entries
        // are 0 to 2 and "4" to "8" are 3 to 7, the range OnOK clamps to.
        for (const char* psz : {"#2704", "#1645", "#1646"}) pLength->AddString(TranslateText(psz));
        for (int n = 4; n <= 8; ++n) pLength->AddString(std::to_string(n));
        pLength->SetCurSel(0);
        CheckDlgButton(kVhHome + r, 1);
        CheckDlgButton(kVhShared + r, 0);
    }
    // Must precede the filling of the variants combo, which takes its names from the list loaded
    // here.
    LoadLessonVariants(m_variants, m_variantsPath);
    CDialogControl* pVariants = GetDlgItem(IDC_VH_VARIANTS);
    for (const auto& p : m_variants) pVariants->AddString(p->m_strName);
    // The presets come before the caller's rows, so that the rows written below override the class
    // and teacher set here.
    ApplyPresets();
    // The caller's rows fill the first rows (at most ten); two or more set the row count.
    const int nInitial = std::min(m_lstInitial.GetCount(), kViacHodinRows);
    for (int r = 0; r < nInitial; ++r) {
        // The row is copied, so edits in the dialog do not reach the caller's object.
        m_rows[static_cast<std::size_t>(r)] = *static_cast<CPopisHodiny*>(m_lstInitial.GetAt(r));
        WriteRow(r);
    }
    if (nInitial >= 2) m_nRowCount = nInitial;
    // The combo begins with "1", so the index is one less than the count.
    pRows->SetCurSel(m_nRowCount - 1);
    ShowRows();
    return true;
}

void CViacHodinDlg::ApplyPresets() {
    // Puts the class and teacher the dialog was opened for into each shown row, over what the row
    // had. A row's stored group is kept when the preset class has one of that name.
    for (int r = 0; r < m_nRowCount; ++r) {
        if (m_pTrieda) {
            GetDlgItem(kVhClass + r)->SetCurSel(GetDlgItem(kVhClass + r)->FindStringExact(-1, m_pTrieda->GetName()));
            FillGroups(r);
            // FillGroups has just selected the first group, so the stored one has to be chosen
            // again.
            const std::string group = ViacHodinFirst(m_rows[static_cast<std::size_t>(r)].m_skupiny);
            if (!group.empty()) {
                CDialogControl* pGroup = GetDlgItem(kVhGroup + r);
                const int n = pGroup->FindStringExact(-1, group);
                if (n >= 0) pGroup->SetCurSel(n);
            }
        }
        if (m_pUcitel)
            GetDlgItem(kVhTeacher + r)
                ->SetCurSel(GetDlgItem(kVhTeacher + r)->FindStringExact(-1, m_pUcitel->GetName()));
    }
}

// Rebuilds the row's group list from the class its combo shows. If no class is found the combo is
// left empty and disabled.
void CViacHodinDlg::FillGroups(int r) {
    CDialogControl* pGroup = GetDlgItem(kVhGroup + r);
    pGroup->ResetContent();
    // The class is sought by the combo's window text first, and by the text of the selected item
    // when that finds nothing.
    const CTrieda* pTrieda = m_pRok->FindTriedaByName(GetDlgItem(kVhClass + r)->GetWindowText(), true);
    const int nClass = GetDlgItem(kVhClass + r)->GetCurSel();
    if (!pTrieda && nClass >= 0)
        pTrieda = m_pRok->FindTriedaByName(GetDlgItem(kVhClass + r)->GetItemText(nClass), true);
    if (!pTrieda) {
        pGroup->EnableWindow(false);
        return;
    }
    pGroup->EnableWindow(true);
    for (CObject* p : pTrieda->m_lstSkupiny) {
        const auto* pSkupina = static_cast<CSkupina*>(p);
        if (!pSkupina->m_bAutomatic) pGroup->AddString(TranslateText(pSkupina->GetName()));
    }
    // The first group is a default; a caller with a stored group selects it after this call.
    if (pGroup->GetCount() > 0) pGroup->SetCurSel(0);
}

void CViacHodinDlg::ReadRow(int r) {
    CPopisHodiny& row = m_rows[static_cast<std::size_t>(r)];
    // Clears the row but keeps its rooms, so they survive each pass from the controls to m_rows.
    row.Reset();
    row.m_bShared = IsDlgButtonChecked(kVhShared + r) ? 1 : 0;
    row.m_bHome = IsDlgButtonChecked(kVhHome + r) ? 1 : 0;
    // Gives an empty text when nothing is selected. The lists below then hold one empty entry, so
    // their size does not tell whether something was chosen.
    const auto text = [&](int nId) {
        const CDialogControl* pCombo = GetDlgItem(nId);
        return pCombo->GetCurSel() >= 0 ? pCombo->GetItemText(pCombo->GetCurSel()) : std::string();
    };
    row.m_triedy.push_back(text(kVhClass + r));
    row.m_skupiny.push_back(text(kVhGroup + r));
    row.m_ucitelia.push_back(text(kVhTeacher + r));
    row.m_strPredmet = text(kVhSubject + r);
    // No selection gives 0 here, which OnOK raises to 1.
    row.m_nCount = std::atoi(text(kVhCount + r).c_str());
    row.m_nLength = GetDlgItem(kVhLength + r)->GetCurSel();
}

void CViacHodinDlg::WriteRow(int r) {
    const CPopisHodiny& row = m_rows[static_cast<std::size_t>(r)];
    CheckDlgButton(kVhShared + r, row.m_bShared ? 1 : 0);
    CheckDlgButton(kVhHome + r, row.m_bHome ? 1 : 0);
    SetDlgItemText(kVhRooms + r, ViacHodinRoomsText(row.m_ucebne));
    const auto select = [&](int nId, const std::string& text) {
        CDialogControl* pCombo = GetDlgItem(nId);
        // An empty or unknown name clears the selection, so a record the year does not have shows
        // as not chosen.
        pCombo->SetCurSel(text.empty() ? -1 : pCombo->FindStringExact(-1, text));
    };
    select(kVhClass + r, ViacHodinFirst(row.m_triedy));
    // FillGroups reads the class selected just before and replaces the group list, so the group
    // can only be selected after it.
    FillGroups(r);
    select(kVhGroup + r, ViacHodinFirst(row.m_skupiny));
    select(kVhTeacher + r, ViacHodinFirst(row.m_ucitelia));
    select(kVhSubject + r, row.m_strPredmet);
    // A reset row has the count 0, which is not among the entries 1 to 60, so its combo shows
    // nothing.
    select(kVhCount + r, std::to_string(row.m_nCount));
    GetDlgItem(kVhLength + r)->SetCurSel(row.m_nLength);
}

void CViacHodinDlg::ShowRows() {
    static const int kBases[] = {kVhClass,  kVhGroup, kVhTeacher, kVhSubject, kVhCount,
                                 kVhLength, kVhHome,  kVhShared,  kVhRooms};
    // Rows past the count are hidden and not cleared, so their choices are there again when the
    // count is raised.
    for (int r = 0; r < kViacHodinRows; ++r)
        for (int nBase : kBases) GetDlgItem(nBase + r)->ShowWindow(r < m_nRowCount ? SW_SHOW : SW_HIDE);
}

void CViacHodinDlg::OnRowCount() {
    const int n = GetDlgItem(IDC_VH_ROWS)->GetCurSel();
    // The entry at index 0 means one row, and no selection counts as one row too.
    m_nRowCount = n >= 0 ? n + 1 : 1;
    ShowRows();
}

void CViacHodinDlg::OnClassChanged(int r) {
    FillGroups(r);
    if (!(GetHeldModifiers() & MK_SHIFT)) return;
    // With Shift the class goes down the rows, each of which takes its first stored group.
    OnCopyDown(kVhClass + r);
    // OnCopyDown sets just the class combos, so the group lists of the shown rows below are
    // rebuilt here.
    for (int k = r + 1; k < m_nRowCount; ++k) {
        FillGroups(k);
        const std::string group = ViacHodinFirst(m_rows[static_cast<std::size_t>(k)].m_skupiny);
        CDialogControl* pGroup = GetDlgItem(kVhGroup + k);
        if (const int n = group.empty() ? -1 : pGroup->FindStringExact(-1, group); n >= 0) pGroup->SetCurSel(n);
    }
}

void CViacHodinDlg::OnPickRooms(int r) {
    ReadRow(r);
    CPopisHodiny& row = m_rows[static_cast<std::size_t>(r)];
    CObList selection;
    // Names the year no longer has are left out of the starting selection.
    for (const std::string& name : row.m_ucebne)
        if (CUcebna* pUcebna = m_pRok->FindUcebnaByName(name, true)) selection.AddTail(pUcebna);
    CVyberDlg dlg(m_pRok, 1, &selection);
    // A cancel returns before the rooms of a row are touched.
    if (dlg.DoModal() != IDOK) return;
    // With Shift the rooms go to every row from this one down.
    const int nLast = GetHeldModifiers() & MK_SHIFT ? m_nRowCount - 1 : r;
    // The modifiers are read after the room dialog has closed, so Shift counts if it is held then,
    // not when the button was pressed.
    for (int k = r; k <= nLast; ++k) {
        // The controls are read first, as WriteRow rewrites the whole row and would otherwise put
        // older values over choices just made.
        ReadRow(k);
        std::vector<std::string>& rooms = m_rows[static_cast<std::size_t>(k)].m_ucebne;
        rooms.clear();
        for (CObject* p : selection)
            if (const auto* pUcebna = DynamicDowncast<CUcebna>(p)) rooms.push_back(pUcebna->GetShortName());
        WriteRow(k);
    }
}

void CViacHodinDlg::OnLoadVariant() {
    CDialogControl* pVariants = GetDlgItem(IDC_VH_VARIANTS);
    const std::string name =
        pVariants->GetCurSel() >= 0 ? pVariants->GetItemText(pVariants->GetCurSel()) : std::string();
    const auto it =
        std::find_if(m_variants.begin(), m_variants.end(), [&](const auto& p) { return p->m_strName == name; });
    // Without a variant of the selected name the rows stay as they are.
    if (it == m_variants.end()) return;
    m_nRowCount = (*it)->m_nRowCount;
    for (int r = 0; r < kViacHodinRows; ++r) {
        m_rows[static_cast<std::size_t>(r)] = (*it)->m_rows[static_cast<std::size_t>(r)];
        if (r < m_nRowCount) WriteRow(r);
    }
    ShowRows();
    // Comes after WriteRow so that the class and teacher the dialog was opened for win over those
    // in the variant. The groups are taken from m_rows, which must hold the variant by now.
    ApplyPresets();
    GetDlgItem(IDC_VH_ROWS)->SetCurSel(m_nRowCount - 1);
}

void CViacHodinDlg::OnSaveVariant() {
    std::vector<std::string> names;
    for (const auto& p : m_variants) names.push_back(p->m_strName);
    CVarNameDlg dlg(names, this);
    if (dlg.DoModal() != IDOK) return;
    // A name already in use overwrites that variant in place; a new name adds one at the end.
    auto it = std::find_if(m_variants.begin(), m_variants.end(),
                           [&](const auto& p) { return p->m_strName == dlg.m_strName; });
    CVariantaHodin* pVariant = nullptr;
    if (it != m_variants.end()) {
        pVariant = it->get();
        pVariant->Reset();
    } else {
        m_variants.push_back(std::make_unique<CVariantaHodin>());
        pVariant = m_variants.back().get();
    }
    pVariant->m_strName = dlg.m_strName;
    pVariant->m_nRowCount = m_nRowCount;
    // The shown rows are read from the controls, since m_rows may lag behind them. The rows past
    // the count are reset in the dialog as well as in the variant.
    for (int r = 0; r < kViacHodinRows; ++r) {
        if (r < m_nRowCount)
            ReadRow(r);
        else
            m_rows[static_cast<std::size_t>(r)].Reset();
        pVariant->m_rows[static_cast<std::size_t>(r)] = m_rows[static_cast<std::size_t>(r)];
    }
    SaveLessonVariants(m_variants, m_variantsPath);
    CDialogControl* pVariants = GetDlgItem(IDC_VH_VARIANTS);
    // The combo is rebuilt from the whole list, so a new name appears in it and a replaced one
    // does not appear twice.
    pVariants->ResetContent();
    for (const auto& p : m_variants) pVariants->AddString(p->m_strName);
}

int CViacHodinDlg::FindIncompleteRow() const {
    static const int kCombos[] = {kVhClass, kVhGroup, kVhTeacher, kVhSubject, kVhCount, kVhLength};
    for (int r = 0; r < m_nRowCount; ++r) {
        // The combos are taken from left to right, and a row is incomplete when an empty one
        // follows a chosen one, as with a class but no group. A row with just the preset count and
        // length passes, because no empty combo follows them.
        bool bStarted = false;
        for (int nBase : kCombos) {
            const bool bChosen = GetDlgItem(nBase + r)->GetCurSel() >= 0;
            if (bChosen)
                bStarted = true;
            else if (bStarted)
                return r;
        }
    }
    return -1;
}

void CViacHodinDlg::OnOK() {
    // The variants are written even if an incomplete row then keeps the dialog open.
    SaveLessonVariants(m_variants, m_variantsPath);
    // All rows are checked before the first lesson is created, so a refused row leaves no part of
    // the others in the year. Row index 0 is reported as 1.
    if (const int r = FindIncompleteRow(); r >= 0) {
        std::string text = TranslateText("#2730");
        if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(r + 1));
        tyvBox(text, "", MB_OK | MB_ICONERROR);
        return;
    }
    for (int r = 0; r < m_nRowCount; ++r) {
        ReadRow(r);
        const CPopisHodiny& row = m_rows[static_cast<std::size_t>(r)];
        CPredmet* pPredmet = m_pRok->FindPredmetByName(row.m_strPredmet);
        CUcitel* pUcitel = m_pRok->FindUcitelByName(ViacHodinFirst(row.m_ucitelia));
        CTrieda* pTrieda = m_pRok->FindTriedaByName(ViacHodinFirst(row.m_triedy), true);
        // The row has the group's translated name, so the groups of the class are compared in that
        // form, and the first match is taken.
        CSkupina* pSkupina = nullptr;
        if (pTrieda)
            for (CObject* p : pTrieda->m_lstSkupiny)
                if (TranslateText(static_cast<CSkupina*>(p)->GetName()) == ViacHodinFirst(row.m_skupiny)) {
                    pSkupina = static_cast<CSkupina*>(p);
                    break;
                }
        // A row with a name that does not resolve to a record gives no lesson. This also passes
        // over rows left empty, which FindIncompleteRow lets through.
        if (!pPredmet || !pUcitel || !pTrieda || !pSkupina) continue;
        CObList rooms;
        // Room names not found in the year are dropped, so the list may end up empty although the
        // row named rooms.
        for (const std::string& name : row.m_ucebne)
            if (CUcebna* pUcebna = m_pRok->FindUcebnaByName(name, true)) rooms.AddTail(pUcebna);
        auto* pHodina = new CHodina;
        pHodina->AttachToRok(m_pRok);
        pHodina->m_lstUcitelia.AddTail(pUcitel);
        pHodina->m_lstSkupiny.AddTail(pSkupina);
        pHodina->m_nSlotCount = 1;
        pHodina->AddSlotUcebny(0, rooms, 5);
        // The two check boxes become the special room ids 2 and 1 of slot 0, apart from the rooms
        // picked by name.
        pHodina->SetSlotUcebnaById(2, 0, row.m_bShared ? 1 : 0);
        pHodina->SetSlotUcebnaById(1, 0, row.m_bHome ? 1 : 0);
        // Without a named room, slot 0 is also cleared of real rooms.
        if (rooms.IsEmpty()) pHodina->RemoveSlotRealUcebny(0, false);
        // The length is a combo index, so -1 for no selection becomes 0. The count is raised to at
        // least 1 in the same way, as an empty count reads as 0.
        pHodina->m_nLength = std::clamp(row.m_nLength, 0, 7);
        pHodina->m_nCount = std::max(row.m_nCount, 1);
        pHodina->m_pPredmet = pPredmet;
        pHodina->m_nSeminar = 0;
        // The lesson is filled completely before it is added to the year, and its missing cards
        // are requested after that.
        m_pRok->AddHodina(pHodina);
        m_pRok->CreateMissingKarta(pHodina);
    }
    EndDialog(IDOK);
}

// --- CVarNameDlg ------------------------------------------------------------------------------------------

CVarNameDlg::CVarNameDlg(std::vector<std::string> names, CWnd* pParent)
    : CMLDialog(IDD_VAR_NAME, pParent), m_names(std::move(names)) {
    RegisterViacHodinTemplates();
}

bool CVarNameDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    CDialogControl* pCombo = GetDlgItem(IDC_VN_NAME);
    // The names in use are offered so that one can be picked; OnSaveVariant then replaces the
    // variant of that name.
    for (const std::string& name : m_names) pCombo->AddString(name);
    pCombo->SetWindowText(m_strName);
    return true;
}

void CVarNameDlg::OnOK() {
    // The text is taken from the edit part of the combo, so a typed name serves as well as a
    // picked one. The caller reads m_strName after IDOK.
    m_strName = GetDlgItemText(IDC_VN_NAME);
    EndDialog(IDOK);
}
