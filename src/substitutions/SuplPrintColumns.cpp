/*
 * Builds, repairs and stores the settings behind the substitution printouts. Column data lives in
 * fixed slots per table, and m_counts says how many leading slots of a table are in use; the
 * lookups and the width check stop there. Tables get their contents from fixed defaults, from the
 * archive, or from the lists of reasons and types, and reading ends in AddMissingColumns so that
 * older data gains the newer columns. Each Serialize method here serves both storing and loading,
 * so the order of its calls is the stored layout.
 */
#include "substitutions/SuplPrintColumns.h"

#include <algorithm>
#include <functional>

#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "substitutions/SuplRecords.h"

namespace {

constexpr int kSuplReportKindLimit = 10000;
// Both limits fill the 60 slots of a table exactly: one leading column, 57 reasons and two closing
// columns, or one leading column, 58 types and one closing column. Raising a limit or adding a
// closing column alone would write past the table.
constexpr int kSuplReasonColumnLimit = 57;
constexpr int kSuplTypeColumnLimit = 58;

// Passes the flag through one byte. When storing, b comes back unchanged; when loading, any
// non-zero byte reads as true.
void SuplReportExchangeFlag(CArchive& ar, bool& b) {
    std::uint8_t v = b ? 1 : 0;
    ar.Exchange(v);
    b = v != 0;
}

// Looks for a colon anywhere in the heading, not just at its end, so an empty heading becomes ":"
// and "A: b" stays as it is.
void SuplReportAddColon(std::string& heading) {
    if (heading.find(':') == std::string::npos) heading += ":";
}

}  // namespace

// --- print reports --------------------------------------------------------------------------

CTlacZostavaSupl::CTlacZostavaSupl()
    : m_strHeadingTeachers(TranslateText("#2088")),
      m_strHeadingOthers(TranslateText("#3779") + ":"),
      m_strHeadingClasses(TranslateText("#3780") + ":") {}

std::string CTlacZostavaSupl::GetName() const {
    switch (m_nKind) {
    case 0: return TranslateText("#2076");
    case 1: return TranslateText("#2077");
    case 2: return TranslateText("#2078");
    case 3: return TranslateText("#2079");
    case 6: return TranslateText("#3193");
    default: return m_strName;
    }
}

std::string CTlacZostavaSupl::GetPictureFile() const {
    switch (m_nKind) {
    case 0:
    case 6: return "printout_single_teacher";
    case 1: return "printout_single_class";
    case 2: return "reason_absence";
    case 3: return "parameters";
    default: return {};
    }
}

int CTlacZostavaSupl::GetDefaultIntervalType() const {
    switch (m_nKind) {
    case 0:
    case 1:
    case 6: return 0;
    case 2:
    case 3: return 7;
    default: return -1;
    }
}

// The version gates follow the order of the stream, so a new field belongs after the last one with
// a higher version. At version 135, for example, the kind, three list flags and three headings are
// exchanged, and the later flags keep the value they had before the call.
void CTlacZostavaSupl::Serialize(CArchive& ar, int v, const std::string& printHeading) {
    ar.ExchangeInt(m_nKind);
    if (v >= 134) {
        SuplReportExchangeFlag(ar, m_bListTeachers);
        SuplReportExchangeFlag(ar, m_bListOthers);
        SuplReportExchangeFlag(ar, m_bListClasses);
    }
    if (v >= 135) {
        ar.Exchange(m_strHeadingTeachers);
        ar.Exchange(m_strHeadingOthers);
        ar.Exchange(m_strHeadingClasses);
    } else if (ar.IsLoading()) {
        m_strHeadingTeachers = printHeading;
    }
    if (v >= 136) {
        SuplReportExchangeFlag(ar, m_bInlineTeachers);
        SuplReportExchangeFlag(ar, m_bInlineOthers);
        SuplReportExchangeFlag(ar, m_bInlineClasses);
    }
    // This has to come after the headings are read: versions 135 to 137 bring their own, which may
    // lack the colon. The teachers' heading is left alone.
    if (v < 138 && ar.IsLoading()) {
        SuplReportAddColon(m_strHeadingClasses);
        SuplReportAddColon(m_strHeadingOthers);
    }
    if (v >= 139) {
        SuplReportExchangeFlag(ar, m_bShortTeachers);
        SuplReportExchangeFlag(ar, m_bShortOthers);
        SuplReportExchangeFlag(ar, m_bShortClasses);
    }
    if (v >= 140) SuplReportExchangeFlag(ar, m_bSkipFlagged);
    if (v >= 144) SuplReportExchangeFlag(ar, m_bColumnOption);
}

