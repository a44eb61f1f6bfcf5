// The advanced relationship's life cycle, texts and the operations the lists, the
// class grid and the year's deletes ask of it. Its stored forms: CVztahAdv_Forms.cpp;
// the type and apply-to tables: CVztahAdv_Types.cpp.

#include "lessons/CVztahAdv.h"

#include <string>

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"

// Turns the flags and record lists of an advanced relationship into display texts, and copies,
// matches and prunes them. Where a flag and a list belong together, a set all-flag wins and the
// list is ignored, even when it still holds records. The constructor leaves both position grids
// null; SetOwner or CopyFrom creates them, so one of the two has to run before the grids are used.
// The caption is a stored string, not computed on demand, so BuildCaption must run again after a
// change to the type or to the side A teachers or subjects.
IMPLEMENT_DYNCREATE(CVztahAdv, CVztahObject)

std::string JoinShortNames(const CObList& list) {
    std::string text;
    // A flag rather than a test for empty text, so a first record with an empty short name still
    // gets its separator: "" and "B" give ", B". Entries that are not records are skipped and
    // leave no separator behind.
    bool bFirst = true;
    for (CObject* p : list) {
        const auto* pRecord = DynamicDowncast<CRecord>(p);
        if (!pRecord) continue;
        if (!bFirst) text += ", ";
        text += pRecord->GetShortName();
        bFirst = false;
    }
    return text;
}

namespace {

/// The translated all-text when the flag is set, else the list's short names.
std::string AllOrNames(int bAll, const char* pszAllId, const CObList& list) {
    return bAll ? TranslateText(pszAllId) : JoinShortNames(list);
}

/// The record is in the list (the all-flag is not looked at).
bool Lists(const CObList& list, const CObject* p) { return p && list.Contains(p); }

}  // namespace

// --- life cycle ---------------------------------------------------------------------------

CVztahAdv::CVztahAdv() { m_nTableType = RokTableCardRelationshipsAdv; }

CVztahAdv::~CVztahAdv() = default;

// Assigning the new grids destroys the old ones: positions set earlier are lost and raw pointers
// to the old grids become invalid.
void CVztahAdv::CreatePositionGrids() {
    m_pPositionsA = std::make_unique<CVolno>(VolnoKindRelation);
    m_pPositionsB = std::make_unique<CVolno>(VolnoKindRelation);
    m_pPositionsA->SetOwner(this);
    m_pPositionsB->SetOwner(this);
}

// Calling this on a relationship already in use empties its positions, so it belongs before they
// are loaded or edited.
void CVztahAdv::SetOwner(CRok* pRok) {
    m_pRok = pRok;
    CreatePositionGrids();
    m_nTableType = RokTableCardRelationshipsAdv;
}

// An owner that is not a year arrives in SetOwner as null; the grids are still replaced and the
// year pointer becomes null.
void CVztahAdv::AttachOwner(CObject* pOwner) { SetOwner(DynamicDowncast<CRok>(pOwner)); }

// --- texts --------------------------------------------------------------------------------

std::string CVztahAdv::GetInfoText() const {
    std::string text = GetImportanceText();
    if (!text.empty()) text += " - ";
    return text + GetTypeName(m_nType);
}

std::string CVztahAdv::GetTypeText() const {
    std::string text = GetInfoText();
    // The parameters are tested separately. With 5 and 3 the text ends in ": 5 / 3"; with 0 and 3,
    // for a type that does not always show the first, it ends in " / 3" with no colon.
    if (m_nParam1 != 0 || AlwaysShowsParam1(m_nType)) text += ": " + std::to_string(m_nParam1);
    if (m_nParam2 != 0) text += " / " + std::to_string(m_nParam2);
    return text;
}

std::string CVztahAdv::GetConditionText() const {
    switch (m_nApplyTo) {
    case 0:
    case 8:
    case 9: return AllOrNames(m_bAllUcitelA, "#3055", m_lstUcitelA);
    case 1:
    case 3: return AllOrNames(m_bAllTriedaA, "#1868", m_lstTriedaA);
    case 2: return TranslateText("#3756");
    case 4: return AllOrNames(m_bAllUcebne, "#3116", m_lstUcebne);
    case 5: return GetStudentsText();
    case 6: return "Grades: " + AllOrNames(m_bAllTriedaA, "#1868", m_lstTriedaA);
    case 7: return TranslateText("#3202") + ": " + AllOrNames(m_bAllTriedaA, "#1868", m_lstTriedaA);
    case 10: return AllOrNames(m_bAllPredmetA, "#3590", m_lstPredmetA);
    case 11: return "Section numbers";
    case 12: return "Section numbers per subject";
    case 14: return TranslateText("#1032");
    default: return {};  // 13 and values outside 0..14
    }
}

