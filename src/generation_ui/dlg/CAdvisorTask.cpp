/*
 * Evaluates the advisor's checks on a school year and carries out the fixes they offer.
 * BuildAdvisorTasks fills the document's list from a table and ends in EvaluateAdvisorTasks, which
 * rebuilds the error list and calls Evaluate on each task. An Evaluate first resets the base
 * state, then walks the year's records and leaves its result in m_bFound, m_strMessage,
 * m_strObjects and, for some checks, m_pObject. GetFixActions turns that result into labelled
 * codes, and the base class's Fix maps a code to an editor, working on m_pObject where a single
 * record is needed. The helpers at the top compare needed periods with usable positions.
 */
#include "generation_ui/dlg/CAdvisorTask.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "engine/ErrorItemView.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CTyvBox.h"

IMPLEMENT_DYNAMIC(CAdvisorTaskFixMe, CObject)
IMPLEMENT_DYNAMIC(CAdvisorTask, CObject)
IMPLEMENT_DYNAMIC(CAdvisorTaskPreplnene, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorTaskPuxnePoctySkupin, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorTaskViacHodinAkoDni, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorTaskJednoADvojhodinovky, CAdvisorTaskViacHodinAkoDni)
IMPLEMENT_DYNAMIC(CAdvisorUciteliaCastoVyblokovaneCeleDni, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorTriedaNemaCoNaPozicie, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorUcebneNeexistujeMeta, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorVyblokovanaVacsinaDna, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorUciteliaMusiMat2HodinyNaJedenjPozicii, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorTaskKurzyBezSectionov, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorTaskKurzyOverbooked, CAdvisorTask)
IMPLEMENT_DYNAMIC(CAdvisorTaskZiakViacKurzovAkoHodin, CAdvisorTask)

namespace {

// Fills %1, %2 and so on with the arguments. "%1: %2 of %3" with 5A, 33 and 32 gives "5A: 33 of
// 32".
std::string AdvisorFormat(std::string text, const std::vector<std::string>& args) {
    if (text.find("%1") == std::string::npos && !args.empty()) {
        // A text the language file lacks: its id, then what it would have said.
        std::string joined;
        for (const std::string& arg : args) joined += (joined.empty() ? "" : ", ") + arg;
        return text + ": " + joined;
    }
    // Runs from the highest number down, so that %1 does not match the first two characters of
    // %10. After each replacement the search resumes behind the inserted text, so an argument that
    // contains its own key cannot loop forever.
    for (std::size_t i = args.size(); i-- > 0;) {
        const std::string key = "%" + std::to_string(i + 1);
        for (std::size_t pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + args[i].size()))
            text.replace(pos, key.size(), args[i]);
    }
    return text;
}

/// Periods a week of a lesson: cards a week times their length.
int AdvisorLessonPeriods(const CHodina& hodina) { return hodina.m_nCount * (hodina.m_nLength + 1); }

/// The cell value of the record's grid at a day and period of the first term and week (4 without a grid).
int AdvisorCell(const CRokObject* pRecord, int nDay, int nPeriod) {
    // A missing record or grid reads as fully available, so a record for which no time off was
    // entered counts with all its positions.
    if (!pRecord || !pRecord->m_pVolno) return kVolnoAvailable;
    return pRecord->m_pVolno->AccessCellsAt(0, 0, nDay, nPeriod, nullptr, CVolno::OpMin);
}

// Cell values other than these two count as blocked. Callers add the bool to a counter as 0 or 1.
bool AdvisorUsable(int nValue) { return nValue == kVolnoIfNecessary || nValue == kVolnoAvailable; }

/// The periods a class needs a week: its whole-class lessons and, for the busiest group of a
/// division, that group's lessons (groups of one division may run side by side).
int AdvisorClassNeed(const CTrieda& trieda, const CRok& rok) {
    // Estimates from below: the busiest group is sought among all the class's groups, and
    // divisions are not added up. With 25 whole-class periods, one division at 3 periods a group
    // and another at 2, the need is 25 + 3 = 28.
    const CSkupina* pEntire = trieda.GetEntireSkupina();
    int nWhole = 0;
    std::map<const CObject*, int> byGroup;
    for (CHodina* pHodina : rok.m_lstHodiny) {
        bool bWhole = false;
        // A set, so that a group named twice in one lesson adds that lesson's periods once.
        std::set<const CObject*> groups;
        for (CObject* p : pHodina->m_lstSkupiny) {
            const auto* pSkupina = static_cast<const CSkupina*>(p);
            if (pSkupina->m_pTrieda != &trieda) continue;
            if (pSkupina == pEntire)
                bWhole = true;
            else
                groups.insert(pSkupina);
        }
        // A lesson that holds the whole class goes into nWhole alone, even if it also names one of
        // the class's groups; otherwise its periods would count twice.
        if (bWhole)
            nWhole += AdvisorLessonPeriods(*pHodina);
        else
            for (const CObject* pGroup : groups) byGroup[pGroup] += AdvisorLessonPeriods(*pHodina);
    }
    int nBusiest = 0;
    for (const auto& [pGroup, n] : byGroup) nBusiest = std::max(nBusiest, n);
    return nWhole + nBusiest;
}

int AdvisorTeacherNeed(const CUcitel& ucitel, const CRok& rok) {
    int n = 0;
    // A lesson with several teachers counts in full for each of them. The const_cast only
    // satisfies the parameter of Contains; nothing is changed.
    for (CHodina* pHodina : rok.m_lstHodiny)
        if (pHodina->m_lstUcitelia.Contains(const_cast<CUcitel*>(&ucitel))) n += AdvisorLessonPeriods(*pHodina);
    return n;
}

