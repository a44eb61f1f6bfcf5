#pragma once
// CSettingsSheet: the timetable settings of one document in two pages, the user-interface page
// and the country page, chosen in the list on the left. Every value belongs to the document's
// school year (its settings record, the default day entry and the timetable type) except the
// English-texts switch, which is the user's own and goes to the profile ("Language",
// "EnglishTexts": "True" or an empty text). Nothing is written until OK; a default day other
// than the first any-one-day entry asks first, and any answer but Yes keeps the sheet open.

#include <string>

#include "ui/CComboBoxPux.h"
#include "ui/CMLDialog.h"

class CPuxDoc;
class CRok;

inline constexpr int IDD_SETTINGS_SHEET = 30757;
inline constexpr int IDC_SETTINGS_PAGES = 2200;     ///< the list of pages
inline constexpr int IDC_SETTINGS_UI_PAGE = 30756;  ///< frame of the user-interface page
inline constexpr int IDC_SETTINGS_COUNTRY_PAGE = 30755;

// The user-interface page.
inline constexpr int IDC_SETTINGS_A = 1174;
inline constexpr int IDC_SETTINGS_B = 1173;
inline constexpr int IDC_SETTINGS_CHOICE_C = 2071;
inline constexpr int IDC_SETTINGS_DEFAULT_DAY = 2068;
inline constexpr int IDC_SETTINGS_D = 2121;
inline constexpr int IDC_SETTINGS_E = 2122;
inline constexpr int IDC_SETTINGS_NAME_FORMAT = 2069;
inline constexpr int IDC_SETTINGS_F = 2149;
inline constexpr int IDC_SETTINGS_ENGLISH = 2148;
inline constexpr int IDC_SETTINGS_TYPE = 2070;
inline constexpr int IDC_SETTINGS_G1 = 2150;
inline constexpr int IDC_SETTINGS_G2 = 2151;
inline constexpr int IDC_SETTINGS_G3 = 2152;
inline constexpr int IDC_SETTINGS_H = 2153;
inline constexpr int IDC_SETTINGS_STRICT = 2154;
inline constexpr int IDC_SETTINGS_J = 2155;
// The country page.
inline constexpr int IDC_SETTINGS_CLOCK = 2066;
inline constexpr int IDC_SETTINGS_CHOICE_K = 2067;
inline constexpr int IDC_SETTINGS_L = 2094;
inline constexpr int IDC_SETTINGS_M = 2095;
inline constexpr int IDC_SETTINGS_N = 2096;

/// The message asked before a default day other than the first any-one-day entry is kept.
inline constexpr const char* kSettingsSamePeriodQuestion =
    "Are you sure you have ALL your lessons on the same period on each day?. Your new lessons will all be "
    "created so that they are on the same period on each day. Do you want to continue?";

class CSettingsSheet : public CMLDialog {
public:
    /// nPage: 0 the user-interface page, 1 the country page. bEnglishTexts is the user's
    /// switch, read for the page and written on OK.
    CSettingsSheet(CPuxDoc& doc, bool& bEnglishTexts, int nPage = 0, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    /// Shows page 0 or 1.
    void ShowPage(int nPage);
    int GetPage() const { return m_nPage; }
    /// The day entries offered in 2068.
    CComboBoxPux& GetDayCombo() { return m_comboDay; }

private:
    void FillUIPage();
    void FillCountryPage();
    /// False when the user did not confirm the default day (nothing is stored then).
    bool SaveUIPage();
    void SaveCountryPage();

    CPuxDoc& m_doc;
    bool& m_bEnglishTexts;
    int m_nPage;
    bool m_bChanged = false;
    CComboBoxPux m_comboDay;
};