std::string CVztahAdv::GetObjectsText() const {
    const bool bSideB = HasSideB(m_nType);
    std::string text;
    // Teachers are left out for apply-to 0, where GetConditionText already shows them; the class
    // block below does the same for 1, 3 and 6.
    if (m_nApplyTo != 0) {
        text = AllOrNames(m_bAllUcitelA, "#3055", m_lstUcitelA);
        if (bSideB) text += " - " + AllOrNames(m_bAllUcitelB, "#3055", m_lstUcitelB);
    }
    if (m_nApplyTo != 1 && m_nApplyTo != 3 && m_nApplyTo != 6) {
        if (!text.empty()) text += " | ";
        text += AllOrNames(m_bAllTriedaA, "#1868", m_lstTriedaA);
        if (bSideB) text += " - " + AllOrNames(m_bAllTriedaB, "#1868", m_lstTriedaB);
    }
    if (m_nType == 14 && m_nParam1 > 0) {
        if (!text.empty()) text += " | ";
        text += std::to_string(m_nParam1) + " " + TranslateText("#3097");
    }
    return text;
}

std::string CVztahAdv::GetSubjectsText() const {
    std::string text = AllOrNames(m_bAllPredmetA, "#1297", m_lstPredmetA);
    // Apply-to 3 and 10 suppress the side B subjects even when the type has a side B.
    if (HasSideB(m_nType) && m_nApplyTo != 3 && m_nApplyTo != 10)
        text += " - " + AllOrNames(m_bAllPredmetB, "#1300", m_lstPredmetB);
    return text;
}

std::string CVztahAdv::GetTeachersText() const { return AllOrNames(m_bAllUcitelA, "#1300", m_lstUcitelA); }

std::string CVztahAdv::GetTeachers2Text() const { return AllOrNames(m_bAllUcitelB, "#1300", m_lstUcitelB); }

std::string CVztahAdv::GetStudentsText() const {
    if (!m_bZiaci) return TranslateText("#2604") + ": " + AllOrNames(m_bAllTriedaA, "#1868", m_lstTriedaA);
    const int nCount = m_lstZiaci.GetCount();
    // One to three students are named in full; an empty list and four or more fall through to the
    // count text.
    if (nCount >= 1 && nCount <= 3) {
        std::string text;
        for (CObject* p : m_lstZiaci) {
            const auto* pRecord = DynamicDowncast<CRecord>(p);
            if (!pRecord) continue;
            if (!text.empty()) text += ",";
            text += pRecord->GetName();
        }
        return text;
    }
    std::string text = TranslateText("#3381");
    const std::string count = std::to_string(nCount);
    // Fills every "%d" and resumes behind the inserted digits. With 12 students "%d of %d" becomes
    // "12 of %d", the search goes on at index 2, finds the second mark at 6 and gives "12 of 12".
    // A text without the mark stays unchanged.
    for (std::size_t pos = text.find("%d"); pos != std::string::npos; pos = text.find("%d", pos + count.size()))
        text.replace(pos, 2, count);
    return text;
}

void CVztahAdv::BuildCaption() {
    const std::string part = m_nType == 2 ? AllOrNames(m_bAllPredmetA, "#1300", m_lstPredmetA)
                                          : AllOrNames(m_bAllUcitelA, "#1300", m_lstUcitelA);
    m_strCaption = part + " - " + GetTypeName(m_nType);
}

// --- operations ---------------------------------------------------------------------------

bool CVztahAdv::Contains(const CMHodina& descriptor) const {
    // Other apply-to values never match a cell, whatever their lists hold.
    switch (m_nApplyTo) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 10: break;
    default: return false;
    }
    const CObject* pTrieda = descriptor.m_pTrieda;
    const CObject* pPredmet = descriptor.m_pPredmet;
    // A subject covered only through an all-subjects flag does not make a cell match.
    if ((m_bAllTriedaA || Lists(m_lstTriedaA, pTrieda)) && !m_bAllPredmetA && Lists(m_lstPredmetA, pPredmet))
        return true;
    // HasSideB comes first so that side B lists kept by a one-sided type cannot produce a match.
    return HasSideB(m_nType) && (m_bAllTriedaB || Lists(m_lstTriedaB, pTrieda)) && !m_bAllPredmetB &&
           Lists(m_lstPredmetB, pPredmet);
}

