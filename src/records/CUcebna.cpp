/*
 * Implements a room record: its storage through archive, JSON and exchange columns, its links to
 * nearby rooms and classes, and the queries and checks on the lessons and cards that use it.
 * Nearly everything beyond storage works through the owning year m_pRok, so a room without a year
 * mostly gives empty or neutral answers. Card queries read m_lstKarty, a derived list rebuilt from
 * the year's cards once the room is attached, and CollectKartaAt keeps copies of its answers for
 * one day in a cache. The capacity checks compare the periods demanded by lessons that can go
 * nowhere else with the periods the room has available.
 */
#include "records/CUcebna.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "model/DbFields.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "platform/Translate.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/DbFields.h"
#include "model/RecordPalette.h"
#include "platform/CArchive.h"
#include "records/CBudova.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"

IMPLEMENT_DYNCREATE(CUcebna, CRokObject)

/// One day's single-period answers of CollectKartaAt.
struct CUcebnaKartaCache {
    // Periods 0 to 31 have an entry; a query for another period is computed each time.
    static constexpr int kPeriods = 32;
    int nTerm = -1;
    int nWeek = -1;
    int nDay = -1;
    // A null entry means the period has not been asked yet; an empty list is a finished answer
    // with no cards. The two must stay distinct, or periods without cards would be collected again
    // on each call.
    std::array<std::unique_ptr<CFastObList>, kPeriods> lists;

    // One key covers all the lists, so a change of term, week or day makes every one of them stale
    // together.
    bool HasKey(int t, int w, int d) const { return nTerm == t && nWeek == w && nDay == d; }
};

namespace {

// Stands in for a year's list where there is no year, and serves RemoveEmptyNearby as a list in
// which no id can be found.
const CFastObList& EmptyUcebnaList() {
    static const CFastObList empty;
    return empty;
}
}  // namespace

// The room owns its grid from here to the destructor, and Serialize and ExchangeJson use m_pVolno
// without a null check.
CUcebna::CUcebna() {
    m_pVolno = new CVolno(VolnoKindRoom);
    m_pVolno->SetOwner(this);
    CreateCustomFields(CustomFieldTableRooms);
}

CUcebna::~CUcebna() {
    delete m_pVolno;
    m_pVolno = nullptr;
}

// The base call comes first so that the grid receives m_pRok as it stands afterwards.
void CUcebna::AttachOwner(CObject* pOwner) {
    CRokObject::AttachOwner(pOwner);
    if (m_pVolno) {
        m_pVolno->SetOwner(this);
        m_pVolno->m_pRok = m_pRok;
    }
}

// The rebuild walks the cards of m_pRok, so the owner has to be attached before it.
void CUcebna::AttachToRok(CRok* pRok) {
    AttachOwner(pRok);
    RebuildKartaList();
}

// --- archive ---------------------------------------------------------------------------------