// Reports that stay keep their order, duplicates of a kind included, and missing kinds go to the
// end in loop order: kinds 2 and 7 become 2, 7, 0, 1, 6, 3. No entry may be null, as both lambdas
// dereference it.
void NormalizeSuplPrintReports(std::vector<std::unique_ptr<CTlacZostavaSupl>>& reports) {
    std::erase_if(reports, [](const auto& p) { return p->m_nKind < 0 || p->m_nKind > kSuplReportKindLimit; });
    for (int nKind : {0, 1, 6, 2, 3}) {
        if (std::any_of(reports.begin(), reports.end(), [&](const auto& p) { return p->m_nKind == nKind; })) continue;
        reports.push_back(std::make_unique<CTlacZostavaSupl>());
        reports.back()->m_nKind = nKind;
    }
}

// --- column tables ----------------------------------------------------------------------------

CTlacStlpceManag::CTlacStlpceManag() {
    // Each column learns its own table and position here, because Set does not write them and the
    // walk in HasVisibleRoomColumn steps by m_nPosition.
    for (int t = 0; t < kSuplColumnTables; ++t) {
        for (int p = 0; p < kSuplTableColumns; ++p) {
            CTlacStlpec& c = m_columns[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)];
            c.m_nTable = t;
            c.m_nPosition = p;
        }
        m_sortKeys[static_cast<std::size_t>(t)].fill(-1);
        m_sortFlags[static_cast<std::size_t>(t)].fill(0);
    }
}

// Fills one slot but leaves m_counts alone, so the caller must raise the count to bring the column
// into use. The indexes are used unchecked and must lie within the 10 tables and 60 positions.
CTlacStlpec& CTlacStlpceManag::Set(int nTable, int nPosition, int nKey, int nVisible, int nStart, int nEnd, int nOption,
                                   const std::string& title) {
    CTlacStlpec& c = m_columns[static_cast<std::size_t>(nTable)][static_cast<std::size_t>(nPosition)];
    c.m_nKey = nKey;
    c.m_nVisible = nVisible;
    c.m_nStart = nStart;
    c.m_nEnd = nEnd;
    if (nOption >= 0) c.m_nOption = nOption;  // -1: the option stays
    c.m_nAlign = 0;
    c.m_strFont.clear();
    c.m_strTitle = title;
    return c;
}

