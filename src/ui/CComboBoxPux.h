#pragma once
// CComboBoxPux: the owner-drawn combo box with which dialogs let the user pick one
// school-year record (a class, subject, term, week, day, grade, seminar group or
// any list the dialog hands over). An entry shows the record's picture, an
// indentation, its name and, in the dropped-down list only, the short name in a
// second column; entries may be tinted, the entry current when the list was filled
// stays tinted, and records that may not be picked can be shown in a warning
// colour. An optional "none" entry stands for no record (item data 0).
//
// The combo box takes over a drop-down list control of a CMLDialog (Attach); the
// records are the entries' item data.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CXList.h"
#include "model/CRokObject.h"
#include "platform/Colour.h"
#include "platform/DialogModel.h"

class CFastObList;
class CMLDialog;
class CPredmet;
class CRok;

/// Control ids of the ready-made initialisers.
inline constexpr int IDC_COMBO_CLASSES = 1019;
inline constexpr int IDC_COMBO_GRADES = 2132;
inline constexpr int IDC_COMBO_SEMINAR_GROUPS = 1997;
/// The message that forces the entry the selection field shows (first parameter: the index).
inline constexpr unsigned WM_COMBO_FORCE_INDEX = 13323;

class CComboBoxPux : public CObject, public IOwnerDrawControl {
    DECLARE_DYNAMIC(CComboBoxPux)
public:
    static constexpr int kMaxTints = 1000;
    static constexpr COLORREF kSelectedBack = RGB(210, 225, 251);
    static constexpr COLORREF kCurrentBack = RGB(230, 239, 251);
    static constexpr COLORREF kUnavailableBack = RGB(244, 219, 210);
    static constexpr COLORREF kWindowColour = RGB(255, 255, 255);

    CComboBoxPux();
    ~CComboBoxPux() override;
    CComboBoxPux(const CComboBoxPux&) = delete;
    CComboBoxPux& operator=(const CComboBoxPux&) = delete;

    int m_nCurrentIndex = -1;        ///< entry selected at filling or by SelectRecord; tinted when dropped
    int m_nItemHeight = 16;          ///< answered to measure requests
    int m_nWideThreshold = 250;      ///< an item rectangle this wide is a dropped-list entry
    int m_nSecondColumnOffset = 80;  ///< from the name to the second column
    int m_nDropWidth = 0;            ///< width of the dropped list (control width + 50)
    CXList m_items;                  ///< each entry's record; the "none" entry holds &m_noneRecord
    CRok* m_pRok = nullptr;          ///< set by Attach; non-null: attached
    bool m_bShowShortName = true;    ///< entry text: name, tab, short name
    bool m_bNoneLast = false;        ///< the "none" entry after the records
    bool m_bSelectNone = true;       ///< adding the "none" entry selects it
    CRokObjectBase m_noneRecord;     ///< stands for the "none" entry in m_items
    int m_nDisplayMode = 0;          ///< 0 name, 1 second info text, 2 period-set choice text
    std::array<COLORREF, kMaxTints> m_itemColors;  ///< background of entry i in the dropped list
    CXList m_excluded;               ///< records that Fill leaves out
    bool m_bAlwaysPictureColumn = false;
    bool m_bMarkUnavailable = false;
    int m_nForcedIndex = -1;         ///< when set, the selection field shows this entry

    /// Takes over the dialog's control once; the widths follow the control's width.
    void Attach(int nId, CMLDialog* pDialog, CRok* pRok);
    CDialogControl* GetControl() const { return m_pControl; }
    /// Fills the entries (see the class comment); the selected record becomes current.
    void Fill(const std::vector<CObject*>& records, CObject* pSelected, bool bWithNone, const std::string& noneText);
    void Fill(const CFastObList& records, CObject* pSelected, bool bWithNone, const std::string& noneText);
    void Fill(const CObList& records, CObject* pSelected, bool bWithNone, const std::string& noneText);
    /// Sets the display mode, attaches and fills.
    void Init(int nId, CMLDialog* pDialog, const std::vector<CObject*>& records, CRok* pRok, CObject* pSelected,
              bool bWithNone, const std::string& noneText, int nDisplayMode = 0);

