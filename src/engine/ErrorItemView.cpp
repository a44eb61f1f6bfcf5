/*
 * Runs the quick check on a school year and returns its errors as views that keep their own data
 * alive. CheckTimetable builds a generator for one run, while CKeptCheckModel::Check reuses the
 * last one as long as its key is unchanged; both end in CheckWithModel, which collects, groups and
 * wraps the items. A view holds a plain item pointer plus a shared owner of item and generator, so
 * it can still be read after the kept model is released.
 */
#include "engine/ErrorItemView.h"

#include <algorithm>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"

struct CErrorItemView::SOwner {
    SOwner(std::shared_ptr<CAlgoritmus> pGen, CChybaItem* pOwned) : pGenerator(std::move(pGen)), pItem(pOwned) {}
    // The item's nodes are bound to the generator's pool: the item goes first.
    ~SOwner() { pItem.reset(); }
    SOwner(const SOwner&) = delete;
    SOwner& operator=(const SOwner&) = delete;

    // Declared before pItem, so the reverse order of member destruction also drops the item first;
    // keep this order.
    std::shared_ptr<CAlgoritmus> pGenerator;
    std::unique_ptr<CChybaItem> pItem;
};

namespace {

/// The value of a node at the position of the coordinates; 0 outside the pool.
int ErrorItemViewNodeValue(const CSInteger* pNode, int nTerm, int nWeek, int nDay, int nPeriod) {
    if (!pNode || !pNode->IsBound()) return 0;
    CSIEkvivalenciaPool* pPool = pNode->GetPool();
    if (!pPool) return 0;
    // A negative term or week falls back to 0, but a negative day or period does not: (-1, -1, 2,
    // 3) reads position (0, 0, 2, 3), while day -1 gives 0.
    const int coords[4] = {std::max(0, nTerm), std::max(0, nWeek), nDay, nPeriod};
    // GetDim counts from 1, so the day in coords[2] is checked against GetDim(3).
    for (int i = 0; i < 4; ++i)
        if (coords[i] < 0 || coords[i] >= pPool->GetDim(i + 1)) return 0;
    return pNode->GetValue(pPool->GetPosition(coords[0], coords[1], coords[2], coords[3]));
}

}  // namespace

// Takes ownership of pItem, so one pointer must be adopted only once; a second owner would delete
// it again.
CErrorItemView CErrorItemView::Adopt(std::shared_ptr<CAlgoritmus> pGenerator, CChybaItem* pItem) {
    auto pOwner = std::make_shared<SOwner>(std::move(pGenerator), pItem);
    return CErrorItemView(pOwner, pItem);
}

std::string CErrorItemView::GetColumnText(int nColumn) const { return m_pItem->GetColumnText(nColumn); }
int CErrorItemView::GetKind() const { return m_pItem->m_nKind; }
std::int64_t CErrorItemView::GetValue() const { return m_pItem->m_nValue; }
int CErrorItemView::GetIcon() const { return m_pItem->m_nIkona; }
CObject* CErrorItemView::GetPlace() const { return m_pItem->m_pKde; }
// The reference points into the item and holds only while some view sharing its owner exists. The
// same goes for the other text getters returning references.
const std::string& CErrorItemView::GetSettingsKey() const { return m_pItem->m_Nastav; }
CObject* CErrorItemView::GetSettingsRecord() const { return m_pItem->m_pNastavObject; }
const std::string& CErrorItemView::GetHelpId() const { return m_pItem->m_HelpID; }
const std::string& CErrorItemView::GetRuleName() const { return m_pItem->m_PodmienkaNazov; }
const std::string& CErrorItemView::GetDetails() const { return m_pItem->m_TextDetaily; }
const std::string& CErrorItemView::GetGroupDetails() const { return m_pItem->m_ZgrcNazov; }
const std::string& CErrorItemView::GetTextAppend() const { return m_pItem->m_TextAppend; }
bool CErrorItemView::IsGroup() const { return m_pItem->IsGroup(); }

// Member views share the group's owner instead of adopting the members, so one surviving member
// view keeps the whole group and its generator alive.
std::vector<CErrorItemView> CErrorItemView::GetMembers() const {
    std::vector<CErrorItemView> members;
    for (CObject* p : m_pItem->m_ZgrcnuteChyby)
        members.push_back(CErrorItemView(m_pOwner, static_cast<CChybaItem*>(p)));
    return members;
}

// Entries follow m_Riadky one for one, so an index here is also the nRow of GetFaultPeriods.
std::vector<CObject*> CErrorItemView::GetRowRecords() const {
    std::vector<CObject*> records;
    for (CObject* p : m_pItem->m_Riadky) records.push_back(static_cast<CChybaItemRiadok*>(p)->m_pRiadokObject);
    return records;
}

