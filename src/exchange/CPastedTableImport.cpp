/*
 * Turns the rows of a pasted table into teachers, classes, rooms, subjects or lessons of a year.
 * Columns are bound to fields through m_columnFields, and the row readers look cells up by field.
 * Plan gives each row an action (add, change, same or refused) in m_lines; Apply plans first if
 * that has not happened, then writes the adds and changes. The summary and the details are
 * reported from the same m_lines, so they describe the latest plan.
 */
#include "exchange/CPastedTableImport.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <cmath>
#include <utility>

#include "core/PersonName.h"
#include "lessons/CHodina.h"
#include "core/StringUtil.h"
#include "model/CRok.h"
#include "model/DbFields.h"
#include "platform/Translate.h"
#include "records/CDefNastavenie.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

/// A workload above this (periods a week) is taken for a mistake.
constexpr double kPastedMaxContract = 1000.0;
/// Cards a week of a lesson at most.
constexpr int kPastedMaxLessonCount = 99;
/// A capacity above this is taken for a mistake.
constexpr int kPastedMaxCapacity = 100000;
/// Refused lines named in the details at most; the rest are counted.
constexpr std::size_t kPastedShownRefusals = 200;

// Null means that the field has no plain caption; PastedTableFieldCaption puts together the
// captions of the divisions and the whole-name fields before it asks here.
const char* PlainFieldCaptionId(int nField) {
    switch (nField) {
    case DbFieldFirstName: return "#3657";
    case DbFieldLastName: return "#3658";
    case DbFieldName: return "#1635";  // "#2100" reads as the first name in some languages
    case DbFieldShort: return "#1647";
    case DbFieldNamePrefix: return "#6942";
    case DbFieldNameSuffix: return "#6943";
    case DbFieldContractPeriods: return "#3313";
    case DbFieldCapacity: return "#3492";
    case DbFieldEmail: return "#3768";
    case DbFieldMobile: return "#3769";
    case DbFieldNumber: return "#4343";
    case DbFieldSubjectId: return "#1011";
    case DbFieldClassIds: return "#1026";
    case DbFieldGroupIds: return "#1101";
    case DbFieldTeacherIds: return "#1676";
    case kPastedFieldLessonCount: return "#1266";
    case DbFieldDurationPeriods: return "#1640";
    default: return nullptr;
    }
}

/// The text read as a decimal number ("," or "." before the decimals); false when it is none.
bool ReadPastedDecimal(std::string text, double& dValue) {
    // "22,5" reads as 22.5. "1,234.5" becomes "1.234.5", where reading stops at the second point,
    // so it is refused rather than cut short.
    std::replace(text.begin(), text.end(), ',', '.');
    const char* pEnd = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), pEnd, dValue);
    return ec == std::errc() && ptr == pEnd && std::isfinite(dValue);
}

// Reads a whole number that must fill the text: "12" is accepted, while "12a", "+12", an empty
// text and a number too large for int answer false.
bool ReadPastedWhole(const std::string& text, int& nValue) {
    const char* pEnd = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), pEnd, nValue);
    return ec == std::errc() && ptr == pEnd;
}

/// The first character (UTF-8) of every blank-separated word.
std::string PastedInitials(const std::string& name) {
    std::string initials;
    bool bWordStart = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == ' ') {
            bWordStart = true;
            continue;
        }
        if (bWordStart) {
            initials += name[i];
            // Continuation bytes (10xxxxxx) belong to the character just begun. Copying them keeps
            // an accented letter whole: "Štefan Čierny" gives "ŠČ".
            for (std::size_t j = i + 1; j < name.size() && (static_cast<unsigned char>(name[j]) & 0xC0) == 0x80; ++j)
                initials += name[j];
        }
        bWordStart = false;
    }
    return initials;
}

// The first character together with its UTF-8 continuation bytes, so that "Čitáreň" gives "Č" and
// not half a letter.
std::string PastedFirstCharacter(const std::string& name) {
    if (name.empty()) return {};
    std::size_t n = 1;
    while (n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) ++n;
    return name.substr(0, n);
}

/// The form in which names are compared: blanks at both ends and letter case aside.
std::string NameKey(const std::string& name) { return FoldCaseUtf8(TrimPastedCell(name)); }

// The callers pass the record's own text as a; when that is empty it matches nothing, so a record
// without a short name is not found through an empty one.
bool SameName(const std::string& a, const std::string& b) { return !a.empty() && NameKey(a) == NameKey(b); }

