#include <gtest/gtest.h>

#include "model/CRok.h"
#include "records/CImportanceObj.h"
#include "students/dlg/CStudentStatisticsDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

using StudentStatisticsDlgTest = DialogKitTest;

TEST_F(StudentStatisticsDlgTest, TheSummaryRowComesFirstThenEachImportance) {
    CRok rok;
    for (int nRows : {0, 2}) {
        rok.m_lstImportance.Clear();
        std::vector<std::unique_ptr<CImportanceObj>> owned;
        for (int i = 0; i < nRows; ++i) {
            owned.push_back(std::make_unique<CImportanceObj>());
            owned.back()->m_nRecordId = i;
            owned.back()->AttachOwner(&rok);
            rok.m_lstImportance.Add(owned.back().get());
        }
        CStudentStatisticsDlg dlg(&rok);
        QueueCall([nRows](CDialog& d) {
            const CReport& grid = static_cast<CStudentStatisticsDlg&>(d).GetGrid();
            ASSERT_EQ(grid.GetItemCount(), nRows + 1);
            ASSERT_EQ(grid.GetColumnCount(), 5);
            EXPECT_EQ(grid.GetReportColumn(1).nID, ImportanceColumnUnplaced);
            EXPECT_EQ(grid.GetColumnHeading(3), ">2");
            // No requests at all: the count alone, without a share.
            EXPECT_EQ(grid.GetItemText(0, 1), "0");
        });
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        rok.m_lstImportance.Clear();
    }
}

}  // namespace
