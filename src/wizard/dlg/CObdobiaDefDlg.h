#pragma once
// The definitions of the school year's week, term or day sets. CObdobiaDefDlg lists the
// entries of one kind (the entry of all of them, the single ones, the sets the user made),
// sets the number of weeks, terms or days, and makes, edits and deletes sets at once (they
// stay, also when the dialog is closed with Close). CObdobieEditDlg edits one entry: its
// names and, for a set, the single entries it holds and whether it stands for all of them
// together or for any one of them.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

class CObdobie;
class CRok;

inline constexpr int IDD_OBDOBIA_DEF = 30787;
inline constexpr int IDD_OBDOBIE_EDIT = 30788;

inline constexpr int IDC_OBDOBIA_COUNT = 1300;
inline constexpr int IDC_OBDOBIA_LIST = 1652;
inline constexpr int IDC_OBDOBIA_NEW = 1544;
inline constexpr int IDC_OBDOBIA_EDIT = 1002;
inline constexpr int IDC_OBDOBIA_DELETE = 1169;

inline constexpr int IDC_OBDOBIE_NAME = 1002;
inline constexpr int IDC_OBDOBIE_SHORT = 1003;
inline constexpr int IDC_OBDOBIE_TOGETHER = 1583;
inline constexpr int IDC_OBDOBIE_ANY_ONE = 1584;
inline constexpr int IDC_OBDOBIE_MEMBER0 = 2400;  ///< + the index of the single entry
inline constexpr int IDC_OBDOBIE_NOTE = 2399;

class CObdobiaDefDlg : public CMLDialog {
    DECLARE_DYNAMIC(CObdobiaDefDlg)
public:
    /// nKind: ObdobieWeeks, ObdobieTerms or ObdobieDays.
    CObdobiaDefDlg(CRok* pRok, int nKind, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnCountChanged();

    /// ObdobieWeeks, ObdobieTerms or ObdobieDays.
    int GetKind() const { return m_nKind; }
    /// The count, an entry or a set was changed (these stay).
    bool m_bChanged = false;

    /// The list's line of an entry: its name, its short name in brackets and what it holds
    /// ("A weeks (A): Week 1 + Week 3"; "or" between the entries of a choice).
    static std::string EntryText(const CRok& rok, const CObdobie& entry);

private:
    void FillList(const CObdobie* pSelect);
    CObdobie* SelectedEntry() const;
    void EnableButtons();

    CRok* m_pRok;  ///< not owned
    int m_nKind;
};

class CObdobieEditDlg : public CMLDialog {
    DECLARE_DYNAMIC(CObdobieEditDlg)
public:
    /// The entry to edit, of the year's list of its kind (or a new one, in none yet). Only
    /// the names of the entry of all of them, of a single entry and of a set of several sets
    /// can be changed.
    CObdobieEditDlg(CRok* pRok, CObdobie* pEntry, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    /// Needs a name and, for a set, one chosen entry at least.
    void OnOK() override;

    /// OK changed the entry.
    bool m_bChanged = false;

private:
    bool MembersEditable() const;
    int Count() const;

    CRok* m_pRok;        ///< not owned
    CObdobie* m_pEntry;  ///< not owned
};
