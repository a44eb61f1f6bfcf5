/*
 * Keeps a relationship between cards: a kind number, the subjects and classes it applies to, and
 * the settings some kinds need. The kind steers the rest: whether the even-distribution settings
 * must exist, which "special" object the JSON form carries and which words the texts use. Loading
 * from the archive or from JSON uses the year's lists to turn ids into records, so the year must
 * be set and its records present first. The stored description is put together from the texts by a
 * separate call. The subjects and classes finally select the lessons and student requests
 * concerned.
 */
#include "lessons/CVztah.h"

#include <cstdint>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNCREATE(CVztahRovnomerne, CObject)
IMPLEMENT_DYNCREATE(CVztah, CVztahObject)

namespace {

/// A record list as a count and record ids. Loading empties the list and keeps only
/// the ids that name a record of the lookup list (null: none does).
void SerializeIdList(CArchive& ar, CXList& list, const CFastObList* pLookup) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(list.GetCount());
        for (CObject* p : list) {
            const auto* pRecord = dynamic_cast<const CRecord*>(p);
            // A pointer that is no record is written as -1, so the number of ids still matches the
            // count in front.
            ar << static_cast<std::int32_t>(pRecord ? pRecord->GetRecordId() : -1);
        }
        return;
    }
    list.RemoveAll();
    const int n = ar.ReadCount("a relationship", "records");
    for (int i = 0; i < n; ++i) {
        // The id is read even without a lookup list; otherwise the archive would stand at the
        // wrong place for the next field.
        const int nId = ar.ReadInt();
        if (!pLookup) continue;
        if (CRokObject* pRecord = FindRokObjectById(*pLookup, nId)) list.AddTail(pRecord);
    }
}

/// Short names of the listed records joined with ", ".
std::string JoinVztahShortNames(const CObList& list) {
    std::string text;
    for (CObject* p : list) {
        const auto* pRecord = dynamic_cast<const CRecord*>(p);
        if (!pRecord) continue;
        if (!text.empty()) text += ", ";
        text += pRecord->GetShortName();
    }
    return text;
}

std::string F(int nValue) { return IntToTextOrDefault(nValue, "*"); }

// For these four kinds m_bIbaDelene is the one setting written to "special" and shown in the
// texts; the archive stores it for every kind.
bool HasOnlyDividedFlag(int nTyp) {
    return nTyp == VztahMusiaZaSebouAnyOrder || nTyp == VztahMusiaZaSebou || nTyp == VztahMusiaVJedenDenAnyOrder ||
           nTyp == VztahMusiaVJedenDen;
}

const CFastObList& EmptyLookup() {
    // A function-local static outlives the call, so ExchangeJson can hold a reference to it when
    // there is no year.
    static const CFastObList s_empty;
    return s_empty;
}

}  // namespace

// --- CVztahRovnomerne -----------------------------------------------------------------------

CVztahRovnomerne::~CVztahRovnomerne() = default;

void CVztahRovnomerne::CopyFrom(const CVztahRovnomerne& other) {
    // A new setting has to be added here and in Serialize, ExchangeJson and operator==, since each
    // of them lists the settings by hand.
    m_bSkupinaKariet = other.m_bSkupinaKariet;
    m_nMinDni = other.m_nMinDni;
    m_nMaxDni = other.m_nMaxDni;
    m_nMinHodinDen = other.m_nMinHodinDen;
    m_nMaxHodinDen = other.m_nMaxHodinDen;
    m_bCheckDniZaSebou = other.m_bCheckDniZaSebou;
    m_bKartyZaSebou = other.m_bKartyZaSebou;
    m_bCheckCelaMedziDelenymi = other.m_bCheckCelaMedziDelenymi;
    m_bCheckCelaDelenaNemozuJedenDen = other.m_bCheckCelaDelenaNemozuJedenDen;
    m_nPocetKarietPredHodinou = other.m_nPocetKarietPredHodinou;
    m_nPredHodinou = other.m_nPredHodinou;
    m_nMinHodinVTriede = other.m_nMinHodinVTriede;
    m_nMaxHodinVTriede = other.m_nMaxHodinVTriede;
}

