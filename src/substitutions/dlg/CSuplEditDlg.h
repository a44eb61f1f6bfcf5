#pragma once
// The substitution edit dialog of one record: the lesson as the timetable has it beside what
// the substitution makes of it (the substitute from the ranked candidates, the room from the
// ranked rooms, the period, the type, cancelled, the note). It edits the record it is given; the caller saves.

#include <vector>

#include "substitutions/SuplRanking.h"
#include "ui/CMLDialog.h"

class CRurazuriziAbstract;
class CSuplDoc;

inline constexpr int IDD_SUPL_EDIT = 332;
inline constexpr int IDC_SUPL_EDIT_TEACHER = 1119;
inline constexpr int IDC_SUPL_EDIT_SUBSTITUTE = 1300;
inline constexpr int IDC_SUPL_EDIT_LESSON = 1907;
inline constexpr int IDC_SUPL_EDIT_ROOM_TEXT = 656;
inline constexpr int IDC_SUPL_EDIT_REPLACED_ROOM = 1303;
inline constexpr int IDC_SUPL_EDIT_ROOM = 1301;
inline constexpr int IDC_SUPL_EDIT_PERIOD_TEXT = 1906;
inline constexpr int IDC_SUPL_EDIT_PERIOD = 1901;
inline constexpr int IDC_SUPL_EDIT_TYPE = 1096;
inline constexpr int IDC_SUPL_EDIT_CANCELLED = 1173;
inline constexpr int IDC_SUPL_EDIT_NOTE = 1305;

class CSuplEditDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplEditDlg)
public:
    CSuplEditDlg(CSuplDoc& doc, CRurazuriziAbstract& record, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// The candidates in the order of the substitute combo (after its first entry "-").
    const std::vector<CSuplCandidate>& GetCandidates() const { return m_candidates; }
    /// The rooms in the order of the room combo (after its first entry "-"); none for a duty.
    const std::vector<CSuplCandidate>& GetRoomCandidates() const { return m_rooms; }

private:
    /// Lists the room candidates, ranked with the proposed room as the record's room, and
    /// selects it (none: "-").
    void FillRooms(CSuplUcebna* pProposed);
    /// The replaced room chosen: a room still at its proposal follows it.
    void OnReplacedRoomChanged();
    CSuplUcebna* GetChosenReplacedRoom() const;

    CSuplDoc& m_doc;
    CRurazuriziAbstract& m_record;
    std::vector<CSuplCandidate> m_candidates;
    std::vector<CSuplCandidate> m_rooms;
    /// The card's rooms in the replaced-room combo (after its first entry "-"); empty when
    /// the record offers no choice.
    std::vector<CSuplUcebna*> m_replacedRooms;
    CSuplUcebna* m_pProposedRoom = nullptr;
    int m_nInitialPeriod = -1;
};
