#include "wizard/dlg/CWizardTypPuxvrhuOtazky.h"

#include <algorithm>
#include <cstdlib>

#include "document/CPuxDoc.h"
#include "document/CTypPuxvrhuOtazky.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "ui/HelpLinks.h"
#include "ui/SkinImage.h"
#include "wizard/dlg/CPeriodsDlg.h"
#include "wizard/dlg/CWizardTypPuxvrhu.h"

namespace {

constexpr const char* kGreenTop = "#f0FFf0";
constexpr const char* kGreenBottom = "#f5FFf5";
constexpr const char* kGrey = "#f0f0f0";
constexpr const char* kWhite = "#ffffff";

void RegisterQuestionsTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_WIZARD_QUESTIONS;
        t.m_strCaption = "#6501";
        // The list, then the introduction across the page below it (a text before a field
        // would stand as the field's label).
        t.m_controls.push_back({IDC_QUESTIONS_LIST, EControlKind::OwnerDraw});
        t.m_controls.push_back({IDC_QUESTIONS_INTRO, EControlKind::Static, "#4151"});
        RegisterDialogTemplate(t);
        RegisterStringResource(IDS_WIZARD_SCHOOL_TYPE, "#6501");
        return true;
    }();
    (void)bDone;
}

COLORREF ParseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return RGB(255, 255, 255);
    const unsigned long n = std::strtoul(text.c_str() + 1, nullptr, 16);
    return RGB((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
}

}  // namespace

std::pair<std::string, std::string> QuestionBoxColours(const CTypPuxvrhuOtazky& q) {
    const int a = q.m_nAnswer;
    if (q.m_nId == kQuestionSchoolType) return a >= 0 ? std::pair{kGreenTop, kGreenBottom} : std::pair{kWhite, kWhite};
    if (q.m_nId == kQuestionSubjectWord)
        return a == 0 || a == 1 ? std::pair{kGreenTop, kGreenBottom} : std::pair{kWhite, kWhite};
    if (a == 0) return {kGreenTop, kGreenBottom};
    if (a == 1) return {kGrey, kGrey};
    return {kWhite, kWhite};
}

std::string BuildQuestionMarkup(const CTypPuxvrhuOtazky& q) {
    const auto [top, bottom] = QuestionBoxColours(q);
    const std::string id = std::to_string(q.m_nId);
    std::string m;
    m += "<Page>\n\t<Page.Resources>\n";
    m += "\t\t<Style x:Key='hyp' TargetType='Hyperlink'><Setter Property='TextDecorations' Value=''/></Style>\n";
    m += "\t\t<Style x:Key='hyp_text' TargetType='Hyperlink'><Style.Triggers><Trigger Property='IsMouseOver' "
         "Value='True'><Setter Property='TextDecorations' Value='Underline'/></Trigger></Style.Triggers>"
         "<Setter Property='TextDecorations' Value=''/></Style>\n";
    m += "\t\t<LinearGradientBrush x:Key='FolderBrush' StartPoint='0, 0' EndPoint='0,1'><GradientStop Color='" +
         std::string(top) + "' Offset='0'/><GradientStop Color='" + std::string(bottom) +
         "' Offset='1'/></LinearGradientBrush>\n";
    m += "\t</Page.Resources>\n";
    m += "\t<Border Background='{StaticResource FolderBrush}' BorderThickness='1' BorderBrush='#e2e2e2' "
         "Margin='3,3,3,3' Padding='10,5,10,5'>\n";
    m += "\t\t<StackPanel VerticalAlignment='Center' Orientation='Horizontal' HorizontalAlignment='Left'>\n";
    m += "\t\t\t<Image Width='64' Height='64' VerticalAlignment='Center' Source='" + id + "'/>\n";
    m += "\t\t\t<StackPanel Orientation='Horizontal' HorizontalAlignment='Left'>\n";
    m += "\t\t\t\t<TextBlock Margin='30,8,0,0' VerticalAlignment='Top' Width='280' TextWrapping='Wrap'><Run>\t" +
         q.m_strText + "\t</Run></TextBlock>\n";
    m += "\t\t\t\t<StackPanel Orientation='Vertical' HorizontalAlignment='Left'>\n";
    const char* width = q.m_nId == kQuestionSchoolType ? "500" : "100";
    for (int i = 0; i < CTypPuxvrhuOtazky::kAnswers; ++i) {
        const std::string& answer = q.m_answers[static_cast<std::size_t>(i)];
        if (answer.empty()) continue;
        const int nMark = i == q.m_nAnswer ? kQuestionMarkChosen : kQuestionMarkUnchosen;
        m += "\t\t\t\t\t<StackPanel Orientation='Horizontal'><Image Margin='5,0,0,0' Height='20' Width='16' "
             "VerticalAlignment='Center' Source='" +
             std::to_string(nMark) +
             "'/><TextBlock Height='20' VerticalAlignment='Center' HorizontalAlignment='Left' "
             "Width='" +
             width + "' Margin='1,4,0,0'><Hyperlink Style='{StaticResource hyp_text}' Tag='odpoved_" + id + "_" +
             std::to_string(i) + "'>" + answer + "</Hyperlink></TextBlock></StackPanel>\n";
    }
    m += "\t\t\t\t</StackPanel>\n";
    std::string status, link, colour;
    if (q.GetStatus(status, link, colour)) {
        m += "\t\t\t\t<StackPanel VerticalAlignment='Top' Orientation='Vertical'>\n";
        m += "\t\t\t\t\t<TextBlock Width = '220' Margin='0,8,0,0' TextWrapping='Wrap'><Run>\t" + status +
             "\t</Run></TextBlock>\n";
        m += "\t\t\t\t\t<TextBlock Width = '220' TextWrapping='Wrap'><Hyperlink Foreground='" + colour +
             "' Style='{StaticResource hyp}' Tag='setting_" + id + "_5'><Run>\t" + link +
             "\t</Run></Hyperlink></TextBlock>\n";
        m += "\t\t\t\t</StackPanel>\n";
    }
    m += "\t\t\t</StackPanel>\n\t\t</StackPanel>\n\t</Border>\n</Page>";
    return m;
}

