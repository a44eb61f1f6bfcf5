#pragma once
// CComboBoxDatePicker: an editable combo box of a dialog that holds a date. Instead of a
// list it drops down the kit's month calendar just below itself; the day picked becomes
// the field's text ("2026-09-01") and the dialog gets WM_DATE_PICKER_CHANGED after every
// use of the calendar, also when it was cancelled.

#include <chrono>
#include <optional>
#include <string>

#include "platform/CObject.h"

class CDialog;
class CDialogControl;

/// Sent to the dialog (both parameters 0) after the calendar of a date field closed.
inline constexpr unsigned WM_DATE_PICKER_CHANGED = 48484;
/// The drop-down calendar window and its controls.
inline constexpr int IDD_DATE_PICKER = 771;
inline constexpr int IDC_DATE_PICKER_CALENDAR = 2210;
inline constexpr int IDC_DATE_PICKER_TODAY = 2211;
inline constexpr int IDC_DATE_PICKER_NONE = 2212;

class CComboBoxDatePicker : public CObject {
    DECLARE_DYNAMIC(CComboBoxDatePicker)
public:
    using Day = std::chrono::sys_days;

    /// Takes over the dialog's combo box (its drop-down opens the calendar); false when missing.
    bool Attach(CDialog* pDialog, int nId);
    /// Stores the date and shows it in the field; none empties both.
    void SetDate(std::optional<Day> day);
    /// The date last picked, set or read by the drop-down; none: no date.
    std::optional<Day> GetDate() const { return m_date; }
    /// The field's text read as a date; none when it is not one.
    std::optional<Day> ParseText() const;
    std::string GetText() const;
    /// Opens the calendar below the field: the field's date (else the stored one, else today) is
    /// selected; OK takes the first day of the selection (no selection: no date), cancel keeps all.
    void OnDropDown();

private:
    CDialog* m_pDialog = nullptr;
    CDialogControl* m_pControl = nullptr;
    std::optional<Day> m_date;  ///< the date last picked or parsed
};
