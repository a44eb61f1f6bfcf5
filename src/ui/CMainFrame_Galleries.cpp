// CMainFrame: the view, term, week and day galleries of the open school year.

#include "core/CFastObList.h"
#include "model/CRok.h"
#include "records/CPohlad.h"
#include "ui/CMainFrame.h"

namespace {

// Fills the ribbon's galleries and drop-downs from the open school year or from lists the caller
// passes, and shows or hides the two print tabs. Each filler finds its control by id in m_model,
// builds new items whose command ids run on from a first id, and swaps them in; a control the
// ribbon lacks is skipped. FillDocumentGalleries and FillPrintGallery change only the model, so
// their callers must pass it on afterwards. The public methods here therefore edit first, call
// PushModel next and select a tab last.
constexpr int kViewsGallery = 42502, kTermsGallery = 42707, kWeeksGallery = 42708, kDaysGallery = 42709;
constexpr int kViewsFirstId = 35790, kTermsFirstId = 37969, kWeeksFirstId = 38801, kDaysFirstId = 40284;

/// The picture name of a record's picture file ("teacher_32.png" gives "teacher").
std::string GalleryPictureName(std::string file) {
    // The folder goes first, so that an underscore or dot in a folder name cannot cut the result
    // short.
    if (const std::size_t at = file.rfind('/'); at != std::string::npos) file.erase(0, at + 1);
    if (const std::size_t at = file.rfind('_'); at != std::string::npos) file.erase(at);
    // Matters for names without a size part: "teacher.png" has no underscore and still gives
    // "teacher".
    if (const std::size_t at = file.rfind('.'); at != std::string::npos) file.erase(at);
    return file;
}

/// Replaces the gallery's record items (those before its first label) with the new ones;
/// the label and the commands after it stay.
void GallerySetItems(SRibbonControl& gallery, std::vector<SRibbonControl> items) {
    // A gallery without a label loses all its old items. New items must not be labels themselves,
    // or the next refill would stop at them and keep stale records.
    auto it = gallery.m_items.begin();
    while (it != gallery.m_items.end() && it->m_kind != ERibbonControlKind::Label) ++it;
    // The tail is copied before the assignment below, which invalidates the iterator.
    items.insert(items.end(), it, gallery.m_items.end());
    gallery.m_items = std::move(items);
}

}  // namespace

void CMainFrame::FillDocumentGalleries() {
    // These pointers lead into m_model, so the model must not be rebuilt while they are in use.
    SRibbonControl* pViews = CRibbonLayout::FindControl(m_model, kViewsGallery);
    SRibbonControl* pTerms = CRibbonLayout::FindControl(m_model, kTermsGallery);
    SRibbonControl* pWeeks = CRibbonLayout::FindControl(m_model, kWeeksGallery);
    SRibbonControl* pDays = CRibbonLayout::FindControl(m_model, kDaysGallery);
    const auto item = [this](int nId, const std::string& caption, const std::string& picture, bool bCurrent) {
        SRibbonControl control;
        control.m_nId = nId;
        control.m_strCaption = caption;
        control.m_bChecked = bCurrent;
        m_icons.LoadCommandIconSet(picture, control.m_icons);
        return control;
    };
    if (pViews) {
        std::vector<SRibbonControl> items;
        // Without a school year the list stays empty, which clears the old records from the
        // gallery.
        if (m_pRok)
            for (int i = 0; i < m_pRok->m_lstPohlady.GetCount(); ++i) {
                const CPohlad* pPohlad = m_pRok->m_lstPohlady.GetAt(i);
                if (!pPohlad->IsAvailable()) continue;
                // The id counts places in the full list, including skipped views: if the second of
                // three is unavailable, the ids are 35790 and 35792. The command can then find its
                // record by subtracting the first id.
                items.push_back(item(kViewsFirstId + i, pPohlad->GetName(),
                                     GalleryPictureName(pPohlad->GetPictureFile()),
                                     pPohlad == m_pRok->GetCurrentPohlad()));
            }
        GallerySetItems(*pViews, std::move(items));
        pViews->m_bVisible = m_pRok != nullptr;
    }
    struct SCalendarGallery {
        SRibbonControl* pGallery;
        int nKind;
        int nFirstId;
        const char* pszPicture;
    };
    for (const SCalendarGallery& g : {SCalendarGallery{pTerms, ObdobieTerms, kTermsFirstId, "schedule"},
                                      SCalendarGallery{pWeeks, ObdobieWeeks, kWeeksFirstId, "weeks"},
                                      SCalendarGallery{pDays, ObdobieDays, kDaysFirstId, "dayinTimeTable"}}) {
        if (!g.pGallery) continue;
        std::vector<SRibbonControl> items;
        const CFastObList* pList = m_pRok ? m_pRok->GetObdobieList(g.nKind) : nullptr;
        const CObdobie* pCurrent = m_pRok ? m_pRok->GetCurrentObdobie(g.nKind) : nullptr;
        // A null list gives no items, so closing the year also empties these galleries.
        for (int i = 0; pList && i < pList->GetCount(); ++i) {
            const auto* pEntry = DynamicDowncast<CObdobie>(pList->GetAt(i));
            // A skipped entry still uses up its number, as with the views.
            if (!pEntry) continue;
            const std::string caption = pEntry->GetName().empty() ? pEntry->GetShortName() : pEntry->GetName();
            // No current entry: the one that stands for all of them is shown.
            const bool bCurrent = pCurrent ? pEntry == pCurrent : pEntry->m_nTyp == ObdobieAll;
            items.push_back(item(g.nFirstId + i, caption, g.pszPicture, bCurrent));
        }
        GallerySetItems(*g.pGallery, std::move(items));
        // Terms and weeks need more than one entry to offer a choice; days follow the year's own
        // flag. Testing bVisible first also keeps a null m_pRok from being read.
        bool bVisible = m_pRok != nullptr;
        if (bVisible && g.nKind == ObdobieTerms) bVisible = m_pRok->GetTermCount() > 1;
        if (bVisible && g.nKind == ObdobieWeeks) bVisible = m_pRok->GetTyzdenCount() > 1;
        if (bVisible && g.nKind == ObdobieDays) bVisible = m_pRok->m_bDayGallery;
        g.pGallery->m_bVisible = bVisible;
    }
}

