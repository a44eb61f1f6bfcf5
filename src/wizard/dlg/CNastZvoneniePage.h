#pragma once
// CNastZvoneniePage: the bell-times page of the school settings sheet: the start and the end
// of every period of the day, as "8:00", written into the periods' own times (those that hold
// for every day and bell variant) when the sheet is closed with OK. An empty field has no
// time; a text that is no time keeps the page open and names the field.

#include <map>
#include <string>

#include "wizard/dlg/CPuxSheet.h"

class CPuxDoc;

inline constexpr int IDD_NAST_ZVONENIE = 30761;
inline constexpr int IDC_ZVONENIE_START0 = 3000;  ///< + the period's number
inline constexpr int IDC_ZVONENIE_END0 = 3100;    ///< + the period's number
inline constexpr int IDS_NAST_ZVONENIE = 62497;

/// "h:mm" of a time, "" when unset.
std::string FormatBellTime(int nHour, int nMinute);
/// Reads "h:mm" (or "h.mm", or "h" alone) into hour and minute; an empty text gives -1, -1.
/// False for any other text or a time outside 0:00 to 23:59.
bool ParseBellTime(const std::string& text, int& nHour, int& nMinute);

class CNastZvoneniePage : public CPuxPage {
public:
    explicit CNastZvoneniePage(CPuxDoc& doc);

    bool OnInitDialog() override;
    /// The fields the user has not edited show the year's times again (the periods dialog of
    /// the basic data may have changed them).
    bool OnSetActive() override;
    /// False, with a message, while a field holds no time.
    bool OnKillActive() override;
    void OnSheetOK() override;

private:
    /// Puts the year's times into the fields (with bKeepEdited not into those the user edited).
    void LoadTimes(bool bKeepEdited);
    /// Checks every field; with bStore writes the times of the rows the user edited into the
    /// periods.
    bool ExchangeTimes(bool bStore);

    CPuxDoc& m_doc;
    std::map<int, std::string> m_loaded;  ///< by field: the text the year's time gave it
};
