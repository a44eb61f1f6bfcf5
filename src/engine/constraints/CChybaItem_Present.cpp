// CChybaItem: what the error lists show of an item (columns, detail markup), the order
// and grouping keys, groups of alike items, copies and the JSON form.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Importance.h"
#include "core/JSONNode.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/constraints/StudentConstraints.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztahObject.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"

namespace {

// Stays null until SetErrorPaneModeQuery is called, so GetColumnText tests it before the call.
bool (*g_pfnErrorPaneModeQuery)(const CRok*) = nullptr;

// The search goes on behind the inserted text. Without that step, replacing "&" by "&amp;" would
// find its own ampersand again and not end. An empty pattern would match at every position, hence
// the early return.
void ChybaReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

/// "table:id" of a record, "globals:id" for the school year, "" for none.
std::string ChybaRecordRef(const CObject* pObject) {
    const auto* pRecord = DynamicDowncast<CRokObject>(const_cast<CObject*>(pObject));
    if (!pRecord) return {};
    const std::string table =
        GetObjectTypeCode(pRecord) == ObjectTypeSchoolYear ? std::string("globals") : pRecord->GetJsonTableName();
    return table + ":" + std::to_string(pRecord->GetRecordId());
}

// Supplies the lowest part of both sort keys. An item without rows, or whose first row stands for
// something that is no CRecord, counts as 0 and so comes first among otherwise equal keys.
int ChybaFirstRecordId(const CChybaItem& item) {
    if (item.m_Riadky.IsEmpty()) return 0;
    const auto* pRow = static_cast<const CChybaItemRiadok*>(item.m_Riadky.GetAt(0));
    const auto* pRecord = dynamic_cast<const CRecord*>(pRow->m_pRiadokObject);
    return pRecord ? pRecord->GetRecordId() : 0;
}

/// The positions where the node is positive, as [term, week, day, period] quadruples.
void ChybaWriteMask(JSONNode& node, const std::string& key, const CSInteger* pMask) {
    // The array is added before the checks, so an unbound node or one without a pool still leaves
    // its key in the output, with an empty array.
    JSONNode* pArray = node.AddMemberNew(key, JSONNode::Array);
    CSIEkvivalenciaPool* pPool = pMask->GetPool();
    if (!pPool || !pMask->IsBound()) return;
    for (int nPos = 0; nPos < pPool->GetPositionCount(); ++nPos) {
        if (pMask->GetValue(nPos) <= 0) continue;
        JSONNode* pItem = pArray->AddArrayItem(JSONNode::Array);
        for (int nLevel = 1; nLevel <= 4; ++nLevel)
            pItem->AddArrayItem(JSONNode::Integer)->SetInt(pPool->GetCoord(nLevel, nPos));
    }
}

// Makes the same kind of node as the row's private EnsureNode, here for the number slots.
// Registering it in the row's m_Nodes ties its lifetime to the row.
CSInteger* ChybaNewRowNode(CChybaItemRiadok& row) {
    auto* pNew = new CSIntegerConstantH(row.m_pOwner ? row.m_pOwner->m_pPool : nullptr, 0, &row.m_Nodes);
    pNew->m_bConst = true;
    return pNew;
}

// A stable sort keeps items with equal keys in their incoming order. The key is computed anew in
// each comparison, so it must depend on nothing that changes during the sort.
template <class Key>
void ChybaSortBy(std::vector<CChybaItem*>& items, Key key) {
    std::stable_sort(items.begin(), items.end(),
                     [&key](const CChybaItem* a, const CChybaItem* b) { return key(*a) < key(*b); });
}

}  // namespace

void SetErrorPaneModeQuery(bool (*pfnQuery)(const CRok* pRok)) { g_pfnErrorPaneModeQuery = pfnQuery; }

// --- rows ------------------------------------------------------------------------------------