// Tables 0 and 6 share one layout with keys 0 and 6 exchanged between positions 0 and 7. The
// visible columns touch end to end (0, 15, 27, 35, 47, 60, 72, 90, 100), which
// NormalizeColumnWidths accepts as it stands.
void CTlacStlpceManag::SetDefaultListColumns(int nTable) {
    const bool b6 = nTable == 6;
    Set(nTable, 0, b6 ? 6 : 0, 1, 0, 15, 0, TranslateText(b6 ? "#2041" : "#1995"));
    Set(nTable, 1, 2, 1, 15, 27, 0, TranslateText("#2036"));
    Set(nTable, 2, 1, 1, 27, 35, 1, TranslateText("#2035"));
    Set(nTable, 3, 9, 1, 35, 47, 1, TranslateText("#2037"));
    Set(nTable, 4, 3, 1, 47, 60, 1, TranslateText("#2038"));
    Set(nTable, 5, 4, 1, 60, 72, 1, TranslateText("#2039"));
    // A hidden column may overlap its neighbours, since the width check skips it. Once shown, its
    // start of 56 would not match the 72 where the column before it ends, and the next normalising
    // would give out equal shares.
    Set(nTable, 6, 5, 0, 56, 72, -1, TranslateText("#2040"));
    Set(nTable, 7, b6 ? 0 : 6, 1, 72, 90, 0, TranslateText(b6 ? "#1995" : "#2041"));
    Set(nTable, 8, 7, 1, 90, 100, -1, TranslateText("#2042"));
    Set(nTable, 9, 8, 0, 100, 100, -1, TranslateText("#2099"));
    Set(nTable, 10, 11, 0, 100, 100, 1, TranslateText("#1092"));
    Set(nTable, 11, 12, 0, 100, 100, 1, TranslateText("#1101"));
    m_counts[static_cast<std::size_t>(nTable)] = 12;
    // Two of the four sort entries are set and the third key goes back to -1; the fourth entry
    // keeps what it held.
    auto& keys = m_sortKeys[static_cast<std::size_t>(nTable)];
    auto& flags = m_sortFlags[static_cast<std::size_t>(nTable)];
    keys[0] = b6 ? 6 : 0;
    keys[1] = 2;
    keys[2] = -1;
    flags[0] = 1;
    flags[1] = 0;
}

void CTlacStlpceManag::SetDefaultColumnsTable1() {
    Set(1, 0, 1, 1, 0, 20, 0, TranslateText("#2038"));
    Set(1, 1, 0, 1, 20, 30, 0, TranslateText("#2036"));
    Set(1, 2, 2, 1, 30, 50, 0, TranslateText("#2034"));
    Set(1, 3, 3, 1, 50, 70, 1, TranslateText("#2037"));
    Set(1, 4, 4, 1, 70, 100, 0, TranslateText("#2090"));
    Set(1, 5, 5, 0, 100, 100, -1, TranslateText("#2099"));
    Set(1, 6, 6, 0, 100, 100, -1, TranslateText("#1092"));
    Set(1, 7, 7, 0, 100, 100, -1, TranslateText("#1101"));
    m_counts[1] = 8;
    m_sortKeys[1][0] = 1;
    m_sortKeys[1][1] = 0;
    m_sortKeys[1][2] = -1;
    m_sortFlags[1][0] = 1;
    m_sortFlags[1][1] = 0;
}

void CTlacStlpceManag::SetDefaultColumnsTable4() {
    Set(4, 0, 0, 1, 0, 20, 0, TranslateText("#2036"));
    Set(4, 1, 1, 1, 20, 40, 1, TranslateText("#2038"));
    Set(4, 2, 2, 1, 40, 60, 1, TranslateText("#2037"));
    Set(4, 3, 3, 1, 60, 80, 0, TranslateText("#2212"));
    Set(4, 4, 4, 1, 80, 100, 1, TranslateText("#1092"));
    Set(4, 5, 5, 0, 0, 20, 0, TranslateText("#2099"));
    m_counts[4] = 6;
    m_sortKeys[4][0] = 1;
    m_sortKeys[4][1] = 0;
    m_sortKeys[4][2] = -1;
    m_sortFlags[4][0] = 1;
    m_sortFlags[4][1] = 0;
}

// Keys have a meaning only together with their table: the column titled "#2036" has key 0 in table
// 4 but key 1 here.
void CTlacStlpceManag::SetDefaultColumnsTable5() {
    Set(5, 0, 1, 1, 0, 20, 0, TranslateText("#2036"));
    Set(5, 1, 0, 1, 20, 40, 1, TranslateText("#2038"));
    Set(5, 2, 3, 1, 40, 50, 1, TranslateText("#2037"));
    Set(5, 3, 2, 1, 50, 60, 1, TranslateText("#2212"));
    Set(5, 4, 4, 1, 60, 80, 1, "Povodna ucebna");
    Set(5, 5, 5, 1, 80, 100, 1, "Nahradna ucebna");
    m_counts[5] = 6;
    m_sortKeys[5][0] = 1;
    m_sortKeys[5][1] = 0;
    m_sortKeys[5][2] = -1;
    m_sortFlags[5][0] = 1;
    m_sortFlags[5][1] = 0;
}

