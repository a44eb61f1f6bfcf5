// CTrieda: groups and divisions. A division is a numbered set of groups that together
// make up the class; division 0 holds the entire-class group. The groups of one
// division stand together in the class's list; numbers and indexes are consistent
// after RenumberSkupina, which every operation that adds groups ends with.

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "core/CStringVector.h"
#include "core/StringUtil.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

namespace {
CSkupina* SkupinaAt(const CXList& list, int i) { return static_cast<CSkupina*>(list.GetAt(i)); }

const char* const kBuiltInEntireClassNames[] = {
    "Entire form", "Celá trieda", "Celá třída", "Ganze Klasse", "Cała klasa", "La clase entera", "Tutta la classe",
};
}  // namespace

// The comparison is exact and case-sensitive: "Ganze Klasse" matches, "ganze klasse" does not.
// FindSkupinaByName uses a match to go straight to the first group of division 0, whatever that
// group is called.
bool CTrieda::IsBuiltInEntireClassName(const std::string& name) {
    return std::any_of(std::begin(kBuiltInEntireClassNames), std::end(kBuiltInEntireClassNames),
                       [&name](const char* psz) { return name == psz; });
}

// Builds a group that points back to this class and its year but puts it in no list. The caller
// must place it in m_lstSkupiny and give it an owner: the year, or m_lstOwnSkupiny. The index is
// not set here; it becomes valid with the next RenumberSkupina.
CSkupina* CTrieda::NewSkupina(const std::string& name, int nDelenie, bool bEntireClass) {
    auto* pSkupina = new CSkupina;
    pSkupina->m_pTrieda = this;
    pSkupina->m_pRok = m_pRok;
    pSkupina->m_strNazov = name;
    pSkupina->m_nDelenie = nDelenie;
    pSkupina->m_bEntireClass = bEntireClass ? 1 : 0;
    return pSkupina;
}

// Gives up ownership without deleting: the group leaves the owning list but stays in m_lstSkupiny,
// and from here on something else must delete it.
void CTrieda::ReleaseSkupina(const CSkupina* pSkupina) { m_lstOwnSkupiny.Remove(pSkupina); }

bool CTrieda::OwnsSkupina(const CSkupina* pSkupina) const { return m_lstOwnSkupiny.Contains(pSkupina); }

// A group that belongs to the year is deleted through the year, and a true result means nothing is
// left to do here. Otherwise the group leaves the class's list first, so that no dangling pointer
// stays behind.
void CTrieda::DeleteOwnSkupina(CSkupina* pSkupina) {
    if (m_pRok && m_pRok->DeleteSkupina(pSkupina, true)) return;
    // Not in the year: the class's list is the only place that knows it.
    m_lstSkupiny.RemoveAllOf(pSkupina);
    // Remove tells whether this class owned the group. One that it does not own is taken out of
    // the class's list but left alive.
    if (m_lstOwnSkupiny.Remove(pSkupina)) delete pSkupina;
}

// Derives the division count and each group's index from the list alone. With groups in divisions
// 0, 1, 1, 3 the count becomes 4 and the indexes 0, 0, 1, 0. The empty division 2 still counts;
// empty divisions after the highest used one drop off. An empty list gives a count of 1.
void CTrieda::RenumberSkupina() {
    // Kept in a wider type so that adding 1 to a division number of INT_MAX does not overflow
    // before the clamp.
    long long nHighest = -1;
    for (CObject* p : m_lstSkupiny) nHighest = std::max<long long>(nHighest, static_cast<CSkupina*>(p)->m_nDelenie);
    m_nDeleniaCount = static_cast<int>(std::clamp<long long>(nHighest + 1, 1, INT_MAX));
    std::map<int, int> nextIndex;
    for (CObject* p : m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        // The map starts a division it has not met at 0, so the indexes follow list order within
        // each division.
        pSkupina->m_nIndex = nextIndex[pSkupina->m_nDelenie]++;
    }
}

// Inserts behind the last group of the same division, or at the end if the division has none yet,
// which keeps a division's groups together. With divisions 0, 1, 1, 2 in the list, a new group of
// division 1 goes to position 3. Neither the index nor the division count is updated, and
// ownership is left to the caller.
void CTrieda::AddSkupina(CSkupina* pSkupina) {
    int nAt = m_lstSkupiny.GetCount();
    for (int i = m_lstSkupiny.GetCount() - 1; i >= 0; --i) {
        if (SkupinaAt(m_lstSkupiny, i)->m_nDelenie == pSkupina->m_nDelenie) {
            nAt = i + 1;
            break;
        }
    }
    m_lstSkupiny.InsertAt(nAt, pSkupina);
    pSkupina->m_pTrieda = this;
    if (m_pRok) pSkupina->m_pRok = m_pRok;
}