/// A list cell ("," or "/" between items) with the blanks around its items taken away; empty
/// items are kept (an empty group is the entire class).
std::string TrimListItems(const std::string& cell) {
    std::string list;
    std::size_t nStart = 0;
    // The "<=" gives an empty item after a closing separator its turn: "A / B," becomes "A,B,".
    // Both separators come out as a comma.
    while (nStart <= cell.size()) {
        std::size_t nEnd = cell.find_first_of(",/", nStart);
        if (nEnd == std::string::npos) nEnd = cell.size();
        list += (nStart == 0 ? "" : ",") + TrimPastedCell(cell.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return list;
}

/// The divisions of a class's cell without those that are the entire class.
std::string DivisionsWithoutEntireClass(const std::string& cell) {
    std::string kept;
    std::size_t nStart = 0;
    while (nStart <= cell.size()) {
        std::size_t nBar = cell.find('|', nStart);
        if (nBar == std::string::npos) nBar = cell.size();
        const std::string division = TrimPastedCell(cell.substr(nStart, nBar - nStart));
        nStart = nBar + 1;
        const std::string label = TrimLabel(division);
        // An empty division is dropped too, so "Entire class|Boys/Girls|" leaves "Boys/Girls". The
        // label serves the comparison alone; what is kept is the division as it was pasted,
        // trimmed.
        if (label.empty() || EqualsNoCase(label, "Entire class") || EqualsNoCase(label, TranslateText("#1643")) ||
            CTrieda::IsBuiltInEntireClassName(label))
            continue;
        kept += (kept.empty() ? "" : "|") + division;
    }
    return kept;
}

}  // namespace

// Besides listing the kinds, this is the test for a known kind in PastedTableFieldCaption.
const std::vector<int>& PastedTableKinds() {
    static const std::vector<int> kinds = {PastedKindTeacher, PastedKindClass, PastedKindRoom, PastedKindSubject,
                                           PastedKindLesson};
    return kinds;
}

std::string PastedTableKindCaption(int nKind) {
    switch (nKind) {
    case PastedKindTeacher: return TranslateText("#1676");
    case PastedKindClass: return TranslateText("#1677");
    case PastedKindSubject: return TranslateText("#1678");
    case PastedKindRoom: return TranslateText("#1679");
    case PastedKindLesson: return TranslateText("#1032");
    default: return "???";
    }
}

// These lists decide what can be imported: the constructor unbinds a column whose field is not in
// its kind's list. FindPastedFieldByHeading searches them in this order, so the earlier field wins
// if two captions read the same.
std::vector<int> PastedTableFields(int nKind) {
    switch (nKind) {
    case PastedKindTeacher:
        return {DbFieldFirstName, DbFieldLastName,  DbFieldNameSuffix, DbFieldNamePrefix, kPastedFieldNameFirstLast,
                kPastedFieldNameLastFirst, DbFieldShort, DbFieldEmail, DbFieldMobile, DbFieldContractPeriods,
                DbFieldNumber, DbFieldName};
    case PastedKindClass: return {DbFieldName, DbFieldShort, kPastedFieldDivisions};
    case PastedKindRoom: return {DbFieldName, DbFieldShort, DbFieldCapacity};
    case PastedKindSubject: return {DbFieldName, DbFieldShort};
    case PastedKindLesson:
        return {DbFieldSubjectId, DbFieldClassIds, DbFieldGroupIds, DbFieldTeacherIds, kPastedFieldLessonCount,
                DbFieldDurationPeriods};
    default: return {};
    }
}

std::string PastedTableFieldCaption(int nKind, int nField) {
    const std::vector<int>& kinds = PastedTableKinds();
    if (std::find(kinds.begin(), kinds.end(), nKind) == kinds.end()) return "???";
    if (nKind == PastedKindClass && nField == kPastedFieldDivisions) return TranslateText("#1031");
    if (nKind == PastedKindTeacher && (nField == kPastedFieldNameFirstLast || nField == kPastedFieldNameLastFirst)) {
        // The two whole-name fields share their caption's start and differ in the order of the
        // bracketed parts, which shows the user how the cell will be split.
        const bool bFirstFirst = nField == kPastedFieldNameFirstLast;
        return TranslateText("#1635") + " - [" + TranslateText(bFirstFirst ? "#3657" : "#3658") + "] [" +
               TranslateText(bFirstFirst ? "#3658" : "#3657") + "]";
    }
    const char* pszId = PlainFieldCaptionId(nField);
    return pszId ? TrimLabel(TranslateText(pszId)) : std::string();
}

int FindPastedFieldByHeading(int nKind, const std::string& heading) {
    const std::string wanted = TrimLabelLower(heading);
    // Without this return an empty heading would match a field whose caption is empty.
    if (wanted.empty()) return -1;
    // Both sides go through the same trimming and case folding, so a heading matches a caption
    // whatever its letter case. The captions are translated, so headings are recognised in the
    // current language.
    for (int nField : PastedTableFields(nKind))
        if (FoldCaseUtf8(TrimLabelLower(PastedTableFieldCaption(nKind, nField))) == FoldCaseUtf8(wanted))
            return nField;
    return -1;
}

// --- the import ------------------------------------------------------------------------------------

CPastedTableImport::CPastedTableImport(CRok& rok, int nKind, const SPastedTable& table, std::vector<int> columnFields,
                                       bool bHeaderRow)
    : m_rok(rok), m_nKind(nKind), m_table(table), m_columnFields(std::move(columnFields)), m_bHeaderRow(bHeaderRow) {
    // A field outside this list is replaced by -1, the mark of an unbound column that
    // HasBoundColumn and ValuesOfRow pass over. The casts in RowChanges and WriteRow rely on this.
    const std::vector<int> fields = PastedTableFields(nKind);
    // Fields the kind does not have are not imported.
    for (int& nField : m_columnFields)
        if (std::find(fields.begin(), fields.end(), nField) == fields.end()) nField = -1;
}

bool CPastedTableImport::IsBound(int nField) const {
    return std::find(m_columnFields.begin(), m_columnFields.end(), nField) != m_columnFields.end();
}

bool CPastedTableImport::HasBoundColumn() const {
    return std::any_of(m_columnFields.begin(), m_columnFields.end(), [](int n) { return n >= 0; });
}

// An unbound field and an empty cell both answer an empty text, so callers treat a missing column
// like a blank one.
std::string CPastedTableImport::CellOf(int nRow, int nField) const {
    for (std::size_t c = 0; c < m_columnFields.size(); ++c)
        if (m_columnFields[c] == nField) return m_table.Cell(nRow, static_cast<int>(c));
    return {};
}

// The pairs come in column order, which lets Plan compare two rows with a plain ==.
std::vector<std::pair<int, std::string>> CPastedTableImport::ValuesOfRow(int nRow) const {
    std::vector<std::pair<int, std::string>> values;
    for (std::size_t c = 0; c < m_columnFields.size(); ++c) {
        const int nField = m_columnFields[c];
        if (nField < 0) continue;
        if (std::any_of(values.begin(), values.end(), [nField](const auto& v) { return v.first == nField; })) continue;
        std::string cell = m_table.Cell(nRow, static_cast<int>(c));
        // An empty cell gives no pair, so a blank in the table leaves the record's stored value
        // alone instead of erasing it.
        if (!cell.empty()) values.emplace_back(nField, std::move(cell));
    }
    return values;
}

void CPastedTableImport::NamesOfRow(int nRow, std::string& name, std::string& shortName) const {
    name = CellOf(nRow, DbFieldName);
    shortName = CellOf(nRow, DbFieldShort);
    // A teacher without a plain name cell gets a name put together from other columns. A
    // whole-name cell goes before the separate first and last names, and of the two whole-name
    // fields the one with the first name in front goes first.
    if (m_nKind != PastedKindTeacher || !name.empty()) return;
    std::string first, last;
    const std::string whole1 = CellOf(nRow, kPastedFieldNameFirstLast);
    const std::string whole2 = CellOf(nRow, kPastedFieldNameLastFirst);
    if (!whole1.empty() || !whole2.empty()) {
        // First name first: the last name after the last blank; last name first: after the first blank.
        const std::string& whole = !whole1.empty() ? whole1 : whole2;
        // "Anna Maria Nová" splits at the last blank and "Nová Anna Maria" at the first; both give
        // "Anna Maria" and "Nová".
        const std::size_t nBlank = !whole1.empty() ? whole.rfind(' ') : whole.find(' ');
        // A single word counts as the last name, and the first name stays empty.
        if (nBlank == std::string::npos) {
            (!whole1.empty() ? last : last) = whole;
        } else {
            first = TrimLabel(!whole1.empty() ? whole.substr(0, nBlank) : whole.substr(nBlank + 1));
            last = TrimLabel(!whole1.empty() ? whole.substr(nBlank + 1) : whole.substr(0, nBlank));
        }
    } else {
        first = CellOf(nRow, DbFieldFirstName);
        last = CellOf(nRow, DbFieldLastName);
    }
    // A prefix or suffix alone makes no name; the row is then judged by its short name.
    if (first.empty() && last.empty()) return;
    name = FormatPersonName(m_rok.m_nNameFormat, first, last, CellOf(nRow, DbFieldNamePrefix),
                            CellOf(nRow, DbFieldNameSuffix));
    TrimSpaces(name);
}

// Answers the reason for refusing the row, or an empty text when it can be imported. A name or a
// short name is enough to identify it. "*" passes as a workload or capacity because it stands for
// an unset value, which RowChanges compares as such.
std::string CPastedTableImport::CheckRow(int nRow, const std::string& name, const std::string& shortName) const {
    if (name.empty() && shortName.empty()) return TranslateText("#6934");
    if (const std::string contract = CellOf(nRow, DbFieldContractPeriods); !contract.empty() && contract != "*") {
        double d = 0;
        if (!ReadPastedDecimal(contract, d) || d < 0 || d > kPastedMaxContract)
            return FormatTranslatedId(6936, contract);
    }
    if (const std::string capacity = CellOf(nRow, DbFieldCapacity); !capacity.empty() && capacity != "*") {
        int n = 0;
        if (!ReadPastedWhole(capacity, n) || n < 0 || n > kPastedMaxCapacity) return FormatTranslatedId(6937, capacity);
    }
    return {};
}

// The short name counts just when the row has no name. A row with a new name therefore stays a new
// record even if its short name is already in use.
CRokObject* CPastedTableImport::FindRecord(const std::string& name, const std::string& shortName) const {
    const auto& index = !name.empty() ? m_recordsByName : m_recordsByShort;
    const auto found = index.find(NameKey(!name.empty() ? name : shortName));
    return found == index.end() ? nullptr : found->second;
}

// Plan calls this with null to judge a row, Apply with the new lesson to fill, so both read the
// cells by the same rules. The answer is the reason for refusing, or an empty text. An early
// return leaves the lesson partly filled.
std::string CPastedTableImport::FillLesson(int nRow, CHodina* pTarget) const {
    // The line is read into a lesson of the year that no list holds (a scratch one when only
    // judged), so the lesson's own readers of pasted texts resolve the names.
    CHodina scratch;
    CHodina& hodina = pTarget ? *pTarget : scratch;
    if (!pTarget) scratch.AttachToRok(&m_rok);
    const std::string subject = CellOf(nRow, DbFieldSubjectId);
    if (subject.empty()) return TranslateText("#6946");
    CPredmet* pPredmet = m_rok.FindPredmetByName(subject);
    // The fallback compares full and short names without regard to case; once a subject is found,
    // the guard keeps it, so the first in the year's order wins.
    for (CPredmet* p : m_rok.m_lstPredmety)
        if (!pPredmet && (SameName(p->GetName(), subject) || SameName(p->GetShortName(), subject))) pPredmet = p;
    if (!pPredmet) return FormatTranslatedId(6947, subject);
    hodina.m_pPredmet = pPredmet;
    std::string unmatchedClasses, unmatchedGroups, unmatchedTeachers;
    // TrimListItems keeps empty items, so an item's place in the class list and in the group list
    // is not shifted by a blank.
    hodina.SetTriedaSkupinaFromText(TrimListItems(CellOf(nRow, DbFieldClassIds)),
                                    TrimListItems(CellOf(nRow, DbFieldGroupIds)), unmatchedClasses, unmatchedGroups);
    if (const std::string teachers = CellOf(nRow, DbFieldTeacherIds); !teachers.empty())
        hodina.SetUcitelFromText(teachers, unmatchedTeachers);
    // Takes the separators off the end of a list of unmatched names, so "5A, " is shown as "5A".
    const auto names = [](std::string list) {
        while (!list.empty() && (list.back() == ' ' || list.back() == ',')) list.pop_back();
        return list;
    };
    // One reason is given per line, and the order of the tests picks it: classes, groups,
    // teachers, then the count and the length.
    if (!unmatchedClasses.empty()) return FormatTranslatedId(6948, names(unmatchedClasses));
    if (!unmatchedGroups.empty()) return FormatTranslatedId(6949, names(unmatchedGroups));
    if (!unmatchedTeachers.empty()) return FormatTranslatedId(6950, names(unmatchedTeachers));
    // A blank cell leaves the count that a new lesson starts with; 0 and 100 are refused, 1 to 99
    // accepted.
    if (const std::string count = CellOf(nRow, kPastedFieldLessonCount); !count.empty()) {
        int n = 0;
        if (!ReadPastedWhole(count, n) || n < 1 || n > kPastedMaxLessonCount) return FormatTranslatedId(6951, count);
        hodina.m_nCount = n;
    }
    if (const std::string length = CellOf(nRow, DbFieldDurationPeriods); !length.empty())
        if (!hodina.SetLengthFromText(length)) return FormatTranslatedId(6952, length);
    return {};
}

// Every call starts afresh, so the plan reflects the year's records as they are now. The record
// pointers it stores are used by Apply, so those records must still exist then.
void CPastedTableImport::Plan() {
    m_lines.clear();
    m_bPlanned = true;
    // The year's records and the table's lines by name, so a long table is judged in one pass.
    m_recordsByName.clear();
    m_recordsByShort.clear();
    const auto index = [this](const auto& list) {
        for (auto* p : list) {
            // emplace keeps the entry already there: of two records with the same key, the earlier
            // in the list is the one a row matches.
            m_recordsByName.emplace(NameKey(p->GetName()), p);
            m_recordsByShort.emplace(NameKey(p->GetShortName()), p);
        }
    };
    switch (m_nKind) {
    case PastedKindTeacher: index(m_rok.m_lstUcitelia); break;
    case PastedKindClass: index(m_rok.m_lstTriedy); break;
    case PastedKindRoom: index(m_rok.m_lstUcebne); break;
    case PastedKindSubject: index(m_rok.m_lstPredmety); break;
    default: break;
    }
    // Maps a name's key to an index in m_lines, not to a table row; the two differ by one when
    // there is a header row.
    std::unordered_map<std::string, std::size_t> firstOfName;
    const int nRows = static_cast<int>(m_table.m_rows.size());
    for (int r = m_bHeaderRow ? 1 : 0; r < nRows; ++r) {
        SLine line;
        line.nRow = r;
        line.nLine = r < static_cast<int>(m_table.m_lines.size()) ? m_table.m_lines[static_cast<std::size_t>(r)] : r + 1;
        if (m_nKind == PastedKindLesson) {
            // Every lesson line is a lesson of its own: lessons have no name to match by.
            line.name = CellOf(r, DbFieldSubjectId);
            if (const std::string classes = CellOf(r, DbFieldClassIds); !classes.empty())
                line.name += (line.name.empty() ? "" : ", ") + classes;
            // The null target makes this a trial reading; the lesson itself is created in Apply.
            line.reason = FillLesson(r, nullptr);
            line.action = line.reason.empty() ? ActionAdd : ActionRefused;
            m_lines.push_back(std::move(line));
            continue;
        }
        std::string name, shortName;
        NamesOfRow(r, name, shortName);
        line.name = name.empty() ? shortName : name;
        line.reason = CheckRow(r, name, shortName);
        // A refused line is not entered in firstOfName, so a later good line of the same name is
        // judged on its own and not as a repeat.
        if (!line.reason.empty()) {
            m_lines.push_back(std::move(line));
            continue;
        }
        // A later line of the same name: the same as the earlier one, else refused.
        const std::string key = NameKey(line.name);
        if (const auto found = firstOfName.find(key); found != firstOfName.end()) {
            // This reference points into m_lines and must not be used after the push_back below,
            // which can move the elements.
            const SLine& earlier = m_lines[found->second];
            // Equal values, the name compared as names are.
            auto values = ValuesOfRow(r);
            auto earlierValues = ValuesOfRow(earlier.nRow);
            // Just the plain name is reduced to its key. Two rows that differ in the case of a
            // short name or an e-mail address count as different, and the later one is refused.
            for (auto* pValues : {&values, &earlierValues})
                for (auto& [nField, value] : *pValues)
                    if (nField == DbFieldName) value = NameKey(value);
            if (values == earlierValues) {
                line.action = ActionSame;
                // When the earlier line is an add, its record does not exist yet and pRecord is
                // null here; Apply fills it in through this index.
                line.nSameAs = static_cast<int>(found->second);
                line.pRecord = earlier.pRecord;
            } else {
                line.reason = FormatTranslatedId(6938, std::to_string(earlier.nLine));
            }
        } else {
            line.pRecord = FindRecord(name, shortName);
            line.action = !line.pRecord ? ActionAdd : RowChanges(r, *line.pRecord) ? ActionChange : ActionSame;
            // The current size is the index this line gets from the push_back below, so the entry
            // has to be made before it.
            firstOfName.emplace(key, m_lines.size());
        }
        m_lines.push_back(std::move(line));
    }
}

// A repeat of an earlier line is left out of the "same" figure. Three equal rows for an unchanged
// teacher count once.
int CPastedTableImport::Count(EAction action) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [action](const SLine& l) {
        return l.action == action && (action != ActionSame || l.nSameAs < 0);
    }));
}

