#include "wizard/dlg/CWizardTypPuxvrhu.h"

#include "document/CPuxDoc.h"
#include "platform/DialogTemplate.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"

namespace {

void RegisterLocationTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_WIZARD_LOCATION;
        t.m_strCaption = "#6135";
        t.m_controls.push_back({-1, EControlKind::Static, "#4154"});
        t.m_controls.push_back({IDC_LOCATION_CONTINENT, EControlKind::DropDownList, "", "", 0, DCS_OWNERDRAWITEMS});
        t.m_controls.push_back(
            {IDC_LOCATION_COUNTRY, EControlKind::DropDownList, "", "", 0, DCS_OWNERDRAWITEMS | DCS_SAMEROW});
        t.m_controls.push_back(
            {IDC_LOCATION_REGION, EControlKind::DropDownList, "", "", 0, DCS_OWNERDRAWITEMS | DCS_SAMEROW});
        t.m_controls.push_back({IDC_LOCATION_MAP, EControlKind::OwnerDraw});
        t.m_controls.push_back({IDC_REF_COMBO, EControlKind::DropDownList, "", "", 0, DCS_HIDDEN});
        RegisterDialogTemplate(t);
        RegisterStringResource(IDS_WIZARD_SCHOOL_LOCATION, "#6135");
        return true;
    }();
    (void)bDone;
}

std::string CountryPicturePath(const char* name) {
    return (GetProgramDataFolder() / "skins" / "country" / name).string();
}

/// Makes the entries of the rows that pass and fills the combo with them.
template <typename Rows, typename Pass, typename Entry>
void FillLocationCombo(CComboBoxPux& combo, CLocationEntries& entries, const Rows& rows, Pass pass, Entry entry,
                       const std::string& selected) {
    entries.clear();
    CObject* pSelected = nullptr;
    std::vector<CObject*> records;
    for (const auto& row : rows) {
        if (!pass(row)) continue;
        entries.push_back(entry(row));
        records.push_back(entries.back().get());
        if (entries.back()->m_strName == selected) pSelected = entries.back().get();
    }
    combo.m_bShowShortName = false;
    combo.Fill(records, pSelected, true, "");
}

}  // namespace

void FillContinentCombo(CComboBoxPux& combo, CLocationEntries& entries, const std::string& selected) {
    FillLocationCombo(
        combo, entries, GetContinentTable(), [](const SContinentRow&) { return true; },
        [](const SContinentRow& r) { return std::make_unique<CLocationObject>(r.m_szKey, r.m_szKey); }, selected);
}

void FillCountryCombo(CComboBoxPux& combo, CLocationEntries& entries, const std::string& continent,
                      const std::string& selected) {
    FillLocationCombo(
        combo, entries, GetCountryTable(), [&](const SCountryRow& r) { return continent == r.m_szContinent; },
        [](const SCountryRow& r) { return std::make_unique<CLocationObject>(r.m_szKey, r.m_szKey); }, selected);
}

void FillRegionCombo(CComboBoxPux& combo, CLocationEntries& entries, const std::string& country,
                     const std::string& selected) {
    FillLocationCombo(
        combo, entries, GetRegionTable(), [&](const SRegionRow& r) { return country == r.m_szCountry; },
        [](const SRegionRow& r) { return std::make_unique<CLocationObject>(r.m_szName, r.m_szName); }, selected);
}

CWizardTypPuxvrhu::CWizardTypPuxvrhu(CPuxDoc& doc)
    : CPuxPage(IDD_WIZARD_LOCATION, IDS_WIZARD_SCHOOL_LOCATION, kPuxPageTimetableType), m_doc(doc) {
    RegisterLocationTemplate();
    OnCommandHandler(IDC_LOCATION_CONTINENT, CBN_SELCHANGE, [this] { OnContinentChanged(); });
    OnCommandHandler(IDC_LOCATION_COUNTRY, CBN_SELCHANGE, [this] { OnCountryChanged(); });
    OnCommandHandler(IDC_LOCATION_REGION, CBN_SELCHANGE, [this] { OnRegionChanged(); });
}