    // Ready-made initialisers on the year's own lists.
    void InitClasses(CMLDialog* pDialog, CRok* pRok, CObject* pSelected, bool bWithNone = false,
                     const std::string& noneText = {});
    /// Subjects without those hidden in lists; the selected subject is always offered.
    void InitSubjects(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected, bool bWithNone = false,
                      const std::string& noneText = {});
    void InitTerms(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected);
    void InitDays(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected);
    void InitWeeks(int nId, CMLDialog* pDialog, CRok* pRok, CObject* pSelected);
    /// Grades, with a "none" entry of empty text.
    void InitGrades(CMLDialog* pDialog, CRok* pRok, CObject* pSelected);
    /// "No group" and one entry per seminar group of the subject (record id = group number);
    /// the combo box owns these records.
    void InitSeminarGroups(CMLDialog* pDialog, CRok* pRok, CPredmet* pPredmet, int nSelectedGroup);

    /// Selects the first entry of the record and makes it current; its index, 0 for none.
    int SelectRecord(const CObject* pRecord);
    /// The record of an entry; null for the "none" entry or a bad index.
    CObject* GetRecordAt(int nIndex) const;
    /// Adds the "none" entry at the end of the entries (its index is nIndex, then incremented).
    void AddNoneEntry(const std::string& text, int& nIndex);
    /// Takes the item height of the dialog's reference combo box (control 2019).
    void MatchReferenceItemHeight();
    /// The combo's own messages (13323 forces the shown entry); 0.
    std::intptr_t OnComboMessage(unsigned nMsg, std::uintptr_t wParam);

    /// Draws an entry (item -1: the selection field without an entry).
    void OnDrawItem(CDrawItemStruct& item) override;
    int OnMeasureItem(int /*item*/) override { return m_nItemHeight; }

protected:
    // What the combo box asks of an entry's record (the records' own answers where they have them).
    virtual std::string GetRecordText(const CObject* pRecord) const;
    virtual std::string GetRecordShortName(const CObject* pRecord) const;
    /// The second info text, shown in display mode 1 (a calendar entry its choice text, other
    /// records the text that names them in lists).
    virtual std::string GetRecordInfoText(const CObject* pRecord) const;
    /// The text with which a calendar entry (term, week or day set) is offered, display mode 2;
    /// other records their name.
    virtual std::string GetRecordChoiceText(const CObject* pRecord) const;
    /// The entry's text in the current display mode, without the short name.
    std::string GetEntryText(const CObject* pRecord) const;
    /// The picture name: the record's own, or the default of its table kind.
    virtual std::string GetRecordPictureName(const CObject* pRecord) const;
    /// Whether the record may be picked (true unless a subclass knows better).
    virtual bool IsRecordAvailable(const CObject* /*pRecord*/) const { return true; }
    virtual bool RecordHasPicture(const CObject* pRecord) const;
    /// Pixels to indent the entry's text, -1 for none.
    virtual int GetRecordIndent(const CObject* /*pRecord*/) const { return -1; }

private:
    CMLDialog* m_pDialog = nullptr;
    CDialogControl* m_pControl = nullptr;
    std::vector<std::unique_ptr<CRokObject>> m_ownedRecords;  ///< records made by InitSeminarGroups
};

/// The owner-drawn combo box of line styles (mode 0) and line and shape styles (mode 1).
class CComboLine : public CObject, public IOwnerDrawControl {
    DECLARE_DYNAMIC(CComboLine)
public:
    int m_nMode = 0;

    bool Attach(CDialog* pDialog, int nId);
    /// Entries "0" to "9", and "a", "b", "c" in mode 1; an entry's index is its style code.
    void FillStyles();
    /// Draws the style of entry n into the rectangle.
    void DrawStyle(CDC& dc, int nItem, const CRect& rect) const;
    void OnDrawItem(CDrawItemStruct& item) override;

private:
    CDialogControl* m_pControl = nullptr;
};