void CTlacStlpceManag::SetDefaultColumns() {
    SetDefaultListColumns(0);
    SetDefaultColumnsTable1();
    SetDefaultColumnsTable4();
    SetDefaultColumnsTable5();
    SetDefaultListColumns(6);
}

// Adds a hidden column behind those in use. Its range of 100..100 takes no width, and being hidden
// it does not disturb the stored layout. A key already present, shown or hidden, makes the call do
// nothing, and so does a full table.
void CTlacStlpceManag::AppendIfMissing(int nTable, int nKey, int nOption, const std::string& title, bool bResetLook) {
    if (FindColumnByKey(nTable, nKey)) return;
    int& nCount = m_counts[static_cast<std::size_t>(nTable)];
    if (nCount >= kSuplTableColumns) return;
    CTlacStlpec& c = m_columns[static_cast<std::size_t>(nTable)][static_cast<std::size_t>(nCount)];
    // A slot past the count can still hold an alignment and a font. Set clears both, so they are
    // kept here for callers that pass bResetLook as false.
    const int nAlign = c.m_nAlign;
    const std::string font = c.m_strFont;
    Set(nTable, nCount, nKey, 0, 100, 100, nOption, title);
    if (!bResetLook) {
        c.m_nAlign = nAlign;
        c.m_strFont = font;
    }
    ++nCount;
}

void CTlacStlpceManag::AddMissingColumns() {
    AppendIfMissing(0, 9, 1, TranslateText("#2037"), false);
    AppendIfMissing(0, 11, 1, TranslateText("#1092"), true);
    AppendIfMissing(0, 12, 1, TranslateText("#1101"), true);
    // An empty table 6 gets its defaults (which hold the groups column) first: a groups
    // column alone would keep it from ever getting them.
    if (m_counts[6] == 0) SetDefaultListColumns(6);
    // Right after the defaults this finds key 12 and does nothing; it matters for a stored table 6
    // that lacks the column.
    AppendIfMissing(6, 12, 1, TranslateText("#1101"), true);
    AppendIfMissing(1, 6, -1, TranslateText("#1092"), true);
    AppendIfMissing(1, 7, -1, TranslateText("#1101"), true);
    // Tables 4 and 5 are filled whole or not at all: one stored column is enough to leave them as
    // they are.
    if (m_counts[4] == 0) SetDefaultColumnsTable4();
    if (m_counts[5] == 0) SetDefaultColumnsTable5();
}