bool CWizardTypPuxvrhu::OnInitDialog() {
    CPuxPage::OnInitDialog();
    if (!m_map.GetControl()) {
        m_continents.Attach(IDC_LOCATION_CONTINENT, this, m_doc.m_pRok);
        m_countries.Attach(IDC_LOCATION_COUNTRY, this, m_doc.m_pRok);
        m_regions.Attach(IDC_LOCATION_REGION, this, m_doc.m_pRok);
        m_map.Attach(this, IDC_LOCATION_MAP);
    }
    FillContinentCombo(m_continents, m_continentEntries, GetContinentOfCountry(m_doc.m_strTypeChoice1));
    OnContinentChanged();
    m_map.m_bFitPicture = true;
    m_map.SetPictureFile(CountryPicturePath("world.png"));
    UpdateMapMarker();
    for (CComboBoxPux* p : {&m_continents, &m_countries, &m_regions}) p->MatchReferenceItemHeight();
    return true;
}

std::string CWizardTypPuxvrhu::SelectedKey(const CComboBoxPux& combo) {
    const CDialogControl* p = combo.GetControl();
    if (!p) return {};
    const auto* pEntry = dynamic_cast<const CLocationObject*>(combo.GetRecordAt(p->GetCurSel()));
    return pEntry ? pEntry->m_strKey : std::string();
}

std::string CWizardTypPuxvrhu::GetSelectedContinent() const { return SelectedKey(m_continents); }
std::string CWizardTypPuxvrhu::GetSelectedCountry() const { return SelectedKey(m_countries); }
std::string CWizardTypPuxvrhu::GetSelectedRegion() const { return SelectedKey(m_regions); }

void CWizardTypPuxvrhu::ShowWhenFilled(CComboBoxPux& combo) {
    if (CDialogControl* p = combo.GetControl()) p->ShowWindow(p->GetCount() > 1 ? SW_SHOW : SW_HIDE);
}

void CWizardTypPuxvrhu::OnContinentChanged() {
    // The refills select what the document holds, not the user's earlier picks on the page.
    FillCountryCombo(m_countries, m_countryEntries, GetSelectedContinent(), m_doc.m_strTypeChoice1);
    ShowWhenFilled(m_countries);
    OnCountryChanged();
}

void CWizardTypPuxvrhu::OnCountryChanged() {
    FillRegionCombo(m_regions, m_regionEntries, GetSelectedCountry(), m_doc.m_strTypeChoice2);
    ShowWhenFilled(m_regions);
    OnRegionChanged();
}

void CWizardTypPuxvrhu::OnRegionChanged() {
    UpdateMapMarker();
    if (CDialogControl* p = m_map.GetControl()) p->Invalidate();
}

void CWizardTypPuxvrhu::UpdateMapMarker() {
    const std::string continent = GetSelectedContinent();
    const std::string country = GetSelectedCountry();
    m_map.m_strOverlayPicture = continent.empty() ? std::string() : CountryPicturePath("marker.png");
    m_map.m_nOverlayX = 0;
    m_map.m_nOverlayY = 0;
    const CPoint where = GetLocationMapPosition(continent, country);
    if (where.x != 0 && where.y != 0) {
        // The marker's tip stands at the bottom middle of its picture; on a fitted map the tip
        // follows the map's scale, the marker keeps its size.
        m_map.m_nOverlayX = where.x - 20;
        m_map.m_nOverlayY = where.y - 86;
        m_map.m_nOverlayAnchorX = 20;
        m_map.m_nOverlayAnchorY = 86;
    }
}

void CWizardTypPuxvrhu::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) return;
    m_doc.m_strTypeChoice1 = GetSelectedCountry();
    m_doc.m_strTypeChoice2 = m_doc.m_strTypeChoice1.empty() ? std::string() : GetSelectedRegion();
}

bool CWizardTypPuxvrhu::OnKillActive() {
    const std::string country = m_doc.m_strTypeChoice1, region = m_doc.m_strTypeChoice2;
    UpdateData(true);
    if (country != m_doc.m_strTypeChoice1 || region != m_doc.m_strTypeChoice2) m_doc.SetModifiedFlag(true);
    return true;
}

void CWizardTypPuxvrhu::OnSheetOK() { OnKillActive(); }