// --- the list -------------------------------------------------------------------------------

namespace {

constexpr int kBoxMargin = 3;
constexpr int kPadX = 10;
constexpr int kPadY = 5;
constexpr int kPicture = 64;
constexpr int kTextGap = 30;
constexpr int kTextWidth = 280;
constexpr int kAnswerRow = 20;
constexpr int kStatusWidth = 220;

}  // namespace

void CTypeQuestionList::DrawItem(CDC& dc, const CTypPuxvrhuOtazky& q, int nTop, int nWidth, bool bDraw, int& nHeight) {
    const int x0 = kBoxMargin + kPadX;
    const int y0 = nTop + kBoxMargin + kPadY;
    // The question's text.
    const int xText = x0 + kPicture + kTextGap;
    CRect text(xText, y0 + 8, xText + kTextWidth, y0 + 8);
    dc.DrawText(q.m_strText, text, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    int nInner = std::max(kPicture, text.bottom - y0);
    // The answers, one row each.
    const int xAnswers = xText + kTextWidth + 10;
    const int nAnswerWidth = q.m_nId == kQuestionSchoolType ? 500 : 100;
    struct SPlaced {
        CRect rect;
        int nIndex;
    };
    std::vector<SPlaced> answers;
    int yAnswer = y0;
    for (int i = 0; i < CTypPuxvrhuOtazky::kAnswers; ++i)
        if (!q.m_answers[static_cast<std::size_t>(i)].empty()) {
            answers.push_back({CRect(xAnswers, yAnswer, xAnswers + 22 + nAnswerWidth, yAnswer + kAnswerRow), i});
            yAnswer += kAnswerRow;
        }
    nInner = std::max(nInner, yAnswer - y0);
    // The status block.
    std::string status, link, colour;
    const bool bStatus = q.GetStatus(status, link, colour);
    const int xStatus = xAnswers + 22 + nAnswerWidth + 10;
    CRect statusRect(xStatus, y0 + 8, xStatus + kStatusWidth, y0 + 8);
    CRect linkRect = statusRect;
    if (bStatus) {
        if (!status.empty()) dc.DrawText(status, statusRect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        linkRect = CRect(xStatus, statusRect.bottom + 2, xStatus + kStatusWidth, statusRect.bottom + 2);
        if (!link.empty()) dc.DrawText(link, linkRect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        nInner = std::max(nInner, linkRect.bottom - y0);
    }
    nHeight = nInner + 2 * kPadY + 2 * kBoxMargin;
    const CRect box(kBoxMargin, nTop + kBoxMargin, std::max(kBoxMargin + 1, nWidth - kBoxMargin),
                    nTop + nHeight - kBoxMargin);
    for (const SPlaced& a : answers)
        m_hotSpots.push_back({a.rect, "odpoved_" + std::to_string(q.m_nId) + "_" + std::to_string(a.nIndex)});
    if (bStatus && !link.empty()) m_hotSpots.push_back({linkRect, "setting_" + std::to_string(q.m_nId) + "_5"});
    if (!bDraw) return;

    const auto [top, bottom] = QuestionBoxColours(q);
    dc.FillGradientRect(box, ParseColour(top), ParseColour(bottom), GRADIENT_FILL_RECT_V);
    CPen border(PS_SOLID, 1, RGB(0xe2, 0xe2, 0xe2));
    const CPen* pOldPen = dc.SelectObject(&border);
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right - 1, box.top);
    dc.LineTo(box.right - 1, box.bottom - 1);
    dc.LineTo(box.left, box.bottom - 1);
    dc.LineTo(box.left, box.top);
    dc.SelectObject(pOldPen);
    if (m_picturePath)
        if (const std::string path = m_picturePath(q.m_nId == kQuestionSchoolType ? "home" : q.m_strPicture);
            !path.empty())
            dc.DrawPicture(path, CRect(x0, y0, x0 + kPicture, y0 + kPicture), true, false);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(q.m_strText, text, DT_WORDBREAK | DT_NOPREFIX);
    for (const SPlaced& a : answers) {
        // The answer's mark: a ring, filled for the chosen answer.
        const bool bChosen = a.nIndex == q.m_nAnswer;
        const int cx = a.rect.left + 5 + 8, cy = a.rect.top + kAnswerRow / 2;
        CBrush fill(bChosen ? RGB(0x2e, 0x8b, 0x57) : RGB(255, 255, 255));
        CPen ring(PS_SOLID, 1, bChosen ? RGB(0x2e, 0x8b, 0x57) : RGB(0x80, 0x80, 0x80));
        const CBrush* pOldBrush = dc.SelectObject(&fill);
        pOldPen = dc.SelectObject(&ring);
        CPoint points[12];
        for (int k = 0; k < 12; ++k) {
            static constexpr int kX[12] = {0, 3, 5, 6, 5, 3, 0, -3, -5, -6, -5, -3};
            static constexpr int kY[12] = {-6, -5, -3, 0, 3, 5, 6, 5, 3, 0, -3, -5};
            points[k] = CPoint(cx + kX[k], cy + kY[k]);
        }
        dc.Polygon(points, 12);
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldPen);
        dc.SetTextColor(bChosen ? RGB(0, 0x64, 0) : RGB(0, 0, 0xCC));
        dc.DrawText(q.m_answers[static_cast<std::size_t>(a.nIndex)],
                    CRect(a.rect.left + 22, a.rect.top, a.rect.right, a.rect.bottom),
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (bStatus) {
        dc.SetTextColor(RGB(0x40, 0x40, 0x40));
        if (!status.empty()) dc.DrawText(status, statusRect, DT_WORDBREAK | DT_NOPREFIX);
        dc.SetTextColor(ParseColour(colour));
        if (!link.empty()) dc.DrawText(link, linkRect, DT_WORDBREAK | DT_NOPREFIX);
    }
}

int CTypeQuestionList::Layout(CDC& dc, int nWidth) {
    m_hotSpots.clear();
    int y = 0;
    for (const SItem& item : m_items) {
        const CTypPuxvrhuOtazky* q = m_findQuestion ? m_findQuestion(item.m_nId) : nullptr;
        if (!q) continue;
        int nHeight = 0;
        DrawItem(dc, *q, y, nWidth, false, nHeight);
        y += nHeight;
    }
    m_nContentHeight = y;
    return y;
}

void CTypeQuestionList::OnPaint(CDC& dc, const CRect& client) {
    dc.FillSolidRect(client, RGB(255, 255, 255));
    m_nClientHeight = client.Height();
    Layout(dc, client.Width());
    m_nScroll = std::clamp(m_nScroll, 0, std::max(0, m_nContentHeight - m_nClientHeight));
    m_hotSpots.clear();
    int y = -m_nScroll;
    for (const SItem& item : m_items) {
        const CTypPuxvrhuOtazky* q = m_findQuestion ? m_findQuestion(item.m_nId) : nullptr;
        if (!q) continue;
        int nHeight = 0;
        DrawItem(dc, *q, y, client.Width(), y < client.bottom, nHeight);
        y += nHeight;
    }
}

std::string CTypeQuestionList::TagAt(const CPoint& point) const {
    for (const SHotSpot& spot : m_hotSpots)
        if (spot.m_rect.PtInRect(point)) return spot.m_strTag;
    return {};
}

bool CTypeQuestionList::OnMouse(const CControlMouseEvent& event) {
    if (event.m_kind == EMouseEvent::MouseWheel) {
        OnVScroll(m_nScroll - event.m_nWheelDelta / 120 * 40);
        return true;
    }
    if (event.m_kind != EMouseEvent::LButtonUp) return false;
    const std::string tag = TagAt(event.m_point);
    if (!tag.empty() && m_onClick) m_onClick(tag);
    return true;
}

bool CTypeQuestionList::GetVScrollInfo(CScrollInfo& info) const {
    if (m_nContentHeight <= m_nClientHeight || m_nClientHeight <= 0) return false;
    info.m_nMin = 0;
    info.m_nMax = m_nContentHeight;
    info.m_nPage = m_nClientHeight;
    info.m_nPos = m_nScroll;
    return true;
}

void CTypeQuestionList::OnVScroll(int nPos) {
    m_nScroll = std::clamp(nPos, 0, std::max(0, m_nContentHeight - m_nClientHeight));
    if (m_pControl) m_pControl->Invalidate();
}

// --- the page -------------------------------------------------------------------------------

CWizardTypPuxvrhuOtazky::CWizardTypPuxvrhuOtazky(CPuxDoc& doc)
    : CPuxPage(IDD_WIZARD_QUESTIONS, IDS_WIZARD_SCHOOL_TYPE, kPuxPageTimetableType), m_doc(doc) {
    RegisterQuestionsTemplate();
    m_list.m_findQuestion = [this](int nId) { return m_doc.FindTypeQuestion(nId); };
    m_list.m_onClick = [this](const std::string& tag) { OnMarkupHyperlinkClick(tag); };
    m_list.m_picturePath = [](const std::string& name) { return ResolveSkinImage(name, 64); };
}

bool CWizardTypPuxvrhuOtazky::OnInitDialog() {
    CPuxPage::OnInitDialog();
    if (!m_list.m_pControl && SubclassDlgItem(IDC_QUESTIONS_LIST, &m_list))
        m_list.m_pControl = GetDlgItem(IDC_QUESTIONS_LIST);
    FillQuestionList();
    GotoDlgCtrl(IDC_QUESTIONS_LIST);
    return true;
}

bool CWizardTypPuxvrhuOtazky::OnSetActive() {
    if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->m_pCurrentPage = this;
    FillQuestionList();
    CPuxPage::OnSetActive();
    GotoDlgCtrl(IDC_QUESTIONS_LIST);
    return true;
}

void CWizardTypPuxvrhuOtazky::OnAfterActivate() {
    // In place of the base: the list again and the focus on it; the sheet's hook still runs, so
    // that Back from the lists hides their buttons again.
    FillQuestionList();
    if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->OnPageActivated();
    GotoDlgCtrl(IDC_QUESTIONS_LIST);
}

void CWizardTypPuxvrhuOtazky::FillQuestionList() {
    m_list.m_items.clear();
    // In the interface's language now: it may have changed since the timetable was opened.
    m_doc.TranslateTypeQuestions();
    m_doc.UpdateSchoolTypeQuestion();
    // The German interface puts the buildings, the weeks, the classes' gaps and the arrival
    // for the second period first.
    const bool bPriority = GetPuxDocEnvironment().m_LanguageCode && GetPuxDocEnvironment().m_LanguageCode() == "DE";
    m_doc.OrderTypeQuestions(
        bPriority ? std::vector<int>{kQuestionBuildings, kQuestionWeeks, kQuestionClassGaps, kQuestionSecondPeriod}
                  : std::vector<int>{});
    for (CObject* p : m_doc.m_QuestionAnswers) {
        const auto* q = static_cast<const CTypPuxvrhuOtazky*>(p);
        if (q->m_bShown && q->IsApplicable()) m_list.m_items.push_back({q->m_nId, BuildQuestionMarkup(*q)});
    }
    if (m_list.m_pControl) m_list.m_pControl->Invalidate();
}

void CWizardTypPuxvrhuOtazky::RefreshQuestionItems() {
    std::erase_if(m_list.m_items, [this](const CTypeQuestionList::SItem& item) {
        return m_doc.FindTypeQuestion(item.m_nId) == nullptr;
    });
    for (CTypeQuestionList::SItem& item : m_list.m_items)
        item.m_strMarkup = BuildQuestionMarkup(*m_doc.FindTypeQuestion(item.m_nId));
    if (m_list.m_pControl) m_list.m_pControl->Invalidate();
}

void CWizardTypPuxvrhuOtazky::OnMarkupHyperlinkClick(const std::string& tag) {
    if (tag.size() < 8) return;
    const int nId = std::atoi(tag.c_str() + 8);
    CTypPuxvrhuOtazky* q = m_doc.FindTypeQuestion(nId);
    if (!q) return;
    if (tag.compare(0, 7, "odpoved") == 0) {
        const int nAnswer = tag.back() - '0';
        q->m_nAnswer = nAnswer == q->m_nAnswer && nAnswer == 2 ? -1 : nAnswer;
        m_doc.SetModifiedFlag(true);
        m_doc.ApplyTypeAnswers();
        RefreshQuestionItems();
    } else if (tag.compare(0, 7, "setting") == 0) {
        RunSettingLink(*q);
        RefreshQuestionItems();
    }
}

void CWizardTypPuxvrhuOtazky::RunSettingLink(CTypPuxvrhuOtazky& q) {
    CRok* pRok = m_doc.m_pRok;
    const int a = q.m_nAnswer;
    auto generatorSettings = [this] {
        CGenerParamDlg dlg(m_doc.m_pRok, &m_doc);
        if (dlg.DoModal() == IDOK) m_doc.SetModifiedFlag(true);
    };
    switch (q.m_nId) {
    case kQuestionZeroPeriod:
        if (a == 0 || a == 1) {
            if (pRok->IsZeroPeriodOff()) {
                if (tyvBox(TranslateText("#4142"), "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
                    pRok->EnableZeroPeriod(true);
                    pRok->m_bAllowZeroPeriod = true;
                    m_doc.SetModifiedFlag(true);
                    m_doc.UpdateAllViews(12);
                }
            } else if (tyvBox(TranslateText("#4141"), "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
                pRok->EnableZeroPeriod(false);
                m_doc.SetModifiedFlag(true);
                m_doc.UpdateAllViews(12);
            }
        } else if (a == 2) {
            generatorSettings();
        }
        break;
    case kQuestionConsecutive:
    case kQuestionTeacherGaps: generatorSettings(); break;
    case kQuestionGroups: OpenHelpLink("?Student_based_timetable"); break;
    case kQuestionClasses: OpenHelpLink("?classes_gradelevels"); break;
    case kQuestionShifts: OpenHelpLink("?shifts"); break;
    case kQuestionElectives: OpenHelpLink("?student_options"); break;
    case kQuestionSamePeriod: OpenHelpLink("?lesson_same_period"); break;
    case kQuestionSecondPeriod:
        if (a == 0) OpenHelpLink("?arrival_second_period");
        break;
    case kQuestionTwoPlusOne:
        if (a == 0) OpenHelpLink("?verification-CPodmVztahRovnomerne");
        break;
    case kQuestionClassGaps:
        if (a == 0) {
            if (tyvBox(TranslateText("#4143"), "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
                for (CTrieda* p : pRok->m_lstTriedy)
                    if (p->m_nManualnyBlok < 2) p->m_nManualnyBlok = 2;
                m_doc.SetModifiedFlag(true);
            }
        } else {
            for (CTrieda* p : pRok->m_lstTriedy)
                if (p->m_nManualnyBlok == 2) p->m_nManualnyBlok = 0;
            m_doc.SetModifiedFlag(true);
        }
        break;
    case kQuestionWeeks:
        if (pRok->ShowTyzdenDefDialog()) NoteYearDefinitionsChanged(m_doc);
        break;
    case kQuestionTerms:
        if (pRok->ShowTermDefDialog()) NoteYearDefinitionsChanged(m_doc);
        break;
    case kQuestionSaturday:
        if (pRok->ShowDenDefDialog()) NoteYearDefinitionsChanged(m_doc);
        break;
    default:
        // The buildings have no dialog of their own in this build; their link does nothing.
        break;
    }
}