void CMainFrame::FillPrintGallery(int nGallery, int nFirstId, int nMaxCount,
                                  const std::vector<SPrintGalleryEntry>& entries) {
    SRibbonControl* pGallery = CRibbonLayout::FindControl(m_model, nGallery);
    if (!pGallery) return;
    std::vector<SRibbonControl> items;
    // Entries past the limit are dropped. The limit keeps id ranges apart: 20 substitution reports
    // take 46700 to 46719, and the intervals start at 46720.
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(nMaxCount); ++i) {
        SRibbonControl control;
        control.m_nId = nFirstId + static_cast<int>(i);
        control.m_strCaption = entries[i].m_strCaption;
        control.m_bChecked = entries[i].m_bCurrent;
        m_icons.LoadCommandIconSet(entries[i].m_strPicture, control.m_icons);
        // Tests the icons actually loaded, so a name that yields no picture gets the printer as
        // well.
        if (control.m_icons.empty()) m_icons.LoadCommandIconSet("printer", control.m_icons);
        items.push_back(std::move(control));
    }
    GallerySetItems(*pGallery, std::move(items));
}

void CMainFrame::UpdatePrintTab(bool bShow, const std::vector<SPrintGalleryEntry>& reports) {
    constexpr int kPrintTab = 2036, kFirstTab = 1952, kPreviewGroup = 42715, kReportsGallery = 42710;
    for (SRibbonTab& tab : m_model.m_tabs) {
        if (tab.m_nId == kPrintTab) tab.m_bVisible = bShow;
        if (tab.m_nId != kFirstTab) continue;
        // The substitution ribbon's first tab uses the same group id, so the group is changed only
        // inside this tab.
        for (SRibbonGroup& group : tab.m_groups)
            if (group.m_nId == kPreviewGroup) group.m_bVisible = bShow;
    }
    // Runs when hiding too, so the gallery then holds whatever list the caller passed, and an
    // empty one clears it.
    FillPrintGallery(kReportsGallery, kPrintReportFirstId, kPrintReportMaxCount, reports);
    PushModel();
    // Comes after the push, so the host has the tab's new visibility before it is asked to select
    // it.
    if (m_pHost) m_pHost->SelectTab(bShow ? kPrintTab : kFirstTab);
}

bool CMainFrame::IsPrintTabShown() const {
    for (const SRibbonTab& tab : m_model.m_tabs)
        if (tab.m_nId == 2036) return tab.m_bVisible;
    // A ribbon without this tab counts as not showing it.
    return false;
}

void CMainFrame::ShowSubstitutionPrintTab(bool bShow, const std::vector<SPrintGalleryEntry>& reports,
                                          const std::vector<SPrintGalleryEntry>& intervals) {
    constexpr int kSubstPrintTab = 2184, kSubstFirstTab = 2179, kPreviewGroup = 42715;
    constexpr int kReportsGallery = 42746, kIntervalsGallery = 42748;
    for (SRibbonTab& tab : m_model.m_tabs) {
        if (tab.m_nId == kSubstPrintTab) tab.m_bVisible = bShow;
        if (tab.m_nId != kSubstFirstTab) continue;
        for (SRibbonGroup& group : tab.m_groups)
            if (group.m_nId == kPreviewGroup) group.m_bVisible = bShow;
    }
    // When hiding, the lists are ignored and both galleries keep their last entries, unlike in
    // UpdatePrintTab.
    if (bShow) {
        FillPrintGallery(kReportsGallery, kSuplReportFirstId, kSuplGalleryMaxCount, reports);
        FillPrintGallery(kIntervalsGallery, kSuplIntervalFirstId, kSuplGalleryMaxCount, intervals);
    }
    PushModel();
    if (m_pHost) m_pHost->SelectTab(bShow ? kSubstPrintTab : kSubstFirstTab);
}

void CMainFrame::SetSubstitutionObjectLists(const std::array<std::vector<std::string>, 3>& lists) {
    constexpr int kFirstId = 42752;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        SRibbonControl* pPopup = CRibbonLayout::FindControl(m_model, 2221 + static_cast<int>(k));
        if (!pPopup) continue;
        // Clears everything, labels included, whereas GallerySetItems keeps the part from the
        // first label on.
        pPopup->m_items.clear();
        // The bound of 1000 keeps a list below the next one's ids: list 0 ends at 43751 and list 1
        // starts at 43752.
        for (std::size_t i = 0; i < lists[k].size() && i < 1000; ++i) {
            if (lists[k][i].empty()) continue;
            SRibbonControl entry;
            // Uses the place in the caller's list, so empty names leave gaps: entry 5 of list 1 is
            // 42752 + 1000 + 5 = 43757, whatever was left out before it.
            entry.m_nId = kFirstId + 1000 * static_cast<int>(k) + static_cast<int>(i);
            entry.m_strCaption = lists[k][i];
            pPopup->m_items.push_back(std::move(entry));
        }
    }
    PushModel();
}

void CMainFrame::RefreshDocumentGalleries() {
    // Kept apart from the push because ApplyLook also refills the galleries but shows the model
    // through SetFontSize.
    FillDocumentGalleries();
    PushModel();
}
