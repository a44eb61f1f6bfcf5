// The grid's duty command over the demo: the weights dialog, then on OK the duty generator
// with its progress window; every open duty gets a teacher (a plain count). Cancel runs
// nothing.

#include <gtest/gtest.h>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/DialogRunner.h"
#include "platform/FileUtil.h"
#include "records/CDozor.h"
#include "records/dlg/CDozorGenerDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

class DozorGeneratorRunTest : public DialogKitTest {};

TEST_F(DozorGeneratorRunTest, OkFillsTheDemosDutiesAndCancelRunsNothing) {
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string())) << doc.GetLastError();
    CRok& rok = *doc.m_pRok;
    ASSERT_GT(rok.m_lstDozory.GetCount(), 0);
    for (CDozor* pDozor : rok.m_lstDozory) {
        pDozor->m_bLocked = false;
        pDozor->m_pUcitel = nullptr;
    }
    const auto countFilled = [&rok] {
        int n = 0;
        for (CDozor* pDozor : rok.m_lstDozory) n += pDozor->m_pUcitel ? 1 : 0;
        return n;
    };
    QueueClick(IDCANCEL);
    EXPECT_EQ(RunDozorGenerator(rok), IDCANCEL);
    EXPECT_EQ(countFilled(), 0);

    ClearDialogRuns();
    QueueClick(IDOK);
    EXPECT_EQ(RunDozorGenerator(rok), IDOK);
    EXPECT_EQ(countFilled(), rok.m_lstDozory.GetCount());
    doc.OnCloseDocument();
}

}  // namespace