namespace {

/// Rebuilds a table from names, keeping the settings of the columns whose title stays.
template <typename List>
void SuplColumnsRebuild(CTlacStlpceManag& m, int nTable, const List& list, int nLimit, int nKeyStep,
                        const std::vector<std::pair<int, int>>& closing, std::initializer_list<int> sortKeys,
                        const std::function<void(CTlacStlpec&, int, int, int, int, int, const std::string&)>& set) {
    const auto t = static_cast<std::size_t>(nTable);
    // The old columns are copied by value because the rebuild writes into the same slots.
    std::vector<CTlacStlpec> saved(m.m_columns[t].begin(), m.m_columns[t].begin() + m.m_counts[t]);
    // All 60 slots are emptied, not just those in use, so a shorter list leaves no old key behind.
    // The option stays in the slot, and a column set with option -1 takes it over unless a saved
    // column of the same title replaces it below.
    for (auto& c : m.m_columns[t]) {
        c.m_nKey = -1;
        c.m_nVisible = 0;
    }
    set(m.m_columns[t][0], 0, 1, 0, 20, 0, TranslateText("#2043"));
    int nPos = 1;
    // Entries beyond the limit get no column. Keys are multiples of the step, 3, 6, 9 for reasons
    // and 2, 4, 6 for types, so they cannot meet key 0 of the leading column or the closing keys 1
    // and 2.
    const int nUsed = std::min<int>(static_cast<int>(list.size()), nLimit);
    for (int i = 0; i < nUsed; ++i, ++nPos)
        set(m.m_columns[t][static_cast<std::size_t>(nPos)], nKeyStep * (i + 1), 1, 0, 20, -1,
            list[static_cast<std::size_t>(i)]->m_strName);
    // The first closing pair takes "#2143" if it is visible, the others "#2560". For reasons, {2,
    // 1} gets the former and {1, 0} the latter.
    for (const auto& [nKey, nVisible] : closing) {
        set(m.m_columns[t][static_cast<std::size_t>(nPos)], nKey, nVisible, 0, 20, -1,
            TranslateText(nVisible && nKey == closing.front().first ? "#2143" : "#2560"));
        ++nPos;
    }
    m.m_counts[t] = nPos;
    // Only as many leading sort keys as the caller passes are overwritten; the remaining keys and
    // all sort flags stay.
    int i = 0;
    for (int k : sortKeys) m.m_sortKeys[t][static_cast<std::size_t>(i++)] = k;
    // Settings follow the title: the last saved column of the same title wins.
    for (int p = 0; p < m.m_counts[t]; ++p) {
        // The title links old and new columns because the key depends on the place in the list:
        // when the first of two reasons goes, the second moves from key 6 to key 3 and still finds
        // its settings. A renamed entry counts as new.
        CTlacStlpec& c = m.m_columns[t][static_cast<std::size_t>(p)];
        for (const CTlacStlpec& s : saved) {
            if (s.m_strTitle != c.m_strTitle) continue;
            c.m_nVisible = s.m_nVisible;
            c.m_nStart = s.m_nStart;
            c.m_nEnd = s.m_nEnd;
            c.m_nOption = s.m_nOption;
            c.m_strFont = s.m_strFont;
        }
    }
    // New columns all carry 0..20, so a visible newcomer breaks the chain and the whole table gets
    // equal shares. A first build with three reasons shows five columns of 20 percent each.
    m.NormalizeColumnWidths(nTable);
}

}  // namespace

void CTlacStlpceManag::BuildAbsenceReasonColumns(const std::vector<std::unique_ptr<CDovodChybania>>& reasons) {
    // Follows the same rules as the private Set, which the free function cannot call, and takes
    // the column itself instead of its indexes.
    auto set = [](CTlacStlpec& c, int nKey, int nVisible, int nStart, int nEnd, int nOption, const std::string& t) {
        c.m_nKey = nKey;
        c.m_nVisible = nVisible;
        c.m_nStart = nStart;
        c.m_nEnd = nEnd;
        if (nOption >= 0) c.m_nOption = nOption;
        c.m_nAlign = 0;
        c.m_strFont.clear();
        c.m_strTitle = t;
    };
    // Closing columns: the sum (key 2, shown) and the marked periods (key 1, hidden).
    SuplColumnsRebuild(*this, 3, reasons, kSuplReasonColumnLimit, 3, {{2, 1}, {1, 0}}, {0}, set);
}

void CTlacStlpceManag::BuildSubstitutionTypeColumns(const std::vector<std::unique_ptr<CTypSuplovania>>& types) {
    auto set = [](CTlacStlpec& c, int nKey, int nVisible, int nStart, int nEnd, int nOption, const std::string& t) {
        c.m_nKey = nKey;
        c.m_nVisible = nVisible;
        c.m_nStart = nStart;
        c.m_nEnd = nEnd;
        if (nOption >= 0) c.m_nOption = nOption;
        c.m_nAlign = 0;
        c.m_strFont.clear();
        c.m_strTitle = t;
    };
    SuplColumnsRebuild(*this, 2, types, kSuplTypeColumnLimit, 2, {{1, 1}}, {0, -1}, set);
}