int CTrieda::CountSkupinaInDelenie(int nDelenie) const {
    return static_cast<int>(std::count_if(m_lstSkupiny.begin(), m_lstSkupiny.end(), [nDelenie](CObject* p) {
        return static_cast<CSkupina*>(p)->m_nDelenie == nDelenie;
    }));
}

// The result is in list order, not index order, and holds the class's own group objects rather
// than copies. Callers that need index order sort by m_nIndex.
void CTrieda::CollectSkupinaOfDelenie(int nDelenie, CFastObList& list) const {
    list.RemoveAll();
    for (CObject* p : m_lstSkupiny)
        if (static_cast<CSkupina*>(p)->m_nDelenie == nDelenie) list.Add(p);
}

// A count of -1 means that none was declared, so a declared 0 also makes this true.
bool CTrieda::HasZiakCountInDelenie(int nDelenie) const {
    return std::any_of(m_lstSkupiny.begin(), m_lstSkupiny.end(), [nDelenie](CObject* p) {
        const auto* pSkupina = static_cast<CSkupina*>(p);
        return pSkupina->m_nDelenie == nDelenie && pSkupina->m_nZiakCount != -1;
    });
}

CSkupina* CTrieda::GetEntireSkupina() const {
    for (CObject* p : m_lstSkupiny)
        if (static_cast<CSkupina*>(p)->m_bEntireClass) return static_cast<CSkupina*>(p);
    return nullptr;
}

// Looks at the groups in index order and tests the exact and the case-insensitive match on one
// group before going to the next. Without bExactOnly, a search for "A" among "a" (index 0) and "A"
// (index 1) therefore returns "a". The indexes must run from 0 without gaps, so RenumberSkupina
// has to come first after a change.
CSkupina* CTrieda::FindSkupinaInDelenie(int nDelenie, const std::string& name, bool bExactOnly) const {
    const int nCount = CountSkupinaInDelenie(nDelenie);
    for (int nIndex = 0; nIndex < nCount; ++nIndex) {
        for (CObject* p : m_lstSkupiny) {
            auto* pSkupina = static_cast<CSkupina*>(p);
            if (pSkupina->m_nDelenie != nDelenie || pSkupina->m_nIndex != nIndex) continue;
            if (pSkupina->m_strNazov == name) return pSkupina;
            if (!bExactOnly && EqualsNoCase(pSkupina->m_strNazov, name)) return pSkupina;
            break;  // only the first group of that index is looked at
        }
    }
    return nullptr;
}

// If division 0 has no group with index 0, a built-in name is searched for like any other.
// Divisions are tried from 0 up, so the lowest division wins when several hold the name.
CSkupina* CTrieda::FindSkupinaByName(const std::string& name, bool bExactOnly) const {
    if (IsBuiltInEntireClassName(name)) {
        for (CObject* p : m_lstSkupiny) {
            auto* pSkupina = static_cast<CSkupina*>(p);
            if (pSkupina->m_nDelenie == 0 && pSkupina->m_nIndex == 0) return pSkupina;
        }
    }
    for (int d = 0; d < m_nDeleniaCount; ++d)
        if (CSkupina* pSkupina = FindSkupinaInDelenie(d, name, bExactOnly)) return pSkupina;
    return nullptr;
}

// A division matches when it has as many groups as the list and holds each listed name exactly;
// the order does not matter. An entry that is not a group makes the match fail. An empty list
// would match the first division without groups, so callers pass lists that are not empty.
int CTrieda::FindDelenieBySkupinaNames(const CFastObList& skupiny) const {
    for (int d = 0; d < m_nDeleniaCount; ++d) {
        if (CountSkupinaInDelenie(d) != skupiny.GetCount()) continue;
        const bool bAll = std::all_of(skupiny.begin(), skupiny.end(), [this, d](CObject* pOther) {
            const auto* pWanted = DynamicDowncast<CSkupina>(pOther);
            return pWanted && std::any_of(m_lstSkupiny.begin(), m_lstSkupiny.end(), [pWanted, d](CObject* p) {
                       const auto* pSkupina = static_cast<CSkupina*>(p);
                       return pSkupina->m_nDelenie == d && pSkupina->m_strNazov == pWanted->m_strNazov;
                   });
        });
        if (bAll) return d;
    }
    return -1;
}