void CVztahRovnomerne::Serialize(CArchive& ar) {
    // This order is the file layout in both directions. The record writes no version or length of
    // its own, so another field needs a version test on loading, or older files would be read out
    // of step.
    ar.ExchangeInt(m_bSkupinaKariet);
    ar.ExchangeInt(m_nMinDni);
    ar.ExchangeInt(m_nMaxDni);
    ar.ExchangeInt(m_nMinHodinDen);
    ar.ExchangeInt(m_nMaxHodinDen);
    ar.ExchangeInt(m_bCheckDniZaSebou);
    ar.ExchangeInt(m_bKartyZaSebou);
    ar.ExchangeInt(m_bCheckCelaMedziDelenymi);
    ar.ExchangeInt(m_bCheckCelaDelenaNemozuJedenDen);
    ar.ExchangeInt(m_nPocetKarietPredHodinou);
    ar.ExchangeInt(m_nPredHodinou);
    ar.ExchangeInt(m_nMinHodinVTriede);
    ar.ExchangeInt(m_nMaxHodinVTriede);
}

void CVztahRovnomerne::ExchangeJson(JSONNode& node, bool bWrite) {
    node.ExchangeBoolInt(m_bSkupinaKariet, "m_bSkupinaKariet", bWrite);
    // The day bounds use the label "a" where the class bounds below use "*"; changing a label
    // changes how existing files read back.
    node.ExchangeIntOrLabel(m_nMinDni, "m_nMinDni", bWrite, "a");
    node.ExchangeIntOrLabel(m_nMaxDni, "m_nMaxDni", bWrite, "a");
    node.ExchangeIntOrLabel(m_nMinHodinDen, "m_nMinHodinDen", bWrite, "a");
    node.ExchangeIntOrLabel(m_nMaxHodinDen, "m_nMaxHodinDen", bWrite, "a");
    node.ExchangeBoolInt(m_bCheckDniZaSebou, "m_bCheckDniZaSebou", bWrite);
    node.ExchangeBoolInt(m_bKartyZaSebou, "m_bKartyZaSebou", bWrite);
    node.ExchangeBoolInt(m_bCheckCelaMedziDelenymi, "m_bCheckCelaMedziDelenymi", bWrite);
    node.ExchangeBoolInt(m_bCheckCelaDelenaNemozuJedenDen, "m_bCheckCelaDelenaNemozuJedenDen", bWrite);
    node.ExchangeInt(m_nPocetKarietPredHodinou, "m_nPocetKarietPredHodinou", bWrite);
    node.ExchangeInt(m_nPredHodinou, "m_nPredHodinou", bWrite);
    // "*" stands for "no limit" and must read back as -1, not as the number 0.
    node.ExchangeIntOrLabel(m_nMinHodinVTriede, "m_nMinHodinVTriede", bWrite, "*");
    node.ExchangeIntOrLabel(m_nMaxHodinVTriede, "m_nMaxHodinVTriede", bWrite, "*");
}

bool CVztahRovnomerne::operator==(const CVztahRovnomerne& o) const {
    return m_bSkupinaKariet == o.m_bSkupinaKariet && m_nMinDni == o.m_nMinDni && m_nMaxDni == o.m_nMaxDni &&
           m_nMinHodinDen == o.m_nMinHodinDen && m_nMaxHodinDen == o.m_nMaxHodinDen &&
           m_bCheckDniZaSebou == o.m_bCheckDniZaSebou && m_bKartyZaSebou == o.m_bKartyZaSebou &&
           m_bCheckCelaMedziDelenymi == o.m_bCheckCelaMedziDelenymi &&
           m_bCheckCelaDelenaNemozuJedenDen == o.m_bCheckCelaDelenaNemozuJedenDen &&
           m_nPocetKarietPredHodinou == o.m_nPocetKarietPredHodinou && m_nPredHodinou == o.m_nPredHodinou &&
           m_nMinHodinVTriede == o.m_nMinHodinVTriede && m_nMaxHodinVTriede == o.m_nMaxHodinVTriede;
}

bool CVztahRovnomerne::Validate(std::string& message) const {
    // Returns true if all three pairs of bounds agree. A negative maximum sets no limit; 5 to 3 is
    // broken and puts "5 > 3" under its caption. The && chain stops at the first broken pair, so
    // message describes that one and stays untouched on success.
    const auto broken = [&message](int nMin, int nMax, const char* pszCaption) {
        if (nMax < 0 || nMin <= nMax) return false;
        message = TranslateText(pszCaption) + "\n" + F(nMin) + " > " + F(nMax);
        return true;
    };
    return !broken(m_nMinDni, m_nMaxDni, "#2776") && !broken(m_nMinHodinDen, m_nMaxHodinDen, "#2651") &&
           !broken(m_nMinHodinVTriede, m_nMaxHodinVTriede, "#3000");
}