CChybaItemRiadok::CChybaItemRiadok(CChybaItem* pOwner, const CChybaItemRiadok& source)
    : m_pOwner(pOwner), m_pRiadokObject(source.m_pRiadokObject) {
    m_RelevantneHodiny.Append(source.m_RelevantneHodiny);
    m_RelevantneKarty.Append(source.m_RelevantneKarty);
    m_ZleKarty.Append(source.m_ZleKarty);
    // The owner is already set by the initialiser list, which matters because new nodes take their
    // pool from it. Slots that are null in the source stay null here.
    AssignNode(0, source.m_pVysvietZle);
    AssignNode(1, source.m_pVysviet1);
    AssignNode(2, source.m_pVysviet2);
    AssignValues(1, source.m_pHodnoty1);
    AssignValues(2, source.m_pHodnoty2);
}

// Overwrites the earlier numbers, unlike AddContents, which adds marks to those present. A null
// source keeps what the slot holds.
void CChybaItemRiadok::AssignValues(int nSlot, const CSInteger* pSource) {
    if (!pSource) return;
    CSInteger*& pNode = nSlot == 1 ? m_pHodnoty1 : m_pHodnoty2;
    if (!pNode) pNode = ChybaNewRowNode(*this);
    pNode->AssignFrom(pSource);
}

void CChybaItemRiadok::WriteJson(JSONNode& node, bool bWrite, const CRok& rok) const {
    if (!bWrite) return;
    node.MakeObject();
    node.AddMemberNew("m_pRiadokObject", JSONNode::String)->SetString(ChybaRecordRef(m_pRiadokObject));
    // Works on copies, so the exchange cannot alter the row's own lists. The lookups hold the
    // year's lessons and cards; both the relevant and the bad cards are exchanged against the same
    // card lookup.
    CFastObList lessons, cards, bad;
    lessons.Append(m_RelevantneHodiny);
    cards.Append(m_RelevantneKarty);
    bad.Append(m_ZleKarty);
    CFastObList lessonLookup, cardLookup;
    for (CObject* p : rok.m_lstHodiny) lessonLookup.Add(p);
    for (CObject* p : rok.m_lstKarty) cardLookup.Add(p);
    node.ExchangeIdList(lessons, "m_RelevantneHodiny", true, lessonLookup);
    node.ExchangeIdList(cards, "m_RelevantneKarty", true, cardLookup);
    node.ExchangeIdList(bad, "m_ZleKarty", true, cardLookup);
    if (m_pVysvietZle) ChybaWriteMask(node, "m_pVysvietZle", m_pVysvietZle);
    if (m_pVysviet1) ChybaWriteMask(node, "m_pVysviet1", m_pVysviet1);
    if (m_pVysviet2) ChybaWriteMask(node, "m_pVysviet2", m_pVysviet2);
}

// --- items -----------------------------------------------------------------------------------

void CChybaItem::AddRowValues(CObject* pObject, const CSInteger* pValues1, const CSInteger* pValues2) {
    if (!pValues1 && !pValues2) return;
    // Called without contents, this only finds or makes the row. For a card it returns the row of
    // the lesson's subject, so the numbers go there and not to the classes or teachers.
    CChybaItemRiadok* pRow = AddRowForObject(pObject);
    if (!pRow) return;
    pRow->AssignValues(1, pValues1);
    pRow->AssignValues(2, pValues2);
}

void CChybaItem::CopyFrom(const CChybaItem& source) {
    m_pRok = source.m_pRok;
    m_pKde = source.m_pKde;
    m_pKde2 = source.m_pKde2;
    m_Text = source.m_Text;
    m_TextAppend = source.m_TextAppend;
    m_TextDetaily = source.m_TextDetaily;
    m_nIkona = source.m_nIkona;
    m_nWarningType = source.m_nWarningType;
    m_nImportance = source.m_nImportance;
    m_nLimit = source.m_nLimit;
    m_PodmienkaNazov = source.m_PodmienkaNazov;
    m_bLocked = source.m_bLocked;
    m_bHeuristika = source.m_bHeuristika;
    m_pPodmienka = source.m_pPodmienka;
    m_pNastavObject = source.m_pNastavObject;
    m_Nastav = source.m_Nastav;
    m_HelpID = source.m_HelpID;
    m_VysvietPopis = source.m_VysvietPopis;
    m_dSort = source.m_dSort;
    // Rows are appended to those already present, so the target should have none; Clone calls this
    // on a new item. Passing this as the owner makes the copied nodes use the target's pool.
    for (CObject* p : source.m_Riadky) m_Riadky.Add(new CChybaItemRiadok(this, *static_cast<CChybaItemRiadok*>(p)));
}