// Copies the names only; declared counts and flags stay behind. Fewer than two groups are refused
// with -1 before anything changes. The new division takes the old count as its number: with 3
// divisions (0 to 2) the copy becomes division 3.
int CTrieda::AddDelenieCopy(const CFastObList& skupiny) {
    if (skupiny.GetCount() < 2) return -1;
    const int nDelenie = m_nDeleniaCount;
    m_nDeleniaCount = nDelenie + 1;
    for (CObject* p : skupiny) {
        const auto* pSource = DynamicDowncast<CSkupina>(p);
        CSkupina* pSkupina = NewSkupina(pSource ? pSource->m_strNazov : std::string(), nDelenie, false);
        AddSkupina(pSkupina);
        // Each new group gets exactly one owner: the year if there is one, else this class.
        if (m_pRok) {
            m_pRok->AddSkupina(pSkupina);
        } else {
            m_lstOwnSkupiny.Add(pSkupina);
        }
    }
    RenumberSkupina();
    return nDelenie;
}

void CTrieda::DeleteDelenie(int nDelenie) {
    if (nDelenie < 0 || nDelenie >= m_nDeleniaCount) return;
    // The walk runs over a copy of the list because DeleteOwnSkupina takes groups out of
    // m_lstSkupiny while it is in progress.
    const std::vector<CObject*> skupiny(m_lstSkupiny.begin(), m_lstSkupiny.end());
    for (CObject* p : skupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        if (pSkupina->m_nDelenie == nDelenie) {
            DeleteOwnSkupina(pSkupina);
        } else if (pSkupina->m_nDelenie > nDelenie) {
            // Closes the gap: after division 1 of 0 to 3 is deleted, 2 becomes 1 and 3 becomes 2.
            // Divisions move as a whole, so the indexes inside them stay right.
            --pSkupina->m_nDelenie;
        }
    }
    --m_nDeleniaCount;
}

