/*
 * Gives year records their shared behaviour and leaves what differs to overrides. The lesson and
 * card queries build on each other: IsInLesson decides GetLessons, that feeds GetCards, and the
 * slot, collision and periods-per-week answers come from there. Since IsInLesson is false here,
 * those queries stay empty until a subclass overrides something. They also need the year set by
 * AttachOwner, which the archive reading consults too. Values leave and enter in three forms: an
 * archive with a fixed field order, JSON members by name, and exchange columns by number. Custom
 * fields are optional, so a null m_pCustomFields is a normal state.
 */
#include "model/CRokObject.h"

#include <algorithm>
#include <cstdio>

#include "core/CFastObList.h"
#include "core/Colour.h"
#include "core/JSONNode.h"
#include "core/UniqueId.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CProperty.h"
#include "model/CRok.h"
#include "model/DbColumnContext.h"
#include "model/PositionMask.h"
#include "model/RecordPalette.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CVolno.h"

// Creation by run-time class goes through the default constructor, so CRokObject must keep one
// without parameters.
IMPLEMENT_DYNCREATE(CRokObject, CRokObjectBase)

namespace {
// The parameter is unsigned on purpose: as a signed char, each byte from 0x80 up would be
// negative, pass the test for below 0x20 and be stripped from UTF-8 text.
bool IsRemovedControlChar(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

/// Drops ASCII control characters (but tab, CR, LF) and the C1 controls U+0080..U+009F.
bool StripControlChars(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsRemovedControlChar(c)) continue;
        // In UTF-8 the C1 controls are the pairs C2 80 to C2 9F. C2 85 is dropped whole, while C2
        // A0 (no-break space) stays. A lone byte in 80..9F is kept because it may end another
        // character, as in C3 81. The length test keeps a final C2 from reading past the text.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                // Together with the loop's own step this skips both bytes; otherwise the second
                // would remain as a stray continuation byte.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    // Bytes are only ever left out, so equal length means nothing changed and the text can stay
    // untouched.
    if (out.size() == text.size()) return false;
    text.swap(out);
    return true;
}

// The cast prints a negative id as its two's complement bits, always 16 digits: 255 gives
// 00000000000000FF and -1 gives sixteen F. HexToChrId turns the text back into the same id.
std::string ChrIdToHex(std::int64_t id) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(id));
    return buf;
}

// Sixteen digits fill exactly 64 bits, so the limit keeps the shift from losing any. Shorter text
// is accepted: "1F" gives 1, then 1 * 16 + 15 = 31. The id is written only after every digit has
// passed, so a failure leaves the caller's value alone.
bool HexToChrId(const std::string& text, std::int64_t& id) {
    if (text.empty() || text.size() > 16) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return false;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    id = static_cast<std::int64_t>(v);
    return true;
}
}  // namespace

CRokObject::CRokObject() : m_rgbColor(PickRandomRecordColour()) {}

// Defined here because the header only forward-declares CCustomFields, and unique_ptr needs the
// complete type to delete it.
CRokObject::~CRokObject() = default;

// An owner that is not a CRok leaves m_pRok null: the lesson queries then find nothing and
// GetFileVersion falls back to the current version.
void CRokObject::AttachOwner(CObject* pOwner) { m_pRok = DynamicDowncast<CRok>(pOwner); }

int CRokObject::GetFileVersion() const { return m_pRok ? m_pRok->GetFileVersion() : kCurrentFileVersion; }

const char* CRokObject::GetJsonTableName() const { return GetRokTableName(m_nTableType); }

bool CRokObject::SetName(const std::string& name) {
    if (m_strName == name) return false;
    m_strName = name;
    return true;
}

bool CRokObject::SetShortName(const std::string& name) {
    if (m_strShortName == name) return false;
    m_strShortName = name;
    return true;
}

void CRokObject::RemoveControlCharsFromNames() {
    StripControlChars(m_strName);
    StripControlChars(m_strShortName);
}

void CRokObject::NewChrId() { m_nChrId = MakeUniqueId64(); }

// Call it after the new names are stored, since the old ones passed in are compared with the
// members.
void CRokObject::UpdateChrIdOnRename(const std::string& oldName, const std::string& oldShortName) {
    if (oldName != m_strName || oldShortName != m_strShortName) NewChrId();
}