// Answers true at the first cell that differs from the record. Its comparisons have to follow what
// WriteRow stores; otherwise a row would be announced as a change that writes nothing, or a real
// difference would be passed over.
bool CPastedTableImport::RowChanges(int nRow, const CRokObject& record) const {
    // Written into a copy's fields: the row changes the record when some written field differs.
    for (const auto& [nField, value] : ValuesOfRow(nRow)) {
        switch (nField) {
        case kPastedFieldNameFirstLast:
        case kPastedFieldNameLastFirst: {
            std::string name, shortName;
            NamesOfRow(nRow, name, shortName);
            if (name != record.GetName()) return true;
            break;
        }
        case kPastedFieldDivisions: {
            // The cast holds because Plan looks up records of the table's own kind and the
            // constructor leaves divisions bound for classes alone. The same goes for the workload
            // of teachers and the capacity of rooms.
            const auto& trieda = static_cast<const CTrieda&>(record);
            const std::string divisions = DivisionsWithoutEntireClass(value);
            std::size_t nStart = 0;
            while (nStart <= divisions.size()) {
                std::size_t nBar = divisions.find('|', nStart);
                if (nBar == std::string::npos) nBar = divisions.size();
                CFastObList probe;
                CTrieda scratch;
                // A scratch class parses one division at a time, so its groups can be looked up by
                // name in the real class. A division the class lacks is a change; one that it has
                // beyond those in the cell is not.
                scratch.ImportDeleniaText(divisions.substr(nStart, nBar - nStart));
                nStart = nBar + 1;
                for (CObject* p : scratch.m_lstSkupiny) probe.Add(p);
                if (!probe.IsEmpty() && trieda.FindDelenieBySkupinaNames(probe) < 0) return true;
            }
            break;
        }
        case DbFieldContractPeriods: {
            const auto& ucitel = static_cast<const CUcitel&>(record);
            // "*" keeps the unset value, so it is no change for a teacher whose workload is
            // already unset.
            double d = kUnsetDecimal;
            if (value != "*") ReadPastedDecimal(value, d);
            if (std::fabs(d - ucitel.m_dContract) > 1e-9) return true;
            break;
        }
        case DbFieldCapacity: {
            // "*" compares as -1, the value taken here for a capacity that is not set.
            int n = -1;
            if (value != "*") ReadPastedWhole(value, n);
            if (n != static_cast<const CUcebna&>(record).m_nCapacity) return true;
            break;
        }
        case DbFieldName:
            // The name the line matched by is kept as the record writes it.
            if (!SameName(record.GetName(), value)) return true;
            break;
        default:
            // The remaining fields are compared as text, exactly as the record presents them, so a
            // difference in letter case is a change.
            if (record.GetDbColumnValue(nField, nullptr) != value) return true;
        }
    }
    return false;
}