/// The periods a week of the lessons that need each room (a lesson needs the room when one of
/// its room slots allows that room alone), in
/// the order of the year's rooms: one walk over the lessons for all the rooms.
std::vector<int> AdvisorRoomNeeds(const std::vector<CUcebna*>& rooms, const CRok& rok) {
    // The map turns a room pointer into its place in rooms, so the walk over the lessons needs no
    // inner search through the rooms. Rooms that are not in the vector are passed over.
    std::map<const CObject*, std::size_t> index;
    for (std::size_t i = 0; i < rooms.size(); ++i) index.emplace(rooms[i], i);
    std::vector<int> needs(rooms.size(), 0);
    std::set<std::size_t> needed;
    for (CHodina* pHodina : rok.m_lstHodiny) {
        // Cleared for each lesson: the set makes a lesson with two slots fixed to the same room
        // count once for that room.
        needed.clear();
        for (const CXList& slot : pHodina->m_aResolvedUcebne)
            if (slot.GetCount() == 1)
                if (const auto it = index.find(slot.GetHead()); it != index.end()) needed.insert(it->second);
        for (const std::size_t i : needed) needs[i] += AdvisorLessonPeriods(*pHodina);
    }
    return needs;
}

const std::string& AdvisorShortName(const CRokObject* pRecord) {
    return pRecord->GetShortName().empty() ? pRecord->GetName() : pRecord->GetShortName();
}

// True as soon as one teacher, or with false one subject, has a zero cell in its grid. The fixes
// that open those lists are offered only then, as there is otherwise no blocked position to free.
bool AdvisorSomeGridBlocked(const CRok& rok, bool bTeachers) {
    if (bTeachers) {
        for (CUcitel* p : rok.m_lstUcitelia)
            if (p->m_pVolno && !p->m_pVolno->HasNoZeroCells()) return true;
    } else {
        for (CPredmet* p : rok.m_lstPredmety)
            if (p->m_pVolno && !p->m_pVolno->HasNoZeroCells()) return true;
    }
    return false;
}

}  // namespace

void AddFixAction(const std::string& strLabelId, const std::string& strDescriptionId, const std::string& strCode,
                  CXList& out) {
    // The texts are translated at once, while the code stays as it is: it comes back to
    // CAdvisorTask::Fix when the user presses the button. The new object is reachable only through
    // the list it is added to.
    auto* pFix = new CAdvisorTaskFixMe;
    pFix->m_strLabel = TranslateText(strLabelId);
    pFix->m_strDescription = TranslateText(strDescriptionId);
    pFix->m_strCode = strCode;
    out.AddTail(pFix);
}

// Counts over all days and from the first period up to, but not including, GetPeriodCount. With 5
// days, first period 1 and a period count of 9, a record without a grid has 5 * 8 = 40 positions;
// two blocked cells leave 38. Without an owning year the answer is 0.
int CountUsablePositions(const CRokObject* pRecord) {
    const CRok* pRok = pRecord ? pRecord->GetOwningRok() : nullptr;
    if (!pRok) return 0;
    int n = 0;
    for (int d = 0; d < pRok->GetDenCount(); ++d)
        for (int h = pRok->GetFirstPeriod(); h < pRok->GetPeriodCount(); ++h)
            n += AdvisorUsable(AdvisorCell(pRecord, d, h));
    return n;
}

// With limit 0 it counts the days with no usable period; with a higher limit, the days with at
// least one and at most that many. Free periods of 0, 1, 2, 6 and 6 give 1 for limit 0, 1 for
// limit 1 and 2 for limit 2. A record without a grid has no such days.
int CountDaysByFreePeriods(const CRokObject* pRecord, int nLimit) {
    const CRok* pRok = pRecord ? pRecord->GetOwningRok() : nullptr;
    if (!pRok || !pRecord->m_pVolno) return 0;
    int nDays = 0;
    for (int d = 0; d < pRok->GetDenCount(); ++d) {
        int nFree = 0;
        for (int h = pRok->GetFirstPeriod(); h < pRok->GetPeriodCount(); ++h)
            nFree += AdvisorUsable(AdvisorCell(pRecord, d, h));
        if (nLimit == 0 ? nFree == 0 : nFree >= 1 && nFree <= nLimit) ++nDays;
    }
    return nDays;
}

// --- the base ------------------------------------------------------------------------------------

void CAdvisorTask::Evaluate() {
    // Every override calls this first. The names are appended to m_strObjects, so without the
    // reset a second evaluation would repeat the earlier ones, and a problem since solved would
    // still stand as found.
    m_strMessage.clear();
    m_strObjects.clear();
    m_pObject = nullptr;
    m_bFound = false;
}

std::string CAdvisorTask::GetSeverityText() const {
    static const char* const kTexts[] = {"#4144", "#4145", "#4146", "#4147"};
    return TranslateText(kTexts[std::clamp(m_nSeverity, 0, 3)]);
}

// By default a task offers no fix; tasks override this to add theirs.
void CAdvisorTask::GetFixActions(CXList& /*out*/) const {}

void CAdvisorTask::AppendObject(const std::string& strItem) {
    // ", " between the names: a wrapped line breaks after a comma, never before one.
    if (!m_strObjects.empty()) m_strObjects += ", ";
    m_strObjects += strItem;
}

// The first failing record supplies the object and the message, and later ones add only their
// names. A fix that works on m_pObject therefore opens the same record the message speaks of.
void CAdvisorTask::AddFailingRecord(CRokObject* pRecord, const std::string& strText) {
    m_bFound = true;
    if (!m_pObject) m_pObject = pRecord;
    if (m_strMessage.empty()) m_strMessage = strText;
    AppendObject(AdvisorShortName(pRecord));
}

