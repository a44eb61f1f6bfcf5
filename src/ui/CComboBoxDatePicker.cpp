/*
 * Turns a dialog's combo box into a date field by answering its drop-down notification with a
 * modal calendar window. Attach has to succeed first; before that, SetDate only stores the date
 * and GetText gives an empty text. OnDropDown takes over a typed date, opens the popup on it,
 * reads the popup's calendar after OK and passes the result through SetDate, which keeps m_date
 * and the field's text in step.
 */
#include "ui/CComboBoxDatePicker.h"

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "ui/CMLDialog.h"
#include "ui/CMonthCalendarCtrl.h"

IMPLEMENT_DYNAMIC(CComboBoxDatePicker, CObject)

namespace {

using DatePickerDay = std::chrono::sys_days;

DatePickerDay DatePickerToday() { return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()); }

/// The drop-down: one month, "Today", "None" (OK without a date), OK and Cancel.
class DatePickerPopupDlg : public CMLDialog {
public:
    explicit DatePickerPopupDlg(std::optional<DatePickerDay> selected) : CMLDialog(IDD_DATE_PICKER), m_selected(selected) {
        // Registered once, by the first popup constructed; later popups reuse the template.
        static const bool bRegistered = [] {
            CDialogTemplate t;
            t.m_nId = IDD_DATE_PICKER;
            t.m_controls = {
                {IDC_DATE_PICKER_CALENDAR, EControlKind::OwnerDraw},
                {IDC_DATE_PICKER_TODAY, EControlKind::Button, "#3786"},
                {IDC_DATE_PICKER_NONE, EControlKind::Button, "#1025"},
                {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
                {IDCANCEL, EControlKind::Button, "#1007"},
            };
            RegisterDialogTemplate(t);
            return true;
        }();
        (void)bRegistered;
        // Today only moves the selection and the shown month. The popup stays open, so the day
        // still has to be confirmed with OK.
        OnCommandHandler(IDC_DATE_PICKER_TODAY, BN_CLICKED, [this] {
            m_calendar.SetSelection(DatePickerToday(), DatePickerToday());
            m_calendar.ShowMonthOf(DatePickerToday());
            if (CDialogControl* c = GetDlgItem(IDC_DATE_PICKER_CALENDAR)) c->Invalidate();
        });
        OnCommandHandler(IDC_DATE_PICKER_NONE, BN_CLICKED, [this] {
            // The selection must be emptied before closing with IDOK: the caller then reads no day
            // and clears the field, whereas IDCANCEL would leave the field alone.
            m_calendar.SetSelection(std::nullopt, std::nullopt);
            EndDialog(IDOK);
        });
    }
    bool OnInitDialog() override {
        const bool bResult = CMLDialog::OnInitDialog();
        m_calendar.Attach(this, IDC_DATE_PICKER_CALENDAR);
        m_calendar.SetMonthGrid(1, 1);
        // Without a day to preselect, the current month is shown and nothing is selected.
        m_calendar.ShowMonthOf(m_selected.value_or(DatePickerToday()));
        m_calendar.SetSelection(m_selected, m_selected);
        GotoDlgCtrl(IDC_DATE_PICKER_CALENDAR);
        return bResult;
    }
    void OnOK() override { EndDialog(IDOK); }
    // Public because it carries the result: the opener reads the selection from it once DoModal
    // has returned.
    CMonthCalendarCtrl m_calendar;

private:
    std::optional<DatePickerDay> m_selected;
};

}  // namespace

// Fails before any member is changed. The handler captures this object's address, so the object
// must neither move nor be destroyed while the dialog can still send the notification.
bool CComboBoxDatePicker::Attach(CDialog* pDialog, int nId) {
    if (!pDialog || !pDialog->GetDlgItem(nId)) return false;
    m_pDialog = pDialog;
    m_pControl = pDialog->GetDlgItem(nId);
    pDialog->OnCommandHandler(nId, CBN_DROPDOWN, [this] { OnDropDown(); });
    return true;
}

void CComboBoxDatePicker::SetDate(std::optional<Day> day) {
    m_date = day;
    if (m_pControl) m_pControl->SetWindowText(day ? FormatCalendarDay(*day) : std::string());
}

std::optional<CComboBoxDatePicker::Day> CComboBoxDatePicker::ParseText() const { return ParseCalendarDay(GetText()); }

std::string CComboBoxDatePicker::GetText() const { return m_pControl ? m_pControl->GetWindowText() : std::string(); }

void CComboBoxDatePicker::OnDropDown() {
    if (!m_pDialog || !m_pControl) return;
    // Text that is not a date leaves m_date unchanged. A typed date replaces the stored one even
    // if the calendar is then cancelled.
    if (const std::optional<Day> typed = ParseText()) m_date = typed;
    DatePickerPopupDlg popup(m_date ? m_date : std::optional<Day>(DatePickerToday()));
    // Below the field, right edges together.
    const CRect field = m_pControl->GetWindowRect();
    // The field's corners are converted one by one from dialog to screen coordinates, which the
    // popup's anchor uses.
    CPoint topLeft(field.left, field.top);
    CPoint bottomRight(field.right, field.bottom);
    m_pDialog->ClientToScreen(topLeft);
    m_pDialog->ClientToScreen(bottomRight);
    popup.SetDropDownAnchor(CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
    // On OK an empty selection reaches SetDate as no date and empties the field; on cancel the
    // typed text stays as it is.
    if (popup.DoModal() == IDOK) SetDate(popup.m_calendar.GetSelectionStart());
    m_pDialog->SendMessage(WM_DATE_PICKER_CHANGED, 0, 0);
}