// Writes the row's filled cells into the record. For a new record, Apply calls this before handing
// it to the year, and a missing short name is then derived from the name.
void CPastedTableImport::WriteRow(int nRow, CRokObject& record, bool bNew) const {
    std::string name, shortName;
    NamesOfRow(nRow, name, shortName);
    // Notes that some part of a teacher's name was given. The full name is built after the loop,
    // once every part is stored, so the order of the columns does not matter.
    bool bParts = false;
    for (const auto& [nField, value] : ValuesOfRow(nRow)) {
        switch (nField) {
        case kPastedFieldNameFirstLast:
        case kPastedFieldNameLastFirst: bParts = true; break;
        case DbFieldFirstName:
        case DbFieldLastName:
        case DbFieldNamePrefix:
        case DbFieldNameSuffix:
            bParts = true;
            record.SetDbColumnValue(nField, value, nullptr);
            break;
        case kPastedFieldDivisions: {
            auto& trieda = static_cast<CTrieda&>(record);
            trieda.ImportDeleniaText(DivisionsWithoutEntireClass(value));
            // The new groups of a class the year holds already join the year's groups.
            if (!bNew) {
                // The pointers are copied first so that the loop does not walk the class's own
                // list while AddSkupina runs.
                std::vector<CSkupina*> skupiny;
                for (CObject* p : trieda.m_lstSkupiny) skupiny.push_back(static_cast<CSkupina*>(p));
                for (CSkupina* pSkupina : skupiny) m_rok.AddSkupina(pSkupina);
            }
            break;
        }
        case DbFieldContractPeriods: {
            double d = kUnsetDecimal;
            // "*" stores the unset value; other texts were already checked by CheckRow.
            if (value == "*" || ReadPastedDecimal(value, d)) static_cast<CUcitel&>(record).m_dContract = d;
            break;
        }
        case DbFieldName:
            // A name that differs just in letter case or outer blanks leaves the record's spelling
            // alone, the same test as in RowChanges.
            if (bNew || !SameName(record.GetName(), value)) record.SetName(value);
            break;
        default: record.SetDbColumnValue(nField, value, nullptr);
        }
    }
    if (m_nKind == PastedKindTeacher && bParts) {
        auto& ucitel = static_cast<CUcitel&>(record);
        if (IsBound(kPastedFieldNameFirstLast) || IsBound(kPastedFieldNameLastFirst)) {
            // The whole name's parts, as NamesOfRow split them.
            const std::string whole1 = CellOf(nRow, kPastedFieldNameFirstLast);
            const std::string whole2 = CellOf(nRow, kPastedFieldNameLastFirst);
            const std::string& whole = !whole1.empty() ? whole1 : whole2;
            // The split must stay in step with NamesOfRow: the row was matched by the name built
            // there, and the parts stored here have to give that name again.
            const std::size_t nBlank = !whole1.empty() ? whole.rfind(' ') : whole.find(' ');
            if (!whole.empty()) {
                ucitel.m_strFirstName = nBlank == std::string::npos
                                            ? std::string()
                                            : TrimLabel(!whole1.empty() ? whole.substr(0, nBlank) : whole.substr(nBlank + 1));
                ucitel.m_strLastName =
                    nBlank == std::string::npos
                        ? whole
                        : TrimLabel(!whole1.empty() ? whole.substr(nBlank + 1) : whole.substr(0, nBlank));
            }
        }
        // A plain name cell takes precedence over the name formed from the parts.
        if (CellOf(nRow, DbFieldName).empty()) ucitel.SetName(ucitel.FormatFullName());
        // The flag is set just when the parts reproduce the name. With the name "J. Nová" and the
        // parts "Jana" and "Nová", the formatted name differs and the flag is cleared.
        ucitel.m_bNameParts = !ucitel.FormatFullName().empty() && ucitel.FormatFullName() == ucitel.GetName();
    } else if (m_nKind == PastedKindTeacher && !name.empty() && bNew) {
        // A new teacher given by a plain name has no parts to build from; an existing teacher
        // keeps the flag as it was.
        static_cast<CUcitel&>(record).m_bNameParts = false;
    }
    if (!bNew || !record.GetShortName().empty()) return;
    // A new record without a short name: the teacher's initials, the class's name, the room's
    // first character.
    const std::string& full = record.GetName();
    switch (m_nKind) {
    case PastedKindTeacher: record.SetShortName(PastedInitials(full)); break;
    case PastedKindClass: record.SetShortName(full); break;
    case PastedKindRoom: record.SetShortName(PastedFirstCharacter(full)); break;
    // A subject gets its initials as a teacher does: "Social Studies" becomes "SS".
    case PastedKindSubject: record.SetShortName(PastedInitials(full)); break;
    default: break;
    }
}

