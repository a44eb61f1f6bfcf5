/*
 * Spells out a binary document as a chain of inline functions, each calling a visitor's primitives
 * in stored order, so the order of the statements is itself the format. LayoutDocument starts the
 * chain, LayoutRok runs through the school year's lists, and the record functions build on
 * LayoutCommon, LayoutIds and LayoutVolno. Branches and loops run on the values the primitives
 * return, so the same code follows a stored file or a set of fixture values. The visitor carries
 * what later records depend on: the settings block sets the term and week counts that size the
 * grids, and subjects fill the map that course requests look up.
 */
#pragma once
// The timetable file's layout, written down once from the file format, and
// independently of the program's readers: the document header and tail, the
// school year's lists in their order, and every record's fields with the format
// version from which a reader finds them. A layout visitor goes through it: the
// walker reads a file field by field and must end exactly at its closing magic;
// the fixture writer writes a small file of any older version from the same
// layout. Where the layout is the program's own (the common record part, the
// year's settings block and calendar lists, the timetable settings record, the
// feedback counters) it follows the folder READMEs.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace doclayout {

/// One pass over the layout for one format version.
class LayoutVisitor {
public:
    explicit LayoutVisitor(int nVersion) : m_nVersion(nVersion) {}
    virtual ~LayoutVisitor() = default;

    // A comparison made on V() directly leaves nothing in Gates(). The 277 case in
    // LayoutCourseGroup is still bracketed, since After(276) and After(277) beside it note 277 and
    // 278.
    int V() const { return m_nVersion; }
    /// The field is there from version n on (every gate is noted, for the fixtures).
    bool From(int n) {
        // Inserted before the comparison, so a gate the version fails is noted too. A gate inside
        // a skipped branch or behind a short-circuited && is not reached in that pass: with
        // version 20, the From(57) nested under From(33) in LayoutClass stays unnoted there.
        m_gates.insert(n);
        return m_nVersion >= n;
    }
    /// The field is there in versions after n.
    bool After(int n) { return From(n + 1); }
    /// The field is there only below version n.
    bool Below(int n) { return !From(n); }
    // Holds what the passes made so far with this visitor have asked, so it is complete only for
    // the branches those passes took; a single old version does not reveal the gates nested in
    // newer parts.
    const std::set<int>& Gates() const { return m_gates; }

    // Primitive forms. The writer writes the given value; both return the value.
    virtual std::int32_t I32(const char* pszWhat, std::int32_t nWrite = 0) = 0;
    virtual int U8(const char* pszWhat, int nWrite = 0) = 0;
    virtual std::int64_t I64(const char* pszWhat, std::int64_t nWrite = 0) = 0;
    virtual double F64(const char* pszWhat, double dWrite = 0.0) = 0;
    virtual std::string Text(const char* pszWhat, const std::string& write = {}) = 0;
    /// The tagged 64-bit time.
    virtual void Time(const char* pszWhat) = 0;
    virtual void Span(const char* pszWhat) = 0;
    // Returns nothing, so a field visited this way cannot steer the layout. A value that a later
    // branch or loop depends on has to go through I32, U8 or Count instead.
    virtual void Bytes(const char* pszWhat, int n) = 0;
    /// A count of items that take at least nMinBytes each.
    virtual std::int32_t Count(const char* pszWhat, std::int32_t nWrite, int nMinBytes) = 0;
    /// A byte length (int32) of what follows up to the matching EndSized: the writer fills it
    /// in, the walker checks that the content ends exactly there.
    virtual void BeginSized(const char* pszWhat) = 0;
    // No scope object closes a sized part, so each BeginSized needs its EndSized on the same path;
    // a return added between the two would leave the part open.
    virtual void EndSized(const char* pszWhat) = 0;

    /// Names the part of the file being visited (for the walker's messages).
    virtual void Enter(const std::string& what) { m_path.push_back(what); }
    // Needs an Enter that is still open, because pop_back on an empty vector is undefined.
    // LayoutScope keeps the two paired, even when a function returns early.
    virtual void Leave() { m_path.pop_back(); }
    std::string Path() const {
        // Joins the open parts from the outside in. While a placed card's position is visited, the
        // result is "/document/school year/lessons/lesson 0/card/position".
        std::string p;
        for (const std::string& s : m_path) p += "/" + s;
        return p;
    }
    // A visitor that writes has to override this to return true. Otherwise the list helpers pass 0
    // instead of their write values, and the ids and masks come out as 0.
    virtual bool IsWriter() const { return false; }

    // What later records need to know of earlier ones.
    int m_nTerms = 1;
    // Both counts start at 1 and are replaced in LayoutRokSettings, ahead of the first record with
    // a grid. If that order changed, LayoutVolno would compute the wrong number of cells and each
    // field after the grid would be misplaced.
    int m_nWeeks = 1;
    std::map<int, bool> m_subjectTermSections;  ///< subject id -> per-student term sections
    // Counts grids in the form used from version 225 on; the older form in LayoutVolno returns
    // before the increment, although it stores cells as well.
    int m_nGridsWithCells = 0;                  ///< time-off grids stored with their cells
    int m_nTermSectionRequests = 0;             ///< course requests stored with term sections

    /// What the fixture writer puts into records: their id and a few values.
    int m_nFixtureId = 1;

private:
    int m_nVersion;
    std::set<int> m_gates;
    std::vector<std::string> m_path;
};

/// Enters a named part for the lifetime of the scope.
class LayoutScope {
public:
    // Keeps a reference, so the visitor has to outlive the scope. The scope must be a named local:
    // an unnamed temporary would call Leave at the end of its own statement.
    LayoutScope(LayoutVisitor& x, const std::string& what) : m_x(x) { m_x.Enter(what); }
    ~LayoutScope() { m_x.Leave(); }
    // A copy would call Leave a second time for one Enter and remove an outer part from the path.
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;

private:
    LayoutVisitor& m_x;
};

// --- primitives made of primitives ------------------------------------------------------------

/// A list of record ids: a count, then the ids (-1 for none).
inline int LayoutIds(LayoutVisitor& x, const char* pszWhat, std::vector<int> write = {}) {
    LayoutScope s(x, pszWhat);
    const int n = x.Count("count", static_cast<std::int32_t>(write.size()), 4);
    // Only a writer may index the write values. A walker's n comes from the file, so three stored
    // ids could meet a one-element {1}. For the index to stay in range, a writer's Count has to
    // return the size it was given.
    for (int i = 0; i < n; ++i) x.I32("id", x.IsWriter() ? write[static_cast<std::size_t>(i)] : 0);
    return n;
}