CChybaItem* CChybaItem::Clone() const {
    auto* pCopy = new CChybaItem(m_pPool);
    pCopy->CopyFrom(*this);
    pCopy->m_nBody = m_nBody;
    pCopy->m_ZgrcNazov = m_ZgrcNazov;
    pCopy->m_ZgrcKde = m_ZgrcKde;
    pCopy->m_nAppendNumber = m_nAppendNumber;
    pCopy->m_nKind = m_nKind;
    pCopy->m_nValue = m_nValue;
    pCopy->m_strKey = m_strKey;
    // Members are cloned too because each group owns its list; sharing the pointers would give one
    // member two owners. The caller receives the whole new tree.
    for (CObject* p : m_ZgrcnuteChyby) pCopy->m_ZgrcnuteChyby.Add(static_cast<CChybaItem*>(p)->Clone());
    return pCopy;
}

std::string EscapeErrorDetailMarkup(const std::string& strText) {
    static const std::string kBlock = "<TextBlock VerticalAlignment='Center' Padding='8, 3, 1, 1' >";
    static const std::string kError = "<Image Width='16' Height='16' VerticalAlignment='Center' Source='128'/>";
    std::string text = strText;
    // The order matters. Ampersands go first, or the "&lt;" made in the next step would turn into
    // "&amp;lt;". After that, the few known marks are recognised in their escaped form: "<red>x"
    // becomes "&lt;red>x" and then a Run element, while "a<b" stays "a&lt;b". Since ">" is not
    // escaped, the patterns end with a plain one.
    ChybaReplaceAll(text, "&", "&amp;");
    ChybaReplaceAll(text, "<", "&lt;");
    ChybaReplaceAll(text, "&lt;red>", "<Run Foreground='#F03030'>");
    ChybaReplaceAll(text, "&lt;/red>", "</Run>");
    ChybaReplaceAll(text, "&lt;imgchyba>", kError);
    ChybaReplaceAll(text, "&lt;imgwarning>", kError);
    ChybaReplaceAll(text, "&lt;BlockYellow>", "<Image VerticalAlignment='Center' Source='127'/>");
    ChybaReplaceAll(text, "&lt;BlockOrange>", "<Image VerticalAlignment='Center' Source='126'/>");
    ChybaReplaceAll(text, "&lt;imgok>", "<Image Width='16' Height='16' VerticalAlignment='Center' Source='133'/>");
    // Done last, since the inserted tags would otherwise be escaped themselves. Each line feed
    // closes one block and opens the next, so the result balances only inside the outer block that
    // GetDetailMarkup adds. Two lines from AppendMessage give three blocks, the last one empty,
    // because each line ends with a line feed.
    ChybaReplaceAll(text, "\n", "</TextBlock>" + kBlock);
    return text;
}

std::string CChybaItem::GetDetailMarkup() const {
    return "<TextBlock VerticalAlignment='Center' Padding='8, 3, 1, 1' >" +
           EscapeErrorDetailMarkup(IsGroup() ? m_ZgrcNazov : m_TextDetaily) + "</TextBlock>";
}