void CUcebna::Serialize(CArchive& ar) {
    // Storing writes just the newest layout, while loading follows the file's version. Both
    // branches must keep the same field order, because the stream holds no field names and one
    // value too many or too few shifts everything after it.
    CRokObject::Serialize(ar);
    if (ar.IsStoring()) {
        // Keeps null entries and unresolved placeholders from being written as room ids.
        RemoveEmptyNearby();
        ar << m_strName << m_strShortName << m_strName2;
        ar << static_cast<std::int32_t>(m_nSharedRoom);
        m_pVolno->Serialize(ar);
        ar << static_cast<std::int32_t>(m_nCapacity);
        ar << static_cast<std::int32_t>(m_pBudova ? m_pBudova->GetRecordId() : -1);
        ar.ExchangeByteFlag(m_bNeedsSupervision);
        m_lstNearby.SerializeIds(ar, nullptr);
        ar << static_cast<std::int32_t>(m_nSpecialKind);
        ar << static_cast<std::int32_t>(m_nMaxCardsPerPosition);
        return;
    }

    const int v = GetFileVersion();
    ar >> m_strName >> m_strShortName;
    // Fields that older files lack are set to a default before their version test, so loading into
    // a used object leaves no old value behind.
    m_strName2.clear();
    if (v >= 55) ar >> m_strName2;
    // Before version 111 the shared flag stood between two further integers. They must be read in
    // this order: a version 100 file gives home flag, shared flag, class id and then the grid, a
    // version 111 file the shared flag and then the grid.
    const int nLegacyHomeFlag = v < 111 ? ar.ReadInt() : 0;
    ar.ExchangeInt(m_nSharedRoom);
    const int nLegacyHomeClass = v < 111 ? ar.ReadInt() : -1;
    m_pVolno->Serialize(ar);

    m_nCapacity = -1;
    // -1 means no limit. A stored 0 becomes -1 in versions 42 to 117, but stays 0 from version 118
    // on.
    if (v >= 42) {
        ar.ExchangeInt(m_nCapacity);
        // Old files wrote 0 for a room without a limit.
        if (v <= 117 && m_nCapacity == 0) m_nCapacity = -1;
    }

    m_pBudova = nullptr;
    if (v >= 57) {
        // The id is read even without a year, to keep the stream in step. It is looked up at once,
        // unlike the nearby rooms, so the year's buildings must be loaded before its rooms.
        const int nBudovaId = ar.ReadInt();
        if (m_pRok && nBudovaId != -1) m_pBudova = m_pRok->m_lstBudovy.FindById(nBudovaId);
    }

    m_bNeedsSupervision = false;
    if (v >= 110) ar.ExchangeByteFlag(m_bNeedsSupervision);

    // Nearby ids stay placeholders until the year has read every room (ResolveUcebnaIds).
    if (v >= 112)
        m_lstNearby.SerializeIds(ar, nullptr, true);
    else
        m_lstNearby.RemoveAll();

    m_nSpecialKind = UcebnaSpecialNone;
    if (v >= 269) ar.ExchangeInt(m_nSpecialKind);
    // A kind outside the known range falls back to none instead of reaching code that expects a
    // listed value.
    if (m_nSpecialKind < UcebnaSpecialNone || m_nSpecialKind > UcebnaSpecialEmergency)
        m_nSpecialKind = UcebnaSpecialNone;

    m_nMaxCardsPerPosition = 1;
    if (v >= 272) ar.ExchangeInt(m_nMaxCardsPerPosition);

    m_nSharedRoom = m_nSharedRoom != 0 ? 1 : 0;
    // The class is searched in the year right away, so the classes have to be loaded before the
    // rooms for an old home room to be carried over.
    if (nLegacyHomeFlag != 0) AddToLegacyHomeClass(nLegacyHomeClass);

    // Cached answers may date from before the load.
    ClearKartaCache();
    // Names stay as read only in a scratch copy; a room without a year has them cleaned too.
    if (!(m_pRok && m_pRok->IsScratchCopy())) RemoveControlCharsFromNames();
}

// Turns the home-class link that old files kept in the room into an entry in the class's own room
// list. The Contains test prevents a second entry when the class already names the room.
void CUcebna::AddToLegacyHomeClass(int nTriedaId) {
    if (!m_pRok) return;
    CTrieda* pTrieda = m_pRok->m_lstTriedy.FindById(nTriedaId);
    if (pTrieda && !pTrieda->m_lstUcebne.Contains(this)) pTrieda->m_lstUcebne.AddTail(this);
}

// --- JSON ----------------------------------------------------------------------------------------

void CUcebna::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);
    m_pVolno->ExchangeJson(node, bWrite);
    node.ExchangeBoolInt(m_nSharedRoom, "sharedroom", bWrite);
    node.ExchangeBool(m_bNeedsSupervision, "needssupervision", bWrite);
    // When the member is missing or is not an object, both limits keep their present values.
    if (JSONNode* pConstraints = node.ExchangeObjectMember("constraints", bWrite);
        pConstraints && pConstraints->GetKind() == JSONNode::Object) {
        pConstraints->ExchangeInt(m_nMaxCardsPerPosition, "maxcardspos", bWrite);
        pConstraints->ExchangeIntOrLabel(m_nCapacity, "maxstudentspos", bWrite, "");
    }

    const CFastObList& budovy = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstBudovy) : EmptyUcebnaList();
    // The exchange works on a plain record pointer, so the result is cast back on reading.
    // m_pBudova stays unchanged unless the exchange reports success.
    CRecord* pBudova = m_pBudova;
    if (node.ExchangeObjectRef(pBudova, "buildingid", bWrite, budovy) && !bWrite)
        m_pBudova = DynamicDowncast<CBudova>(pBudova);

    const CFastObList& ucebne = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstUcebne) : EmptyUcebnaList();
    if (bWrite) {
        RemoveEmptyNearby();
        node.ExchangeIdList(m_lstNearby, "nearbyclassroomids", true, ucebne);
    } else if (node.FindChild("nearbyclassroomids")) {
        // The member replaces the list; ids of no room are left out.
        m_lstNearby.RemoveAll();
        node.ExchangeIdList(m_lstNearby, "nearbyclassroomids", false, ucebne);
        RemoveEmptyNearby();
    }
}