// Carries out the code of a fix action. True tells the dialog to evaluate the tasks again, which
// for most codes happens even if the editor changed nothing; false means that nothing was opened
// or, for the time off, that nothing was changed. Without a document or installed editors the user
// gets a message and false is returned.
bool CAdvisorTask::Fix(const std::string& strCode) {
    IRecordEditors* pEditors = GetRecordEditors();
    if (!m_pDoc || !pEditors) {
        ShowMessageBox(MB_OK, TranslateText("#4390"));
        return false;
    }
    CPuxDoc& doc = *m_pDoc;
    // What an editor changed takes an undo checkpoint and marks the year modified; every view shows it.
    const auto changed = [&doc](bool bChanged) {
        // The checkpoint is taken only for a real change, so closing an editor without changes
        // adds no undo step. The views are refreshed in both cases.
        if (bChanged) doc.SaveUndoAndSetModified();
        doc.UpdateAllViews(0);
        return bChanged;
    };
    const auto openList = [&](int nKind) { return changed(pEditors->EditRecordList(doc, nKind)); };
    // Chooses the list for code "8" by the type of the stored object. -1 stands for no object of
    // these four types, and then no list is opened.
    const auto listOfObject = [this]() {
        switch (GetObjectTypeCode(m_pObject)) {
        case ObjectTypeClass: return static_cast<int>(RecordListClasses);
        case ObjectTypeTeacher: return static_cast<int>(RecordListTeachers);
        case ObjectTypeRoom: return static_cast<int>(RecordListRooms);
        case ObjectTypeSubject: return static_cast<int>(RecordListSubjects);
        default: return -1;
        }
    };
    if (strCode == "0") {
        // The record's lessons: its workload dialog.
        if (!m_pObject) return false;
        changed(pEditors->RunRecordCommand(doc, m_pObject, kRecordCommandWorkload));
        return true;
    }
    if (strCode == "1") {
        // Divisions belong to a class, so any other object, or none, ends here with false before
        // an editor is opened.
        auto* pTrieda = DynamicDowncast<CTrieda>(m_pObject);
        if (!pTrieda) return false;
        changed(pEditors->RunRecordCommand(doc, pTrieda, kRecordCommandDivisions));
        return true;
    }
    if (strCode == "2") {
        // The record's time off; a grid left unconfirmed changes nothing and answers false.
        if (!m_pObject) return false;
        return changed(pEditors->RunRecordCommand(doc, m_pObject, kRecordCommandTimeOff));
    }
    // The comma drops the editor's answer: after a list was open the tasks are evaluated again in
    // any case. Codes "4" and "6" work the same way.
    if (strCode == "3") return openList(RecordListSubjects), true;
    if (strCode == "4") return openList(RecordListTeachers), true;
    if (strCode == "5") {
        // This code goes through the document's own command handling and not through the editors,
        // so no checkpoint is taken here.
        doc.OnCommand(32780);
        return true;
    }
    if (strCode == "6") return openList(RecordListRooms), true;
    if (strCode == "7") {
        // The lesson's dialog; its cards keep their places.
        auto* pHodina = DynamicDowncast<CHodina>(m_pObject);
        if (!pHodina) return false;
        changed(pEditors->EditLesson(doc, pHodina, nullptr));
        return true;
    }
    if (strCode == "8") {
        const int nKind = listOfObject();
        if (nKind >= 0) openList(nKind);
        return true;
    }
    if (strCode == "9") {
        // The students dialog writes its changes into the year as they are made.
        changed(pEditors->RunYearCommand(doc, kYearCommandStudents));
        return true;
    }
    // An unknown code does nothing. A new code used with AddFixAction needs its own branch above.
    return false;
}

// --- A: overbooked records -------------------------------------------------------------------------

void CAdvisorTaskPreplnene::Evaluate() {
    // One class serves four rows of the task table, and m_nId selects what is compared: classes,
    // teachers, rooms or pairs of rooms. The id must therefore be set before the first evaluation.
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    const CRok& rok = *m_pRok;
    const auto report = [this](CRokObject* pRecord, const char* pszText, int nNeed, int nHave) {
        // Need equal to supply is still accepted: 32 periods in 32 positions pass, 33 are
        // reported.
        if (nNeed <= nHave) return;
        AddFailingRecord(pRecord, AdvisorFormat(TranslateText(pszText),
                                                {pRecord->GetName(), std::to_string(nNeed), std::to_string(nHave)}));
    };
    switch (m_nId) {
    case 0:
        for (CTrieda* p : m_pRok->m_lstTriedy) report(p, "#4013", AdvisorClassNeed(*p, rok), CountUsablePositions(p));
        break;
    case 1:
        for (CUcitel* p : m_pRok->m_lstUcitelia)
            report(p, "#4018", AdvisorTeacherNeed(*p, rok), CountUsablePositions(p));
        break;
    case 2: {
        // The copied vector fixes the order of the rooms, so that index i means the same room in
        // rooms and in needs.
        const std::vector<CUcebna*> rooms(m_pRok->m_lstUcebne.begin(), m_pRok->m_lstUcebne.end());
        const std::vector<int> needs = AdvisorRoomNeeds(rooms, rok);
        for (std::size_t i = 0; i < rooms.size(); ++i)
            report(rooms[i], "#4050", needs[i], CountUsablePositions(rooms[i]));
        break;
    }
    case 12: {
        // Lessons that may take only these two rooms, against the positions of both. Each
        // room's need and positions, and each pair's lessons, are counted once beforehand.
        const std::vector<CUcebna*> rooms(m_pRok->m_lstUcebne.begin(), m_pRok->m_lstUcebne.end());
        const std::vector<int> needs = AdvisorRoomNeeds(rooms, rok);
        std::vector<int> positions;
        positions.reserve(rooms.size());
        for (const CUcebna* pRoom : rooms) positions.push_back(CountUsablePositions(pRoom));
        std::map<const CObject*, std::size_t> index;
        for (std::size_t i = 0; i < rooms.size(); ++i) index.emplace(rooms[i], i);
        // A lesson counts once for each pair of rooms that one of its slots allows alone (a slot
        // of two of the year's rooms).
        std::map<std::pair<std::size_t, std::size_t>, int> pairNeeds;
        std::set<std::pair<std::size_t, std::size_t>> pairs;
        for (CHodina* pHodina : m_pRok->m_lstHodiny) {
            pairs.clear();
            for (const CXList& slot : pHodina->m_aResolvedUcebne) {
                // Only slots with exactly two rooms matter here. Their head and tail are then the
                // two rooms, and single-room slots are already part of needs.
                if (slot.GetCount() != 2) continue;
                const auto a = index.find(slot.GetHead());
                const auto b = index.find(slot.GetTail());
                if (a == index.end() || b == index.end() || a->second == b->second) continue;
                // The smaller index goes first, so the slots {A, B} and {B, A} give the same key,
                // and i < j below finds it. The set keeps a lesson with two such slots from
                // counting twice for the pair.
                pairs.insert(std::minmax(a->second, b->second));
            }
            for (const auto& pair : pairs) pairNeeds[pair] += AdvisorLessonPeriods(*pHodina);
        }
        for (std::size_t i = 0; i < rooms.size(); ++i)
            for (std::size_t j = i + 1; j < rooms.size(); ++j) {
                const auto it = pairNeeds.find({i, j});
                int nNeed = it == pairNeeds.end() ? 0 : it->second;
                // Adds the lessons bound to either room alone to those bound to the pair. With 30
                // positions in each room, needs of 28 and 25 and 10 periods for the pair, 63 stand
                // against 60 and the pair is reported, although each room passes by itself.
                nNeed += needs[i] + needs[j];
                const int nHave = positions[i] + positions[j];
                if (nNeed <= nHave || needs[i] > positions[i] || needs[j] > positions[j])
                    continue;  // a room overbooked alone is told by the rooms' check
                m_bFound = true;
                if (m_strMessage.empty())
                    m_strMessage =
                        AdvisorFormat(TranslateText("#4050"), {rooms[i]->GetName() + ", " + rooms[j]->GetName(),
                                                               std::to_string(nNeed), std::to_string(nHave)});
                // Joins the two names without a space, so a pair stays recognisable among entries
                // separated by a comma and a space. No m_pObject is set, since two records are
                // involved.
                AppendObject(AdvisorShortName(rooms[i]) + "," + AdvisorShortName(rooms[j]));
            }
        break;
    }
    default: break;
    }
}

