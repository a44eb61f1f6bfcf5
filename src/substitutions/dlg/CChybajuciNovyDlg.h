#pragma once
// The new-absence dialog: who is absent (a teacher, class or room of the timetable valid on
// the current day, typed or chosen), the reason, the whole day or a range of periods, one day
// or a range of days, and a note. It writes only into the absence it was given. Until the user
// picks a reason, the reason follows who is absent: a room gets the document's reason for a
// closed room (offered even before the document has it, and made on OK), anyone else the
// document's first reason.

#include <string>

#include "ui/CMLDialog.h"

class CChybajuci;
class CSuplDoc;

inline constexpr int IDD_SUPL_NEW_ABSENCE = 265;
inline constexpr int IDC_ABSENCE_ENTITY = 1306;
inline constexpr int IDC_ABSENCE_ENTITY_NAME = 1015;
inline constexpr int IDC_ABSENCE_REASON = 1302;
inline constexpr int IDC_ABSENCE_WHOLE_DAY = 1309;
inline constexpr int IDC_ABSENCE_PERIODS = 1310;
inline constexpr int IDC_ABSENCE_FIRST_PERIOD = 1300;
inline constexpr int IDC_ABSENCE_LAST_PERIOD = 1301;
inline constexpr int IDC_ABSENCE_SEVERAL_DAYS = 1308;
inline constexpr int IDC_ABSENCE_FIRST_DATE = 2210;
inline constexpr int IDC_ABSENCE_LAST_DATE = 2211;
inline constexpr int IDC_ABSENCE_NOTE = 2241;

class CChybajuciNovyDlg : public CMLDialog {
    DECLARE_DYNAMIC(CChybajuciNovyDlg)
public:
    CChybajuciNovyDlg(CSuplDoc& doc, CChybajuci& absence, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    /// The recognised entity of the typed text (kind 0 none).
    int GetEntityKind() const { return m_nKind; }
    const std::string& GetEntityName() const { return m_strName; }

private:
    void OnEntityTyped();
    void OnEntityChosen();
    void UpdateStates();
    /// The reason follows the entity's kind while the user has not picked one.
    void FollowEntityWithReason();

    CSuplDoc& m_doc;
    CChybajuci& m_absence;
    int m_nKind = 0;
    std::string m_strName;
    bool m_bReasonPicked = false;       ///< the user chose the reason, or the absence had one
    bool m_bRoomReasonOffered = false;  ///< the reason list ends with the room reason still to make
};