std::string CChybaItem::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case 14: {
        // The pane matters just for a heuristic item that holds; a locked item answers "1"
        // whatever the query says.
        const bool bPaneShowsList = g_pfnErrorPaneModeQuery && g_pfnErrorPaneModeQuery(m_pRok);
        return m_bLocked || (m_bHeuristika && m_nIkona == 0 && bPaneShowsList) ? "1" : "0";
    }
    case 23200:
        if (IsGroup()) return static_cast<const CChybaItem*>(m_ZgrcnuteChyby.GetAt(0))->GetColumnText(23200);
        return m_pKde ? GetObjectTypeKeyword(::GetObjectTypeCode(m_pKde)) : "";
    case 23201: {
        // A group has no place of its own, so without a place text it shows its size: five members
        // give "5x".
        if (IsGroup()) return m_ZgrcKde.empty() ? std::to_string(m_ZgrcnuteChyby.GetCount()) + "x" : m_ZgrcKde;
        if (const auto* pLesson = dynamic_cast<const CHodina*>(m_pKde)) {
            // A lesson is no record: it shows as its subject, its classes with their groups and
            // its teachers, as the lesson lists write it.
            return pLesson->GetPredmetText(false) + " - " + pLesson->GetTriedaAndSkupinaText() + " - " +
                   pLesson->GetUcitelText();
        }
        if (const auto* pVztah = dynamic_cast<const CVztahObject*>(m_pKde)) {
            // A relationship is named by what it applies to and its subjects, as its list
            // shows them.
            std::string text = pVztah->GetConditionText();
            if (const std::string subjects = pVztah->GetSubjectsText(); !subjects.empty())
                text += (text.empty() ? "" : " - ") + subjects;
            return text.empty() ? pVztah->GetTypeText() : text;
        }
        // Other places show their record name, followed by " - " and the name of the second record
        // if there is one. A place that is no CRecord leaves the column empty.
        const auto* pKde = dynamic_cast<const CRecord*>(m_pKde);
        if (!pKde) return {};
        std::string text = pKde->GetName();
        if (const auto* pKde2 = dynamic_cast<const CRecord*>(m_pKde2)) text += " - " + pKde2->GetName();
        return text;
    }
    case 23202: {
        std::string text = m_Text;
        if (m_bHeuristika) {
            // The translated prefix is added only when the text does not begin with it already, so
            // it is not shown twice. The appended text follows after another colon.
            const std::string prefix = TranslateText("#3635");
            if (text.compare(0, prefix.size(), prefix) != 0) text = prefix + ": " + text;
        }
        if (!m_TextAppend.empty()) text += ": " + m_TextAppend;
        return text;
    }
    case 23203:
        switch (m_nIkona) {
        case 0: return "ok";
        case 1: return "no";
        case 2: return "warning";
        case 3: return "importance_optimize";
        default: return {};
        }
    case 23204: return {};
    case 23205: return std::to_string(GetMemorySize());
    case 23206: return "ZOSKUP1";
    case 23207: return "ZOSKUP2";
    case 23208: return m_nImportance == -1 ? std::string() : std::string(GetImportanceIconName(m_nImportance));
    case 23209: return m_nBody == 0 ? std::string() : std::to_string(m_nBody);
    default: return CRokObject::GetColumnText(nColumn);
    }
}

CObject* CChybaItem::FindConstraint() const {
    if (m_pPodmienka) return m_pPodmienka;
    // A group made by GroupErrorItemRuns has no constraint set, so the first member answers for
    // it. The display key depends on this to put the group in the same category as that member.
    if (IsGroup()) return static_cast<const CChybaItem*>(m_ZgrcnuteChyby.GetAt(0))->FindConstraint();
    return nullptr;
}

int CChybaItem::GetPlaceKind() const {
    if (!m_pKde) return -1;
    // A class with a subject gets a kind of its own, which keeps such items out of the groups of
    // items that lie on the class alone.
    if (::GetObjectTypeCode(m_pKde) == ObjectTypeClass && ::GetObjectTypeCode(m_pKde2) == ObjectTypeSubject) return 7;
    return ::GetObjectTypeCode(m_pKde);
}