// --- CVztah: construction and fields ------------------------------------------------------------

CVztah::CVztah() {
    m_nTableType = RokTableCardRelationships;
    m_nImportance = ImportanceNormal;
}

CVztah::~CVztah() {
    // The lists only refer to the year's records; they are emptied, never deleted.
    m_lstTriedy.RemoveAll();
    m_lstPredmety.RemoveAll();
}

CVztahRovnomerne& CVztah::EnsureRovnomerne() {
    // Existing settings are kept; a record with default values is made the first time.
    if (!m_pRovnomerne) m_pRovnomerne = std::make_unique<CVztahRovnomerne>();
    return *m_pRovnomerne;
}

void CVztah::SetTyp(int nTyp) {
    // Leaving the even-distribution kind keeps its settings, so they are back if the kind is
    // chosen again.
    m_nTyp = nTyp;
    if (nTyp == VztahRovnomerne) EnsureRovnomerne();
}

bool CVztah::CoversTrieda(const CTrieda* pTrieda) const {
    return m_bVsetkyTriedy != 0 || (pTrieda && m_lstTriedy.Contains(pTrieda));
}

bool CVztah::RemoveRecord(const CObject* pRecord) {
    bool bRemoved = m_lstPredmety.RemoveAllOf(pRecord);
    // RemoveAllOf stands left of || so that the class list is cleaned even after a hit in the
    // subject list.
    bRemoved = m_lstTriedy.RemoveAllOf(pRecord) || bRemoved;
    return bRemoved;
}

// --- archive ----------------------------------------------------------------------------------