/// The time-off grid: kind, then (depending on the version) its cells.
inline void LayoutVolno(LayoutVisitor& x, const char* pszWhat, int nKindWrite = 0) {
    LayoutScope s(x, pszWhat);
    x.I32("kind", nKindWrite);
    int nWeeks = x.m_nWeeks;
    // Versions 21 to 224 store the grid's own week count, which overrides the school year's. Below
    // 21 nothing is stored and m_nWeeks stands; from 225 the local value is not used at all.
    if (x.From(21) && !x.From(225)) nWeeks = x.I32("week count", 1);
    if (!x.From(225)) {
        const int nDays = x.From(23) ? 10 : 7;
        const int nPeriods = x.From(100) ? 32 : 19;
        // The day and period dimensions follow from the version, not from the settings block. With
        // one week, version 20 has 7 * 19 = 133 cells, version 50 has 10 * 19 = 190 and version
        // 150 has 10 * 32 = 320.
        for (int i = 0; i < nWeeks * nDays * nPeriods; ++i) x.I32("cell", 4);
        return;
    }
    // Versions 225 to 258 have no such flag and their cells follow unconditionally. From 259 a
    // zero flag ends the grid here, which is what a fixture writes by default. The && keeps the
    // flag byte from being visited in the versions that lack it.
    if (x.From(259) && !x.U8("has data", 0)) return;
    ++x.m_nGridsWithCells;
    // This form has a term dimension too, and neither count is stored with the grid: 2 terms and 3
    // weeks give 2 * 3 * 10 * 32 = 1920 cells.
    for (int i = 0; i < x.m_nTerms * x.m_nWeeks * 10 * 32; ++i) x.I32("cell", 4);
}

/// The common record part (the program's own layout, model README); returns the record id.
inline int LayoutCommon(LayoutVisitor& x, const std::string& name = {}) {
    LayoutScope s(x, "common part");
    // A walker gets the stored id here, and LayoutSubject uses it as its map key. A fixture writes
    // m_nFixtureId, by default 1, and that is the id the {1} lists and the single references of 1
    // in other records point to.
    const int nId = x.I32("record id", x.m_nFixtureId);
    // The offset gives unique id 1001 to record id 1, so the two fields differ in a fixture.
    x.I64("unique id", 1000 + x.m_nFixtureId);
    x.Text("name", name);
    x.Text("short name", name);
    x.I32("colour", 0x02000001);
    x.U8("own font colour");
    x.I32("screen font colour", 0x02000000);
    x.I32("print font colour", 0x02000000);
    x.I32("print font colour 2", 0x02000000);
    x.Text("picture name");
    x.Text("print designs");
    x.I32("star mark");
    x.Text("foreign id");
    x.U8("active flag", 1);
    // The minimum of 2 bytes per item covers the two texts at one byte each; it is a lower bound
    // for judging a count, not the item's size.
    const int n = x.Count("custom fields", 0, 2);
    for (int i = 0; i < n; ++i) {
        x.Text("field name");
        x.Text("field value");
    }
    return nId;
}

/// A font: ratio, last height, then the optional LOGFONT.
inline void LayoutLogFont(LayoutVisitor& x) {
    LayoutScope s(x, "logfont");
    if (!x.U8("present", 0)) return;
    // The order is that of the Windows LOGFONT members: five 32-bit values, then eight single
    // bytes. The face name differs from the structure, as it is stored as a text and not as a
    // fixed array.
    for (int i = 0; i < 5; ++i) x.I32("lf int");
    x.Bytes("lf bytes", 8);
    x.Text("face name");
}

inline void LayoutFont(LayoutVisitor& x, const char* pszWhat) {
    LayoutScope s(x, pszWhat);
    x.F64("ratio", 0.1);
    x.I32("last height");
    LayoutLogFont(x);
}

// --- the school year ---------------------------------------------------------------------------

/// The year's own settings block (model README).
inline void LayoutRokSettings(LayoutVisitor& x) {
    // Neither this block nor the common record part asks for a version, so a field added here
    // would shift the content of files of each version unless it gets a gate of its own.
    LayoutScope s(x, "settings block");
    x.m_nTerms = x.I32("terms", 1);
    x.m_nWeeks = x.I32("weeks", 1);
    // Days and periods are not kept in the visitor. A year of 5 days and 9 periods still has grids
    // of 10 days by 32 periods from version 100 on.
    x.I32("days", 5);
    x.I32("periods", 9);
    x.I32("zero period off", 1);
    x.I32("name format", 2);
    x.Bytes("name and list options", 11);
    x.I32("special mode");
    x.I32("year number");
    x.I32("mode value", 1);
    // Ten names are stored whatever the day count above says, so the loop must not be tied to it.
    for (int i = 0; i < 10; ++i) x.Text("day name");
    x.I32("building transfer");
    x.U8("one building per day");
    x.I32("day label mode");
    x.I32("Hebrew A");
    x.U8("Hebrew B");
    x.U8("Hebrew C");
    x.I32("Hebrew D");
    x.I32("Hebrew day option");
    x.I32("generation level");
    x.I32("relax mode");
    x.U8("draft");
    x.I32("generation mode");
    x.U8("strict allowed");
    x.U8("random generation");
    x.U8("teacher consecutive switch");
    x.I32("teacher consecutive value");
    x.U8("teacher gaps switch");
    x.I32("teacher gaps value");
    x.U8("allow zero period");
    x.U8("spread evenly");
    x.I32("seminar percent A", 30);
    x.I32("seminar percent B", 10);
    x.I32("seminar percent C", -1);
    const int n = x.Count("school custom fields", 0, 2);
    for (int i = 0; i < n; ++i) {
        x.Text("field name");
        x.Text("field value");
    }
}

/// A terms, weeks or days entry (model README); the fixture writes one "all" or "any one" entry.
inline void LayoutObdobie(LayoutVisitor& x, int nTypeWrite, std::vector<int> masks) {
    LayoutCommon(x);
    x.I32("entry type", nTypeWrite);
    x.I32("index");
    const int n = x.Count("mask count", static_cast<std::int32_t>(masks.size()), 4);
    for (int i = 0; i < n; ++i) x.I32("mask", x.IsWriter() ? masks[static_cast<std::size_t>(i)] : 0);
}

inline void LayoutPeriod(LayoutVisitor& x) {
    LayoutCommon(x);
    x.I32("number");
    x.Bytes("break, placeholder, marked break, hidden, four report flags", 8);
    x.I32("bell variant");
    x.I32("inherit from");
    // The table has a fixed size of 4 * 11 = 44 values with no count in front of it; it is there
    // even for a period that uses none of them.
    for (int i = 0; i < 4 * 11; ++i) x.I32("bell time", -1);
}

inline void LayoutSubjectType(LayoutVisitor& x) {
    LayoutCommon(x);
    x.Text("name", "Normal");
    x.Text("short name");
    LayoutVolno(x, "time-off grid");
}

inline void LayoutGrade(LayoutVisitor& x) {
    LayoutCommon(x);
    x.Text("name");
    x.Text("short name");
    x.I32("grade number", 1);
}