// Answers how many records were added or changed. Lines that are the same or refused write
// nothing.
int CPastedTableImport::Apply() {
    if (!m_bPlanned) Plan();
    int nWritten = 0;
    bool bRooms = false;
    // made[i] is the record created for line i and stays null for every other line, which the loop
    // after this one relies on.
    std::vector<CRokObject*> made(m_lines.size(), nullptr);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        SLine& line = m_lines[i];
        if (line.action == ActionChange) {
            WriteRow(line.nRow, *line.pRecord, false);
            ++nWritten;
            bRooms = bRooms || m_nKind == PastedKindRoom;
            continue;
        }
        if (line.action != ActionAdd) continue;
        switch (m_nKind) {
        case PastedKindTeacher: {
            auto* pUcitel = new CUcitel;
            pUcitel->AttachOwner(&m_rok);
            if (m_rok.m_pDefNastavenie) pUcitel->m_rgbColor = m_rok.m_pDefNastavenie->PickUnusedColour(pUcitel);
            // The teacher is filled in before AddUcitel, so the year receives a record that
            // already has its name and short name. The other named kinds keep the same order.
            WriteRow(line.nRow, *pUcitel, true);
            m_rok.AddUcitel(pUcitel);
            line.pRecord = pUcitel;
            break;
        }
        case PastedKindClass: {
            auto* pTrieda = new CTrieda;
            pTrieda->AttachToRok(&m_rok);
            pTrieda->CreateDefaultSkupina(true);
            pTrieda->PickDefaultColour();
            // For a new class WriteRow leaves its groups out of the year's groups, so the
            // divisions have to be in place before AddTrieda takes the class over.
            WriteRow(line.nRow, *pTrieda, true);
            m_rok.AddTrieda(pTrieda, true);
            line.pRecord = pTrieda;
            break;
        }
        case PastedKindRoom: {
            auto* pUcebna = new CUcebna;
            pUcebna->AttachToRok(&m_rok);
            WriteRow(line.nRow, *pUcebna, true);
            m_rok.AddUcebna(pUcebna);
            line.pRecord = pUcebna;
            bRooms = true;
            break;
        }
        case PastedKindLesson: {
            auto* pHodina = new CHodina;
            pHodina->AttachToRok(&m_rok);
            // The answer is not needed: Plan accepted this line with the same reader.
            FillLesson(line.nRow, pHodina);
            m_rok.AddHodina(pHodina);
            // The cards come last, when the lesson has its count from FillLesson and belongs to
            // the year.
            m_rok.CreateMissingKarta(pHodina);
            line.pRecord = pHodina;
            break;
        }
        case PastedKindSubject: {
            auto* pPredmet = new CPredmet;
            pPredmet->AttachToRok(&m_rok);
            WriteRow(line.nRow, *pPredmet, true);
            m_rok.AddPredmet(pPredmet);
            line.pRecord = pPredmet;
            break;
        }
        // An unknown kind goes straight to the next line, so it is neither counted nor entered in
        // made.
        default: continue;
        }
        made[i] = line.pRecord;
        ++nWritten;
    }
    // Repeats of an added line had no record to point to during Plan; now they share the one just
    // created.
    for (SLine& line : m_lines)
        if (line.nSameAs >= 0 && made[static_cast<std::size_t>(line.nSameAs)])
            line.pRecord = made[static_cast<std::size_t>(line.nSameAs)];
    // Done once after all rows, and just when a room was added or changed, instead of once per
    // room.
    if (bRooms) {
        m_rok.EnsureDefaultPohlad();
        m_rok.RebuildUcebnaCaches();
    }
    return nWritten;
}

