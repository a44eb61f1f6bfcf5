#pragma once
// CWizardTypPuxvrhu: the school-location page of the school settings sheet. Three lists
// (continent, country, region: the states of the United States) above a world picture with a
// marker at the chosen place. The lists show the fixed location tables; the page stores the
// country and region in the document when the sheet is closed with OK. The continent is never
// stored: the page finds it from the country each time it opens.

#include <memory>
#include <string>
#include <vector>

#include "document/CLocationObject.h"
#include "ui/CComboBoxPux.h"
#include "ui/CPictureButton.h"
#include "wizard/dlg/CPuxSheet.h"

class CPuxDoc;

inline constexpr int IDD_WIZARD_LOCATION = 770;
inline constexpr int IDC_LOCATION_CONTINENT = 2213;
inline constexpr int IDC_LOCATION_COUNTRY = 1020;
inline constexpr int IDC_LOCATION_REGION = 1021;
inline constexpr int IDC_LOCATION_MAP = 2293;
/// The page's caption string ("School type").
inline constexpr int IDS_WIZARD_SCHOOL_TYPE = 62479;
/// The location page's own tab name ("School location"): beside the questions page, whose
/// tab reads "School type", the two tabs are told apart.
inline constexpr int IDS_WIZARD_SCHOOL_LOCATION = 62474;

/// The entries a location list offers; the combo box's items point at them.
using CLocationEntries = std::vector<std::unique_ptr<CLocationObject>>;

/// Offers every continent and selects the one shown as the text (else the none entry).
void FillContinentCombo(CComboBoxPux& combo, CLocationEntries& entries, const std::string& selected);
/// Offers the countries of the continent and selects the one so named.
void FillCountryCombo(CComboBoxPux& combo, CLocationEntries& entries, const std::string& continent,
                      const std::string& selected);
/// Offers the regions of the country and selects the one so named.
void FillRegionCombo(CComboBoxPux& combo, CLocationEntries& entries, const std::string& country,
                     const std::string& selected);

/// The world picture: fitted into the control, the marker laid over it.
class CWorldPicture : public CPicture {
public:
    CSize GetPreferredSize() const override { return {620, 326}; }
};

class CWizardTypPuxvrhu : public CPuxPage {
public:
    explicit CWizardTypPuxvrhu(CPuxDoc& doc);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Leaving the page for another (or OK): the country and region into the document, so
    /// that the question page offers the school types of the place chosen.
    bool OnKillActive() override;
    void OnSheetOK() override;

    void OnContinentChanged();
    void OnCountryChanged();
    void OnRegionChanged();
    /// The marker at the place of the chosen continent and country; none without a continent
    /// or without a position.
    void UpdateMapMarker();
    /// The key of the chosen entry; "" for nothing or the none entry.
    std::string GetSelectedContinent() const;
    std::string GetSelectedCountry() const;
    std::string GetSelectedRegion() const;

    const CWorldPicture& GetMap() const { return m_map; }

private:
    static std::string SelectedKey(const CComboBoxPux& combo);
    /// Shows the combo box only while it offers more than the none entry.
    static void ShowWhenFilled(CComboBoxPux& combo);

    CPuxDoc& m_doc;
    CComboBoxPux m_continents;
    CComboBoxPux m_countries;
    CComboBoxPux m_regions;
    CWorldPicture m_map;
    CLocationEntries m_continentEntries;
    CLocationEntries m_countryEntries;
    CLocationEntries m_regionEntries;
};
