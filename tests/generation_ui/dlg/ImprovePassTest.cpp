// An improve pass over the demo's placed timetable (no placement, only the optimisation of
// points), as the improve dialog runs it for either of its choices: the timetable check's
// points, counted afresh over the year before and after, fall and its broken rules are no more
// than before; every card that stood on the timetable still stands there, locked cards where
// they stood, and no card comes on the timetable.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CGenerProgressDlg.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "ui/DialogKitFixture.h"

namespace {

class ImprovePassTest : public DialogKitTest {};

struct SChecked {
    std::int64_t nPoints = -1;
    std::map<std::string, std::size_t> broken;  ///< rule text -> places the check lists
};

SChecked Check(CRok& rok) {
    SChecked out;
    const std::vector<CErrorItemView> items = CheckTimetable(rok, "", 0);
    for (const CErrorItemView& item : items) {
        if (item.GetSettingsKey() == "points") {
            out.nPoints = item.GetValue();
            continue;
        }
        out.broken[item.GetColumnText(23202)] += std::max<std::size_t>(1, item.GetMembers().size());
    }
    return out;
}

TEST_F(ImprovePassTest, APassLowersTheChecksPointsAndKeepsThePlacedCardsPlaced) {
    for (const char* pszChoice : {"", CGenerationCommands::kImproveByRelaxing}) {
        SCOPED_TRACE(std::string("improve choice: '") + pszChoice + "'");
        CPuxDoc doc;
        ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string()))
            << doc.GetLastError();
        CRok& rok = *doc.m_pRok;
        std::vector<bool> placedBefore;
        std::map<CKarta*, int> lockedAt;
        for (CKarta* pKarta : rok.m_lstKarty) {
            placedBefore.push_back(pKarta->IsPlaced());
            if (pKarta->IsLocked() && pKarta->IsPlaced()) lockedAt[pKarta] = pKarta->m_nPeriod * 64 + pKarta->m_nDays;
        }
        const SChecked before = Check(rok);
        ASSERT_GT(before.nPoints, 0);

        SGenerateRequest request;
        request.m_pRok = &rok;
        request.m_strEngineText = std::string(pszChoice) + " m_nEngine_t2=15000 max_vykop_celkom=150";
        request.m_nRunFlags = (rok.m_nGenerMode & kGenerateModeMask) | kGenerateNoPlacement;
        request.m_nThreads = 1;
        Generate(request);

        const SChecked after = Check(rok);
        EXPECT_LT(after.nPoints, before.nPoints);
        for (const auto& [text, nPlaces] : after.broken) {
            const auto it = before.broken.find(text);
            EXPECT_LE(nPlaces, it == before.broken.end() ? 0 : it->second) << text;
        }
        std::size_t i = 0;
        for (CKarta* pKarta : rok.m_lstKarty) EXPECT_EQ(pKarta->IsPlaced(), placedBefore[i++]);
        for (const auto& [pKarta, nAt] : lockedAt) EXPECT_EQ(pKarta->m_nPeriod * 64 + pKarta->m_nDays, nAt);
        doc.OnCloseDocument();
    }
}

}  // namespace