// Count leaves out equal repeats, so the four figures can add up to less than the number of pasted
// rows.
std::string CPastedTableImport::SummaryText() const {
    return TrimLabel(TranslateText("#6927")) + ": " + std::to_string(Count(ActionAdd)) + "\n" +
           TrimLabel(TranslateText("#6928")) + ": " + std::to_string(Count(ActionChange)) + "\n" +
           TrimLabel(TranslateText("#6929")) + ": " + std::to_string(Count(ActionSame)) + "\n" +
           TrimLabel(TranslateText("#6930")) + ": " + std::to_string(Count(ActionRefused));
}

std::string CPastedTableImport::DetailsText() const {
    std::string text;
    std::size_t nShown = 0;
    std::size_t nRefused = 0;
    for (const SLine& line : m_lines) {
        if (line.action != ActionRefused) continue;
        // Counting goes on past the limit so the rest can be reported: 250 refusals give 200 lines
        // and a closing line for the other 50.
        if (++nRefused > kPastedShownRefusals) continue;
        ++nShown;
        text += FormatTranslatedId(6933, std::to_string(line.nLine)) + ": " + line.reason;
        if (!line.name.empty()) text += " (" + line.name + ")";
        text += "\r\n";
    }
    if (nRefused > nShown) text += FormatTranslatedId(6939, std::to_string(nRefused - nShown)) + "\r\n";
    // These notes concern what was cut from the table itself, so they can appear even when no line
    // was refused.
    if (m_table.m_nRowsLeftOut > 0) text += FormatTranslatedId(6940, std::to_string(m_table.m_nRowsLeftOut)) + "\r\n";
    if (m_table.m_bColumnsLeftOut) text += FormatTranslatedId(6941, std::to_string(kPastedTableMaxColumns)) + "\r\n";
    if (m_table.m_bCellsCut) text += FormatTranslatedId(6944, std::to_string(kPastedTableMaxCell)) + "\r\n";
    return text;
}