// --- exchange row -------------------------------------------------------------------------------

std::string CUcebna::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case DbFieldCapacity: return m_nCapacity < 0 ? std::string("*") : IntToStr(m_nCapacity);
    case DbFieldBuildingId:
        return m_pBudova && pContext ? pContext->GetKeyOf(m_pBudova, DbTableBuilding) : std::string();
    case DbFieldPartnerId: return GetCustomFieldValue(kPartnerIdField);
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

// False means the value was not taken and the field is unchanged. For the capacity, "*" gives -1,
// "30" gives 30, and an empty text or "-5" is refused. This mirrors GetDbColumnValue, which writes
// any negative capacity as "*".
bool CUcebna::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case DbFieldCapacity: {
        if (value.empty()) return false;
        if (value == "*") {
            m_nCapacity = -1;
            return true;
        }
        const int n = TextToInt(value);
        if (n < 0) return false;
        m_nCapacity = n;
        return true;
    }
    case DbFieldBuildingId:
        if (!pContext) return false;
        m_pBudova = DynamicDowncast<CBudova>(pContext->FindObjectByKey(DbTableBuilding, value));
        // True is returned whatever the lookup yields, so a key that leads to no building clears
        // the link.
        return true;
    case DbFieldPartnerId:
        if (value.empty()) return false;
        if (!m_pCustomFields) CreateCustomFields(CustomFieldTableRooms);
        m_pCustomFields->SetValueKeepName(kPartnerIdField, value);
        return true;
    default: return CRokObject::SetDbColumnValue(nField, value, pContext);
    }
}

void CUcebna::GetProperties(CObList& out) const {
    CRokObject::GetProperties(out);
    GetExtraProperties(out);
    AddCustomFieldProperties(out, 0);
}

// The colour follows the room's position in the year, so reordering or removing rooms can change
// it; m_rgbColor counts only without a year. A room not yet listed is coloured as if appended:
// with 5 rooms at positions 0 to 4 it takes position 5.
COLORREF CUcebna::GetColor() const {
    if (!m_pRok) return m_rgbColor;
    const int nIndex = m_pRok->m_lstUcebne.IndexOf(this);
    const int nPos = nIndex >= 0 ? nIndex : m_pRok->m_lstUcebne.GetCount();
    return GetRecordPaletteColour(nPos % kRecordPaletteSize);
}

// --- nearby rooms -------------------------------------------------------------------------------

void CUcebna::SyncNearbyUcebna() {
    // Makes the relation mutual, with this room's list deciding. If A lists B but not C, then
    // after A's call B lists A, and C no longer does even if it did before.
    m_lstNearby.RemoveAllOf(this);
    RemoveEmptyNearby();
    if (!m_pRok) return;
    for (CUcebna* pOther : m_pRok->m_lstUcebne) {
        if (pOther == this) continue;
        if (m_lstNearby.Contains(pOther))
            pOther->m_lstNearby.AddUnique(this);
        else
            pOther->m_lstNearby.RemoveAllOf(this);
    }
}

void CUcebna::RemoveEmptyNearby() {
    // A placeholder left in the list names a room that does not exist (the year resolves
    // the others), so it goes too.
    if (m_lstNearby.HasPlaceholders()) m_lstNearby.ResolvePlaceholders(EmptyUcebnaList());
    m_lstNearby.RemoveAllOf(nullptr);
}

// Looks only at this room's own list, so the answer is the same from both sides only while
// SyncNearbyUcebna has kept the lists mutual.
bool CUcebna::IsSameOrNearby(const CUcebna* pOther) const {
    return pOther && (pOther == this || m_lstNearby.Contains(pOther));
}

// --- classes ------------------------------------------------------------------------------------

