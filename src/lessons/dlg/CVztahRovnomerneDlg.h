#pragma once
// CVztahRovnomerneDlg: the parameters of an even-distribution relationship (kind 4): the
// variant, the limits of days, of periods a day and of periods in the class, the rule of
// cards before a period and the checks of divided lessons. It edits the relationship's
// record in place; Cancel writes back the values the record had when the dialog was made.

#include "lessons/CVztah.h"
#include "ui/CMLDialog.h"

inline constexpr int IDD_VZTAH_ROVNOMERNE = 492;

inline constexpr int IDC_ROVNOMERNE_VARIANT_PLAIN = 1681;   ///< "m_bSkupinaKariet" 0
inline constexpr int IDC_ROVNOMERNE_VARIANT_GROUPS = 1692;  ///< "m_bSkupinaKariet" 1
inline constexpr int IDC_ROVNOMERNE_DAYS_ANY = 1686;        ///< "m_bCheckDniZaSebou" 0
inline constexpr int IDC_ROVNOMERNE_DAYS_APART = 1687;      ///< "m_bCheckDniZaSebou" 1
inline constexpr int IDC_ROVNOMERNE_IN_A_ROW = 1173;        ///< "m_bKartyZaSebou"
inline constexpr int IDC_ROVNOMERNE_LIMITS = 1703;          ///< the day and period limits apply
inline constexpr int IDC_ROVNOMERNE_MIN_DAYS = 1682;
inline constexpr int IDC_ROVNOMERNE_MAX_DAYS = 1683;
inline constexpr int IDC_ROVNOMERNE_MIN_PER_DAY = 1684;
inline constexpr int IDC_ROVNOMERNE_MAX_PER_DAY = 1685;
inline constexpr int IDC_ROVNOMERNE_DAYS_GROUP = 1707;
inline constexpr int IDC_ROVNOMERNE_PER_DAY_GROUP = 1712;
inline constexpr int IDC_ROVNOMERNE_BEFORE = 1737;  ///< the cards-before-a-period rule applies
inline constexpr int IDC_ROVNOMERNE_BEFORE_GROUP = 1742;
inline constexpr int IDC_ROVNOMERNE_BEFORE_CARDS = 1690;
inline constexpr int IDC_ROVNOMERNE_BEFORE_PERIOD = 1691;
inline constexpr int IDC_ROVNOMERNE_DIVIDED = 1704;  ///< the two checks of divided lessons apply
inline constexpr int IDC_ROVNOMERNE_WHOLE_BETWEEN = 1688;
inline constexpr int IDC_ROVNOMERNE_WHOLE_NOT_SAME_DAY = 1689;
inline constexpr int IDC_ROVNOMERNE_CLASS = 1738;  ///< the class limits apply
inline constexpr int IDC_ROVNOMERNE_CLASS_GROUP = 1739;
inline constexpr int IDC_ROVNOMERNE_CLASS_MIN = 1696;
inline constexpr int IDC_ROVNOMERNE_CLASS_MAX = 1697;

class CVztahRovnomerneDlg : public CMLDialog {
    DECLARE_DYNAMIC(CVztahRovnomerneDlg)
public:
    /// The relationship must have its even-distribution record.
    explicit CVztahRovnomerneDlg(CVztah* pVztah, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    /// Empties the combo, adds the label (when not empty) with its value, then the numbers
    /// from nFirst to nLast with themselves as data, and selects the item of the value.
    void FillNumberCombo(int nId, int nFirst, int nLast, const std::string& label, int nLabelValue, int nValue);

private:
    /// The item data of the combo's selection; -1 without a selection.
    int GetComboValue(int nId) const;
    void RefreshVisibility();
    void RefreshTitle();

    CVztah* m_pVztah;             ///< not owned
    CVztahRovnomerne* m_pRecord;  ///< the relationship's record, edited in place
    CVztahRovnomerne m_saved;     ///< the values of the record when the dialog was made
};