void CTrieda::RemoveEmptyDelenia() {
    // The same as running DeleteDelenie on every empty division from 1 up, without
    // walking each empty number one by one (a damaged file may leave huge gaps): every
    // division above 0 moves down by the number of empty divisions below it.
    if (m_nDeleniaCount <= 1) return;
    const int nCount = m_nDeleniaCount;
    std::vector<int> used;
    for (CObject* p : m_lstSkupiny) {
        const int d = static_cast<CSkupina*>(p)->m_nDelenie;
        if (d >= 1 && d < nCount) used.push_back(d);
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // The binary search needs the list sorted and free of repeats, as prepared above. With 6
    // divisions of which 1 and 3 are used above 0, nEmpty is 5 - 2 = 3, division 3 becomes 1 + 1 =
    // 2, and the count drops to 3.
    auto UsedBelow = [&used](int d) {  // used divisions in 1..d-1
        return static_cast<int>(std::lower_bound(used.begin(), used.end(), d) - used.begin());
    };
    const int nEmpty = (nCount - 1) - static_cast<int>(used.size());
    for (CObject* p : m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        const int d = pSkupina->m_nDelenie;
        if (d < 1) continue;
        // A number at or beyond the count is not in the used list, so it moves down by all the
        // empty divisions: in the same example 7 becomes 4.
        pSkupina->m_nDelenie = d < nCount ? 1 + UsedBelow(d) : d - nEmpty;
    }
    m_nDeleniaCount = nCount - nEmpty;
}

// Appends without looking at groups already there, so a second call adds a second set. The
// divisions are appended in rising order, which keeps each one together without AddSkupina. The
// groups are owned by the class even when it has a year.
void CTrieda::CreateDefaultSkupina(bool bEntireClassOnly) {
    auto Append = [this](int nResourceId, const char* pszTextId, int nDelenie, bool bEntire) {
        CSkupina* pSkupina = NewSkupina(LoadResourceTextOr(nResourceId, pszTextId), nDelenie, bEntire);
        m_lstSkupiny.AddTail(pSkupina);
        m_lstOwnSkupiny.Add(pSkupina);
    };
    Append(62457, "#1643", 0, true);
    if (!bEntireClassOnly) {
        Append(62500, "#1690", 1, false);
        Append(62501, "#1691", 1, false);
        if (GetLanguageLetter() != 'F') {
            Append(62499, "#1689", 2, false);
            Append(62498, "#1688", 2, false);
        }
    }
    RenumberSkupina();
}

namespace {

/// The names of the division's groups joined with ", " (stored or shown); empty for a division
/// of automatic groups.
std::string JoinDelenieNames(const CXList& groups, int nDelenie, bool bShown) {
    std::string text;
    bool bFirst = true;
    for (CObject* p : groups) {
        const auto* pSkupina = static_cast<CSkupina*>(p);
        if (pSkupina->m_nDelenie != nDelenie) continue;
        // One automatic group empties the whole text, including names already joined.
        if (pSkupina->m_bAutomatic) return {};
        // A flag is used rather than a test for empty text, because a group with an empty name
        // still takes its place: "" and "A" give ", A".
        if (!bFirst) text += ", ";
        text += bShown ? pSkupina->GetName() : pSkupina->m_strNazov;
        bFirst = false;
    }
    return text;
}

}  // namespace

std::string CTrieda::GetDelenieText(int nDelenie) const { return JoinDelenieNames(m_lstSkupiny, nDelenie, false); }

std::string CTrieda::GetDelenieShownText(int nDelenie) const { return JoinDelenieNames(m_lstSkupiny, nDelenie, true); }

// Divisions are joined with a bare comma, groups inside one with ", ". A division without text
// still gets its comma: "All", an automatic division and a division of A and B give "All,,A, B".
std::string CTrieda::GetDivisionsText() const {
    std::string text;
    for (int d = 0; d < m_nDeleniaCount; ++d) {
        if (d > 0) text += ",";
        text += GetDelenieText(d);
    }
    return text;
}

// Adds to what the caller passes in without clearing it, so the texts of several classes can be
// gathered in one vector without repeats.
void CTrieda::CollectDeleniaTexts(CStringVector& texts) const {
    for (int d = 0; d < m_nDeleniaCount; ++d) {
        const std::string text = GetDelenieText(d);
        if (!text.empty() && texts.Find(text) < 0) texts.Add(text);
    }
}

// Reads divisions separated by "|" and group names separated by ",". "Boys, Girls|A,B" adds two
// divisions unless the class already has them. A division of a single name is accepted here,
// unlike in AddDelenieCopy.
void CTrieda::ImportDeleniaText(const std::string& source) {
    std::string text = source;
    TrimSpaces(text);
    // A closing separator lets the loop treat the last division like the others; the comma added
    // to each division below does the same for its last name.
    if (text.empty() || text.back() != '|') text += '|';
    std::size_t nBar;
    while ((nBar = text.find('|')) != std::string::npos) {
        std::string division = text.substr(0, nBar);
        text.erase(0, nBar + 1);
        TrimSpaces(division);
        if (division.empty() || division.back() != ',') division += ',';

        CFastObList newSkupiny;
        std::size_t nStart = 0, nComma;
        while ((nComma = division.find(',', nStart)) != std::string::npos) {
            std::string name = division.substr(nStart, nComma - nStart);
            nStart = nComma + 1;
            TrimSpaces(name);
            // Division 0 is a placeholder. The match below compares names only, and the real
            // number is set once the division is accepted.
            if (!name.empty()) newSkupiny.Add(NewSkupina(name, 0, false));
        }
        // An empty division text adds no division (not even an empty one in between).
        if (newSkupiny.IsEmpty()) continue;
        if (FindDelenieBySkupinaNames(newSkupiny) >= 0) {
            // The new groups are in no other list yet, so this one has to dispose of them.
            newSkupiny.DeleteAll();
            continue;
        }
        const int nDelenie = m_nDeleniaCount;
        // The count is raised at once because FindDelenieBySkupinaNames searches only below it. A
        // division repeated later in the same text is then found and skipped.
        m_nDeleniaCount = nDelenie + 1;
        for (CObject* p : newSkupiny) {
            auto* pSkupina = static_cast<CSkupina*>(p);
            pSkupina->m_nDelenie = nDelenie;
            AddSkupina(pSkupina);
            m_lstOwnSkupiny.Add(pSkupina);
        }
    }
    RenumberSkupina();
}

// --- the division apply ----------------------------------------------------------------------

namespace {

std::string TriedaDivisionKey(const std::string& name) {
    // A group named by a text id ("#1689") is compared by the name it shows ("Boys").
    std::string key = TranslateIfTextId(name);
    RemoveWhitespace(key);
    return key;
}

}  // namespace

// Returns an empty text on success, else the message to show. All checks come before the first
// change, so a refusal leaves the class as it was. A negative nDelenie asks for a new division,
// whose number is written back. For an existing division, names are matched to groups by position:
// an empty name deletes that group, and names beyond the existing groups add new ones.
std::string CTrieda::ApplyDivisionGroups(int& nDelenie, const std::vector<std::string>& names,
                                         const std::vector<std::string>& counts, bool bOneGroup, CSkupina** ppResult) {
    const auto countOf = [&](std::size_t i) { return i < counts.size() ? counts[i] : std::string(); };
    int nNamed = 0;
    for (const std::string& name : names)
        if (!name.empty()) ++nNamed;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k].empty()) continue;
        const std::string key = TriedaDivisionKey(names[k]);
        for (CObject* p : m_lstSkupiny) {
            const auto* pOther = static_cast<const CSkupina*>(p);
            // Groups of the division being edited may keep or swap their names, so only the other
            // divisions are checked for a clash.
            if (nDelenie >= 0 && pOther->m_nDelenie == nDelenie) continue;
            if (key != TriedaDivisionKey(pOther->m_strNazov)) continue;
            CFastObList others;
            CollectSkupinaOfDelenie(pOther->m_nDelenie, others);
            std::vector<const CSkupina*> sorted;
            for (CObject* q : others) sorted.push_back(static_cast<const CSkupina*>(q));
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const CSkupina* a, const CSkupina* b) { return a->m_nIndex < b->m_nIndex; });
            std::string list;
            for (const CSkupina* q : sorted) list += (list.empty() ? "" : ", ") + TranslateIfTextId(q->m_strNazov);
            return TranslateText("#2170") + "\n\n" + TranslateText("#1101") + " " + names[k] + "\n" +
                   TranslateText("#1178") + " " + list;
        }
        // The names must also differ among themselves. The key drops white space, so "Group 1" and
        // "Group1" clash.
        for (std::size_t i = k + 1; i < names.size(); ++i)
            if (!names[i].empty() && TriedaDivisionKey(names[i]) == key)
                return TranslateText("#2170") + "\n\n" + TranslateText("#1101") + " " + names[k] + "\n" +
                       TranslateText("#1101") + " " + names[i];
    }
    CSkupina* pResult = nullptr;
    const auto addGroup = [&](std::size_t i) {
        CSkupina* pSkupina = NewSkupina(names[i], nDelenie, false);
        pSkupina->SetZiakCountText(countOf(i));
        AddSkupina(pSkupina);
        // The group is already in the list at this point, so a count of 1 means that it is alone
        // in division 0 and stands for the entire class.
        if (pSkupina->m_nDelenie == 0 && CountSkupinaInDelenie(0) == 1) pSkupina->m_bEntireClass = 1;
        if (m_pRok)
            m_pRok->AddSkupina(pSkupina);
        else
            m_lstOwnSkupiny.Add(pSkupina);
        if (!pResult) pResult = pSkupina;
    };
    if (nDelenie >= 0) {
        const int nExisting = CountSkupinaInDelenie(nDelenie);
        // A division must keep at least two named groups, except that one with a single group may
        // keep just that one. Leaving one name of a two-group division is refused.
        if (!(nNamed > 1 || (nNamed == 1 && nExisting == 1))) return TranslateText("#2170");
        CFastObList groups;
        CollectSkupinaOfDelenie(nDelenie, groups);
        // Pointers are taken beforehand so that c keeps meaning the same group while others are
        // deleted.
        std::vector<CSkupina*> own;
        for (CObject* p : groups) own.push_back(static_cast<CSkupina*>(p));
        for (std::size_t c = 0; c < own.size(); ++c) {
            const std::string name = c < names.size() ? names[c] : std::string();
            if (name.empty()) {
                DeleteOwnSkupina(own[c]);
                continue;
            }
            // A group named by a text id that is given the name it shows keeps its text id.
            if (name != TranslateIfTextId(own[c]->m_strNazov)) own[c]->m_strNazov = name;
            own[c]->m_bEntireClass = 0;
            own[c]->SetZiakCountText(countOf(c));
            if (!pResult) pResult = own[c];
        }
        for (std::size_t c = own.size(); c < names.size(); ++c)
            if (!names[c].empty()) addGroup(c);
        // Deletions leave gaps in the indexes and added groups have none yet; this makes both
        // consistent.
        RenumberSkupina();
    } else {
        if (!(nNamed > 1 || (nNamed == 1 && bOneGroup))) return TranslateText("#2170");
        nDelenie = m_nDeleniaCount;
        m_nDeleniaCount = nDelenie + 1;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty()) addGroup(i);
        RenumberSkupina();
    }
    // Written on success only: the first group kept or added, in the order of the names.
    if (ppResult) *ppResult = pResult;
    return {};
}