inline void LayoutSubject(LayoutVisitor& x) {
    const int nId = LayoutCommon(x, "Math");
    x.Text("name", "Math");
    x.Text("short name", "M");
    if (x.From(55)) x.Text("second text");
    x.I32("legacy type id", -1);
    if (x.From(6)) {
        x.I32("needs preparation");
        // Nested in the gate above, so the three values exist in versions 6 to 268. They sit
        // between two fields that remain, which is why newer files close the gap here and not at
        // the end of the record.
        if (x.Below(269))
            for (int i = 0; i < 3; ++i) x.I32("legacy value");
        x.I32("max question-marked cards");
        LayoutIds(x, "allowed rooms");
    }
    if (x.From(16)) x.I32("reserved value");
    if (x.From(45)) x.I32("double lesson over a break");
    if (x.From(113)) x.Text("old picture name");
    if (x.From(116)) LayoutVolno(x, "time-off grid");
    if (x.From(222)) x.I32("maximum students", -1);
    if (x.From(231)) x.I32("contract weight", 100);
    if (x.From(232)) x.I32("over lunch");
    if (x.From(257)) x.I32("distribution level", 3);
    bool bTermSections = false;
    if (x.From(281)) bTermSections = x.U8("per-student term sections") != 0;
    // Recorded below version 281 as well, where the flag is false. LayoutRequest relies on this
    // entry, so the subjects have to be visited before the course requests. A second subject with
    // the same id replaces the first one's flag.
    x.m_subjectTermSections[nId] = bTermSections;
    if (x.From(282)) x.I32("grade", -1);
    if (x.From(297)) x.Text("custom text");
    if (x.From(302)) {
        x.U8("temporary");
        x.U8("hidden in lists");
    }
    if (x.From(306)) x.Text("temporary key");
    if (x.From(308)) x.I32("distrib");
    if (x.From(309)) x.Text("number");
    if (x.From(328)) x.I32("minimum students", -1);
}

inline void LayoutTeacher(LayoutVisitor& x) {
    LayoutCommon(x, "Adams");
    x.Text("name", "Adams");
    x.Text("short name", "AD");
    // After(54) is the same test as From(55), the form the subject, class and room records use for
    // their second text. Turning one form into the other means moving the number by one.
    if (x.After(54)) x.Text("second text");
    x.I32("written 0");
    x.I32("old colour");
    for (int i = 0; i < 4; ++i) x.I32("gaps and days options");
    LayoutVolno(x, "time-off grid");
    // The comma operator keeps both visits under the one if and runs them left to right. As two
    // statements without braces, the second would be visited in each version.
    if (x.After(3)) x.I32("consecutive maximum"), x.I32("consecutive flag");
    if (x.After(5)) x.I32("option 1221"), x.I32("daily gaps code");
    if (x.After(6))
        for (int i = 0; i < 3; ++i) x.I32("old font colours");
    if (x.After(7)) {
        LayoutIds(x, "qualified subjects", {1});
        LayoutIds(x, "classes", {1});
    }
    if (x.After(9)) x.I32("gender");
    if (x.After(22)) x.I32("periods per day flag"), x.I32("minimum"), x.I32("maximum", 20);
    if (x.After(27)) x.I32("option 2700");
    if (x.After(35)) x.I32("question-marked flag"), x.I32("question-marked maximum", 3);
    if (x.After(42)) x.I32("option 2741 flag"), x.I32("option 2740"), x.I32("option 2741 value", 3);
    if (x.After(43)) x.I32("option 2743");
    if (x.After(45)) x.I32("option 2745");
    if (x.After(57)) x.I32("building change flag"), x.I32("changes per day");
    if (x.After(119)) x.I32("changes per week");
    if (x.After(112)) x.I32("maximum duty count"), x.I32("maximum duty minutes");
    if (x.After(113)) x.I32("minimum duty count"), x.I32("minimum duty minutes");
    if (x.After(115)) x.Text("old picture name");
    // The field has a hole in its history: it is stored in versions 125 to 199, missing from 200
    // to 211 and back from 212 on. A file of version 150 has it and one of 205 does not.
    if ((x.From(125) && x.Below(200)) || x.After(211)) x.F64("contract", -1.0);
    if (x.After(267)) x.Text("e-mail"), x.Text("mobile");
    if (x.After(268)) LayoutIds(x, "rooms");
    if (x.After(287)) x.I32("bell");
    if (x.After(308)) x.Text("number");
    if (x.After(309)) {
        x.Text("first name");
        x.Text("last name");
        x.Text("suffix");
        x.Text("prefix");
        x.U8("name parts flag");
    }
}

inline void LayoutGroup(LayoutVisitor& x) {
    LayoutCommon(x, "All");
    x.Text("name", "All");
    x.I32("entire class", 1);
    x.I32("division", 0);
    if (x.From(15)) x.I32("seminar id", -1);
    if (x.From(29)) x.I32("automatic");
    if (x.From(64)) x.Text("second text");
    if (x.From(116)) x.I32("students count");
}

inline void LayoutClass(LayoutVisitor& x) {
    LayoutCommon(x, "1A");
    // This marker and the end marker share gate 248 and enclose the class's own fields, after the
    // common part. The returned texts are ignored here, so comparing them with the expected words
    // is up to the visitor.
    if (x.From(248)) x.Text("begin marker", "CLASSTT");
    x.Text("long name", "1A");
    x.Text("short name", "1A");
    if (x.From(55)) x.Text("second text");
    x.I32("division count", 1);
    LayoutIds(x, "groups", {1});
    LayoutVolno(x, "main grid");
    if (x.From(6))
        for (int i = 0; i < 3; ++i) x.I32("second lessons and preparation");
    if (x.From(7))
        for (int i = 0; i < 3; ++i) x.I32("old colours");
    if (x.From(18)) x.I32("end together");
    if (x.From(20))
        for (int i = 0; i < 4; ++i) x.I32("lunch");
    if (x.From(32)) x.I32("legacy value");
    if (x.From(33)) {
        x.I32("manual block");
        // Version 57 put this value in the middle of a block that dates from 33, between the
        // manual block and its limits. Versions 33 to 56 therefore have four values here and later
        // ones five.
        if (x.From(57)) x.I32("max teaching from");
        for (int i = 0; i < 3; ++i) x.I32("block limits");
    }
    if (x.From(36)) x.I32("question-marked flag"), x.I32("question-marked value", 3);
    if (x.From(37)) {
        x.I32("class teacher positions flag");
        LayoutVolno(x, "class teacher positions", 4);
    }
    if (x.From(47)) x.Text("advanced text");
    if (x.From(57))
        for (int i = 0; i < 5; ++i) x.I32("periods per day limits");
    if (x.From(111)) LayoutIds(x, "home classrooms");
    if (x.From(113)) x.U8("print subject pictures");
    if (x.From(247)) x.I32("bell");
    if (x.From(249)) x.I32("grade", -1);
    if (x.From(309)) x.Text("number");
    if (x.From(248)) x.Text("end marker", "CLASSTT_END");
}