void CUcebna::CollectTriedaWithUcebna(CObList& out) const {
    // Starts from an empty list, whereas CollectLessons adds to what the caller passes.
    out.RemoveAll();
    if (!m_pRok) return;
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy)
        if (pTrieda->m_lstUcebne.Contains(this)) out.AddTail(pTrieda);
}

std::string CUcebna::GetTriedaWithUcebnaText() const {
    CXList triedy;
    CollectTriedaWithUcebna(triedy);
    std::string text;
    for (CObject* p : triedy) {
        if (!text.empty()) text += ", ";
        text += static_cast<const CTrieda*>(p)->GetShortName();
    }
    return text;
}

// --- lessons and cards ---------------------------------------------------------------------------

bool CUcebna::SlotAllows(const CObject* pLesson, int nSlot, const CUcebna* pUcebna) {
    // The cast is unchecked: the caller must pass a CHodina and a slot index valid for
    // m_aResolvedUcebne. A room counts when it is in the slot's own list or among its resolved
    // rooms.
    const auto* pHodina = static_cast<const CHodina*>(pLesson);
    return pHodina->GetSlotList(nSlot).Contains(pUcebna) ||
           pHodina->m_aResolvedUcebne[static_cast<std::size_t>(nSlot)].Contains(pUcebna);
}

bool CUcebna::IsInLesson(const CObject* pLesson, int) const {
    const auto* pHodina = DynamicDowncast<CHodina>(pLesson);
    if (!pHodina) return false;
    // Limits the slot index to the kMaxSlots range before SlotAllows uses it on the array.
    const int nSlots = std::clamp(pHodina->GetSlotCount(), 0, CHodina::kMaxSlots);
    for (int k = 0; k < nSlots; ++k)
        if (SlotAllows(pHodina, k, this)) return true;
    return false;
}

// Asks for the room actually chosen in a slot, where IsInLesson asks for the rooms allowed. An
// unplaced card is in no room.
bool CUcebna::IsInCard(const CObject* pCard, int) const {
    const auto* pKarta = DynamicDowncast<CKarta>(pCard);
    if (!pKarta || !pKarta->IsPlaced()) return false;
    const int nSlots = pKarta->GetLessonSlotCount();
    for (int k = 0; k < nSlots; ++k)
        if (pKarta->GetUcebnaInSlot(k) == this) return true;
    return false;
}

// Appends without clearing and skips lessons already present. CheckUcebnaGroupPeriodCapacity
// relies on this: a lesson allowed in three rooms of the group is gathered once and its need
// counted once.
void CUcebna::CollectLessons(CObList& out) const {
    if (!m_pRok) return;
    for (CHodina* pHodina : m_pRok->m_lstHodiny)
        if (IsInLesson(pHodina, 0) && !out.Contains(pHodina)) out.AddTail(pHodina);
}

void CUcebna::GetCards(CFastObList& out, int nFlags) const {
    if (nFlags & 1) {
        CRokObject::GetCards(out, nFlags);
        return;
    }
    // The derived card list is exact: it also holds cards whose lesson no longer allows the room.
    out.AppendUnique(m_lstKarty);
}

void CUcebna::CollectKartaAtSlot(CFastObList& out, int nTerm, int nWeek, int nDay, int nPeriod, int) const {
    CollectKartaAtSlotFrom(m_lstKarty, out, nTerm, nWeek, nDay, nPeriod);
}

void CUcebna::CollectKartaCollidingWith(CFastObList& out, const CObject* pCard, int) const {
    const auto* pKarta = DynamicDowncast<CKarta>(pCard);
    if (pKarta && pKarta->IsPlaced()) CollectKartaCollidingFrom(m_lstKarty, out, *pKarta);
}

std::string CUcebna::GetHodinyText() const {
    CXList lessons;
    CollectLessons(lessons);
    CMHodina hodina;
    hodina.SetContextObject(const_cast<CUcebna*>(this));
    for (CObject* p : lessons) hodina.AddHodina(static_cast<CHodina*>(p));
    return hodina.GetText(7, 0);
}

std::string CUcebna::GetKartyText() const {
    CMHodina hodina;
    hodina.SetContextObject(const_cast<CUcebna*>(this));
    for (CObject* p : m_lstKarty) hodina.AddKarta(static_cast<CKarta*>(p));
    return hodina.GetText(7, 0);
}

// --- input checks ---------------------------------------------------------------------------------