// Leaves a table alone when its visible columns form an unbroken chain, even if it does not span
// the full width: 10..50 and 50..90 pass. Hidden columns are neither checked nor changed.
void CTlacStlpceManag::NormalizeColumnWidths(int nTable) {
    if (nTable < 0 || nTable >= kSuplColumnTables) return;
    const auto t = static_cast<std::size_t>(nTable);
    std::vector<CTlacStlpec*> visible;
    for (int p = 0; p < m_counts[t]; ++p)
        if (m_columns[t][static_cast<std::size_t>(p)].m_nVisible == 1)
            visible.push_back(&m_columns[t][static_cast<std::size_t>(p)]);
    if (visible.empty()) return;
    bool bValid = true;
    for (std::size_t i = 0; i < visible.size() && bValid; ++i) {
        const CTlacStlpec& c = *visible[i];
        bValid = c.m_nStart >= 0 && c.m_nStart <= 100 && c.m_nEnd >= 0 && c.m_nEnd <= 100 && c.m_nStart < c.m_nEnd &&
                 (i == 0 || c.m_nStart == visible[i - 1]->m_nEnd);
    }
    if (bValid) return;
    // The division rounds down and the last column takes the remainder: seven columns get a step
    // of 14, and the last one runs from 84 to 100. With at most 60 columns the step is at least 1.
    const int nStep = 100 / static_cast<int>(visible.size());
    for (std::size_t i = 0; i < visible.size(); ++i) {
        visible[i]->m_nStart = i == 0 ? 0 : visible[i - 1]->m_nEnd;
        visible[i]->m_nEnd = i + 1 == visible.size() ? 100 : nStep * static_cast<int>(i + 1);
    }
}

int CTlacStlpceManag::CountVisibleColumns(int nTable) const {
    if (nTable < 0 || nTable >= kSuplColumnTables) return 0;
    const auto t = static_cast<std::size_t>(nTable);
    int n = 0;
    for (int p = 0; p < m_counts[t]; ++p) n += m_columns[t][static_cast<std::size_t>(p)].m_nVisible == 1;
    return n;
}

// Hidden columns are found too, and the first match wins. The pointer leads into m_columns, so a
// rebuild or a load changes what it shows.
const CTlacStlpec* CTlacStlpceManag::FindColumnByKey(int nTable, int nKey) const {
    if (nTable < 0 || nTable >= kSuplColumnTables) return nullptr;
    const auto t = static_cast<std::size_t>(nTable);
    for (int p = 0; p < m_counts[t]; ++p)
        if (m_columns[t][static_cast<std::size_t>(p)].m_nKey == nKey) return &m_columns[t][static_cast<std::size_t>(p)];
    return nullptr;
}

// To walk a table, start with -1 and pass the m_nPosition of the column just returned. The last
// position in use gives null, which ends the walk.
const CTlacStlpec* CTlacStlpceManag::GetNextVisibleColumn(int nTable, int nPosition) const {
    if (nTable < 0 || nTable >= kSuplColumnTables) return nullptr;
    const auto t = static_cast<std::size_t>(nTable);
    if (nPosition < -1 || nPosition >= m_counts[t]) return nullptr;
    for (int p = nPosition + 1; p < m_counts[t]; ++p)
        if (m_columns[t][static_cast<std::size_t>(p)].m_nVisible == 1)
            return &m_columns[t][static_cast<std::size_t>(p)];
    return nullptr;
}

bool CTlacStlpceManag::HasVisibleRoomColumn(int nTable) const {
    for (const CTlacStlpec* c = GetNextVisibleColumn(nTable, -1); c; c = GetNextVisibleColumn(nTable, c->m_nPosition))
        if (c->m_nKey == 11 || (nTable == 1 && c->m_nKey == 6)) return true;
    return false;
}