inline void LayoutBuilding(LayoutVisitor& x) {
    LayoutCommon(x, "Main");
    x.Text("name", "Main");
    x.Text("short name", "M");
}

inline void LayoutRoom(LayoutVisitor& x) {
    LayoutCommon(x, "R1");
    x.Text("name", "R1");
    x.Text("short name", "R1");
    if (x.From(55)) x.Text("second text");
    // The two legacy home-class fields surround the shared room value, so they need two separate
    // gates. Both end at version 111, where the class record gains its list of home classrooms.
    if (x.Below(111)) x.I32("legacy home-class flag");
    x.I32("shared room");
    if (x.Below(111)) x.I32("legacy home-class id");
    LayoutVolno(x, "time-off grid");
    if (x.From(42)) x.I32("capacity", -1);
    if (x.From(57)) x.I32("building", 1);
    if (x.From(110)) x.U8("needs supervision");
    if (x.From(112)) LayoutIds(x, "nearby rooms");
    if (x.From(269)) x.I32("special kind");
    if (x.From(272)) x.I32("cards per position", 1);
}

/// A lesson; returns its room-slot count.
inline int LayoutLesson(LayoutVisitor& x) {
    LayoutCommon(x);
    for (int i = 0; i < 3; ++i) x.I32("legacy value");
    x.Text("name");
    x.I32("length");
    x.I32("count", 1);
    x.Text("short name");
    x.I32("reserved A");
    // Below version 12 the count is not stored and a lesson has one slot. The number sizes the old
    // flags and the slot lists below, and it is returned because LayoutCard needs it to find the
    // room ids.
    const int nSlots = x.From(12) ? x.I32("room-slot count", 1) : 1;
    // Three flags per slot, so a lesson with two slots has six values here. They stand before the
    // subject, while the slots' room lists come after the teachers.
    if (x.Below(269))
        for (int k = 0; k < nSlots; ++k)
            for (int i = 0; i < 3; ++i) x.I32("old room flags");
    x.I32("reserved C");
    x.I32("subject", 1);
    LayoutIds(x, "groups", {1});
    LayoutIds(x, "teachers", {1});
    for (int k = 0; k < nSlots; ++k) LayoutIds(x, "slot list", {1});
    if (x.From(5)) {
        const int n = x.Count("week cycle", 1, 4);
        for (int i = 0; i < n; ++i) x.I32("week cycle flag", 1);
    }
    if (x.From(14)) x.I32("legacy value");
    if (x.From(22)) x.I32("placeholder");
    if (x.From(31)) x.I32("seminar id", -1), x.I32("seminar group");
    if (x.From(34)) x.I32("seminar flag");
    if (x.From(42)) x.I32("reserved B");
    // The texts are optional even from version 53 on: the byte is visited first, and the four
    // texts follow when it is not zero.
    if (x.From(53) && x.U8("card texts present", 0))
        for (const char* p : {"subjects", "group names", "classes", "teachers"}) x.Text(p);
    if (x.From(58)) LayoutIds(x, "seminar classes");
    if (x.From(64)) x.Text("second text");
    if (x.From(202)) x.I32("maximum students", -1);
    if (x.From(210)) {
        x.I32("term definition", 1);
        x.I32("week definition", 1);
        x.I32("day definition", 1);
        x.I32("terms", 1);
    }
    if (x.From(233)) x.I32("minutes");
    if (x.From(307)) x.I32("distribution flag");
    if (x.From(323)) x.Text("own subject text");
    if (x.From(327)) x.I32("minimum students", -1);
    if (x.From(335)) x.Text("alternative card text 1"), x.Text("alternative card text 0");
    return nSlots;
}

/// A card, stored after its lesson (the year's lesson step: lesson, card count, cards).
inline void LayoutCard(LayoutVisitor& x, int nSlots) {
    LayoutScope s(x, "card");
    std::vector<int> flags;
    // Two card layouts share this first value. Zero or more means the older one, where the number
    // is itself the flag of slot 0 and no more flags follow; a negative number is a marker with
    // the flags after it.
    const int n = x.I32("layout marker or slot 0 flag", -1);
    if (n >= 0) {
        flags.push_back(n);
    } else {
        // The marked form has a fixed number of flags, independent of the lesson's slots: 4 below
        // version 38 and 7 from then on.
        const int nFlags = x.From(38) ? 7 : 4;
        for (int i = 0; i < nFlags; ++i) flags.push_back(x.I32("slot flag", i == 0 ? 1 : 0));
    }
    const int bPlaced = x.I32("placed", 1);
    x.Text("stored text 1");
    x.Text("stored text 2");
    x.I32("locked");
    x.I32("lesson id", x.m_nFixtureId);
    // A room id is stored for each slot whose flag is set and nothing for the others. Two slots
    // with flags 1 and 0 give one id. The second bound matters in the older form, which has a
    // single flag however many slots the lesson has.
    for (int k = 0; k < nSlots && k < static_cast<int>(flags.size()); ++k)
        if (flags[static_cast<std::size_t>(k)]) x.I32("room id", 1);
    // A card that is not placed has no position fields at all, but the third text after this block
    // is still there from version 60.
    if (bPlaced) {
        LayoutScope p(x, "position");
        x.I32("flag", 1);
        x.I32("day", -1);
        x.I32("period", 2);
        x.I32("length field");
        if (x.From(22)) x.I32("ignored");
        if (x.From(206)) x.I32("days mask", 1), x.I32("weeks mask", 1);
    }
    if (x.From(60)) x.Text("stored text 3");
}

inline void LayoutLessons(LayoutVisitor& x) {
    LayoutScope s(x, "lessons");
    // Written out instead of using LayoutList because the cards follow each lesson directly:
    // lesson, card count, cards, next lesson. The slot count of a lesson is also needed while its
    // cards are visited.
    const int n = x.Count("count", 1, 8);
    for (int i = 0; i < n; ++i) {
        LayoutScope one(x, "lesson " + std::to_string(i));
        const int nSlots = LayoutLesson(x);
        const int nCards = x.Count("card count", 1, 8);
        for (int k = 0; k < nCards; ++k) LayoutCard(x, nSlots);
    }
}

/// An elective of the oldest student layout (files up to 57).
inline void LayoutMaSeminar(LayoutVisitor& x) {
    LayoutCommon(x);
    x.I32("seminar id");
}