namespace {
/// The capacity message "#4050" appended to the messages after a line break.
void AppendUcebnaCapacityMessage(std::string& messages, const std::string& names, int nNeeded, int nAvailable) {
    if (!messages.empty()) messages += "\r\n";
    std::string text = TranslateText("#4050");
    ReplaceAllText(text, "%1", names);
    ReplaceAllText(text, "%2", IntToStr(nNeeded));
    ReplaceAllText(text, "%3", IntToStr(nAvailable));
    messages += text;
}

/// The lesson's one room slot can only take a room of the set (its resolved rooms all lie in it).
bool HodinaOnlyInUcebny(const CHodina& hodina, const CObList& rooms) {
    if (hodina.GetSlotCount() != 1) return false;
    const CXList& resolved = hodina.m_aResolvedUcebne[0];
    // An empty list would pass the loop below unchallenged, so a lesson without resolved rooms is
    // ruled out here.
    if (resolved.IsEmpty()) return false;
    for (CObject* p : resolved)
        if (!rooms.Contains(p)) return false;
    return true;
}
}  // namespace

bool CUcebna::CheckPeriodCapacity(std::string& messages) const {
    // True means nothing to report. With several cards allowed in one position, the number of
    // periods no longer bounds the number of cards.
    if (m_nMaxCardsPerPosition > 1 || !m_pRok) return true;
    CXList self;
    self.AddTail(const_cast<CUcebna*>(this));
    for (int w = 0; w < m_pRok->GetTyzdenCount(); ++w) {
        double dNeeded = 0.0;
        for (CHodina* pHodina : m_pRok->m_lstHodiny) {
            // Only lessons that can go nowhere else, in weeks that cannot vary.
            if (!HodinaOnlyInUcebny(*pHodina, self) || pHodina->m_aResolvedUcebne[0].GetCount() != 1) continue;
            if (pHodina->m_pTyzdenDef &&
                (pHodina->m_pTyzdenDef->m_nTyp == ObdobieAnyOne || pHodina->m_pTyzdenDef->m_nTyp == ObdobieOneOfSets))
                continue;
            // A fresh object for each lesson and week makes m_dPeriods the need of this one lesson
            // in week w.
            CMHodina hodina;
            hodina.SetContextObject(const_cast<CUcebna*>(this));
            hodina.SetContextObject(m_pRok->FindTyzdenByIndex(w));
            hodina.AddHodina(pHodina);
            hodina.Validate(CMHodina::kValidPeriods);
            if (!hodina.m_bUnequal) dNeeded += hodina.m_dPeriods;
        }
        // The sum is cut to whole periods only at the end: 7.5 needed counts as 7 and still fits
        // into 7 available.
        const int nNeeded = static_cast<int>(dNeeded);
        const int nAvailable = CountAvailablePeriods(w);
        // A count of -1 ends the whole check without a message, and later weeks are not looked at.
        if (nNeeded == -1 || nAvailable == -1) return true;
        // The first week that does not fit ends the check, so one call adds at most one message.
        if (nAvailable < nNeeded) {
            std::string names = GetName();
            if (m_pRok->GetTyzdenCount() > 1)
                if (const CTyzden* pTyzden = m_pRok->FindTyzdenByIndex(w)) names += " " + pTyzden->GetName();
            AppendUcebnaCapacityMessage(messages, names, nNeeded, nAvailable);
            return false;
        }
    }
    return true;
}