void CRokObject::AvoidDarkColor() {
    // A plain colour whose red + green + blue is below 100 is moved halfway to white;
    // palette-relative colours are the program's own and stay.
    if (m_rgbColor & kPaletteRelativeMark) return;
    // The limit itself is not dark: (40, 30, 20) sums to 90 and is lightened, (0, 0, 100) sums to
    // 100 and stays.
    if (GetRValue(m_rgbColor) + GetGValue(m_rgbColor) + GetBValue(m_rgbColor) < 100)
        m_rgbColor = LightenColor(m_rgbColor, 0.5);
}

std::string CRokObject::GetDefaultPictureName() const {
    if (!m_strPictureName.empty()) return m_strPictureName;
    switch (m_nTableType) {
    case RokTableSubjects: return "subject";
    case RokTableClasses: return "class";
    case RokTableClassrooms: return "room";
    case RokTableTeachers: return "teacher";
    default: return {};
    }
}

void CRokObject::CreateCustomFields(int nCustomFieldTable) {
    // Any earlier custom fields are deleted with their values. The table kind, in contrast, is
    // kept when the custom-field table has no matching one.
    m_pCustomFields = std::make_unique<CCustomFields>(this, nCustomFieldTable);
    const int nTable = GetCustomFieldTableRokTable(nCustomFieldTable);
    if (nTable != RokTableNone) m_nTableType = nTable;
}

std::string CRokObject::GetCustomFieldValue(const std::string& name) const {
    return m_pCustomFields ? m_pCustomFields->GetValue(name) : std::string();
}

std::string CRokObject::GetPrintDesignName(int nSlot) const {
    // The bar belongs to the prefix so that slot 1 does not match slot 12. With "1|Plan;12|Wide"
    // and slot 12, the first entry ends at 6 and fails, the next starts at 7 and yields "Wide".
    const std::string prefix = std::to_string(nSlot) + "|";
    std::size_t pos = 0;
    while (pos <= m_strPrintDesigns.size()) {
        std::size_t end = m_strPrintDesigns.find(';', pos);
        if (end == std::string::npos) end = m_strPrintDesigns.size();
        const std::string entry = m_strPrintDesigns.substr(pos, end - pos);
        if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
        pos = end + 1;
    }
    return {};
}

// Rebuilds the list without the slot's entry and appends the new one, so a replaced entry moves to
// the end: setting slot 1 to C in "1|A;2|B" gives "2|B;1|C". Empty entries are dropped on the way.
void CRokObject::SetPrintDesignName(int nSlot, const std::string& name) {
    const std::string prefix = std::to_string(nSlot) + "|";
    std::string out;
    std::size_t pos = 0;
    while (pos < m_strPrintDesigns.size()) {
        std::size_t end = m_strPrintDesigns.find(';', pos);
        if (end == std::string::npos) end = m_strPrintDesigns.size();
        const std::string entry = m_strPrintDesigns.substr(pos, end - pos);
        if (!entry.empty() && entry.compare(0, prefix.size(), prefix) != 0) {
            if (!out.empty()) out += ';';
            out += entry;
        }
        pos = end + 1;
    }
    if (!name.empty()) {
        if (!out.empty()) out += ';';
        out += prefix + name;
    }
    m_strPrintDesigns.swap(out);
}

void CRokObject::Serialize(CArchive& ar) {
    // The order of the exchanges is the file format and must be the same in both directions. The
    // id and the star mark pass through int32 locals to fix their stored width and are copied back
    // only when loading.
    std::int32_t nId = m_nRecordId;
    ar.Exchange(nId);
    ar.Exchange(m_nChrId);
    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    ar.Exchange(m_rgbColor);
    ar.ExchangeByteFlag(m_bOwnFontColor);
    ar.Exchange(m_rgbFontScreen);
    ar.Exchange(m_rgbFontPrint);
    ar.Exchange(m_rgbFontPrint2);
    ar.Exchange(m_strPictureName);
    ar.Exchange(m_strPrintDesigns);
    std::int32_t nStar = m_nStarMark;
    ar.Exchange(nStar);
    ar.Exchange(m_strDbId);
    ar.ExchangeByteFlag(m_bEnabled);
    if (ar.IsStoring()) {
        if (m_pCustomFields) {
            m_pCustomFields->Serialize(ar);
        } else {
            // Loading always runs CCustomFields::Serialize at this point, so a record without
            // custom fields must still leave a value for it to read.
            ar << std::int32_t{0};
        }
        return;
    }
    m_nRecordId = nId;
    m_nStarMark = nStar;
    // Names are cleaned for a record without a year as well; only a year that is a scratch copy
    // skips it.
    if (!(m_pRok && m_pRok->IsScratchCopy())) RemoveControlCharsFromNames();
    if (m_pCustomFields) {
        m_pCustomFields->Serialize(ar);
        return;
    }
    // The stored fields have to be read even if the record expects none, or whatever follows in
    // the archive would be read from the wrong place. The object is kept only when it holds
    // something, so the pointer otherwise stays null.
    auto pFields = std::make_unique<CCustomFields>(this, CustomFieldTableNone);
    pFields->Serialize(ar);
    if (!pFields->IsEmpty()) m_pCustomFields = std::move(pFields);
}

