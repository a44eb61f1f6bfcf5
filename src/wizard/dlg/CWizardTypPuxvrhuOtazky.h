#pragma once
// CWizardTypPuxvrhuOtazky: the timetable-type questions page of the new-timetable wizard and
// of the school settings sheet. Each question of the document's questionnaire that is offered
// stands in a box of its own: its picture, its text, its answers as links (the chosen one
// marked, the box green for yes and grey for no) and, where the question says so, a status
// line against the settings in force with a link to where the setting is made. A click on an
// answer chooses it (a second click on "I don't know" takes it back) and carries the answers
// over into the settings; a click on a settings link runs the question's action.
//
// Every item is also written as the markup text of BuildQuestionMarkup; the list draws the
// item from the question itself in the same layout (picture 64, text 280 wide, answers 100
// wide or 500 for the school type, status 220 wide).

#include <functional>
#include <string>
#include <vector>

#include "platform/DialogControl.h"
#include "wizard/dlg/CPuxSheet.h"

class CPuxDoc;
class CTypPuxvrhuOtazky;

inline constexpr int IDD_WIZARD_QUESTIONS = 30758;
inline constexpr int IDC_QUESTIONS_LIST = 2264;
inline constexpr int IDC_QUESTIONS_INTRO = 1298;
/// Image numbers of the chosen and the unchosen answer's mark.
inline constexpr int kQuestionMarkChosen = 121000;
inline constexpr int kQuestionMarkUnchosen = 122000;

/// The markup of one question's item (see the class comment); texts go in as they are.
std::string BuildQuestionMarkup(const CTypPuxvrhuOtazky& question);
/// The top and bottom colours of a question's box ("#ffffff" while it says nothing).
std::pair<std::string, std::string> QuestionBoxColours(const CTypPuxvrhuOtazky& question);

/// The list of question boxes: drawn from the questions, scrolled, and clicked by tags
/// ("odpoved_<id>_<answer>", "setting_<id>_5").
class CTypeQuestionList : public IOwnerDrawControl {
public:
    /// One item: the question id and its markup.
    struct SItem {
        int m_nId = 0;
        std::string m_strMarkup;
    };
    /// A clickable place of the last layout, in content coordinates.
    struct SHotSpot {
        CRect m_rect;
        std::string m_strTag;
    };

    std::vector<SItem> m_items;
    std::function<const CTypPuxvrhuOtazky*(int)> m_findQuestion;
    std::function<void(const std::string&)> m_onClick;
    std::function<std::string(const std::string&)> m_picturePath;  ///< a question's picture file, "" none

    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;
    bool GetVScrollInfo(CScrollInfo& info) const override;
    void OnVScroll(int nPos) override;
    CSize GetPreferredSize() const override { return {790, 430}; }

    /// Lays the items out for the width (measuring with the context); the hot spots follow.
    int Layout(CDC& dc, int nWidth);
    const std::vector<SHotSpot>& GetHotSpots() const { return m_hotSpots; }
    /// The tag at a point of the control's client area, "" for none.
    std::string TagAt(const CPoint& point) const;

    CDialogControl* m_pControl = nullptr;

private:
    void DrawItem(CDC& dc, const CTypPuxvrhuOtazky& question, int nTop, int nWidth, bool bDraw, int& nHeight);

    std::vector<SHotSpot> m_hotSpots;
    int m_nContentHeight = 0;
    int m_nClientHeight = 0;
    int m_nScroll = 0;
};

class CWizardTypPuxvrhuOtazky : public CPuxPage {
public:
    explicit CWizardTypPuxvrhuOtazky(CPuxDoc& doc);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnAfterActivate() override;

    /// Refills the list: the school types of the location, the order, the questions offered.
    void FillQuestionList();
    /// Rebuilds the markup of every item (items are neither added nor removed, but for those
    /// whose question is gone).
    void RefreshQuestionItems();
    /// A click on a link of the list, by its tag.
    void OnMarkupHyperlinkClick(const std::string& tag);
    /// The action of the question's settings link.
    void RunSettingLink(CTypPuxvrhuOtazky& question);

    const CTypeQuestionList& GetList() const { return m_list; }

private:
    CPuxDoc& m_doc;
    CTypeQuestionList m_list;
};
