/*
 * Finds what differs between the open timetable and a second one read from disk. Either command
 * closes the error pane, loads the second document into doc.m_pCompareDoc and then runs the
 * comparison, which flags cards on both sides and gathers their teachers, classes and rooms into
 * three lists of the open document. The two documents hold separate record objects, so everything
 * across them is matched by name. Each run rewrites the flags and the lists.
 */
#include "document/Comparison.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>
#include <vector>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

/// What makes two lessons alike across two files: names, not records.
std::tuple<std::string, std::vector<std::string>, std::vector<std::string>, int> CompareLessonKey(
    const CHodina* pHodina) {
    // A card without a lesson gets the empty key, so two such cards count as alike.
    if (!pHodina) return {};
    std::vector<std::string> teachers, groups;
    for (CObject* p : pHodina->m_lstUcitelia) teachers.push_back(static_cast<CUcitel*>(p)->GetName());
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pSkupina = static_cast<CSkupina*>(p);
        // The class name goes in front to tell apart groups of the same name in different classes:
        // group "G1" of 1A becomes "1A/G1".
        groups.push_back((pSkupina->m_pTrieda ? pSkupina->m_pTrieda->GetName() : std::string()) + "/" +
                         pSkupina->GetName());
    }
    // Sorting makes the key independent of the order in which a lesson lists its teachers and
    // groups.
    std::sort(teachers.begin(), teachers.end());
    std::sort(groups.begin(), groups.end());
    return {pHodina->m_pPredmet ? pHodina->m_pPredmet->GetName() : std::string(), teachers, groups, pHodina->m_nLength};
}

void CompareAddOnce(CObList& list, CObject* p) {
    if (p && !list.Contains(p)) list.AddTail(p);
}

/// Flags the cards of `cards` that no placed card of `other` matches.
void CompareFlag(const CRok& rok, const CRok& other) {
    // The other's placed cards by position, so each card is held against few.
    std::map<std::tuple<int, int, int>, std::vector<const CKarta*>> byPlace;
    for (const CKarta* p : other.m_lstKarty)
        if (p->IsPlaced()) byPlace[{p->m_nPeriod, p->m_nDays, p->m_nWeeks}].push_back(p);
    for (CKarta* pKarta : rok.m_lstKarty) {
        // Unplaced cards are reset too, so none keeps a flag from an earlier run.
        pKarta->m_nDifferent = 0;
        if (!pKarta->IsPlaced()) continue;
        const auto it = byPlace.find({pKarta->m_nPeriod, pKarta->m_nDays, pKarta->m_nWeeks});
        const bool bFound =
            it != byPlace.end() && std::any_of(it->second.begin(), it->second.end(),
                                               [&](const CKarta* p) { return IsSameKartaPlacement(*pKarta, *p); });
        pKarta->m_nDifferent = bFound ? 0 : 1;
    }
}

}  // namespace

bool IsSameKartaPlacement(const CKarta& a, const CKarta& b) {
    if (!a.IsPlaced() || !b.IsPlaced()) return false;
    if (a.m_nDays != b.m_nDays || a.m_nWeeks != b.m_nWeeks || a.m_nPeriod != b.m_nPeriod) return false;
    if (CompareLessonKey(a.m_pHodina) != CompareLessonKey(b.m_pHodina)) return false;
    // Rooms are compared without regard to slots, and a room that only b uses does not count here.
    // It counts when the roles are swapped, which is why CompareWithDocument flags in both
    // directions.
    for (int k = 0; k < CKarta::kSlotCount; ++k) {
        const CUcebna* pRoom = a.GetUcebnaInSlot(k);
        if (!pRoom) continue;
        bool bFound = false;
        for (int j = 0; j < CKarta::kSlotCount && !bFound; ++j)
            if (const CUcebna* pOther = b.GetUcebnaInSlot(j)) bFound = pOther->GetName() == pRoom->GetName();
        if (!bFound) return false;
    }
    return true;
}

bool LoadComparisonDocument(CPuxDoc& doc, const std::string& path) {
    // The old comparison goes first, so a cancelled or failed load leaves the document with none.
    delete doc.m_pCompareDoc;
    doc.m_pCompareDoc = nullptr;
    std::string file = path;
    if (file.empty()) {
        const std::optional<std::string> chosen = AskOpenFileName(TranslateText("#2820"), {}, "Pux Files (*.pux)");
        if (!chosen) return false;
        file = *chosen;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    auto pOther = std::make_unique<CPuxDoc>();
    if (!pOther->ReadDocumentFile(file)) {
        tyvBox(TranslateText("#2163"), "", MB_OK);
        return false;
    }
    // Ownership passes to doc only after a complete read; until then the unique_ptr frees the
    // document on failure.
    doc.m_pCompareDoc = pOther.release();
    return true;
}

bool CompareWithDocument(CPuxDoc& doc) {
    CPuxDoc* pOther = doc.m_pCompareDoc;
    if (!pOther || !pOther->m_pRok || !doc.m_pRok) return false;
    doc.m_CompareTeachers.RemoveAll();
    doc.m_CompareRooms.RemoveAll();
    doc.m_CompareClasses.RemoveAll();
    CRok& rok = *doc.m_pRok;
    CompareFlag(rok, *pOther->m_pRok);
    CompareFlag(*pOther->m_pRok, rok);
    // Own records are listed as they are. Those of the other document are looked up by name in
    // this year, so no pointer into the other document gets into the lists; CompareAddOnce drops a
    // null result.
    auto collect = [&doc, &rok](const CKarta& karta, bool bOwn) {
        const CHodina* pHodina = karta.m_pHodina;
        if (!pHodina) return;
        for (CObject* p : pHodina->m_lstUcitelia) {
            auto* pUcitel = static_cast<CUcitel*>(p);
            CompareAddOnce(doc.m_CompareTeachers, bOwn ? pUcitel : rok.FindUcitelByName(pUcitel->GetName()));
        }
        for (CObject* p : pHodina->m_lstSkupiny) {
            CTrieda* pTrieda = static_cast<CSkupina*>(p)->m_pTrieda;
            if (pTrieda)
                CompareAddOnce(doc.m_CompareClasses, bOwn ? pTrieda : rok.FindTriedaByName(pTrieda->GetName(), true));
        }
        for (int k = 0; k < CKarta::kSlotCount; ++k)
            if (CUcebna* pRoom = karta.GetUcebnaInSlot(k))
                CompareAddOnce(doc.m_CompareRooms, bOwn ? pRoom : rok.FindUcebnaByName(pRoom->GetName(), true));
    };
    for (CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->m_nDifferent) collect(*pKarta, true);
    for (CKarta* pKarta : pOther->m_pRok->m_lstKarty)
        if (pKarta->m_nDifferent) collect(*pKarta, false);
    // Mode 2 opens the pane without letting go of the held lesson.
    doc.ShowErrorPane(2, 0);
    return true;
}

bool CompareWithSavedFile(CPuxDoc& doc) {
    // ShowErrorPane closes a pane that is already open instead of showing it, so the pane has to
    // be closed before the comparison gets there.
    doc.CloseErrorPane();
    return LoadComparisonDocument(doc, doc.GetPathName()) && CompareWithDocument(doc);
}

bool CompareWithChosenFile(CPuxDoc& doc) {
    doc.CloseErrorPane();
    return LoadComparisonDocument(doc, std::string()) && CompareWithDocument(doc);
}