void CVztahAdv::CopyFrom(const CVztahObject& other) {
    const auto* pOther = DynamicDowncast<CVztahAdv>(&other);
    // The self test matters for the grids: copyGrid replaces the target before reading the source,
    // so copying onto itself would destroy the source first.
    if (!pOther || pOther == this) return;
    const CVztahAdv& o = *pOther;
    m_nImportance = o.m_nImportance;
    m_nApplyTo = o.m_nApplyTo;
    m_bAllUcitelA = o.m_bAllUcitelA;
    m_bAllUcitelB = o.m_bAllUcitelB;
    m_bAllTriedaA = o.m_bAllTriedaA;
    m_bAllTriedaB = o.m_bAllTriedaB;
    m_bAllPredmetA = o.m_bAllPredmetA;
    m_bAllPredmetB = o.m_bAllPredmetB;
    m_bAllUcebne = o.m_bAllUcebne;
    m_lstUcitelA = o.m_lstUcitelA;
    m_lstUcitelB = o.m_lstUcitelB;
    m_lstTriedaA = o.m_lstTriedaA;
    m_lstTriedaB = o.m_lstTriedaB;
    m_lstPredmetA = o.m_lstPredmetA;
    m_lstPredmetB = o.m_lstPredmetB;
    m_lstUcebne = o.m_lstUcebne;
    m_lstZiaci = o.m_lstZiaci;
    m_bZiaci = o.m_bZiaci;
    m_nType = o.m_nType;
    m_nParam1 = o.m_nParam1;
    m_nParam2 = o.m_nParam2;
    m_nFilterA = o.m_nFilterA;
    m_nFilterB = o.m_nFilterB;
    m_pRok = o.m_pRok;
    m_strCaption = o.m_strCaption;
    m_bEnabled = o.m_bEnabled;
    m_strNote = o.m_strNote;
    // New grids with deep copies of the other's; they stay owned by this relationship.
    const auto copyGrid = [this](std::unique_ptr<CVolno>& pGrid, const CVolno* pSource, CRok* pRok) {
        pGrid = std::make_unique<CVolno>(VolnoKindRelation);
        if (pSource) pGrid->Assign(*pSource);
        pGrid->m_pOwner = this;
        // Without a source grid the new one stays empty and takes the other relationship's year.
        pGrid->m_pRok = pSource ? pSource->m_pRok : pRok;
    };
    copyGrid(m_pPositionsA, o.m_pPositionsA.get(), o.m_pRok);
    copyGrid(m_pPositionsB, o.m_pPositionsB.get(), o.m_pRok);
}

void CVztahAdv::CollectGenerateObjects(CFastObList& out) { out.Add(this); }

void CVztahAdv::GetSubjects(CFastObList& out, bool bSideB) const {
    out.Clear();
    const int bAll = bSideB ? m_bAllPredmetB : m_bAllPredmetA;
    if (bAll) {
        // With the all-flag set but no year attached, the result is an empty list.
        if (m_pRok) out.Append(m_pRok->m_lstPredmety);
        return;
    }
    out.AppendCObList(bSideB ? m_lstPredmetB : m_lstPredmetA);
}

bool CVztahAdv::RemoveRecord(const CObject* pRecord) {
    if (!pRecord) return false;
    bool bRemoved = false;
    // Every list is searched even after a hit, since a record can stand on both sides. The
    // all-flags stay as they are: a side with flag 0 whose last entry goes then covers nothing,
    // not everything.
    for (CXList* pList : {&m_lstUcitelA, &m_lstUcitelB, &m_lstTriedaA, &m_lstTriedaB, &m_lstPredmetA,
                          &m_lstPredmetB, &m_lstUcebne, &m_lstZiaci})
        bRemoved |= pList->RemoveAllOf(pRecord);
    // Runs after the removal, otherwise the caption could still name the removed record.
    BuildCaption();
    return bRemoved;
}