int CChybaItem::GetDisplaySortKey() const {
    // Errors and items with an unset icon share rank 0 and come first, then satisfied ones,
    // warnings and finally those that are only optimised.
    const int nRank = m_nIkona == 0 ? 1 : m_nIkona == 2 ? 2 : m_nIkona == 3 ? 3 : 0;
    CObject* pConstraint = FindConstraint();
    int nCategory;
    if (DynamicDowncast<CPodmKartaUmiestnena>(pConstraint))
        nCategory = 1;
    else if (DynamicDowncast<CPodmZiakPredmetPrideleny>(pConstraint))
        nCategory = 3;
    else
        nCategory = m_nWarningType < 0 ? 4 : m_nWarningType == 1 ? 5 : 6;
    // The parts are weighted so that the rank counts most, then the heuristic flag of a satisfied
    // item, the lock, the category and the first record's id. An unlocked warning of type 1, with
    // neither of the two constraint classes above and first record 42, gets 20000000 + 50000 + 42
    // = 20050042.
    const std::uint32_t nKey = static_cast<std::uint32_t>(nRank) * 10000000u +
                               (m_bHeuristika && m_nIkona == 0 ? 5000000u : 0u) + (m_bLocked ? 2500000u : 0u) +
                               static_cast<std::uint32_t>(nCategory) * 10000u +
                               static_cast<std::uint32_t>(ChybaFirstRecordId(*this));
    return static_cast<int>(nKey);
}

int CChybaItem::GetGroupingKey() const {
    // 32-bit wrapping arithmetic; the shift is arithmetic on the signed value.
    std::uint32_t h = 0;
    for (const char ch : m_Text) {
        // The byte is sign-extended before it is added, so bytes from 0x80 up count as negative
        // and the result does not depend on whether plain char is signed.
        const auto c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(ch)));
        const auto shifted = static_cast<std::uint32_t>(static_cast<std::int32_t>(h) >> 20);
        // For "AB" the first step gives 65 and the second 66 + 65 * 3245037 + 0 = 210927471; the
        // shifted part begins to matter once the value reaches 2 to the power of 20. Unsigned
        // arithmetic makes the overflow well defined.
        h = c + h * 3245037u + shifted;
    }
    const std::uint32_t g = m_bLocked ? h + 23432u : h;
    const std::uint32_t nWithIcon = g + static_cast<std::uint32_t>(m_nIkona) * 34521u;
    // Text, lock, icon and place kind are mixed in above the record id, so like items with small
    // ids get neighbouring keys, in order of their first record unless the value wraps. Different
    // texts can still share a key, which is why GroupErrorItemRuns compares the fields again.
    const std::uint32_t nKey = (nWithIcon * 1000u + static_cast<std::uint32_t>(GetPlaceKind())) * 10000u +
                               static_cast<std::uint32_t>(ChybaFirstRecordId(*this));
    return static_cast<int>(nKey);
}

void CChybaItem::AddToGroup(CChybaItem* pMember) {
    for (CObject* p : pMember->m_Riadky) {
        auto* pRow = static_cast<CChybaItemRiadok*>(p);
        // The fault positions arrive as a node, so the flag that marks every position stays false.
        // The member's own year row and the mirroring may both reach the group's year row; this
        // does no harm, as the lists take only new entries and marks only add.
        AddRowForObject(pRow->m_pRiadokObject, &pRow->m_RelevantneHodiny, &pRow->m_RelevantneKarty, &pRow->m_ZleKarty,
                        false, pRow->m_pVysvietZle, pRow->m_pVysviet1, pRow->m_pVysviet2);
        // Numbers are replaced and not added up: when several members have numbers for the same
        // record, those of the member added last remain.
        AddRowValues(pRow->m_pRiadokObject, pRow->m_pHodnoty1, pRow->m_pHodnoty2);
    }
    // From here on the group owns the member, so it must not stay in another owning list. Points
    // are left to the caller.
    m_ZgrcnuteChyby.Add(pMember);
}