inline void LayoutStudent(LayoutVisitor& x) {
    LayoutCommon(x, "Eve");
    x.Text("name", "Eve");
    if (x.From(60)) x.Text("number"), x.Text("extra");
    x.I32("class", 1);
    // Version 58 replaced embedded elective records, each with a full common part, by a plain list
    // of lesson ids. The two forms stand at the same place and exclude each other.
    if (x.From(58)) {
        LayoutIds(x, "lessons", {1});
    } else {
        LayoutScope s(x, "electives");
        const int n = x.Count("count", 0, 8);
        for (int i = 0; i < n; ++i) LayoutMaSeminar(x);
    }
    if (x.From(40)) x.I32("old group", 0);
    if (x.From(59)) LayoutIds(x, "locked lessons");
    if (x.From(64)) x.Text("exchange id");
    if (x.From(204)) x.U8("gender", 'F');
    if (x.From(242)) LayoutIds(x, "groups", {1});
    if (x.From(258)) LayoutVolno(x, "time-off grid");
    if (x.From(268)) x.Text("e-mail"), x.Text("mobile");
    if (x.From(311)) {
        x.U8("split name");
        x.Text("first name");
        x.Text("last name");
        x.Text("suffix");
        x.Text("prefix");
    }
}

inline void LayoutRequest(LayoutVisitor& x) {
    LayoutCommon(x);
    x.I32("student", 1);
    const int nSubject = x.I32("subject", 1);
    if (x.From(213)) x.I32("importance", 1);
    if (x.From(211)) x.I32("alternative for", -1);
    // Uses find so that an unknown subject adds no entry to the map; such a request is taken to
    // have no term sections. When the flag is set, one value per term follows, so 3 terms add 3
    // values.
    const auto it = x.m_subjectTermSections.find(nSubject);
    if (x.From(281) && it != x.m_subjectTermSections.end() && it->second) {
        ++x.m_nTermSectionRequests;
        for (int t = 0; t < x.m_nTerms; ++t) x.I32("term section");
    }
    if (x.From(322))
        for (const char* p : {"hint name", "hint count", "hint type", "hint teacher"}) x.Text(p);
    if (x.From(333)) x.Text("hint group"), x.Text("hint section");
}

inline void LayoutCourseSection(LayoutVisitor& x, int nSubjects) {
    LayoutScope s(x, "section");
    x.I32("number", 1);
    x.I32("maximum students", -1);
    for (int i = 0; i < nSubjects; ++i) x.I32("seminar group", 1);
}

inline void LayoutCourseGroup(LayoutVisitor& x) {
    LayoutCommon(x, "Block");
    // LayoutRok visits course groups from version 276 on, so this older section list occurs in
    // version 276 alone. It comes before the name, unlike the sections of later versions.
    if (!x.After(276)) {
        LayoutScope s(x, "old sections");
        const int n = x.Count("count", 1, 12);
        for (int i = 0; i < n; ++i) {
            x.I64("subject unique id", -1);
            x.I32("number", 1);
        }
    }
    x.Text("name", "Block");
    x.U8("same period");
    x.U8("same students");
    if (x.After(300)) x.U8("consecutive periods"), x.U8("same day"), x.U8("different terms");
    if (x.After(304)) x.U8("same term");
    if (x.After(276)) x.I32("maximum students");
    int nSubjects = 0;
    // Version 277 alone stores the subjects as complete records; from 278 they are ids. Both ways
    // set nSubjects, which the sections below need, as their seminar groups are stored without a
    // count of their own.
    if (x.V() == 277) {
        LayoutScope s(x, "subjects as records");
        nSubjects = x.Count("count", 0, 8);
        for (int i = 0; i < nSubjects; ++i) LayoutSubject(x);
    }
    if (x.After(277)) nSubjects = LayoutIds(x, "subjects", {1});
    if (x.After(276)) {
        LayoutScope s(x, "sections");
        // The 8 bytes cover a section's number and maximum. The seminar groups add 4 bytes per
        // subject, so a section with 3 subjects takes 20.
        const int n = x.Count("count", 1, 8);
        for (int i = 0; i < n; ++i) LayoutCourseSection(x, nSubjects);
    }
    if (x.After(279)) x.Text("short name");
    if (x.After(313)) x.U8("same positions");
}

inline void LayoutSeminar(LayoutVisitor& x) {
    LayoutCommon(x);
    x.Text("subject name", "Art");
    LayoutIds(x, "teachers", {1});
    LayoutIds(x, "classes", {1});
    LayoutIds(x, "rooms");
    x.I32("length");
    x.I32("extra 1");
    x.I32("count", 1);
    if (x.After(16)) x.Text("subject short name", "Ar");
    if (x.From(56)) {
        const int n = x.Count("block count", 1, 4);
        for (int i = 0; i < n; ++i) x.I32("block", 1);
        x.I32("extra 2");
    }
}

inline void LayoutVztah(LayoutVisitor& x) {
    if (x.From(221)) LayoutCommon(x);
    // This record has a version number of its own beside the document's. It decides the fields up
    // to the even-distribution part, while the gates after that go by the document version again.
    const int R = x.I32("relationship version", 5);
    x.Text("description");
    LayoutIds(x, "classes", {1});
    LayoutIds(x, "subjects", {1});
    x.I32("kind", 1);
    x.I32("all classes");
    if (R >= 2) x.I32("only divided");
    // Record version 3 has two extra values and version 4 has six. From 5 on these give way to one
    // flag, followed by 13 values when it is not zero.
    if (R == 3 || R == 4) x.I32("A"), x.I32("B");
    if (R == 4) x.I32("C"), x.I32("D"), x.I32("E"), x.I32("F");
    if (R >= 5 && x.I32("even-distribution record", 0))
        for (int i = 0; i < 13; ++i) x.I32("even-distribution field");
    if (x.From(220)) x.I32("first parameter of kind 15"), x.I32("second parameter of kind 15");
    if (x.From(262)) x.I32("first or last");
    if (x.From(284)) x.Text("note");
    if (x.From(286)) x.I32("importance", 2);
    if (x.From(501)) x.I32("order", 1);
    if (x.From(702)) x.I32("colour repeated");
}

inline void LayoutVztahAdv(LayoutVisitor& x) {
    if (x.From(221)) LayoutCommon(x);
    for (const char* p : {"all teachers A", "all classes A", "all classes B", "all subjects A", "all subjects B"})
        x.I32(p, 1);
    for (const char* p : {"classes A", "classes B", "subjects A", "subjects B", "teachers A"}) LayoutIds(x, p);
    x.I32("type");
    x.I32("param1");
    x.I32("param2");
    LayoutVolno(x, "positions A", 5);
    LayoutVolno(x, "positions B", 5);
    if (x.From(101)) {
        x.I32("all teachers B", 1);
        LayoutIds(x, "teachers B");
        x.I32("apply-to");
        x.I32("importance", 1);
    }
    if (x.From(108)) x.I32("all rooms", 1), LayoutIds(x, "rooms");
    if (x.From(119)) x.I32("filter A"), x.I32("filter B");
    if (x.From(284)) x.Text("note");
    if (x.From(332)) x.I32("students individually"), LayoutIds(x, "students");
    if (x.From(501)) x.I32("order", 1);
}

