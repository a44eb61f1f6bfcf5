#pragma once
// The extra rows and columns dialog: up to four extra rows at the bottom and four extra
// columns at the right of a printout's grid, each showing a special content or a property of
// the records of the other direction, with its caption and size (1 to 100; anything else is
// the default size, shown as 10).

#include <array>
#include <string>

#include "ui/CMLDialog.h"

class CRokObject;
class CTlacZostava;

inline constexpr int IDD_PRINT_EXTRA_ITEMS = 715;

/// The controls of one slot (rows 1 to 4, then columns 1 to 4).
struct SExtraItemSlot {
    int nButton, nLabel, nCaption, nSize;
};
extern const SExtraItemSlot kExtraItemSlots[8];

/// The name of a special content (-201 .. -206), empty for any other content.
std::string GetExtraItemTypeName(int nContent);
/// The size stored for a size text: its number when it lies in 1 to 100, else 0.
int ParseExtraItemSize(const std::string& text);

class CTlacZostavaExtraStlpceDlg : public CMLDialog {
public:
    explicit CTlacZostavaExtraStlpceDlg(CTlacZostava* pReport, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// The content of a slot's pick (what the content button's menu gives): -1 clears it.
    void OnPickType(int nSlot, int nContent);
    int GetSlotContent(int nSlot) const { return m_anContent[static_cast<std::size_t>(nSlot)]; }

private:
    void OnTypeButton(int nSlot);
    /// The summary record whose properties a slot offers (rows: the column tables' records).
    CRokObject* SummaryOf(int nSlot) const;
    std::string ContentName(int nSlot, int nContent) const;

    CTlacZostava* m_pReport;
    std::array<int, 8> m_anContent{-1, -1, -1, -1, -1, -1, -1, -1};
};