void CRokObject::ExchangeJson(JSONNode& node, bool bWrite) {
    node.ExchangeString(m_strName, "name", bWrite);
    node.ExchangeString(m_strShortName, "short", bWrite);
    node.ExchangeColor(m_rgbColor, "color", bWrite);
    node.ExchangeInt(m_nRecordId, "id", bWrite);
    // An id of 0 is left out when writing, but reading always asks for the member.
    if (!bWrite || m_nChrId != 0) node.ExchangeInt64(m_nChrId, "zelqachrid", bWrite);
    node.ExchangeColor(m_rgbFontScreen, "fontcolorscreen", bWrite);
    node.ExchangeColor(m_rgbFontPrint, "fontcolorprint", bWrite);
    node.ExchangeColor(m_rgbFontPrint2, "fontcolorprint2", bWrite);
    if (bWrite) {
        if (m_pCustomFields && !m_pCustomFields->IsEmpty())
            m_pCustomFields->ExchangeJson(*node.ExchangeObjectMember("customfields", true), true);
        return;
    }
    JSONNode* pFields = node.ExchangeObjectMember("customfields", false);
    if (!pFields || pFields->GetKind() != JSONNode::Object) return;
    // A record read from JSON gets its custom fields on demand, without a table kind; an existing
    // object is reused.
    if (!m_pCustomFields) m_pCustomFields = std::make_unique<CCustomFields>(this, CustomFieldTableNone);
    m_pCustomFields->ExchangeJson(*pFields, false);
}

std::string CRokObject::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    // Key columns have no text of their own here: the context supplies it, and without a context
    // they are empty.
    case DbColumnId:
    case DbColumnIds:
    case DbColumnId2: return pContext ? pContext->GetObjectKeyText(*this, nField) : std::string();
    case DbColumnName: return m_strName;
    case DbColumnShort: return m_strShortName;
    case DbColumnUniqueId: return ChrIdToHex(m_nChrId);
    case DbColumnColor: return ColourToHex(m_rgbColor);
    default: break;
    }
    if (nField >= DbColumnCustomFirst && nField <= DbColumnCustomLast && pContext) {
        const std::string name = pContext->GetCustomFieldName(nField);
        if (!name.empty()) return GetCustomFieldValue(name);
    }
    return {};
}

// True means that the column was accepted, not that the value changed, which is why the results of
// SetName and SetShortName are ignored. Custom columns are refused when the record has no custom
// fields; none are created here.
bool CRokObject::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case DbColumnId:
    case DbColumnIds:
    case DbColumnId2: return pContext && pContext->SetObjectKeyText(*this, nField, value);
    case DbColumnName: SetName(value); return true;
    case DbColumnShort: SetShortName(value); return true;
    // Malformed hex returns false and keeps the present id.
    case DbColumnUniqueId: return HexToChrId(value, m_nChrId);
    case DbColumnColor: return HexToColour(value, m_rgbColor);
    default: break;
    }
    if (nField >= DbColumnCustomFirst && nField <= DbColumnCustomLast && pContext && m_pCustomFields) {
        const std::string name = pContext->GetCustomFieldName(nField);
        if (name.empty()) return false;
        m_pCustomFields->SetValueKeepName(name, value);
        return true;
    }
    return false;
}

std::string CRokObject::GetColumnTextFor(int nColumn, const CRokObject* /*pContext*/) const {
    return GetColumnText(nColumn);
}

std::string CRokObject::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case 1: return GetName();
    case 2: return GetShortName();
    case 3: return m_strPictureName;
    default: break;
    }
    if (nColumn < 0 && m_pCustomFields) return m_pCustomFields->GetValueByColumnId(nColumn);
    return {};
}

void CRokObject::GetProperties(CObList& out) const {
    struct Item {
        int nId;
        const char* pszCaption;
        int nKind;
    };
    // Properties are appended in this order, not by id. Ids 1 to 3 are also the column numbers
    // GetColumnText answers.
    static constexpr Item kItems[] = {{0, "", PropertyKindText},      {1, "#1635", PropertyKindText},
                                      {2, "#1647", PropertyKindText}, {6, "#1045", PropertyKindText},
                                      {3, "#3142", PropertyKindPicture}, {5, "#3487", PropertyKindText}};
    for (const Item& item : kItems) out.AddTail(new CProperty(item.nId, TranslateText(item.pszCaption), item.nKind));
}