void CVztah::Serialize(CArchive& ar) {
    // Without a year the lookups are null: ids in the file are read past and both lists end up
    // empty.
    const CFastObList* pTriedy = m_pRok ? &m_pRok->m_lstTriedy : nullptr;
    const CFastObList* pPredmety = m_pRok ? &m_pRok->m_lstPredmety : nullptr;

    if (ar.IsStoring()) {
        CRokObject::Serialize(ar);
        // Two versions steer loading: this one, read back as R, covers the relationship's own
        // layout, while V belongs to the whole file. A change to the layout needs a matching
        // branch in the loading half.
        ar << static_cast<std::int32_t>(kVersion);
        ar << m_strPopis;
        SerializeIdList(ar, m_lstTriedy, pTriedy);
        SerializeIdList(ar, m_lstPredmety, pPredmety);
        ar.ExchangeInt(m_nTyp);
        ar.ExchangeInt(m_bVsetkyTriedy);
        ar.ExchangeInt(m_bIbaDelene);
        if (m_pRovnomerne) {
            ar << std::int32_t{1};
            m_pRovnomerne->Serialize(ar);
        } else {
            ar << std::int32_t{0};
        }
        ar.ExchangeInt(m_nOmanParam1);
        ar.ExchangeInt(m_nOmanParam2);
        ar.ExchangeInt(m_nPrvaAleboPosledna);
        ar << m_strNote;
        ar.ExchangeInt(m_nImportance);
        ar.ExchangeInt(m_nPoradie);
        ar << static_cast<std::uint32_t>(m_rgbColor);
        return;
    }

    const int V = GetFileVersion();
    // For files before 221 no common part is read; trying to would swallow the values that follow.
    if (V >= 221) CRokObject::Serialize(ar);
    const int R = ar.ReadInt();
    ar >> m_strPopis;
    SerializeIdList(ar, m_lstTriedy, pTriedy);
    SerializeIdList(ar, m_lstPredmety, pPredmety);
    m_nTyp = ar.ReadInt();
    m_bVsetkyTriedy = ar.ReadInt();
    if (R >= 2) m_bIbaDelene = ar.ReadInt();

    // Values of relationship versions 3 and 4 that become the even-distribution record.
    int A = 0, B = 0, C = 0, D = -1, E = -1, F = -1;
    // These values stand ahead of the rest of the record and are read whatever the kind, even
    // though only the even-distribution kind uses them.
    if (R == 3 || R == 4) {
        A = ar.ReadInt();
        B = ar.ReadInt();
    }
    if (R == 4) {
        C = ar.ReadInt();
        D = ar.ReadInt();
        E = ar.ReadInt();
        F = ar.ReadInt();
    }
    // Up to version 4 the settings are built from the kind instead of being read as a record. Two
    // old kinds become the even-distribution kind with one check switched off. Versions below 4
    // leave C at 0 and D, E and F at -1.
    if (R <= 4) {
        switch (m_nTyp) {
        case VztahOldKind2:
            m_nTyp = VztahRovnomerne;
            EnsureRovnomerne().m_bCheckDniZaSebou = 0;
            break;
        case VztahOldKind3:
            m_nTyp = VztahRovnomerne;
            EnsureRovnomerne().m_bCheckCelaMedziDelenymi = 0;
            break;
        case VztahRovnomerne: {
            CVztahRovnomerne& r = EnsureRovnomerne();
            r.m_bSkupinaKariet = 1;
            r.m_nMaxDni = F;
            // With D 0 and F 3 the day range becomes 1 to 3 and m_nMinHodinDen 1; with D 2 and F 3
            // the range is 3 to 3 and m_nMinHodinDen 2.
            if (D == 0) {
                r.m_nMinDni = 1;
                r.m_nMinHodinDen = 1;
            } else {
                r.m_nMinDni = F;
                r.m_nMinHodinDen = D;
            }
            r.m_nMaxHodinDen = E;
            r.m_nPocetKarietPredHodinou = A;
            r.m_nPredHodinou = B;
            r.m_bKartyZaSebou = C;
            break;
        }
        default: m_pRovnomerne.reset(); break;
        }
    } else if (ar.ReadInt() != 0) {
        // From version 5 on, the flag just read in the condition says whether a settings record
        // follows.
        EnsureRovnomerne().Serialize(ar);
    } else {
        m_pRovnomerne.reset();
    }
    // Kind 4 never goes without its parameters, whatever the file said.
    if (m_nTyp == VztahRovnomerne) EnsureRovnomerne();

    // Each value is read from the file version tested here; for older files a field without
    // another branch keeps what it held before loading.
    if (V >= 220) {
        m_nOmanParam1 = ar.ReadInt();
        m_nOmanParam2 = ar.ReadInt();
    }
    if (V >= 262) m_nPrvaAleboPosledna = ar.ReadInt();
    if (V >= 284) ar >> m_strNote;
    if (V >= 286) {
        m_nImportance = ar.ReadInt();
        // In files up to 291 the normal level is turned into the default one; later files keep it
        // as read.
        if (V <= 291 && m_nImportance == ImportanceNormal) m_nImportance = ImportanceDefault;
    }
    m_nPoradie = V >= 501 ? ar.ReadInt() : -1;
    // Older files get white, whatever the common part held; from 502 on its colour stays.
    if (V < 502) m_rgbColor = RGB(255, 255, 255);
    if (V >= 702) ar.ReadInt();  // the colour once more; the common part's stays in force
}

// --- JSON -------------------------------------------------------------------------------------

void CVztah::ExchangeJson(JSONNode& node, bool bWrite) {
    const CFastObList& triedy = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstTriedy) : EmptyLookup();
    const CFastObList& predmety = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstPredmety) : EmptyLookup();

    if (bWrite) {
        node.AddMemberNew("typ", JSONNode::String)->SetString("n_" + std::to_string(m_nTyp));
    } else {
        std::string typ;
        // The kind is written as, say, "n_4"; reading drops two characters and converts the rest.
        // A missing member or a text of two characters or fewer gives kind 0.
        m_nTyp = node.ExchangeString(typ, "typ", false) && typ.size() > 2 ? TextToInt(std::string_view(typ).substr(2))
                                                                             : 0;
        if (m_nTyp == VztahRovnomerne) EnsureRovnomerne();
    }
    node.ExchangeIdList(m_lstPredmety, "subjectids", bWrite, predmety);
    node.ExchangeIdListAll(m_bVsetkyTriedy, m_lstTriedy, "classids", bWrite, triedy);
    node.ExchangeImportance(m_nImportance, "importance", bWrite);
    node.ExchangeString(m_strNote, "note", bWrite);
    node.ExchangeInvertedBool(m_bEnabled, "disabled", bWrite);
    node.ExchangeColor(m_rgbColor, "color_back", bWrite);
    node.ExchangeInt(m_nPoradie, "poradie", bWrite);

    // The kind must be known by now, since it alone decides what "special" holds; the remaining
    // kinds have no such member.
    const bool bSpecial = m_nTyp == VztahRovnomerne || HasOnlyDividedFlag(m_nTyp) || m_nTyp == VztahPrvaAleboPosledna;
    if (!bSpecial) return;
    JSONNode* pSpecial = node.ExchangeObjectMember("special", bWrite);
    // When reading, a missing "special", or one that is no object, leaves the settings as they
    // are.
    if (!pSpecial || pSpecial->GetKind() != JSONNode::Object) return;
    if (m_nTyp == VztahRovnomerne)
        EnsureRovnomerne().ExchangeJson(*pSpecial, bWrite);
    else if (m_nTyp == VztahPrvaAleboPosledna)
        pSpecial->ExchangeInt(m_nPrvaAleboPosledna, "m_nPrvaAleboPosledna", bWrite);
    else
        pSpecial->ExchangeBoolInt(m_bIbaDelene, "m_bIbaDelene", bWrite);
}

