/*
 * Lets the user type the start and end time of each period of the year. The page's template is
 * built from the year's periods before the page itself, and the fields are then filled from the
 * year while m_loaded remembers the text put into each. That memory separates edited fields from
 * untouched ones, both when the page is shown again and when times are stored. Leaving the page
 * only checks the texts; the sheet's OK writes the changed times and marks the document modified.
 */
#include "wizard/dlg/CNastZvoneniePage.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace {

/// Rows in a column of the page before the next column starts.
constexpr int kRowsPerColumn = 12;

void RegisterZvonenieTemplate(const CRok& rok) {
    // The rows follow the year's periods, so the template is made for each sheet.
    CDialogTemplate t;
    t.m_nId = IDD_NAST_ZVONENIE;
    t.m_strCaption = "#6503";
    t.m_controls.push_back({-1, EControlKind::Static, "#6506"});
    t.m_controls.push_back({-1, EControlKind::Static, "#6504", "", 0, DCS_FIELDCOLUMN});
    t.m_controls.push_back({-1, EControlKind::Static, "#6505", "", 0, DCS_SAMEROW});
    // Rows are counted apart from period numbers, since the first period need not be 0. If it is
    // 1, period 13 is row 12 and opens the second column.
    int nRow = 0;
    for (int n = rok.GetFirstPeriod(); n < rok.GetPeriodCount(); ++n, ++nRow) {
        unsigned nStyle = 0;
        if (nRow > 0 && nRow % kRowsPerColumn == 0) nStyle |= DCS_NEWCOLUMN;
        // A field's id is its base plus the period number, and the other methods compute it the
        // same way. The start and end bases must therefore lie further apart than the highest
        // period number.
        t.m_controls.push_back({IDC_ZVONENIE_START0 + n, EControlKind::Edit, "",
                                rok.GetPeriodOrBreakName(n, false, false), 0, nStyle | DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_ZVONENIE_END0 + n, EControlKind::Edit, "", "", 0, DCS_SAMEROW});
    }
    RegisterDialogTemplate(t);
    RegisterStringResource(IDS_NAST_ZVONENIE, "#6503");
}

}  // namespace

// Negative parts mean that no time is set and give an empty text. Hour 8 and minute 5 give "8:05".
std::string FormatBellTime(int nHour, int nMinute) {
    if (nHour < 0 || nMinute < 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", nHour, nMinute);
    return text;
}

// Blank text is valid and gives -1 for both parts, meaning no time. "8" reads as 8:00 and "8.30"
// as 8:30, while "8:5", ":30" and "24:00" are refused. A refusal also leaves both outputs at -1.
bool ParseBellTime(const std::string& raw, int& nHour, int& nMinute) {
    std::string text;
    for (char c : raw)
        if (c != ' ') text += c;
    nHour = nMinute = -1;
    if (text.empty()) return true;
    const std::size_t sep = text.find_first_of(":.");
    const std::string h = text.substr(0, sep), m = sep == std::string::npos ? "0" : text.substr(sep + 1);
    auto digits = [](const std::string& s, std::size_t nMax) {
        if (s.empty() || s.size() > nMax) return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    // At most two digits pass, so the std::stoi calls below can neither throw nor overflow.
    if (!digits(h, 2) || !digits(m, 2) || (sep != std::string::npos && m.size() != 2)) return false;
    const int nH = std::stoi(h), nM = std::stoi(m);
    if (nH > 23 || nM > 59) return false;
    nHour = nH;
    nMinute = nM;
    return true;
}

// The comma expression registers the template before the base class receives its id. The document
// must already have a year, as it is dereferenced here.
CNastZvoneniePage::CNastZvoneniePage(CPuxDoc& doc)
    : CPuxPage((RegisterZvonenieTemplate(*doc.m_pRok), IDD_NAST_ZVONENIE), IDS_NAST_ZVONENIE, kPuxPageNoList),
      m_doc(doc) {}

bool CNastZvoneniePage::OnInitDialog() {
    CPuxPage::OnInitDialog();
    LoadTimes(false);
    return true;
}

// With bKeepEdited, a field whose text differs from what was last loaded is left alone. If "8:00"
// was loaded and the user typed "8:10", a year now at 8:05 changes neither the field nor its
// remembered text, so it still counts as edited.
void CNastZvoneniePage::LoadTimes(bool bKeepEdited) {
    const CRok& rok = *m_doc.m_pRok;
    for (int n = rok.GetFirstPeriod(); n < rok.GetPeriodCount(); ++n) {
        const CPeriod* p = rok.FindPeriod(n, false);
        if (!p) continue;
        for (const bool bEnd : {false, true}) {
            const int nId = (bEnd ? IDC_ZVONENIE_END0 : IDC_ZVONENIE_START0) + n;
            // The fields were fixed when the page was made, so a period the year has gained since
            // then has none.
            if (!GetDlgItem(nId)) continue;
            if (bKeepEdited && GetDlgItemText(nId) != m_loaded[nId]) continue;
            const std::string text = bEnd ? FormatBellTime(p->m_time.nEndHour, p->m_time.nEndMinute)
                                          : FormatBellTime(p->m_time.nStartHour, p->m_time.nStartMinute);
            SetDlgItemText(nId, text);
            m_loaded[nId] = text;
        }
    }
}

bool CNastZvoneniePage::OnSetActive() {
    CPuxPage::OnSetActive();
    // Picks up times changed elsewhere while the page was not active, without losing what the user
    // typed.
    LoadTimes(true);
    return true;
}

// Checking and storing share this walk; without bStore nothing is written. The first unreadable
// field is reported, gets the focus and ends the walk with false.
bool CNastZvoneniePage::ExchangeTimes(bool bStore) {
    CRok& rok = *m_doc.m_pRok;
    bool bChanged = false;
    for (int n = rok.GetFirstPeriod(); n < rok.GetPeriodCount(); ++n) {
        CPeriod* p = rok.FindPeriod(n, false);
        if (!p || !GetDlgItem(IDC_ZVONENIE_START0 + n)) continue;
        // Start and end are gathered in a copy and compared as a whole, so retyping "8:00" as
        // "8.00" changes nothing and does not mark the document modified.
        CBellTime time = p->m_time;
        for (const bool bEnd : {false, true}) {
            const int nId = (bEnd ? IDC_ZVONENIE_END0 : IDC_ZVONENIE_START0) + n;
            const std::string text = GetDlgItemText(nId);
            int nHour = -1, nMinute = -1;
            if (!ParseBellTime(text, nHour, nMinute)) {
                tyvBox(FormatTranslated("#6507", text), "", MB_OK | MB_ICONWARNING);
                GotoDlgCtrl(nId);
                return false;
            }
            // A field the user left as it was keeps the year's time (the periods dialog may
            // have set it since).
            if (text == m_loaded[nId]) continue;
            (bEnd ? time.nEndHour : time.nStartHour) = nHour;
            (bEnd ? time.nEndMinute : time.nStartMinute) = nMinute;
        }
        if (bStore && !(time == p->m_time)) {
            p->m_time = time;
            bChanged = true;
        }
    }
    if (bChanged) m_doc.SetModifiedFlag(true);
    return true;
}

bool CNastZvoneniePage::OnKillActive() { return ExchangeTimes(false); }

void CNastZvoneniePage::OnSheetOK() { ExchangeTimes(true); }