void CTlacStlpceManag::Serialize(CArchive& ar) {
    int nTables = kSuplColumnTables;
    ar.ExchangeInt(nTables);
    // The counts are checked before they serve as indexes, since the arrays have a fixed size.
    if (ar.IsLoading() && (nTables < 0 || nTables > kSuplColumnTables))
        CArchive::ThrowBadFormat("Bad count of print column tables");
    for (int t = 0; t < nTables; ++t) {
        auto& count = m_counts[static_cast<std::size_t>(t)];
        ar.ExchangeInt(count);
        if (ar.IsLoading() && (count < 0 || count > kSuplTableColumns))
            CArchive::ThrowBadFormat("Bad count of print columns");
        for (int p = 0; p < count; ++p) {
            CTlacStlpec& c = m_columns[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)];
            ar.ExchangeInt(c.m_nKey);
            ar.Exchange(c.m_strTitle);
            ar.ExchangeInt(c.m_nVisible);
            ar.ExchangeInt(c.m_nStart);
            ar.ExchangeInt(c.m_nEnd);
            ar.ExchangeInt(c.m_nAlign);
            ar.ExchangeInt(c.m_nOption);
            ar.Exchange(c.m_strFont);
            // Table and position are not in the stream; they follow from the loop.
            c.m_nTable = t;
            c.m_nPosition = p;
        }
    }
    int nSort = kSuplSortEntries;
    ar.ExchangeInt(nSort);
    if (ar.IsLoading() && (nSort < 0 || nSort > kSuplSortEntries))
        CArchive::ThrowBadFormat("Bad count of print sort entries");
    for (int t = 0; t < nTables; ++t)
        for (int i = 0; i < nSort; ++i) {
            ar.ExchangeInt(m_sortKeys[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)]);
            ar.ExchangeInt(m_sortFlags[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)]);
        }
    if (ar.IsLoading()) AddMissingColumns();
}

// The defaults come first because this form holds no options, fonts, alignments, sort keys or
// tables beyond 0 and 1. Each position stores table 0 and then table 1, so the loops cannot be
// swapped.
void CTlacStlpceManag::ReadOldFormat(CArchive& ar) {
    SetDefaultColumns();
    for (int p = 0; p < kSuplTableColumns; ++p)
        for (int t : {0, 1}) {
            CTlacStlpec& c = m_columns[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)];
            c.m_nVisible = ar.ReadInt();
            c.m_nStart = ar.ReadInt();
            c.m_nEnd = ar.ReadInt();
            ar >> c.m_strTitle;
            c.m_nKey = ar.ReadInt();
        }
    // This form stores no counts, so the columns in use end at the first key of -1: keys 0, 2, 1,
    // -1 give a count of 3.
    for (int t : {0, 1}) {
        int n = 0;
        while (n < kSuplTableColumns &&
               m_columns[static_cast<std::size_t>(t)][static_cast<std::size_t>(n)].m_nKey != -1)
            ++n;
        m_counts[static_cast<std::size_t>(t)] = n == kSuplTableColumns ? 0 : n;
    }
    AddMissingColumns();
}

void CZPomerUdaj::Serialize(CArchive& ar) {
    ar.ExchangeInt(m_nValue);
    ar.Exchange(m_dRatio);
    ar.Exchange(m_dMin);
    ar.Exchange(m_dMax);
}

void CZPrintMriezka::Serialize(CArchive& ar) {
    m_tableFont.Serialize(ar);
    m_noteFont.Serialize(ar);
    m_rowHeight.Serialize(ar);
    m_secondRowHeight.Serialize(ar);
    ar.ExchangeInt(m_nPrint);
}

void SerializeSuplPrintSettings(CArchive& ar, std::array<CZPrintMriezka, kSuplColumnTables>& grids,
                                CTlacStlpceManag& columns) {
    if (ar.IsStoring()) {
        ar.WriteInt(kSuplColumnTables);
        for (CZPrintMriezka& g : grids) g.Serialize(ar);
        columns.Serialize(ar);
        return;
    }
    const int nGrids = ar.ReadCount("the substitution print settings", "grids", 49);
    if (nGrids == 0) return;
    // Surplus grids must still be read, because the column tables follow directly after the last
    // one. With fewer than ten stored, the remaining grids keep their values.
    for (int i = 0; i < nGrids; ++i) {
        CZPrintMriezka extra;
        (i < kSuplColumnTables ? grids[static_cast<std::size_t>(i)] : extra).Serialize(ar);
    }
    columns.Serialize(ar);
}