// --- texts ------------------------------------------------------------------------------------

std::string CVztah::GetKindName(int nTyp, bool bSkupinaKariet) {
    // Kind 4 has two names, chosen by bSkupinaKariet. Kinds 5 and 6 share a text, with 5 adding a
    // remark in parentheses, and 8 and 9 differ in that remark alone. The numbers are the ones
    // stored in files, so they must keep their meaning.
    auto T = [](const char* id) { return TranslateText(id); };
    switch (nTyp) {
    case 0: return T("#1866");
    case 1: return T("#1867");
    case 2: return T("#2057");
    case 3: return T("#2058");
    case 4: return T(bSkupinaKariet ? "#2996" : "#2995");
    case 5: return T("#2724") + " (" + T("#2726") + ")";
    case 6: return T("#2724");
    case 7: return T("#2731");
    case 8: return T("#2746") + " (" + T("#2726") + ")";
    case 9: return T("#2746") + " (" + T("#2725") + ")";
    case 10: return T("#2748");
    case 11: return T("#2769");
    case 12: return T("#2831");
    case 13: return T("#3284");
    case 14: return T("#3286");
    case 15: return T("#3504");
    case 16: return T("#3757");
    case 17: return T("#3828");
    default: return "???";
    }
}

std::string CVztah::GetInfoText() const {
    return GetKindName(m_nTyp, m_pRovnomerne && m_pRovnomerne->m_bSkupinaKariet != 0);
}

std::string CVztah::GetClassesText(bool bAll) const {
    // String resource 62684, whose text is the text id "#1868".
    if (bAll) return TranslateText("#1868");
    return JoinVztahShortNames(m_lstTriedy);
}

std::string CVztah::GetSubjectsText() const { return JoinVztahShortNames(m_lstPredmety); }

std::string CVztah::GetObjectsText() const {
    if (m_nTyp == VztahRovnomerne && m_pRovnomerne) {
        const CVztahRovnomerne& r = *m_pRovnomerne;
        std::string text;
        // A pair is shown as soon as one bound is zero or more: 2 and 4 give "2-4" and the
        // caption.
        if (r.m_nMinDni >= 0 || r.m_nMaxDni >= 0)
            text += F(r.m_nMinDni) + "-" + F(r.m_nMaxDni) + " " + TranslateText("#2532") + "; ";
        if (r.m_nMinHodinDen >= 0 || r.m_nMaxHodinDen >= 0)
            text += F(r.m_nMinHodinDen) + "-" + F(r.m_nMaxHodinDen) + " " + TranslateText("#2535") + "; ";
        if (r.m_nPocetKarietPredHodinou > 0)
            text += F(r.m_nPocetKarietPredHodinou) + " " + TranslateText("#2747") + " " + F(r.m_nPredHodinou) + "; ";
        // This check gets a remark when it is off, the ones below when they are on.
        if (r.m_bCheckDniZaSebou == 0) text += TranslateText("#2997") + " ";
        if (r.m_bKartyZaSebou) text += TranslateText("#2777") + " ";
        if (r.m_bCheckCelaMedziDelenymi) text += TranslateText("#1347") + " ";
        if (r.m_bCheckCelaDelenaNemozuJedenDen) text += TranslateText("#1337") + " ";
        return text;
    }
    // String resource 63172, whose text is the text id "#2729".
    if (HasOnlyDividedFlag(m_nTyp) && m_bIbaDelene) return TranslateText("#2729");
    // An empty text makes UpdateDescription leave out the last " - " part.
    return {};
}