void CAdvisorTaskPreplnene::GetFixActions(CXList& out) const {
    // A pair of rooms has no single record on which the fixes below could work.
    if (m_nId == 12) return;
    // Editing the time off is offered only if the first failing record has a blocked cell that
    // could be freed.
    if (m_pObject && m_pObject->m_pVolno && !m_pObject->m_pVolno->HasNoZeroCells())
        AddFixAction("#4078", "#4079", "2", out);
    AddFixAction("#4080", "#4081", "0", out);
    AddFixAction("#4082", "#4083", "5", out);
}

// --- B: divisions whose groups differ ----------------------------------------------------------------

void CAdvisorTaskPuxnePoctySkupin::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        // Groups with their weekly periods, by division number. The map is ordered, so when
        // several divisions of a class differ, the one with the lowest number is described.
        std::map<int, std::vector<std::pair<const CSkupina*, int>>> divisions;
        for (CObject* p : pTrieda->m_lstSkupiny) {
            const auto* pSkupina = static_cast<const CSkupina*>(p);
            // The group of the whole class is not part of any division to compare.
            if (pSkupina == pTrieda->GetEntireSkupina()) continue;
            int nPeriods = 0;
            for (CHodina* pHodina : m_pRok->m_lstHodiny)
                if (pHodina->m_lstSkupiny.Contains(const_cast<CSkupina*>(pSkupina)))
                    nPeriods += AdvisorLessonPeriods(*pHodina);
            divisions[pSkupina->m_nDelenie].emplace_back(pSkupina, nPeriods);
        }
        for (const auto& [nDivision, groups] : divisions) {
            // Comparing with the first group is enough, since all are equal exactly when each
            // equals the first. Groups with 3 and 2 periods differ; a division with one group, or
            // with no lessons at all, never does.
            const bool bDiffer = std::any_of(groups.begin(), groups.end(),
                                             [&groups](const auto& g) { return g.second != groups.front().second; });
            if (!bDiffer) continue;
            std::string text = AdvisorFormat(TranslateText("#1801"), {pTrieda->GetName()});
            for (const auto& [pSkupina, nPeriods] : groups)
                text += "\n  " + pSkupina->GetName() + " (" + std::to_string(nPeriods) + ")";
            AddFailingRecord(pTrieda, text);
            // One differing division is enough to name the class, so a class appears once in the
            // list.
            break;
        }
    }
}

void CAdvisorTaskPuxnePoctySkupin::GetFixActions(CXList& out) const {
    AddFixAction("#4068", "#4069", "0", out);
    AddFixAction("#4070", "#4071", "1", out);
}

// --- C and D: how a subject's lessons spread over the days ---------------------------------------------

void CAdvisorTaskViacHodinAkoDni::Evaluate() {
    CAdvisorTask::Evaluate();
    // With more than one term the check is not made and finds nothing.
    if (!m_pRok || m_pRok->GetTermCount() > 1) return;
    const int nDays = m_pRok->GetDenCount();
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        std::map<CPredmet*, int> counts;
        // Counts cards, not periods: a double lesson adds one, because the question is on how many
        // days the subject's cards can lie. Lessons of single groups are left out.
        for (CHodina* pHodina : m_pRok->m_lstHodiny)
            if (pHodina->m_pPredmet && pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina()))
                counts[pHodina->m_pPredmet] += pHodina->m_nCount;
        // Walks the year's subjects instead of the map, whose order follows pointer values, so
        // that the subject named does not vary from run to run.
        for (CPredmet* pPredmet : m_pRok->m_lstPredmety) {
            const auto it = counts.find(pPredmet);
            // Reports counts above the number of days and below three times that number: with 5
            // days, 6 to 14 cards. Fewer fit one a day, and from 15 on the check stays silent.
            if (it == counts.end() || it->second <= nDays || it->second >= 3 * nDays) continue;
            AddFailingRecord(pTrieda,
                             AdvisorFormat(TranslateText("#4148"), {pPredmet->GetName() + "-" + pTrieda->GetName()}));
            break;
        }
    }
}

void CAdvisorTaskViacHodinAkoDni::GetFixActions(CXList& out) const { AddFixAction("#4092", "#4093", "0", out); }

void CAdvisorTaskJednoADvojhodinovky::Evaluate() {
    // Resets through the root class and not the direct parent, whose Evaluate would run its own
    // check and leave its findings here.
    CAdvisorTask::Evaluate();
    if (!m_pRok || m_pRok->GetTermCount() > 1) return;
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        // The distinct lengths of each subject's whole-class lessons. Three singles and one double
        // give the set {0, 1}, and two or more lengths make the subject reportable.
        std::map<CPredmet*, std::set<int>> lengths;
        for (CHodina* pHodina : m_pRok->m_lstHodiny)
            if (pHodina->m_pPredmet && pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina()))
                lengths[pHodina->m_pPredmet].insert(pHodina->m_nLength);
        for (CPredmet* pPredmet : m_pRok->m_lstPredmety) {
            const auto it = lengths.find(pPredmet);
            if (it == lengths.end() || it->second.size() < 2) continue;
            AddFailingRecord(pTrieda,
                             AdvisorFormat(TranslateText("#4351"), {pPredmet->GetName() + "-" + pTrieda->GetName()}));
            break;
        }
    }
}

