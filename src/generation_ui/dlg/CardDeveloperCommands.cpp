#include "generation_ui/dlg/CardDeveloperCommands.h"

#include <cstdlib>
#include <ctime>

#include "core/StringUtil.h"
#include "engine/GeneratorDeveloper.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CPrintTextKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "ui/CInputDlg.h"
#include "ui/CProgressDlg.h"

namespace {

/// The duty generator's title text.
constexpr int kCardDeveloperDutyTitle = 3121;

}  // namespace

const std::vector<std::pair<int, std::string>>& GetCardDeveloperCommands() {
    static const std::vector<std::pair<int, std::string>> s_commands = {{0, "Collisions"},
                                                                        {1, "Place the card alone"},
                                                                        {2, "Place the card's room alone"},
                                                                        {3, "Remove lesson texts"},
                                                                        {4, "Optimize points"},
                                                                        {7, "Supervision duties"},
                                                                        {8, "Card id"},
                                                                        {10, "Generate 100 times"}};
    return s_commands;
}

void RunCardDeveloperCommand(int nCommand, CKarta* pKarta, CRok& rok) {
    switch (nCommand) {
    case 0:
        if (pKarta) tyvBox(DescribeCardCollisions(rok, *pKarta), "", MB_OK);
        break;
    case 1:
    case 2:
        if (pKarta) tyvBox(PlaceCardAlone(rok, *pKarta, nCommand == 2) ? "Podarilo sa" : "Nepodarilo sa", "", MB_OK);
        break;
    case 3:
        // The lessons' own card texts go (and are freed).
        for (CHodina* pHodina : rok.m_lstHodiny) pHodina->m_pPrintText.reset();
        rok.SetModified();
        break;
    case 4:
        OptimizeTimetablePoints(rok);
        rok.SetModified();
        break;
    case 7: {
        // The duty generator's progress window ("#3121"), as its own command shows it.
        CProgressDlg progress(kCardDeveloperDutyTitle, nullptr);
        const bool bShown = progress.CreateModelessWithRange(200);
        const double dCost = RunDutyGeneratorOnce(rok, [&] {
            if (!bShown) return;
            progress.StepIt();
            progress.PumpMessages();
        });
        if (bShown) progress.DestroyWindow();
        tyvBox(DoubleToStr(dCost, 6), "", MB_OK);
        rok.SetModified();
        break;
    }
    case 8: {
        std::string value = "0";
        CInputDlg dlg(&value, "Card id");
        if (dlg.DoModal() != IDOK) break;
        const int nId = std::atoi(value.c_str());
        for (CKarta* p : rok.m_lstKarty)
            if (p->GetRecordId() == nId) p->m_strOwnText = std::to_string(nId);
        break;
    }
    case 10: tyvBox(RunRepeatedGenerations(rok, 100, static_cast<int>(std::time(nullptr))), "", MB_OK); break;
    default: break;
    }
}
