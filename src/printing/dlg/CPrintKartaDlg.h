#pragma once
// The card style dialog: which of a printed card's seven texts (subjects, teachers, classrooms,
// group names, classes, count, time) print, where each sits and the display options, on a
// working copy of the style with a live card beside it. OK copies the working style back
// (refused while no text prints); "set to all" copies chosen parts to every card style of
// the same print kind at once. The print preview opens it on a double click on a card.

#include <array>
#include <memory>

#include "platform/DialogControl.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/render/CTlacRender.h"
#include "ui/CMLDialog.h"

class CPositionCtrl;
class CPuxDoc;

inline constexpr int IDD_PRINT_CARD_STYLE = 423;
inline constexpr int IDD_PRINT_CARD_SET_TO_ALL = 469;
inline constexpr int IDC_CARDSTYLE_DESCRIPTION = 1570;
inline constexpr int IDC_CARDSTYLE_PREVIEW = 1296;
inline constexpr int IDC_CARDSTYLE_SET_TO_ALL = 1631;
inline constexpr int IDC_SETTOALL_TEXTS = 1173;
inline constexpr int IDC_SETTOALL_POSITIONS = 1632;
inline constexpr int IDC_SETTOALL_FONTS = 1633;

/// The controls of one text part: print check box, position, option check box (0: none).
struct SCardStylePart {
    int nCheck;
    const char* pszCheck;
    int nPosition;
    int nOption;
    const char* pszOption;
    int nFont;
};
extern const SCardStylePart kCardStyleParts[CPrintKartaStyle::kParts];

/// The text refusing a style without any printed part.
inline constexpr const char* kCardStyleEmptyText =
    "It is not possible to save this style. You shall pick at least one entry that will be printed on each card.";

class CPrintKartaDlg : public CMLDialog, public IOwnerDrawControl {
public:
    /// Edits the style; the card drawn (when given) shows in the live preview.
    CPrintKartaDlg(CPrintKartaStyle* pStyle, const STlacCardDraw* pCard, CTlacZostava* pReport,
                   CWnd* pParent = nullptr);
    ~CPrintKartaDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    /// Reads the controls into the working style (bSave) or shows it.
    void UpdateStyle(bool bSave);
    /// A part's print check box changed: its position and option follow it.
    void OnPartState(int nPart);
    void OnSetToAll();
    /// The font of a part, asked for at the size it has on the card; its ratio follows.
    void OnFont(int nPart);
    const CPrintKartaStyle& GetWorkingStyle() const { return m_working; }
    CPrintKartaStyle& GetWorkingStyle() { return m_working; }

    /// The live card (the preview control).
    void OnPaint(CDC& dc, const CRect& client) override;

private:
    CPrintKartaStyle* m_pStyle;
    CPrintKartaStyle m_working;
    CTlacZostava* m_pReport;  ///< the document's report of the card (set to all), not owned
    bool m_bHasCard = false;
    STlacCardDraw m_card;
    std::array<std::unique_ptr<CPositionCtrl>, CPrintKartaStyle::kParts> m_positions;  ///< one a part
};

/// Copies the chosen parts of a style to every card style of its print kind in the report.
class CPrintKartaSetToAllDlg : public CMLDialog {
public:
    CPrintKartaSetToAllDlg(const CPrintKartaStyle& source, CTlacZostava* pReport, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    /// The copy itself: texts (print flags and options), positions, fonts.
    static int CopyToStyles(const CPrintKartaStyle& source, CTlacZostava& report, bool bTexts, bool bPositions,
                            bool bFonts);

private:
    const CPrintKartaStyle& m_source;
    CTlacZostava* m_pReport;
};