/// A view definition: the common part, the name, type, last and first period, the class
/// ids, the row height, the teacher ids, three card text kinds and two colour kinds.
inline void LayoutPohlad(LayoutVisitor& x, int nType) {
    LayoutCommon(x);
    x.Text("name", "Mine");
    x.I32("type", nType);
    x.I32("last period", 6);
    x.I32("first period", 1);
    LayoutIds(x, "classes", {1});
    x.I32("row height percent", 100);
    LayoutIds(x, "teachers", {1});
    for (int i = 0; i < 3; ++i) x.I32("card text kind", i == 0 ? 1 : 0);
    for (int i = 0; i < 2; ++i) x.I32("card colour kind", i == 0 ? 2 : 0);
}

/// A list of records: a count, then each record (the fixture writes one).
template <class F>
void LayoutList(LayoutVisitor& x, const char* pszWhat, int nWrite, F&& record) {
    LayoutScope s(x, pszWhat);
    // The 4 bytes are a floor shared by the various records, most of which are much longer.
    // Nothing here advances m_nFixtureId, so writing more than one record gives them the same id
    // unless the visitor changes it between them.
    const int n = x.Count("count", nWrite, 4);
    for (int i = 0; i < n; ++i) {
        LayoutScope one(x, std::to_string(i));
        record();
    }
}

/// One supervision duty: its position, place, teacher, lock, number and term.
inline void LayoutDuty(LayoutVisitor& x) {
    if (x.From(299)) x.I32("week", -1);
    x.I32("day");
    x.I32("index");
    x.U8("break");
    x.I32("place id", -1);
    x.I32("teacher id", -1);
    if (x.From(114)) x.U8("locked");
    if (x.From(122)) x.I32("number");
    if (x.From(309)) x.I32("term", -1);
}

/// Supervision duties and their criteria stand between the lessons and the students (a
/// count and each duty, then from 115 the fourteen weights).
inline void LayoutDuties(LayoutVisitor& x) {
    LayoutList(x, "supervision duties", 1, [&] { LayoutDuty(x); });
    if (x.From(115)) {
        LayoutScope s(x, "supervision-duty criteria");
        // The fourteen weights have no count of their own, so they are there even when the duty
        // list is empty.
        for (int i = 0; i < 14; ++i) x.F64("weight", 1.0);
    }
}

inline void LayoutRok(LayoutVisitor& x) {
    LayoutScope s(x, "school year");
    LayoutRokSettings(x);
    LayoutList(x, "subject types", 1, [&] { LayoutSubjectType(x); });
    // Five masks with one bit each, matching the 5 days in the fixture's settings block.
    LayoutList(x, "days", 1, [&] { LayoutObdobie(x, 2, {1, 2, 4, 8, 16}); });
    LayoutList(x, "terms", 1, [&] { LayoutObdobie(x, 0, {1}); });
    LayoutList(x, "weeks", 1, [&] { LayoutObdobie(x, 0, {1}); });
    // The count written is 0, so a fixture holds no period record and LayoutPeriod runs just for
    // files that store some.
    LayoutList(x, "periods", 0, [&] { LayoutPeriod(x); });
    if (x.From(249)) LayoutList(x, "grades", 1, [&] { LayoutGrade(x); });
    LayoutList(x, "subjects", 1, [&] { LayoutSubject(x); });
    LayoutList(x, "teachers", 1, [&] { LayoutTeacher(x); });
    LayoutList(x, "groups", 1, [&] { LayoutGroup(x); });
    LayoutList(x, "classes", 1, [&] { LayoutClass(x); });
    if (x.From(57)) LayoutList(x, "buildings", 1, [&] { LayoutBuilding(x); });
    LayoutList(x, "rooms", 1, [&] { LayoutRoom(x); });
    LayoutLessons(x);
    LayoutDuties(x);
    LayoutList(x, "students", 1, [&] { LayoutStudent(x); });
    LayoutList(x, "course requests", 1, [&] { LayoutRequest(x); });
    if (x.From(276)) LayoutList(x, "course groups", 1, [&] { LayoutCourseGroup(x); });
    if (x.After(12)) LayoutList(x, "seminars", 1, [&] { LayoutSeminar(x); });
    if (x.From(9)) LayoutList(x, "card relationships", 1, [&] { LayoutVztah(x); });
    // This list has no gate although the plain relationships before it start at version 9; its
    // count is present in older files too.
    LayoutList(x, "advanced card relationships", 1, [&] { LayoutVztahAdv(x); });
    const auto views = [&] {
        LayoutList(x, "view definitions", 1, [&] { LayoutPohlad(x, 2); });
        LayoutList(x, "seminar views", 1, [&] { LayoutPohlad(x, 9); });
        x.I32("current view position", 0);
    };
    // Has to be tested before 802, because From(802) is also true for these versions. In the other
    // order the views would be taken for tagged parts.
    if (x.From(803)) {
        views();  // files of 803, written by earlier builds of this program
    } else if (x.From(802)) {
        // The year's own parts: "PUXY", the part count, then tag, byte length and content of each.
        LayoutScope parts(x, "own parts");
        // Taken from the low byte up, the value is 50 55 58 59 in hexadecimal, the letters P, U,
        // X, Y.
        x.I32("mark PUXY", 0x59585550);
        const int nParts = x.Count("part count", 2, 8);
        {
            LayoutScope part(x, "views part");
            x.I32("tag", 1);
            // The length begins after the tag, so it covers the content alone. The views go
            // through the same lambda as in the unwrapped form, which keeps the two forms alike.
            x.BeginSized("views part");
            views();
            x.EndSized("views part");
        }
        {
            LayoutScope part(x, "draft relaxation table part");
            x.I32("tag", 2);
            x.BeginSized("draft relaxation table part");
            LayoutList(x, "draft relaxation groups", 1, [&] {
                // A group takes 4 + 1 + 4 = 9 bytes; with the list's count in front, one group
                // makes a sized content of 13 bytes.
                x.I32("key", 8192);
                x.U8("active", 1);
                x.I32("state", 0);
            });
            x.EndSized("draft relaxation table part");
        }
        // Then, each only when it holds something, the settings part and the calendar choice.
        for (int i = 2; i < nParts; ++i) {
            const int nTag = x.I32("tag", 3);
            // A tag other than 3 is visited as the calendar choice. Its three values make 12 bytes
            // and the five settings values 20, which is what the stored lengths have to match.
            if (nTag == 3) {
                LayoutScope part(x, "settings part");
                x.BeginSized("settings part");
                x.I32("default day entry id", -1);
                x.I32("timetable type", 0);
                x.I32("preview rows", 0);
                x.I32("preview row count", 1);
                x.I32("preview rows option", 0);
                x.EndSized("settings part");
            } else {
                LayoutScope part(x, "calendar choice part");
                x.BeginSized("calendar choice part");
                x.I32("current term place", -1);
                x.I32("current week place", -1);
                x.I32("current day place", -1);
                x.EndSized("calendar choice part");
            }
        }
    }
}