int CChybaItem::GetMemorySize() const {
    // Counts four bytes for each class value on top of the node itself, and nothing for an absent
    // node.
    const auto nodeSize = [](const CSInteger* pNode) {
        return pNode ? static_cast<int>(sizeof(CSIntegerConstantH)) + 4 * pNode->GetClassCount() : 0;
    };
    int nSize = static_cast<int>(sizeof(CChybaItem));
    for (CObject* p : m_Riadky) {
        const auto* pRow = static_cast<const CChybaItemRiadok*>(p);
        // List entries count as one pointer each, since the lessons and cards belong elsewhere.
        // With 8-byte pointers, three lessons and two cards add 40 bytes to the row.
        nSize += static_cast<int>(sizeof(CChybaItemRiadok)) +
                 static_cast<int>(sizeof(void*)) * (pRow->m_RelevantneHodiny.GetCount() +
                                                    pRow->m_RelevantneKarty.GetCount() + pRow->m_ZleKarty.GetCount()) +
                 nodeSize(pRow->m_pVysvietZle) + nodeSize(pRow->m_pVysviet1) + nodeSize(pRow->m_pVysviet2);
    }
    for (CObject* p : m_ZgrcnuteChyby) nSize += static_cast<const CChybaItem*>(p)->GetMemorySize();
    return nSize;
}

void CChybaItem::ExchangeJson(JSONNode& node, bool bWrite) {
    if (bWrite) node.MakeObject();
    if (IsGroup()) {
        node.AddMemberNew("m_ZgrcNazov", JSONNode::String)->SetString(m_ZgrcNazov);
        // AddMemberNew replaces a member of the same name; the array is appended by hand.
        JSONNode* pArray = node.AddMemberNew("m_ZgrcnuteChyby", JSONNode::Array);
        for (CObject* p : m_ZgrcnuteChyby)
            static_cast<CChybaItem*>(p)->ExchangeJson(*pArray->AddArrayItem(JSONNode::Object), true);
    }
    if (bWrite) {
        // References go out as text and are not resolved on reading, so reading leaves the three
        // object pointers unchanged.
        node.AddMemberNew("m_pKde", JSONNode::String)->SetString(ChybaRecordRef(m_pKde));
        node.AddMemberNew("m_pKde2", JSONNode::String)->SetString(ChybaRecordRef(m_pKde2));
        node.AddMemberNew("m_pNastavObject", JSONNode::String)->SetString(ChybaRecordRef(m_pNastavObject));
    }
    node.ExchangeString(m_Text, "m_Text", bWrite);
    node.ExchangeString(m_TextAppend, "m_TextAppend", bWrite);
    node.ExchangeString(m_TextDetaily, "m_TextDetaily", bWrite);
    // An unset importance is left out of the output, while reading asks for it in any case.
    if (!bWrite || m_nImportance != -1) node.ExchangeImportance(m_nImportance, "importance", bWrite);
    node.ExchangeBool(m_bLocked, "m_bLocked", bWrite);
    node.ExchangeBool(m_bHeuristika, "m_bHeuristika", bWrite);
    node.ExchangeInt(m_nIkona, "m_nIkona", bWrite);
    node.ExchangeInt(m_nWarningType, "m_nWarningType", bWrite);
    node.ExchangeString(m_PodmienkaNazov, "m_PodmienkaNazov", bWrite);
    node.ExchangeString(m_Nastav, "m_Nastav", bWrite);
    if (bWrite && IsGroup()) {
        // A group names its detail text a second time here.
        node.AppendMember("m_ZgrcNazov", JSONNode::String)->SetString(m_ZgrcNazov);
    } else {
        node.ExchangeString(m_ZgrcNazov, "m_ZgrcNazov", bWrite);
    }
    node.ExchangeInt64(m_nBody, "m_nBody", bWrite);
    node.ExchangeString(m_HelpID, "m_HelpID", bWrite);
    node.ExchangeString(m_VysvietPopis, "m_VysvietPopis", bWrite);
    // Reading ends here: the sort value and the rows are output only.
    if (!bWrite) return;
    // The cast drops the fraction, so 2.7 is written as 2.
    node.AddMemberNew("sort", JSONNode::Integer)->SetInt(static_cast<std::int64_t>(m_dSort));
    JSONNode* pRows = node.AddMemberNew("m_Riadky", JSONNode::Array);
    for (CObject* p : m_Riadky) {
        JSONNode* pRowNode = pRows->AddArrayItem(JSONNode::Object);
        // Without a school year there are no lesson and card lists to look the ids up in, so the
        // row is left as an empty object. The array still has one entry per row.
        if (m_pRok) static_cast<CChybaItemRiadok*>(p)->WriteJson(*pRowNode, true, *m_pRok);
    }
}

