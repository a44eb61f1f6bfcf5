/*
 * Carries out the developer commands that the timetable grid offers for a card.
 * RunCardDeveloperCommand dispatches on the command number, works straight on the year it is given
 * and shows outcomes in message boxes. Command 9 is split in two: the dispatcher asks the question
 * and reads the file, and ApplyCardInfoXml parses the text and changes the cards, so that part
 * also runs without a window or a file. The numbers in the command table must agree with the cases
 * of the switch.
 */
#include "generation_ui/dlg/CardDeveloperCommands.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/StringUtil.h"
#include "core/XMLNode.h"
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

/// A number as "%i" reads it: decimal, hexadecimal after "0x", octal after "0"; 0 when none.
long CardInfoNumber(const std::string& strText) {
    // Base 0 lets strtol choose the base from the prefix: "31" and "0x1F" both give 31, while
    // "010" gives 8. Reading stops at the first character that does not fit, so "12abc" gives 12.
    std::string text = strText;
    TrimSpaces(text);
    return text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 0);
}

}  // namespace

// The titles are paired with the numbers the switch below understands, so an entry can be moved
// but not renumbered alone. 5 and 6 are left out because they have no case there.
const std::vector<std::pair<int, std::string>>& GetCardDeveloperCommands() {
    static const std::vector<std::pair<int, std::string>> s_commands = {{0, "Collisions"},
                                                                        {1, "Place the card alone"},
                                                                        {2, "Place the card's room alone"},
                                                                        {3, "Remove lesson texts"},
                                                                        {4, "Optimize points"},
                                                                        {7, "Supervision duties"},
                                                                        {8, "Card id"},
                                                                        {9, "Card texts and colours from cardinfo.xml"},
                                                                        {10, "Generate 100 times"}};
    return s_commands;
}

int ApplyCardInfoXml(CRok& rok, const std::string& strXml, bool bSecondary) {
    if (strXml.empty()) return 0;
    const std::unique_ptr<XMLNode> pRoot = XMLNode::Parse(strXml);
    if (!pRoot) return 0;
    // An entry's id is a place in the card list, not a record id, so the list is copied once into
    // a vector that can be indexed. The ids hold only as long as the order of the cards is
    // unchanged.
    std::vector<CKarta*> cards;
    for (CKarta* p : rok.m_lstKarty) cards.push_back(p);
    int nChanged = 0;
    for (int i = 0; i < pRoot->GetChildCount(); ++i) {
        const XMLNode* pCard = pRoot->GetChild(i);
        if (!pCard || pCard->GetName() != "card") continue;
        const long nId = CardInfoNumber(pCard->GetChildValue("id"));
        // With 40 cards the ids 0 to 39 are accepted; other entries are skipped and not counted.
        if (nId < 0 || nId >= static_cast<long>(cards.size())) continue;
        CKarta* pKarta = cards[static_cast<std::size_t>(nId)];
        pKarta->m_strOwnText = pCard->GetChildValue("text");
        const int nColour = static_cast<int>(CardInfoNumber(pCard->GetChildValue("color")));
        (bSecondary ? pKarta->m_nOwnColour2 : pKarta->m_nOwnColour) = nColour;
        // Counts applied entries: when two name the same card, both count and the later one's text
        // and colour remain.
        ++nChanged;
    }
    return nChanged;
}

// Only commands 0, 1 and 2 use pKarta and do nothing when it is null; the others work on the whole
// year.
void RunCardDeveloperCommand(int nCommand, CKarta* pKarta, CRok& rok, const std::string& strDocumentPath) {
    switch (nCommand) {
    case 0:
        if (pKarta) tyvBox(DescribeCardCollisions(rok, *pKarta), "", MB_OK);
        break;
    case 1:
    case 2:
        if (pKarta) {
            // One call serves both commands; the last argument is true for command 2, the room
            // variant. The year is marked modified only after a success.
            const bool bPlaced = PlaceCardAlone(rok, *pKarta, nCommand == 2);
            if (bPlaced) rok.SetModified();
            tyvBox(bPlaced ? "Podarilo sa" : "Nepodarilo sa", "", MB_OK);
        }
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
        // The generator runs even if the progress window could not be created; the callback then
        // returns at once and the cost is still shown.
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
    // Writes the entered number as own text on the cards whose record id equals it, which makes
    // them visible in the grid. Input that is not a number reads as 0.
    case 8: {
        std::string value = "0";
        CInputDlg dlg(&value, "Card id");
        if (dlg.DoModal() != IDOK) break;
        const int nId = std::atoi(value.c_str());
        for (CKarta* p : rok.m_lstKarty)
            if (p->GetRecordId() == nId) p->m_strOwnText = std::to_string(nId);
        break;
    }
    case 9: {
        const bool bSecondary = tyvBox("Secondary color?", "", MB_YESNO) == IDYES;
        if (strDocumentPath.empty()) break;
        // The file is looked for in the folder of the document, so a document without a path ends
        // the command before this.
        std::ifstream in(std::filesystem::path(strDocumentPath).parent_path() / "cardinfo.xml", std::ios::binary);
        if (!in) break;  // nothing to do without the file
        std::ostringstream text;
        text << in.rdbuf();
        ApplyCardInfoXml(rok, text.str(), bSecondary);
        break;
    }
    case 10: tyvBox(RunRepeatedGenerations(rok, 100, static_cast<int>(std::time(nullptr))), "", MB_OK); break;
    default: break;
    }
}
