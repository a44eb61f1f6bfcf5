#pragma once
// CTranslateDlg: the translation editor that Ctrl+T opens in every dialog. A list of the
// program's texts (id, English, the current language, the user's own translation), chosen
// by a filter (the user's translations, the texts shown last, the untranslated ones, all,
// or a search); a double click edits one text in CTranslateItemDlg. Edits go to the
// personal translation table of the translation engine and are saved to the personal
// translation file, with its refusals and backups.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CTranslationEngine;
class CTranslateLangString;

inline constexpr int IDD_TRANSLATE = 760;
inline constexpr int IDD_TRANSLATE_ITEM = 761;
inline constexpr int IDC_TRANSLATE_MINE = 2175;
inline constexpr int IDC_TRANSLATE_RECENT = 2176;
inline constexpr int IDC_TRANSLATE_UNTRANSLATED = 1164;
inline constexpr int IDC_TRANSLATE_ALL = 1870;
inline constexpr int IDC_TRANSLATE_FIND = 1165;
inline constexpr int IDC_TRANSLATE_FIND_TEXT = 2178;
inline constexpr int IDC_TRANSLATE_LIST = 2170;
inline constexpr int IDC_TRANSLATE_SAVE = 2157;
inline constexpr int IDC_TRANSLATE_SEND = 2177;
inline constexpr int IDC_TRANSLATE_ITEM_ENGLISH = 2171;
inline constexpr int IDC_TRANSLATE_ITEM_OWN = 2030;
inline constexpr int IDC_TRANSLATE_ITEM_MINE = 1385;
inline constexpr int IDC_TRANSLATE_ITEM_NOTE = 2273;
inline constexpr int IDC_TRANSLATE_ITEM_COPY_ENGLISH = 1544;
inline constexpr int IDC_TRANSLATE_ITEM_COPY_OWN = 1545;

/// The edit dialog of one text.
class CTranslateItemDlg : public CMLDialog {
public:
    CTranslateItemDlg(CTranslationEngine& engine, int nTextId, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    /// Stores the edit as the personal text (an empty edit removes it); a text equal to the
    /// official one is refused with a message. Closes with OK either way.
    void OnOK() override;

private:
    CTranslationEngine& m_engine;
    int m_nTextId;
};

/// The editor's list: a text wider than its column wraps onto more lines of its row (at most
/// kMaxLines, then "..."), so long English texts show whole; rows of one-line texts keep the
/// list's row height.
class CTranslateList : public CListCtrlEx {
public:
    static constexpr int kMaxLines = 8;
    int GetItemHeight(int nItem) const override;
    bool DrawCell(CDC& dc, int nItem, int nCol, const CRect& rc, bool bHighlight) override;
    /// Measures the rows' heights with the paint's font at the columns' widths.
    void FitColumns(const CDC& dc) override;

private:
    /// The lines of the cell's text at its column's width.
    int CellLines(const CDC& dc, int nItem, int nCol) const;
    std::vector<int> m_heights;
    std::vector<int> m_measuredWidths;
    std::uint64_t m_nMeasuredVersion = ~std::uint64_t{0};
    int m_nLineHeight = 16;
};

class CTranslateDlg : public CMLDialog {
public:
    /// save writes the personal translation file (false: it could not be written).
    CTranslateDlg(CTranslationEngine& engine, std::function<bool()> save, CWnd* pParent = nullptr);
    ~CTranslateDlg() override;

    bool OnInitDialog() override;
    /// Asks to save unsaved changes; Cancel keeps the dialog open.
    void OnCancel() override;

    /// Rebuilds the rows for the checked filter.
    void FillList();
    /// The text ids of the rows, in order.
    std::vector<int> GetListedIds() const;
    /// Edits the row's text (what a double click does).
    void EditRow(int nRow);
    CListCtrlEx& GetList() { return m_list; }

private:
    void OnFilterClicked();
    void OnFindFocus();
    void OnSave();
    /// Saves the personal translation file; a failure is shown.
    bool SaveTexts();

    CTranslationEngine& m_engine;
    std::function<bool()> m_save;
    CTranslateList m_list;
    std::vector<std::unique_ptr<CTranslateLangString>> m_rows;
};

/// The ids a filter lists (the rules of the editor's radio buttons); nFilter is the radio's
/// id, search the find text.
std::vector<int> ListTranslationIds(const CTranslationEngine& engine, int nFilter, const std::string& search);