void CVztah::UpdateDescription() {
    // Subjects, classes and kind name always appear, the settings just if there are some. The
    // result is stored and saved with the record, so it has to be rebuilt after a change.
    std::string text = GetSubjectsText();
    text += "  -  ";
    text += GetClassesText(m_bVsetkyTriedy != 0);
    text += "  -  ";
    text += GetInfoText();
    const std::string params = GetObjectsText();
    if (!params.empty()) text += " - " + params;
    m_strPopis = std::move(text);
}

// --- operations -------------------------------------------------------------------------------

bool CVztah::Contains(const CMHodina& descriptor) const {
    // Subject and class must both match. With the all-classes flag a descriptor without a class
    // matches too, as long as its subject is listed.
    if (!descriptor.m_pPredmet || !m_lstPredmety.Contains(descriptor.m_pPredmet)) return false;
    return m_bVsetkyTriedy != 0 || (descriptor.m_pTrieda && m_lstTriedy.Contains(descriptor.m_pTrieda));
}

void CVztah::CopyFrom(const CVztahObject& other) {
    const auto* pOther = DynamicDowncast<CVztah>(&other);
    // Copying onto itself would append the lists to themselves, so it is refused like an object of
    // another type.
    if (!pOther || pOther == this) return;
    m_strPopis = pOther->m_strPopis;
    m_lstTriedy.AddTail(pOther->m_lstTriedy);
    m_lstPredmety.AddTail(pOther->m_lstPredmety);
    m_nTyp = pOther->m_nTyp;
    m_bVsetkyTriedy = pOther->m_bVsetkyTriedy;
    m_bIbaDelene = pOther->m_bIbaDelene;
    // Each relationship owns its settings, so the values are copied, not the pointer. The next
    // line makes a record if a source of that kind had none.
    if (pOther->m_pRovnomerne) EnsureRovnomerne().CopyFrom(*pOther->m_pRovnomerne);
    if (m_nTyp == VztahRovnomerne) EnsureRovnomerne();
    m_nOmanParam1 = pOther->m_nOmanParam1;
    m_nOmanParam2 = pOther->m_nOmanParam2;
    m_nPrvaAleboPosledna = pOther->m_nPrvaAleboPosledna;
    m_strNote = pOther->m_strNote;
}

void CVztah::CollectCoveredTriedy(CFastObList& out) const {
    out.RemoveAll();
    if (m_bVsetkyTriedy) {
        // All classes means the year's classes at this moment; without a year the result is empty.
        if (m_pRok)
            for (CTrieda* p : m_pRok->m_lstTriedy) out.Add(p);
        return;
    }
    for (CObject* p : m_lstTriedy)
        if (p) out.AddUnique(p);
}

void CVztah::CollectGenerateObjects(CFastObList& out) {
    CFastObList covered;
    // The covered classes are worked out once, up front. Results are added to out without emptying
    // it, unlike in CollectCoveredTriedy.
    CollectCoveredTriedy(covered);
    CObList triedy;
    for (CObject* pObject : m_lstPredmety) {
        auto* pPredmet = DynamicDowncast<CPredmet>(pObject);
        if (!pPredmet) continue;
        for (CObject* pH : pPredmet->m_lstHodiny) {
            auto* pHodina = DynamicDowncast<CHodina>(pH);
            if (!pHodina) continue;
            // The lesson's classes: its seminar classes and the classes of its groups.
            pHodina->CollectTrieda(triedy, true);
            for (CObject* pTrieda : triedy)
                if (covered.Contains(pTrieda)) {
                    // One covered class is enough; the break keeps a lesson of two covered classes
                    // from being added twice.
                    out.Add(pHodina);
                    break;
                }
        }
        for (CObject* pR : pPredmet->m_lstZiakPredmety) {
            auto* pRequest = DynamicDowncast<CZiakPredmet>(pR);
            // A request counts through its student's class and is passed over if it has no
            // student.
            if (pRequest && pRequest->m_pZiak && covered.Contains(pRequest->m_pZiak->m_pTrieda)) out.Add(pRequest);
        }
    }
}
