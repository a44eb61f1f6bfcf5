// The print filter dialog: the day, week and term entries and the period range it keeps in
// the filter, next to the record kinds.

#include <gtest/gtest.h>

#include <vector>

#include "app/CFilterDlg.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/DialogRunner.h"

namespace {

struct FilterDlgFixture {
    CPuxDoc doc;
    CRok* pRok = nullptr;
    FilterDlgFixture() {
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 2;
        size.nRooms = 1;
        size.nLessons = 0;
        size.nStudents = 0;
        doc.AdoptRok(GenerateSchool(size, &doc));
        pRok = doc.m_pRok;
    }
    int DayEntryIndex(const CObdobie* pEntry) const {
        int i = 0;
        for (const CDen* p : pRok->m_lstDni) {
            if (p == pEntry) return i;
            ++i;
        }
        return -1;
    }
};

}  // namespace

TEST(FilterDialog, ChoosesTheDayAndThePeriodRange) {
    FilterDlgFixture f;
    CFilter filter(f.pRok);
    const CObdobie* pAnyDay = filter.m_pDay;
    ASSERT_NE(pAnyDay, nullptr);
    const int nPeriods = f.pRok->GetPeriodCount();
    ASSERT_GE(nPeriods, 5);

    // Cancel keeps the filter.
    {
        CFilterDlg dlg(f.pRok, &filter);
        QueueCall([&](CDialog& d) {
            const CDialogControl* pDay = d.GetDlgItem(IDC_FILTER_DAY);
            ASSERT_NE(pDay, nullptr);
            EXPECT_EQ(pDay->GetCount(), f.pRok->m_lstDni.GetCount());
            EXPECT_EQ(pDay->GetCurSel(), f.DayEntryIndex(pAnyDay));
            // "From the first", then every period number.
            EXPECT_EQ(d.GetDlgItem(IDC_FILTER_FIRST_PERIOD)->GetCount(), nPeriods + 1);
            EXPECT_EQ(d.GetDlgItem(IDC_FILTER_FIRST_PERIOD)->GetCurSel(), 0);
            EXPECT_EQ(d.GetDlgItem(IDC_FILTER_LAST_PERIOD)->GetCurSel(), 0);
            // A year of one week and one term offers neither.
            EXPECT_EQ(d.GetDlgItem(IDC_FILTER_WEEK)->IsWindowVisible(), f.pRok->GetTyzdenCount() > 1);
            EXPECT_EQ(d.GetDlgItem(IDC_FILTER_TERM)->IsWindowVisible(), f.pRok->GetTermCount() > 1);
        });
        QueueSelect(IDC_FILTER_DAY, f.DayEntryIndex(f.pRok->FindDenByIndex(2)));
        QueueSelect(IDC_FILTER_FIRST_PERIOD, 3);
        QueueClick(IDCANCEL);
        dlg.DoModal();
        EXPECT_EQ(filter.m_pDay, pAnyDay);
        EXPECT_EQ(filter.m_nFirstPeriod, -1);
    }

    // Entry k of a period box is period k - 1; entry 0 is the open end. The year's own first
    // period (1 without the zero period) is kept as the open end.
    struct SCase {
        int nZeroPeriodOff, nFirstEntry, nLastEntry, nFirst, nLast;
    };
    const std::vector<SCase> cases = {
        {1, 0, 0, -1, -1}, {1, 1, 3, -1, 2}, {1, 2, 2, -1, 1}, {0, 2, 2, 1, 1},
        {0, 1, 1, -1, 0},  {1, 4, 3, 3, 2},  // an empty range is kept as chosen
    };
    for (const SCase& c : cases) {
        f.pRok->m_nZeroPeriodOff = c.nZeroPeriodOff;
        CFilterDlg dlg(f.pRok, &filter);
        QueueSelect(IDC_FILTER_DAY, f.DayEntryIndex(f.pRok->FindDenByIndex(2)));
        QueueSelect(IDC_FILTER_FIRST_PERIOD, c.nFirstEntry);
        QueueSelect(IDC_FILTER_LAST_PERIOD, c.nLastEntry);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(filter.m_pDay, f.pRok->FindDenByIndex(2));
        EXPECT_EQ(filter.m_nFirstPeriod, c.nFirst) << c.nZeroPeriodOff << " " << c.nFirstEntry;
        EXPECT_EQ(filter.m_nLastPeriod, c.nLast) << c.nLastEntry;
    }
    EXPECT_EQ(filter.GetDays(), (std::vector<const CObdobie*>{f.pRok->FindDenByIndex(2)}));

    // "All" gives back the first entries of the day and period boxes with the records.
    CFilterDlg dlg(f.pRok, &filter);
    QueueClick(IDC_FILTER_ALL);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(filter.m_pDay, f.pRok->m_lstDni.GetAt(0));
    EXPECT_EQ(filter.m_nFirstPeriod, -1);
    EXPECT_EQ(filter.m_nLastPeriod, -1);
}