// --- the document-level objects -----------------------------------------------------------------

inline void LayoutCardStyle(LayoutVisitor& x) {
    LayoutScope s(x, "card style");
    for (const char* p : {"reserved", "subject name column", "teacher name column", "hide whole-class group",
                          "hide home room"})
        x.I32(p);
    // The number of parts is not stored but follows from the version: 5 below 238, 6 from 238 to
    // 247 and 7 from 248.
    const int nParts = 5 + (x.From(238) ? 1 : 0) + (x.From(248) ? 1 : 0);
    for (int i = 0; i < nParts; ++i) {
        x.I32("part enabled");
        x.I32("part position");
        LayoutFont(x, "part font");
    }
    if (x.From(234))
        for (const char* p : {"length", "rows", "print area", "without class or teacher"}) x.I32(p);
    if (x.From(238)) x.I32("classes with groups");
}

inline void LayoutPrintGrid(LayoutVisitor& x, int nKind) {
    LayoutScope s(x, "grid " + std::to_string(nKind));
    const int n = x.Count("part count", 7, 12);
    // The sizes come first as one run and the ratios as a second, not in pairs. The minimum of 12
    // bytes per part is the sum of one size and one ratio.
    for (int i = 0; i < n; ++i) x.I32("part size", -1);
    for (int i = 0; i < n; ++i) x.F64("part ratio", 0.0);
    x.I32("kind", nKind);
    for (const char* p : {"print times", "day name mode", "record name mode", "times position", "period text position"})
        x.I32(p, 1);
    if (x.From(118)) x.Text("text 1"), x.Text("text 2");
    if (x.From(266)) x.I32("general times");
    if (x.From(267)) x.I32("times in two lines");
    if (x.From(313)) x.U8("name wrap"), x.U8("name shrink", 1), x.U8("name clip"), x.I32("name text position");
    for (const char* p : {"time font", "day font", "period font", "record font"}) LayoutFont(x, p);
}

inline void LayoutCardPrint(LayoutVisitor& x) {
    LayoutScope s(x, "card print settings");
    {
        const int n = x.Count("card styles", 0, 8);
        for (int i = 0; i < n; ++i) LayoutCardStyle(x);
    }
    {
        const int n = x.Count("grids", 29, 40);
        // The loop index is written as the grid's kind, so a fixture's 29 grids have kinds 0 to
        // 28. The headers, kind flags and kind colouring below are written with 29 entries as
        // well.
        for (int i = 0; i < n; ++i) LayoutPrintGrid(x, i);
    }
    {
        LayoutScope b(x, "bell-time texts");
        const int n = x.Count("count", 0, 9);
        for (int i = 0; i < n; ++i) x.I32("class or kind"), x.I32("period"), x.Text("text");
    }
    if (x.From(62)) {
        {
            // The inner braces end this scope before the teacher settings open; without them the
            // path would show those settings as part of the headers.
            LayoutScope h(x, "headers");
            const int n = x.Count("count", 29, 4);
            for (int i = 0; i < n; ++i) {
                x.I32("kind", i);
                LayoutFont(x, "title font");
                LayoutFont(x, "subtitle font");
            }
        }
        LayoutScope t(x, "teacher settings");
        const int n = x.Count("count", 0, 9);
        for (int i = 0; i < n; ++i) x.I32("teacher"), x.I32("value"), x.Text("text");
    }
    if (x.From(117)) {
        LayoutScope f(x, "kind flags");
        const int n = x.Count("count", 29, 8);
        for (int i = 0; i < n; ++i) x.I32("flag A", 1), x.I32("flag B", 1);
    }
    if (x.From(121)) {
        LayoutScope f(x, "kind colouring");
        const int n = x.Count("count", 29, 8);
        for (int i = 0; i < n; ++i) x.I32("colour 1"), x.I32("colour 2");
    }
}

inline void LayoutFeedback(LayoutVisitor& x) {
    LayoutScope s(x, "feedback counters");
    const int n = x.Count("count", 11, 4);
    for (int i = 0; i < n; ++i) x.I32("counter");
}

inline void LayoutSelection(LayoutVisitor& x) {
    LayoutScope s(x, "saved selection");
    x.Text("key");
    x.Text("display");
    if (x.From(256)) x.Text("name");
}

/// The timetable settings record (model README).
inline void LayoutSettings(LayoutVisitor& x) {
    LayoutScope s(x, "settings record");
    {
        const int n = x.Count("named values", 0, 2);
        for (int i = 0; i < n; ++i) x.Text("name"), x.Text("value");
    }
    {
        const int n = x.Count("report layouts", 0, 5);
        for (int i = 0; i < n; ++i) {
            x.Text("layout name");
            // Each report layout has its own count of widths, nested in the outer one. The outer
            // minimum of 5 bytes is one for the name and four for this count.
            const int w = x.Count("widths", 0, 4);
            for (int k = 0; k < w; ++k) x.I32("width");
        }
    }
    x.I32("seminar count", -1);
    x.U8("advanced stats");
    x.F64("horizontal split", -1.0);
    x.F64("vertical split", -1.0);
    for (int i = 0; i < 4; ++i) x.I32("window rectangle");
    for (const char* p : {"clock format", "choice C", "choice K", "setting L", "setting M"}) x.I32(p);
    x.Bytes("settings A to N", 11);
    x.Bytes("legacy card-print flags", 3);
    x.I32("legacy card-print value");
    x.Bytes("card-print flags", 3);
    x.I32("card-print value");
    if (x.From(250)) x.Bytes("students dialog options", 4);
}

inline void LayoutColorRect(LayoutVisitor& x) {
    LayoutScope s(x, "colour part");
    for (int i = 0; i < 4; ++i) x.I32("padding");
    x.U8("print background");
    x.I32("background 1");
    x.I32("background 2");
    x.I32("font colour");
    x.Text("picture");
}

inline void LayoutExtraItem(LayoutVisitor& x) {
    LayoutScope s(x, "extra item");
    x.I32("content");
    x.Text("reserved text");
    if (x.From(226)) x.Text("caption");
    // The font present value is visited from version 246 on, and the font follows when it is not
    // zero. A fixture writes 0 here, so it has no cell font.
    if (x.From(246) && x.I32("cell font present")) LayoutFont(x, "cell font");
    if (x.From(317) && x.I32("header font present")) LayoutFont(x, "header font");
    if (x.From(325)) x.I32("size");
}