// Finds shortages that no single room shows. If two rooms offer 10 and 12 periods and the lessons
// confined to the pair need 24, the check fails with 24 against 22. The list must hold only
// CUcebna objects, as the casts are unchecked.
bool CheckUcebnaGroupPeriodCapacity(std::string& messages, const CObList& rooms, CRok* pRok) {
    if (!pRok) return true;
    for (CObject* p : rooms)
        if (static_cast<const CUcebna*>(p)->m_nMaxCardsPerPosition > 1) return true;
    CXList lessons;
    for (CObject* p : rooms) static_cast<const CUcebna*>(p)->CollectLessons(lessons);
    const CTerm* pAllTerms = pRok->FindAllTermEntry();
    const CTyzden* pAllWeeks = pRok->FindAllTyzdenEntry();
    int nNeeded = 0;
    for (CObject* p : lessons) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        // Only lessons set for all terms and all weeks count, which is why the availability of
        // week 0 is enough below.
        if (pHodina->m_pTermDef != pAllTerms || pHodina->m_pTyzdenDef != pAllWeeks) continue;
        if (!HodinaOnlyInUcebny(*pHodina, rooms)) continue;
        // Every card needs as many periods as it is long.
        nNeeded += pHodina->m_nCount * pHodina->GetPeriodsPerCard();
    }
    int nAvailable = 0;
    for (CObject* p : rooms) {
        const int n = static_cast<const CUcebna*>(p)->CountAvailablePeriods(0);
        // Without a count for one room the sum would be meaningless, so the group passes.
        if (n == -1) return true;
        nAvailable += n;
    }
    if (nAvailable >= nNeeded) return true;
    CXList names;
    names.AddTail(rooms);
    AppendUcebnaCapacityMessage(messages, names.GetNamesText(",", false), nNeeded, nAvailable);
    return false;
}

// --- cards --------------------------------------------------------------------------------------

void CUcebna::RebuildKartaList() {
    // Starting from an empty list lets the rebuild be repeated at any time without piling up
    // entries.
    m_lstKarty.Clear();
    if (!m_pRok) return;
    // A card holding the room in two slots stands in the list twice.
    for (CKarta* pKarta : m_pRok->m_lstKarty) {
        if (!pKarta->IsPlaced()) continue;
        const int nSlots = pKarta->GetLessonSlotCount();
        for (int k = 0; k < nSlots; ++k)
            if (pKarta->GetUcebnaInSlot(k) == this) m_lstKarty.Add(pKarta);
    }
}

// Adds the room's cards in nPeriod and the nExtra periods after it: period 3 with 2 extra covers
// 3, 4 and 5, cut off at the last possible period. Only single-period queries use the cache.
void CUcebna::CollectKartaAt(int nTerm, int nWeek, int nDay, int nPeriod, int nExtra, CFastObList& out) {
    nExtra = std::max(nExtra, 0);
    const bool bSingle = nExtra == 0 && nPeriod >= 0 && nPeriod < CUcebnaKartaCache::kPeriods;
    if (bSingle && m_pKartaCache && m_pKartaCache->HasKey(nTerm, nWeek, nDay)) {
        if (const CFastObList* pCached = m_pKartaCache->lists[static_cast<std::size_t>(nPeriod)].get()) {
            out.AppendUnique(*pCached);
            return;
        }
    }

    // Collected apart from out, which may already hold cards of the caller; those must not end up
    // in the cache.
    CFastObList found;
    if (nPeriod >= 0) {
        const int nLast = std::min(nPeriod + nExtra, CRok::kMaxPeriods - 1);
        for (int p = nPeriod; p <= nLast; ++p) CollectKartaAtSlot(found, nTerm, nWeek, nDay, p, 0);
    } else {
        // Any period: one collection answers every repetition.
        CollectKartaAtSlot(found, nTerm, nWeek, nDay, -1, 0);
    }
    out.AppendUnique(found);
    if (bSingle) StoreKartaCache(nTerm, nWeek, nDay, nPeriod, found);
}

void CUcebna::StoreKartaCache(int nTerm, int nWeek, int nDay, int nPeriod, const CFastObList& cards) {
    // CollectKartaAt has already tested this range, but the period indexes the array here, so it
    // is checked again.
    if (nPeriod < 0 || nPeriod >= CUcebnaKartaCache::kPeriods) return;
    if (!m_pKartaCache) m_pKartaCache = std::make_unique<CUcebnaKartaCache>();
    if (!m_pKartaCache->HasKey(nTerm, nWeek, nDay)) {
        // The old day's lists must go before the new key is set, or they would be returned as
        // answers for the new day.
        for (auto& pList : m_pKartaCache->lists) pList.reset();
        m_pKartaCache->nTerm = nTerm;
        m_pKartaCache->nWeek = nWeek;
        m_pKartaCache->nDay = nDay;
    }
    auto& pList = m_pKartaCache->lists[static_cast<std::size_t>(nPeriod)];
    if (!pList) pList = std::make_unique<CFastObList>();
    pList->Assign(cards);
}

// Drops the key and all lists together; the next single-period query collects from m_lstKarty
// again.
void CUcebna::ClearKartaCache() { m_pKartaCache.reset(); }

