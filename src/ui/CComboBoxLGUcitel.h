#pragma once
// CComboBoxLGUcitel: the owner-drawn drop-down list of teachers in which a lesson's teacher is
// picked (the lesson dialog, the add-course dialog, the lesson grid). The owner fills the items
// (item data: the teacher, or 0 for special items such as "no teacher") and sets the subject;
// the combo only draws: in the dropped list each teacher's colour, the teachers qualified for
// the subject in bold on green, and each teacher's workload against the contract (wide mode:
// the difference and the subjects and classes taught).

#include <cstdint>

#include "platform/DialogModel.h"

class CDialog;
class CDialogControl;
class CPredmet;
class CRok;

/// The picture name of lesson entries in popup menus.
const char* GetLessonsPictureName();

class CComboBoxLGUcitel : public IOwnerDrawControl {
public:
    static constexpr int kItemHeight = 14;
    static constexpr int kNarrowDropWidth = 260;
    static constexpr int kWideDropWidth = 700;

    /// Takes over the dialog's drop-down list (owner-drawn items); false when it is missing.
    bool Attach(CDialog* pDialog, int nId, CRok* pRok);
    CDialogControl* GetControl() const { return m_pControl; }
    /// Every item, and the selection field, as high as the reference combo's field.
    void MatchItemHeight(const CDialogControl* pReference);
    /// The drop-down opens: wide mode follows the year's wide-teacher-list setting; the list
    /// is 700 pixels wide in wide mode, else 260.
    void OnDropDown();

    void OnDrawItem(CDrawItemStruct& item) override;
    int OnMeasureItem(int /*item*/) override { return m_nItemHeight; }

    int m_nRemembered = -1;          ///< the item that holds the lesson's current value
    CPredmet* m_pPredmet = nullptr;  ///< its qualified teachers are highlighted (not owned)
    int m_bWide = 0;                 ///< wide mode
    CRok* m_pRok = nullptr;          ///< the year whose teachers are listed

private:
    CDialogControl* m_pControl = nullptr;
    int m_nItemHeight = kItemHeight;
};