inline void LayoutCell(LayoutVisitor& x) {
    LayoutScope s(x, "supervision cell");
    x.I32("kind");
    x.F64("base height", 1.0);
    const int n = x.Count("items", 0, 18);
    for (int i = 0; i < n; ++i) {
        LayoutScope it(x, "item");
        x.I32("content");
        x.F64("relative size");
        x.I32("option");
        LayoutLogFont(x);
        x.I32("position");
    }
}

inline void LayoutZostava(LayoutVisitor& x) {
    LayoutCommon(x);
    x.Text("name");
    x.Text("short name");
    x.I32("print kind");
    x.U8("print flag");
    x.U8("reserved flag");
    x.U8("landscape");
    for (const char* p : {"fixed cell height", "fixed cell width", "cell height", "cell width", "header height",
                          "header width"})
        x.I32(p);
    {
        LayoutScope st(x, "card styles");
        const int n = x.Count("count", 0, 8);
        for (int i = 0; i < n; ++i) LayoutCardStyle(x);
    }
    for (const char* p : {"colour 1", "colour 2", "lesson line width", "border line width", "pages across",
                          "pages down", "cell type", "sheet mode"})
        x.I32(p, 1);
    x.U8("hide empty rows");
    x.U8("hide empty columns");
    for (const char* p : {"extra columns", "extra rows"}) {
        LayoutScope e(x, p);
        const int n = x.Count("count", 0, 5);
        for (int i = 0; i < n; ++i) LayoutExtraItem(x);
    }
    // Both texts were already stored after the common part, and here they are stored once more;
    // leaving this pair out would misplace the tables that follow.
    x.Text("name again");
    x.Text("short name again");
    for (const char* p : {"column tables", "row tables", "page tables"}) {
        LayoutScope t(x, p);
        const int n = x.Count("count", 0, 4);
        for (int i = 0; i < n; ++i) x.I32("table type");
    }
    if (x.From(229)) LayoutCell(x);
    if (x.From(236)) x.U8("page header prefix", 1);
    if (x.From(238)) x.I32("colour left only");
    if (x.From(241)) x.I32("day line width", 1);
    if (x.From(289)) x.U8("vertical day names");
    if (x.From(306)) x.I32("colour left only triangle"), x.U8("placement option");
    if (x.From(315)) {
        for (int i = 0; i < 5; ++i) LayoutColorRect(x);
        x.I32("print in colour");
        x.I32("line colour");
        x.U8("print logo");
        x.Text("font");
    }
    if (x.From(324)) x.I32("teacher name format");
}

// Versions up to 220 have 4 lists, 221 to 270 have 5 and later ones 6. The comparison is on a
// plain number, so this function notes no gates for its borders.
inline int LayoutSelectionLists(int v) { return v <= 220 ? 4 : v <= 270 ? 5 : 6; }
// No length is stored with these flags, so it has to come from the version: 10 bytes up to 325, 12
// up to 399, 13 up to 801 and 16 from 802.
inline int LayoutAdvisorFlags(int v) { return v < 326 ? 10 : v < 400 ? 12 : v < 802 ? 13 : 16; }

/// The whole document, header to closing magic.
inline void LayoutDocument(LayoutVisitor& x) {
    LayoutScope s(x, "document");
    // The result is ignored and the gates go by the number given to the constructor, so a walker
    // has to know the file's version before the pass begins.
    x.I32("format version", x.V());
    if (x.From(248)) x.Text("opening magic", "ZELQA");
    // Stored ahead of the times although its gate is the higher one. The statements follow the
    // order in the file, and sorting them by version number would break the layout.
    if (x.From(19)) x.I32("legacy subject names");
    if (x.From(2)) x.Time("created"), x.Span("editing"), x.Time("saved");
    LayoutRok(x);
    if (x.From(3))
        for (int i = 0; i < 5; ++i) x.I32("option word", i == 2 || i == 4 ? 1 : 0);
    if (x.From(4))
        for (int i = 0; i < 4; ++i) x.I32("option word", i == 1 ? 6 : i == 3 ? 20 : 0);
    if (x.From(11)) x.I32("legacy A");
    if (x.From(30)) x.Text("legacy text");
    if (x.From(41)) x.I32("legacy B");
    if (x.From(60)) x.I32("legacy C");
    // Comes after the value gated at 60, so a version 50 file goes from legacy B straight to this
    // one.
    if (x.From(48)) x.I32("legacy D", 1);
    if (x.From(50)) x.I32("option word 10", 1);
    if (x.From(53)) LayoutCardPrint(x);
    if (x.From(60)) x.I32("reserved");
    if (x.From(63)) LayoutFeedback(x);
    if (x.From(104))
        for (int l = 0; l < LayoutSelectionLists(x.V()); ++l) {
            LayoutScope sl(x, "selection list " + std::to_string(l));
            const int n = x.Count("count", 0, 2);
            for (int i = 0; i < n; ++i) LayoutSelection(x);
        }
    if (x.From(108)) x.I32("view option");
    // Version 200 is an exception inside the range: it lacks this record, while 199 and 201 have
    // it.
    if (x.From(123) && x.V() != 200) LayoutSettings(x);
    if (x.From(223)) {
        LayoutScope r(x, "print reports");
        const int n = x.Count("count", 0, 100);
        for (int i = 0; i < n; ++i) {
            LayoutScope one(x, "report " + std::to_string(i));
            LayoutZostava(x);
        }
    }
    if (x.From(255)) {
        const int n = x.Count("password length", 0, 1);
        // Called with the length just visited, and so with 0 when there is no password; a
        // visitor's Bytes has to accept an empty run.
        x.Bytes("password", n);
    }
    if (x.From(269)) x.Text("type choice 1"), x.Text("type choice 2"), x.Text("extra text 1");
    if (x.From(294)) x.Text("print footer");
    if (x.From(295)) x.Text("extra text 3");
    if (x.From(300)) x.Text("saved by");
    if (x.From(314)) {
        LayoutScope q(x, "questionnaire answers");
        const int n = x.Count("count", 1, 8);
        for (int i = 0; i < n; ++i) x.I32("item id", 8000), x.I32("answer", 1);
    }
    if (x.From(316)) x.Bytes("advisor flags", LayoutAdvisorFlags(x.V()));
    if (x.From(318)) {
        x.Text("created stamp");
        x.Text("saved stamp");
        x.Text("usage counters", "1|2|3|");
        x.Text("saver's usage counters");
    }
    if (x.From(402)) x.I32("shell value");
    // Has to remain the last visit, as a field placed after it would lie beyond the document's
    // closing word. It shares gate 248 with the opening magic, so older files have neither.
    if (x.From(248)) x.Text("closing magic", "ZELQA_END");
}

}  // namespace doclayout