// --- E and F: blocked days -----------------------------------------------------------------------------

void CAdvisorUciteliaCastoVyblokovaneCeleDni::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    int nCount = 0;
    // Names are collected while counting, before it is known whether the limit is passed. With
    // three teachers or fewer the names remain but m_bFound stays false, so readers must look at
    // m_bFound first.
    for (CUcitel* pUcitel : m_pRok->m_lstUcitelia)
        if (CountDaysByFreePeriods(pUcitel, 0) > 0) {
            ++nCount;
            AppendObject(AdvisorShortName(pUcitel));
        }
    if (nCount > 3) {
        m_bFound = true;
        m_strMessage = AdvisorFormat(TranslateText("#4094"), {std::to_string(nCount)});
    }
}

void CAdvisorUciteliaCastoVyblokovaneCeleDni::GetFixActions(CXList& out) const {
    AddFixAction("#4095", "#4096", "4", out);
}

void CAdvisorVyblokovanaVacsinaDna::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    // Four kinds of records in one vector, teachers first. The first one counted becomes
    // m_pObject, and fix "8" opens the list of that record's kind.
    std::vector<CRokObject*> records;
    for (CUcitel* p : m_pRok->m_lstUcitelia) records.push_back(p);
    for (CUcebna* p : m_pRok->m_lstUcebne) records.push_back(p);
    for (CTrieda* p : m_pRok->m_lstTriedy) records.push_back(p);
    for (CPredmet* p : m_pRok->m_lstPredmety) records.push_back(p);
    // First looks for days with a single usable period, then for days with up to two. The second
    // pass is reached only if the first counted nothing, so names from the two passes do not mix.
    for (int nLimit : {1, 2}) {
        int nCount = 0;
        for (CRokObject* pRecord : records) {
            if (CountDaysByFreePeriods(pRecord, nLimit) == 0) continue;
            ++nCount;
            if (!m_pObject) m_pObject = pRecord;
            AppendObject(AdvisorShortName(pRecord));
        }
        // Any hit in the first pass ends the check: one record alone is not reported, two or more
        // are. The wider limit of two periods needs at least four records.
        if (nLimit == 1 && nCount > 0) {
            if (nCount > 1) {
                m_bFound = true;
                m_strMessage = AdvisorFormat(TranslateText("#4097"), {std::to_string(nCount)});
            }
            if (nCount > 10) m_nSeverity = 1;
            return;
        }
        if (nLimit == 2 && nCount >= 4) {
            m_bFound = true;
            m_strMessage = AdvisorFormat(TranslateText("#4097"), {std::to_string(nCount)});
        }
    }
}

void CAdvisorVyblokovanaVacsinaDna::GetFixActions(CXList& out) const { AddFixAction("#4098", "#4099", "8", out); }

// --- G: class positions no lesson can fill ----------------------------------------------------------------

void CAdvisorTriedaNemaCoNaPozicie::Evaluate() {
    CAdvisorTask::Evaluate();
    // The error list is lent only while EvaluateAdvisorTasks runs; an Evaluate called outside it
    // finds nothing.
    if (!m_pErrorItems || !m_pRok) return;
    for (CObject* p : *m_pErrorItems) {
        auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
        if (!pEntry) continue;
        const CErrorItemView& item = pEntry->Item();
        // Takes only the entries of this one rule whose place is a class. The type test is also
        // what makes the static_cast below valid. A renamed rule would silence the check without
        // an error.
        if (item.GetRuleName() != "CPodmW_NezaplnitelnaPoziciaVBloku" ||
            GetObjectTypeCode(item.GetPlace()) != ObjectTypeClass)
            continue;
        auto* pTrieda = static_cast<CTrieda*>(item.GetPlace());
        m_bFound = true;
        m_pObject = pTrieda;
        std::string positions;
        const std::vector<std::vector<int>> faultPeriods = item.GetFaultPeriods(0);
        // The smaller of the two sizes, so neither a short list of fault periods nor one with more
        // days than the year is read past its end.
        const int nDays = std::min(static_cast<int>(faultPeriods.size()), m_pRok->GetDenCount());
        for (int d = 0; d < nDays; ++d) {
            std::string periods;
            for (int h : faultPeriods[static_cast<std::size_t>(d)])
                periods += (periods.empty() ? "" : ",") + std::to_string(h);
            // Days are written from 1 and days without a fault are left out: periods 3 and 4 on
            // the first day and 5 on the third give "1:3,4 3:5".
            if (!periods.empty()) positions += (positions.empty() ? "" : " ") + std::to_string(d + 1) + ":" + periods;
        }
        const std::string line = pTrieda->GetName() + " " + positions;
        if (m_strMessage.empty()) m_strMessage = line + " - " + TranslateText("#4051");
        AppendObject(line);
    }
}

void CAdvisorTriedaNemaCoNaPozicie::GetFixActions(CXList& out) const {
    // The class's own time off is offered in every case, the subject and teacher lists only if
    // some grid there has a blocked cell.
    AddFixAction("#4072", "#4073", "2", out);
    if (m_pRok && AdvisorSomeGridBlocked(*m_pRok, false)) AddFixAction("#4074", "#4076", "3", out);
    if (m_pRok && AdvisorSomeGridBlocked(*m_pRok, true)) AddFixAction("#4075", "#4077", "4", out);
}

// --- H: placeholder rooms ----------------------------------------------------------------------------------