void CRokObject::GetExtraProperties(CObList&) const {}

void CRokObject::AddCustomFieldProperties(CObList& out, int) const {
    if (!m_pCustomFields) return;
    for (const std::string& name : m_pCustomFields->CollectFieldNames())
        out.AddTail(new CProperty(CCustomFields::GetFieldColumnId(name), TranslateText(name)));
}

std::string CRokObject::GetNoteText() const { return GetCustomFieldValue("#3487"); }

void CRokObject::SetNoteText(const std::string& text) {
    // GetNoteText is virtual, so a default text supplied by a subclass is not stored as a note
    // when it comes back unchanged.
    if (!m_pCustomFields || text == GetNoteText()) return;
    m_pCustomFields->SetValue("#3487", text);
}

std::string CRokObject::GetPropertyCaption(int nId) const {
    CXList properties(true);
    // The virtual call brings in the properties of subclasses too; the first one with the id wins.
    GetProperties(properties);
    for (CObject* p : properties)
        if (static_cast<const CProperty*>(p)->m_nId == nId) return static_cast<const CProperty*>(p)->m_strCaption;
    return {};
}

void CRokObject::CopyCommonFrom(const CRokObject& src) {
    // Without this test, copying a record onto itself would empty its custom fields before reading
    // them.
    if (&src == this) return;
    m_strName = src.m_strName;
    m_strName2 = src.m_strName2;
    m_strShortName = src.m_strShortName;
    m_rgbColor = src.m_rgbColor;
    m_bOwnFontColor = src.m_bOwnFontColor;
    m_rgbFontScreen = src.m_rgbFontScreen;
    m_rgbFontPrint = src.m_rgbFontPrint;
    m_rgbFontPrint2 = src.m_rgbFontPrint2;
    m_strPictureName = src.m_strPictureName;
    m_strPrintDesigns = src.m_strPrintDesigns;
    m_bEnabled = src.m_bEnabled;
    m_nStarMark = src.m_nStarMark;
    m_bVisible = src.m_bVisible;
    m_strDbId = src.m_strDbId;
    if (src.m_pCustomFields) {
        // The new object gets this record as its owner and the source's table; m_nTableType is not
        // changed.
        if (!m_pCustomFields) m_pCustomFields = std::make_unique<CCustomFields>(this, src.m_pCustomFields->m_nTable);
        m_pCustomFields->RemoveAll();
        m_pCustomFields->CopyValuesFrom(*src.m_pCustomFields);
    } else if (m_pCustomFields) {
        m_pCustomFields->RemoveAll();
    }
}

// --- lessons and cards ----------------------------------------------------------------------

void CRokObject::AppendLessons(CFastObList& out, int nFlags) const {
    if (!m_pRok) return;
    for (CHodina* pHodina : m_pRok->m_lstHodiny)
        if (IsInLesson(pHodina, nFlags)) out.AddUnique(pHodina);
}

void CRokObject::GetLessons(CFastObList& out, int nFlags) const {
    if (!m_pRok) return;
    for (CHodina* pHodina : m_pRok->m_lstHodiny)
        if (IsInLesson(pHodina, nFlags)) out.Add(pHodina);
}

void CRokObject::GetCards(CFastObList& out, int nFlags) const {
    CFastObList lessons;
    GetLessons(lessons, nFlags);
    for (CObject* pLesson : lessons) {
        const auto* pHodina = DynamicDowncast<CHodina>(pLesson);
        if (!pHodina) continue;
        // Bit 0 bypasses IsInCard, which is what lets unplaced cards through.
        for (CObject* pCard : pHodina->m_lstKarty)
            if ((nFlags & 1) || IsInCard(pCard, nFlags)) out.AddUnique(pCard);
    }
}

bool CRokObject::IsInLesson(const CObject*, int) const { return false; }

bool CRokObject::IsInCard(const CObject* pCard, int nFlags) const {
    const auto* pKarta = DynamicDowncast<CKarta>(pCard);
    return pKarta && pKarta->IsPlaced() && pKarta->m_pHodina && IsInLesson(pKarta->m_pHodina, nFlags);
}