int CErrorItemView::GetCellMark(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nPeriod,
                                int& nNumber) const {
    nNumber = -1;
    const CChybaItemRiadok* pRow = m_pItem->FindRow(pRecord);
    if (!pRow) return 0;
    // The later node wins when its value is not negative: 4 then 7 gives 7, 4 then -1 keeps 4. The
    // number is set independently of the mark returned below.
    for (const CSInteger* pValues : {pRow->m_pHodnoty1, pRow->m_pHodnoty2})
        if (pValues && pValues->IsBound()) {
            const int nValue = ErrorItemViewNodeValue(pValues, nTerm, nWeek, nDay, nPeriod);
            if (nValue >= 0) nNumber = nValue;
        }
    // The fault mark is tested first, so a cell that is also highlighted still returns 1.
    if (ErrorItemViewNodeValue(pRow->m_pVysvietZle, nTerm, nWeek, nDay, nPeriod) > 0) return 1;
    if (ErrorItemViewNodeValue(pRow->m_pVysviet1, nTerm, nWeek, nDay, nPeriod) > 0) return 2;
    if (ErrorItemViewNodeValue(pRow->m_pVysviet2, nTerm, nWeek, nDay, nPeriod) > 0) return 3;
    return 0;
}

// The outer index is the day and the inner lists hold periods in ascending order, read at term 0
// and week 0 only. With five days and faults on day 1 at periods 2 and 3 the result is {}, {2, 3},
// {}, {}, {}. A bad row index or a missing pool gives no days at all.
std::vector<std::vector<int>> CErrorItemView::GetFaultPeriods(int nRow) const {
    std::vector<std::vector<int>> days;
    if (nRow < 0 || nRow >= m_pItem->m_Riadky.GetCount()) return days;
    const CSInteger* pBad = static_cast<const CChybaItemRiadok*>(m_pItem->m_Riadky.GetAt(nRow))->m_pVysvietZle;
    CSIEkvivalenciaPool* pPool = pBad ? pBad->GetPool() : nullptr;
    if (!pPool) return days;
    days.resize(static_cast<std::size_t>(std::max(0, pPool->GetDim(3))));
    for (int d = 0; d < pPool->GetDim(3); ++d)
        for (int h = 0; h < pPool->GetDim(4); ++h)
            if (pBad->GetValue(pPool->GetPosition(0, 0, d, h)) > 0) days[static_cast<std::size_t>(d)].push_back(h);
    return days;
}

// The copied item gets an owner of its own but shares the generator, so the two views can go in
// either order.
CErrorItemView CErrorItemView::Clone() const { return Adopt(m_pOwner->pGenerator, m_pItem->Clone()); }

namespace {

/// The check's list over a built model: every broken rule of the present timetable (report
/// kind 5), grouped, with the points summary first.
std::vector<CErrorItemView> CheckWithModel(const std::shared_ptr<CAlgoritmus>& pGenerator, CRok& rok, int nOption,
                                           CErrorItemView (*pfnAdopt)(std::shared_ptr<CAlgoritmus>, CChybaItem*),
                                           const SErrorSelection* pSelection) {
    CFastObList items;
    if (pSelection && pSelection->nMode != 0) {
        // The chosen records filter the list; the model (perhaps kept) forgets them afterwards.
        pGenerator->m_nSelectorMode = pSelection->nMode;
        // Cleared before filling, so that no record from earlier use of the model joins the
        // filter.
        pGenerator->m_lstSelectorObjects.Clear();
        for (CObject* pRecord : pSelection->records) pGenerator->m_lstSelectorObjects.Add(pRecord);
        // With a selection the caller's nOption is not used; 1 is passed instead.
        pGenerator->CollectErrors(items, 5, 1);
        pGenerator->m_nSelectorMode = 0;
        pGenerator->m_lstSelectorObjects.Clear();
    } else {
        pGenerator->CollectErrors(items, 5, nOption);
    }
    // Grouping works on the raw pointers, so it has to come before the views adopt them.
    GroupErrorItemRuns(items);
    auto* pSummary = new CChybaItem(pGenerator->GetEkvivalenciaPool());
    pSummary->m_pRok = &rok;
    pSummary->m_nKind = 2;
    pSummary->m_Nastav = "points";
    pSummary->m_strKey = "points";
    pSummary->m_nValue = pGenerator->PointsPerWeek();
    pSummary->m_nBody = pSummary->m_nValue;
    pSummary->m_Text = TranslateText("#4457");
    std::vector<CErrorItemView> views;
    // The summary is added even when no rule is broken, so the result has at least one entry.
    views.push_back(pfnAdopt(pGenerator, pSummary));
    for (CObject* p : items) views.push_back(pfnAdopt(pGenerator, static_cast<CChybaItem*>(p)));
    return views;
}

/// The year's archive bytes (as a save writes the year) and its option words.
std::vector<std::uint8_t> KeptCheckYearBytes(CRok& rok) {
    CArchive ar;
    rok.Serialize(ar);
    // Appending the option words makes a change in one of them alone alter the key.
    for (int nWord : rok.m_nOptionWord) ar << static_cast<std::int32_t>(nWord);
    return ar.GetBuffer();
}

/// The addresses of the year's records, in list order: a record replaced by an equal one
/// leaves the bytes as they were, but not the model's pointers.
std::vector<const void*> KeptCheckRecordAddresses(const CRok& rok) {
    std::vector<const void*> addresses;
    const auto add = [&addresses](const CFastDObList& list) {
        // The null marks where a list starts: {a, b}, {c} and {a}, {b, c} would otherwise give the
        // same sequence.
        addresses.push_back(nullptr);
        for (const CObject* p : list) addresses.push_back(p);
    };
    add(rok.m_lstDni);
    add(rok.m_lstTermy);
    add(rok.m_lstTyzdne);
    add(rok.m_lstPeriody);
    add(rok.m_lstUcitelia);
    add(rok.m_lstSkupiny);
    add(rok.m_lstTriedy);
    add(rok.m_lstBudovy);
    add(rok.m_lstUcebne);
    add(rok.m_lstSpecialUcebne);
    add(rok.m_lstTypyPredmetov);
    add(rok.m_lstPredmety);
    add(rok.m_lstHodiny);
    add(rok.m_lstKarty);
    add(rok.m_lstZiaci);
    add(rok.m_lstZiakPredmety);
    add(rok.m_lstVztahy);
    add(rok.m_lstVztahyAdv);
    add(rok.m_lstCourseGroups);
    add(rok.m_lstDozory);
    add(rok.m_lstZlava);
    return addresses;
}

}  // namespace