void CAdvisorUcebneNeexistujeMeta::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    bool bShared = false;
    // Asked once for the whole year, since a shared room serves every class alike.
    for (CUcebna* p : m_pRok->m_lstUcebne) bShared |= p->IsShared();
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        for (CHodina* pHodina : m_pRok->m_lstHodiny) {
            // A lesson belongs to the class through its seminar classes or through any group of
            // the class. A lesson joined from two classes is examined for each of them.
            bool bOfClass = pHodina->m_lstSeminarTriedy.Contains(pTrieda);
            for (CObject* p : pHodina->m_lstSkupiny) bOfClass |= static_cast<CSkupina*>(p)->m_pTrieda == pTrieda;
            // A lesson whose slot resolves to no room is the very lesson this check is for: its
            // cards would stand without a room (a lesson without a room setting has no
            // placeholders and is never named).
            if (!bOfClass) continue;
            // Which placeholders the lesson's slots name. The tests below check 1 against the
            // class's own rooms, 2 against the shared rooms, 3 against the teachers' rooms and 4
            // against the subject's.
            std::set<int> kinds;
            for (const CXList& slot : pHodina->m_aSlotUcebne)
                for (CObject* p : slot)
                    if (auto* pRoom = DynamicDowncast<CUcebna>(p);
                        pRoom && pRoom->m_nSpecialKind >= 1 && pRoom->m_nSpecialKind <= 4)
                        kinds.insert(pRoom->m_nSpecialKind);
            const std::string line =
                pTrieda->GetName() + " - " + (pHodina->m_pPredmet ? pHodina->m_pPredmet->GetName() : "");
            const auto report = [&](const char* pszText) {
                m_bFound = true;
                // The first finding supplies the message and the lesson that fix "7" opens; later
                // ones only add a line.
                if (m_strMessage.empty()) {
                    m_pObject = pHodina;
                    m_strMessage = line + " - " + TranslateText(pszText);
                }
                AppendObject(line);
            };
            // A second entry in the first slot counts as an alternative, so the class's missing
            // room is then not reported. Slot 0 exists at this point, because a kind can only come
            // from a slot.
            if (kinds.count(1) && pTrieda->m_lstUcebne.IsEmpty() && pHodina->m_aSlotUcebne[0].GetCount() < 2)
                report("#4084");
            if (kinds.count(2) && !bShared) report("#4085");
            // A subject's or teacher's rooms: a sectioned list, whose section heads are no rooms.
            const auto hasNoRooms = [](const CXList& rooms) {
                for (CObject* p : rooms)
                    if (auto* pRoom = DynamicDowncast<CUcebna>(p); pRoom && pRoom->m_nSpecialKind == 0) return false;
                return true;
            };
            // A lesson without a subject has no subject rooms either, so the placeholder cannot be
            // filled.
            if (kinds.count(4) && (!pHodina->m_pPredmet || hasNoRooms(pHodina->m_pPredmet->GetUcebne())))
                report("#4086");
            // Each teacher is tested alone: one who has rooms does not make up for another who has
            // none.
            if (kinds.count(3))
                for (CObject* p : pHodina->m_lstUcitelia)
                    if (hasNoRooms(static_cast<const CUcitel*>(p)->GetUcebne())) report("#4087");
        }
    }
}

void CAdvisorUcebneNeexistujeMeta::GetFixActions(CXList& out) const {
    AddFixAction("#4089", "#4090", "6", out);
    AddFixAction("#4088", "#4091", "7", out);
}

// --- I: classes that need the same teachers at one position ------------------------------------------------

void CAdvisorUciteliaMusiMat2HodinyNaJedenjPozicii::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    int nReports = 0;
    std::set<const CTrieda*> mustFill;
    // Classes with no slack: their lessons need at least as many periods as they have usable
    // positions, so none can stay empty. Worked out once, as it does not depend on the position.
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy)
        if (AdvisorClassNeed(*pTrieda, *m_pRok) >= CountUsablePositions(pTrieda)) mustFill.insert(pTrieda);
    // At most 8 findings are listed; each loop tests the count, so the search stops as soon as the
    // limit is reached.
    for (int d = 0; d < m_pRok->GetDenCount() && nReports < 8; ++d)
        for (int h = m_pRok->GetFirstPeriod(); h < m_pRok->GetPeriodCount() && nReports < 8; ++h) {
            // The teachers each class can have at the position: the first teachers of the
            // whole-class lessons that its and their time off allow there.
            std::vector<std::vector<CUcitel*>> sets;
            for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
                // Only a class that must fill every usable position needs a lesson here.
                if (!AdvisorUsable(AdvisorCell(pTrieda, d, h)) || !mustFill.count(pTrieda)) continue;
                std::vector<CUcitel*> teachers;
                bool bLeftOut = false;
                for (CHodina* pHodina : m_pRok->m_lstHodiny) {
                    if (!pHodina->m_lstSkupiny.Contains(pTrieda->GetEntireSkupina()) ||
                        pHodina->m_lstUcitelia.IsEmpty())
                        continue;
                    // Only the first teacher of a lesson is considered. The lesson counts at this
                    // position if that teacher and the subject, if it has one, are both usable
                    // there.
                    auto* pFirst = static_cast<CUcitel*>(pHodina->m_lstUcitelia.GetHead());
                    if (!AdvisorUsable(AdvisorCell(pFirst, d, h)) ||
                        (pHodina->m_pPredmet && !AdvisorUsable(AdvisorCell(pHodina->m_pPredmet, d, h))))
                        continue;
                    // A lesson with more than one group can fill the position for several classes
                    // with one teacher, which would break the count below. Such a class is left
                    // out at this position.
                    if (pHodina->m_lstSkupiny.GetCount() > 1) bLeftOut = true;
                    if (std::find(teachers.begin(), teachers.end(), pFirst) == teachers.end())
                        teachers.push_back(pFirst);
                }
                if (bLeftOut || teachers.empty()) continue;
                // Sorting by pointer gives equal sets the same order, so the vectors can be
                // compared with ==.
                std::sort(teachers.begin(), teachers.end());
                sets.push_back(std::move(teachers));
            }
            // Marks the sets already counted with an earlier equal one, so a group of classes is
            // reported once and not again from its second member.
            std::vector<bool> matched(sets.size(), false);
            for (std::size_t i = 0; i < sets.size() && nReports < 8; ++i) {
                if (matched[i]) continue;
                int nEqual = 1;
                for (std::size_t j = i + 1; j < sets.size(); ++j)
                    if (!matched[j] && sets[j] == sets[i]) {
                        matched[j] = true;
                        ++nEqual;
                    }
                // Each class needs a different teacher at the same time. Three classes that can
                // all draw only on the same two teachers cannot all be served; two classes can.
                // Only identical sets are compared, so overlapping ones are not reported.
                if (nEqual <= static_cast<int>(sets[i].size())) continue;
                ++nReports;
                m_bFound = true;
                m_strMessage = TranslateText("#4265");
                std::string names;
                for (CUcitel* p : sets[i]) names += (names.empty() ? "" : ", ") + AdvisorShortName(p);
                // The line starts with the day from 1 and the period number, such as "2-4". The
                // lines are joined by line breaks instead of AppendObject's commas, because each
                // already contains a list of names.
                const std::string line =
                    std::to_string(d + 1) + "-" + std::to_string(h) + " " + TranslateText("#1038") + ": " + names;
                m_strObjects += (m_strObjects.empty() ? "" : "\n") + line;
            }
        }
}