// --- lists -----------------------------------------------------------------------------------

void SortErrorItemsForDisplay(std::vector<CChybaItem*>& items) {
    ChybaSortBy(items, [](const CChybaItem& item) { return item.GetDisplaySortKey(); });
}

void SortErrorItemsForGrouping(std::vector<CChybaItem*>& items) {
    ChybaSortBy(items, [](const CChybaItem& item) { return item.GetGroupingKey(); });
}

// Walks the sorted items once and holds back up to three alike ones in run. Three alike items stay
// single; of seven, the fourth creates the group, which takes the first four, and the other three
// join directly. Groups are new objects that the caller finds in the list in place of their
// members.
void GroupErrorItemRuns(CFastObList& items) {
    std::vector<CChybaItem*> sorted;
    for (CObject* p : items) sorted.push_back(static_cast<CChybaItem*>(p));
    SortErrorItemsForGrouping(sorted);
    // Compares the fields themselves because equal or neighbouring grouping keys do not prove that
    // two items are alike.
    const auto alike = [](const CChybaItem& a, const CChybaItem& b) {
        return a.m_Text == b.m_Text && a.m_nIkona == b.m_nIkona && a.m_bLocked == b.m_bLocked &&
               a.m_bHeuristika == b.m_bHeuristika && a.GetPlaceKind() == b.GetPlaceKind();
    };
    std::vector<CChybaItem*> result;
    std::vector<CChybaItem*> run;  // the present run while it has fewer than four items
    CChybaItem* pGroup = nullptr;
    const CChybaItem* pHead = nullptr;  // the run's first item (a group has no place of its own)
    // Passes a run that stayed short on as single items. After a group was made the run is empty,
    // so this only resets the state.
    const auto endRun = [&]() {
        result.insert(result.end(), run.begin(), run.end());
        run.clear();
        pGroup = nullptr;
        pHead = nullptr;
    };
    for (CChybaItem* pItem : sorted) {
        // Each item is compared with the head of the run, and the run must be closed before the
        // item can become the head of the next one.
        if (pHead && !alike(*pHead, *pItem)) endRun();
        if (!pHead) pHead = pItem;
        if (pGroup) {
            pGroup->AddToGroup(pItem);
            pGroup->m_nBody += pItem->m_nBody;
            continue;
        }
        run.push_back(pItem);
        if (run.size() < 4) continue;
        // The group takes its shared fields from the fourth item. Text, icon, lock and heuristic
        // flag are the same in all four; importance is not compared, so the fourth item's value
        // stands for the group.
        pGroup = new CChybaItem(pItem->m_pPool);
        pGroup->m_pRok = pItem->m_pRok;
        pGroup->m_Text = pItem->m_Text;
        pGroup->m_nIkona = pItem->m_nIkona;
        pGroup->m_bLocked = pItem->m_bLocked;
        pGroup->m_bHeuristika = pItem->m_bHeuristika;
        pGroup->m_nImportance = pItem->m_nImportance;
        for (CChybaItem* pMember : run) {
            pGroup->AddToGroup(pMember);
            // AddToGroup does not touch the points, so they are summed here and, for later
            // members, in the branch above.
            pGroup->m_nBody += pMember->m_nBody;
        }
        // The four now belong to the group; left in the run, they would also be listed beside it
        // by endRun.
        run.clear();
        result.push_back(pGroup);
    }
    // No further item follows to close the last run, so its single items would be lost without
    // this call.
    endRun();
    SortErrorItemsForDisplay(result);
    // The same pointers are put back right after, so this depends on the list not owning its
    // items.
    items.RemoveAll();
    for (CChybaItem* p : result) items.Add(p);
}