void CRokObject::CollectKartaAtSlot(CFastObList& out, int nTerm, int nWeek, int nDay, int nPeriod, int nFlags) const {
    CFastObList cards;
    // Clearing bit 0 forces the IsInCard test, so only placed cards are compared; the other flags
    // survive, for example 3 becomes 2.
    GetCards(cards, nFlags & ~1);
    CollectKartaAtSlotFrom(cards, out, nTerm, nWeek, nDay, nPeriod);
}

void CRokObject::CollectKartaCollidingWith(CFastObList& out, const CObject* pCard, int nFlags) const {
    const auto* pKarta = DynamicDowncast<CKarta>(pCard);
    // An unplaced card has no position to share, so the output stays as it was.
    if (!pKarta || !pKarta->IsPlaced()) return;
    CFastObList cards;
    GetCards(cards, nFlags & ~1);
    CollectKartaCollidingFrom(cards, out, *pKarta);
}

bool CRokObject::OverlapsOnlySameSection(const CObject* pCard) const {
    const auto* pKarta = DynamicDowncast<CKarta>(pCard);
    if (!pKarta) return true;
    CFastObList overlapping;
    CollectKartaOverlappingKarta(*this, pKarta, overlapping);
    for (CObject* p : overlapping)
        if (!KartaInSameCourseSection(pKarta, static_cast<const CKarta*>(p))) return false;
    return true;
}

std::string CRokObject::GetPeriodsPerWeekText() const {
    CFastObList lessons;
    // Flag 2 makes seminar lessons count towards the periods as well.
    GetLessons(lessons, 2);
    CMHodina hodina;
    hodina.SetContextObject(const_cast<CRokObject*>(this));
    for (CObject* p : lessons) hodina.AddHodina(static_cast<CHodina*>(p));
    return hodina.GetText(7, 0);
}

std::string CRokObject::GetNameText() const { return GetName(); }

CRokObject* CRokObject::GetRealObject() const { return const_cast<CRokObject*>(this); }

void CollectKartaOverlappingKarta(const CRokObject& record, const CObject* pKarta, CFastObList& out) {
    out.Clear();
    // Flags 0 leave out seminar lessons. Unlike the member it calls, this function discards the
    // list's earlier content.
    record.CollectKartaCollidingWith(out, pKarta, 0);
}

int CRokObject::CountAvailablePeriods(int nWeek) const {
    if (!m_pRok || m_pRok->GetTermCount() > 1) return -1;
    // Days and periods are capped to the grid's dimensions so that the loops below never address a
    // cell outside it.
    const int nDays = std::min(m_pRok->GetDenCount(), CVolnoTT::kDays);
    const int nFirst = m_pRok->GetFirstPeriod();
    const int nPeriods = std::min(m_pRok->GetPeriodCount(), CVolnoTT::kPeriods);
    // With 5 days, first period 1 and a period count of 9, this gives 5 * (9 - 1) = 40. The max
    // keeps the result at 0 when the first period lies beyond the count.
    if (!m_pVolno) return nDays * std::max(nPeriods - nFirst, 0);
    const int nWeekMask = nWeek < 0 ? -1 : IndexToMask(nWeek);
    int nCount = 0;
    for (int d = 0; d < nDays; ++d)
        for (int p = nFirst; p < nPeriods; ++p) {
            // OpMin takes the lowest value over the weeks in the mask, so with -1 one blocked week
            // is enough to keep the position from counting.
            const int nValue = m_pVolno->AccessCells(-1, nWeekMask, IndexToMask(d), p, nullptr, CVolno::OpMin);
            if (nValue == kVolnoIfNecessary || nValue == kVolnoAvailable) ++nCount;
        }
    return nCount;
}

CRokObject* FindRokObjectById(const CFastObList& list, int nId) {
    // An index of the list's first record per id answers when one lives (a file's relationships
    // name subjects, classes and teachers by id); a record of its answer that is no year record
    // of that id leaves the question to the walk.
    if (CRecord* pIndexed = nullptr; FindInRecordIdLookup(list, nId, pIndexed)) {
        // The index has answered that no record carries this id, so the walk is spared.
        if (!pIndexed) return nullptr;
        auto* pRecord = DynamicDowncast<CRokObject>(pIndexed);
        if (pRecord && pRecord->m_nRecordId == nId) return pRecord;
    }
    // Objects of other classes are skipped, and with duplicate ids the earliest in the list is
    // returned.
    for (CObject* p : list) {
        auto* pRecord = DynamicDowncast<CRokObject>(p);
        if (pRecord && pRecord->m_nRecordId == nId) return pRecord;
    }
    return nullptr;
}