void CAdvisorUciteliaMusiMat2HodinyNaJedenjPozicii::GetFixActions(CXList& out) const {
    if (m_pRok && AdvisorSomeGridBlocked(*m_pRok, false)) AddFixAction("#4074", "#4076", "3", out);
    if (m_pRok && AdvisorSomeGridBlocked(*m_pRok, true)) AddFixAction("#4075", "#4077", "4", out);
}

// --- J, K, L: courses --------------------------------------------------------------------------------------

namespace {

/// The subject's seminar lessons (lessons with seminar classes).
std::vector<const CHodina*> AdvisorSeminarLessons(const CPredmet& predmet) {
    // Filters the subject's own list: entries that are not lessons, belong to another subject or
    // are no seminars are dropped. The result keeps the list's order and is empty if none remain.
    std::vector<const CHodina*> lessons;
    for (CObject* p : predmet.m_lstHodiny)
        if (const auto* pHodina = dynamic_cast<const CHodina*>(p);
            pHodina && pHodina->m_pPredmet == &predmet && pHodina->IsSeminar())
            lessons.push_back(pHodina);
    return lessons;
}

/// Some student requests the subject while it has no seminar lesson for the student's class.
bool AdvisorHasRequestWithoutSection(const CPredmet& predmet) {
    const std::vector<const CHodina*> lessons = AdvisorSeminarLessons(predmet);
    for (CObject* p : predmet.m_lstZiakPredmety) {
        const CZiak* pZiak = static_cast<CZiakPredmet*>(p)->m_pZiak;
        if (!pZiak) continue;
        // With no seminar lessons at all any_of is false, so a single request that has a student
        // is enough for the answer true.
        const bool bSection = std::any_of(lessons.begin(), lessons.end(), [pZiak](const CHodina* pHodina) {
            return pHodina->m_lstSeminarTriedy.Contains(pZiak->m_pTrieda);
        });
        if (!bSection) return true;
    }
    return false;
}

/// The summed capacity of the subject's seminar lessons; -1 when one of them has no limit or
/// the subject has none.
int AdvisorSeminarCapacity(const CPredmet& predmet) {
    // Lessons for 20 and 15 students give 35. If the second has no limit the answer is -1, since a
    // sum would then understate the room there is. Callers must test for -1 before comparing.
    const std::vector<const CHodina*> lessons = AdvisorSeminarLessons(predmet);
    if (lessons.empty()) return -1;
    int nSum = 0;
    for (const CHodina* pHodina : lessons) {
        const int n = pHodina->GetCapacity();
        if (n < 0) return -1;
        nSum += n;
    }
    return nSum;
}

}  // namespace

void CAdvisorTaskKurzyBezSectionov::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    // The collected names decide the result: the message and m_bFound are set only if at least one
    // subject was added.
    for (CPredmet* pPredmet : m_pRok->m_lstPredmety)
        if (AdvisorHasRequestWithoutSection(*pPredmet))
            m_strObjects += (m_strObjects.empty() ? "" : ", ") + pPredmet->GetName();
    if (m_strObjects.empty()) return;
    m_strMessage = TranslateText("#4452");
    m_bFound = true;
}

void CAdvisorTaskKurzyBezSectionov::GetFixActions(CXList& out) const { AddFixAction("#4453", "#4454", "9", out); }

void CAdvisorTaskKurzyOverbooked::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    for (CPredmet* pPredmet : m_pRok->m_lstPredmety) {
        const int nCapacity = AdvisorSeminarCapacity(*pPredmet);
        // -1 is sorted out first; as a plain number it would be smaller than any count and report
        // courses without a limit. A capacity equal to GetMaxZiak is accepted.
        if (nCapacity != -1 && nCapacity < pPredmet->GetMaxZiak())
            m_strObjects += (m_strObjects.empty() ? "" : ", ") + pPredmet->GetName();
    }
    if (m_strObjects.empty()) return;
    m_strMessage = TranslateText("#4451");
    m_bFound = true;
}

void CAdvisorTaskKurzyOverbooked::GetFixActions(CXList& out) const { AddFixAction("#4453", "#4455", "9", out); }

void CAdvisorTaskZiakViacKurzovAkoHodin::Evaluate() {
    CAdvisorTask::Evaluate();
    if (!m_pRok) return;
    // The positions of a week: with 9 periods, the zero period off and 5 days this is (9 - 1) * 5
    // = 40. No time off is subtracted.
    const int nWeek = (m_pRok->GetPeriodCount() - (m_pRok->IsZeroPeriodOff() ? 1 : 0)) * m_pRok->GetDenCount();
    // The single terms in the year's order, to go with the totals by index; the loop below stops
    // at the shorter of the two.
    std::vector<const CTerm*> terms;
    for (CTerm* pTerm : m_pRok->m_lstTermy)
        if (pTerm->m_nTyp == ObdobieSingle) terms.push_back(pTerm);
    for (CZiak* pZiak : m_pRok->m_lstZiaci) {
        std::string text;
        std::vector<int> totals;
        // Only the totals are used here; the text that the call also takes is not read.
        pZiak->GetUvazokByTerm(text, -6, &totals);
        for (std::size_t i = 0; i < totals.size() && i < terms.size(); ++i) {
            if (totals[i] <= nWeek) continue;
            m_bFound = true;
            // Once the list has reached 150 characters no further student is added, but m_bFound
            // is set before this test, so the result does not depend on the cut.
            if (m_strObjects.size() >= 150) continue;
            m_strObjects += (m_strObjects.empty() ? "" : ", ") + pZiak->GetName() + ":" + std::to_string(totals[i]);
            // The term is named only if there are several to tell apart.
            if (terms.size() >= 2) m_strObjects += "(" + terms[i]->GetShortName() + ")";
        }
    }
    if (m_bFound) m_strMessage = TranslateText("#4450");
}