std::vector<CErrorItemView> CheckTimetable(CRok& rok, const std::string& strParameters, int nOption,
                                           const SErrorSelection* pSelection) {
    // An auxiliary generator reads the year; it changes nothing in the document.
    auto pGenerator = std::make_shared<CAlgoritmus>(&rok, strParameters, true, nullptr, false);
    return CheckWithModel(pGenerator, rok, nOption, &CErrorItemView::Adopt, pSelection);
}

// The default comparison goes in declaration order and stops at the first difference, so the
// pointer and counters are tried before the long vectors.
struct CKeptCheckModel::SKey {
    const CRok* pRok = nullptr;
    std::uint64_t nChangeMark = 0;
    std::uint64_t nTextRevision = 0;
    std::string strParameters;
    std::string strEngineText;
    std::vector<const void*> addresses;
    std::vector<std::uint8_t> bytes;
    bool operator==(const SKey&) const = default;
};

CKeptCheckModel::CKeptCheckModel() = default;

CKeptCheckModel::~CKeptCheckModel() = default;

// This drops only the model's own reference; views returned earlier keep the generator until the
// last of them is gone.
void CKeptCheckModel::Release() {
    m_pGenerator.reset();
    m_pKey.reset();
}

// The key is built on every call, even when the model is then reused. The option and selection are
// not part of it, because they only steer the collecting, so one model serves different
// selections.
std::vector<CErrorItemView> CKeptCheckModel::Check(CRok& rok, const std::string& strParameters, int nOption,
                                                   std::uint64_t nChangeMark, const SErrorSelection* pSelection) {
    auto pKey = std::make_unique<SKey>();
    pKey->pRok = &rok;
    pKey->nChangeMark = nChangeMark;
    pKey->nTextRevision = GetTranslationRevision();
    pKey->strParameters = strParameters;
    pKey->strEngineText = GetGeneratorHost()->GetEngineParameters();
    pKey->addresses = KeptCheckRecordAddresses(rok);
    pKey->bytes = KeptCheckYearBytes(rok);
    if (!m_pGenerator || !m_pKey || !(*m_pKey == *pKey)) {
        // The old model goes before the new one is built, as the old error list went before
        // each check built its own: two models of the year are never kept at once.
        Release();
        m_pGenerator = std::make_shared<CAlgoritmus>(&rok, strParameters, true, nullptr, false);
        ++m_nBuilds;
        // Stored only after the generator is built: if the construction throws, no key remains and
        // the next call builds again.
        m_pKey = std::move(pKey);
    }
    return CheckWithModel(m_pGenerator, rok, nOption, &CErrorItemView::Adopt, pSelection);
}

void SetErrorItemPaneModeQuery(bool (*pfnQuery)(const CRok* pRok)) { SetErrorPaneModeQuery(pfnQuery); }