void CAdvisorTaskZiakViacKurzovAkoHodin::GetFixActions(CXList& out) const { AddFixAction("#4453", "#4456", "9", out); }

// --- the document's task set --------------------------------------------------------------------------------

void BuildAdvisorTasks(CPuxDoc& doc) {
    // The list is built anew, so rows that a dialog took from the earlier list no longer match it
    // and must be filled again. Without a year the tasks are still created, and evaluation then
    // does nothing.
    doc.m_Advisors.RemoveAll();
    CRok* pRok = doc.m_pRok;
    struct SAdvisorRow {
        CAdvisorTask* (*m_pfnMake)(CRok*);
        int m_nSeverity;
        int m_nId;
        const char* m_pszHelp;
    };
    // The argument is a null pointer that only carries the type. The plus turns the lambda, which
    // captures nothing, into a plain function pointer, so that factories for different classes fit
    // the same table column.
    const auto make = [](auto* pTag) {
        using T = std::remove_pointer_t<decltype(pTag)>;
        return +[](CRok* p) -> CAdvisorTask* { return new T(p); };
    };
    // The order of the rows is the order of tasks within a severity group in the dialog. The ids
    // also index m_bAdvisorKindOff, so each must be its own number from 0 to 15. A severity of -1
    // means that the table sets none.
    const SAdvisorRow rows[] = {
        {make(static_cast<CAdvisorTaskPreplnene*>(nullptr)), 0, 0, "?advisor_overbook_class"},
        {make(static_cast<CAdvisorTaskPreplnene*>(nullptr)), 0, 1, "?advisor_overbook_teacher"},
        {make(static_cast<CAdvisorTaskPreplnene*>(nullptr)), 0, 2, "?advisor_overbook_room"},
        {make(static_cast<CAdvisorTaskPreplnene*>(nullptr)), 0, 12, "?advisor_overbook_room_group"},
        {make(static_cast<CAdvisorTaskPuxnePoctySkupin*>(nullptr)), 1, 3, "?advisor_different_groupcounts"},
        {make(static_cast<CAdvisorTaskJednoADvojhodinovky*>(nullptr)), 2, 4, "?advisor_single_double_lessons"},
        {make(static_cast<CAdvisorTaskViacHodinAkoDni*>(nullptr)), -1, 5, "?advisor_more_lessons_than_days"},
        {make(static_cast<CAdvisorUciteliaCastoVyblokovaneCeleDni*>(nullptr)), 2, 6,
         "?advisor_many_blocked_teacher_days"},
        {make(static_cast<CAdvisorTriedaNemaCoNaPozicie*>(nullptr)), 0, 7, "?advisor_class_has_no_lessons_for_period"},
        {make(static_cast<CAdvisorUcebneNeexistujeMeta*>(nullptr)), 1, 8, "?advisor_classroom_meta_doesnt_exist"},
        {make(static_cast<CAdvisorVyblokovanaVacsinaDna*>(nullptr)), 2, 9, "?advisor_blocked_most_of_the_day"},
        {make(static_cast<CAdvisorUciteliaMusiMat2HodinyNaJedenjPozicii*>(nullptr)), 0, 10,
         "?advisor_many_lessons_on_one_position"},
        {make(static_cast<CAdvisorTaskKurzyBezSectionov*>(nullptr)), 1, 13, "?advisor_course_without_section"},
        {make(static_cast<CAdvisorTaskKurzyOverbooked*>(nullptr)), 2, 14, "?advisor_course_overbooked"},
        {make(static_cast<CAdvisorTaskZiakViacKurzovAkoHodin*>(nullptr)), 2, 15,
         "?advisor_student_morecoursesthanperiods"},
    };
    for (const SAdvisorRow& row : rows) {
        CAdvisorTask* pTask = row.m_pfnMake(pRok);
        if (row.m_nSeverity >= 0) pTask->m_nSeverity = row.m_nSeverity;  // the seventh keeps the constructor's
        pTask->m_nId = row.m_nId;
        pTask->m_strHelpTopic = row.m_pszHelp;
        pTask->m_pDoc = &doc;
        doc.m_Advisors.AddTail(pTask);
    }
    // Comes after all ids and document pointers are set, since CAdvisorTaskPreplnene chooses its
    // check by id.
    EvaluateAdvisorTasks(doc);
}

void EvaluateAdvisorTasks(CPuxDoc& doc) {
    if (!doc.m_pRok) return;
    // The error items of the timetable check come from the installed collector's generator.
    doc.RebuildErrorList();
    for (CObject* p : doc.m_Advisors) {
        auto* pTask = static_cast<CAdvisorTask*>(p);
        // Each task sees the error list only during its own Evaluate. Clearing the pointer keeps a
        // task from reading the list later, when it may have been rebuilt.
        pTask->m_pErrorItems = &doc.m_ErrorList;
        pTask->Evaluate();
        pTask->m_pErrorItems = nullptr;
    }
}

CAdvisorTask* FindAdvisorTask(CPuxDoc& doc, int nId) {
    // Returns the first task with the id, or null when there is none, so callers must test the
    // result.
    for (CObject* p : doc.m_Advisors)
        if (static_cast<CAdvisorTask*>(p)->m_nId == nId) return static_cast<CAdvisorTask*>(p);
    return nullptr;
}

// Reads the results of the last evaluation and does not start one. Only a found problem of
// severity 0 blocks, and ignoring its task lifts the block; the id test is the same as in
// CAdvisorDlg::IsOff.
bool HasBlockingAdvisorTask(const CPuxDoc& doc) {
    for (CObject* p : doc.m_Advisors) {
        const auto* pTask = static_cast<const CAdvisorTask*>(p);
        const bool bOff =
            pTask->m_nId >= 0 && pTask->m_nId < 16 && doc.m_bAdvisorKindOff[static_cast<std::size_t>(pTask->m_nId)];
        if (pTask->m_bFound && pTask->m_nSeverity == 0 && !bOff) return true;
    }
    return false;
}
