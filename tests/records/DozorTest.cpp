// Supervision duties and the duty generator's weights: the year's duty operations, the
// archive form with its version gates and its place in the year, JSON, the exchange row,
// durations and how well a teacher suits a duty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordSchool.h"
#include "core/JSONNode.h"
#include "model/DbFields.h"
#include "model/CPeriod.h"
#include "model/DbColumnContext.h"
#include "platform/CArchive.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CDozoryKriteria.h"
#include "records/CVolno.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A duty's archive bytes of a version, as such a file holds them.
Bytes DozorBytes(int v, std::int32_t nWeek, std::int32_t nDay, std::int32_t nIndex, bool bBreak, std::int32_t nRoom,
                 std::int32_t nTeacher, bool bLocked, std::int32_t nNumber, std::int32_t nTerm) {
    CArchive ar;
    if (v >= 299) ar << nWeek;
    ar << nDay << nIndex << static_cast<std::uint8_t>(bBreak ? 1 : 0) << nRoom << nTeacher;
    if (v >= 114) ar << static_cast<std::uint8_t>(bLocked ? 1 : 0);
    if (v >= 122) ar << nNumber;
    if (v >= 309) ar << nTerm;
    return ar.GetBuffer();
}

/// Keys of the exchange database: "K" and the record id.
struct DozorKeys : IDbColumnContext {
    std::string GetObjectKeyText(const CRokObject&, int) const override { return {}; }
    bool SetObjectKeyText(CRokObject&, int, const std::string&) override { return false; }
    std::string GetCustomFieldName(int) const override { return {}; }
    std::string GetKeyOf(const CRokObject* p, int nKind) const override {
        return std::to_string(nKind) + ":" + std::to_string(p->GetRecordId());
    }
    int GetDayNumberBase() const override { return 1; }
};

/// Sets a period's (or break's) own bell times.
void SetTimes(CRok& rok, int nNumber, bool bBreak, CBellTime t) {
    CPeriod* p = rok.FindPeriod(nNumber, bBreak);
    if (!p) {
        p = new CPeriod;
        p->m_nNumber = nNumber;
        p->m_bBreak = bBreak;
        rok.AddPeriod(p);
    }
    p->m_time = t;
}

}  // namespace

TEST(DozorYear, CountsFindsAndCollectsDuties) {
    RecordSchool s;
    s.rok.SetDozorCount(s.r1, -1, -1, 0, 2, true, 3);
    s.rok.SetDozorCount(s.lab, -1, -1, 0, 2, true, 1);
    ASSERT_EQ(s.rok.m_lstDozory.GetCount(), 4);
    CDozor* first = s.rok.m_lstDozory.GetAt(0);
    EXPECT_EQ(s.rok.FindOrAddDozor(s.r1, -1, -1, 0, 2, true), first);
    first->m_pUcitel = s.smith;
    s.rok.m_lstDozory.GetAt(2)->m_pUcitel = s.jones;
    s.rok.SetDozorCount(s.r1, -1, -1, 0, 2, true, 1);  // surplus goes from the end
    ASSERT_EQ(s.rok.m_lstDozory.GetCount(), 2);
    EXPECT_EQ(s.rok.m_lstDozory.GetAt(0), first);
    EXPECT_EQ(s.rok.m_lstDozory.GetAt(1)->m_pUcebna, s.lab);

    CDozor* made = s.rok.FindOrAddDozor(s.r1, 0, -1, 1, 3, false);
    EXPECT_EQ(s.rok.m_lstDozory.GetCount(), 3);
    EXPECT_EQ(made->m_pUcitel, nullptr);
    EXPECT_FALSE(made->m_bBreak);

    EXPECT_EQ(s.rok.FindDozor(s.smith, 1, 0, 0, 2, true), first);  // -1 of the duty matches any
    EXPECT_EQ(s.rok.FindDozor(s.smith, -1, -1, 0, 2, false), nullptr);
    EXPECT_EQ(s.rok.FindDozor(s.jones, -1, -1, 0, 2, true), nullptr);
    CObList found;
    EXPECT_TRUE(s.rok.CollectDozorFor(s.r1, -1, -1, -1, 3, -1, found));
    EXPECT_EQ(found.GetCount(), 1);
    EXPECT_FALSE(s.rok.CollectDozorFor(s.r1, 1, -1, 1, 3, 0, found));  // term 1, the duty is in term 0
    EXPECT_TRUE(s.rok.CollectDozorFor(s.smith, -1, -1, 0, 2, 1, found));
    EXPECT_TRUE(s.rok.HasSupervisedUcebna());

    // Deleting a room or a teacher leaves the duties without them.
    s.rok.DeleteUcebna(s.lab);
    EXPECT_EQ(s.rok.m_lstDozory.GetAt(1)->m_pUcebna, nullptr);
    s.rok.DeleteUcitel(s.smith);
    EXPECT_EQ(first->m_pUcitel, nullptr);
}

TEST(DozorArchive, VersionGatesAndIndexRules) {
    struct Case {
        int v;
        int nWeeks;
        int nTerms;
        std::int32_t nWeek, nTerm;
        int nExpectWeek, nExpectTerm;
        bool bExpectLocked;
        int nExpectNumber;
    };
    const Case cases[] = {
        {113, 5, 2, 3, 1, -1, -1, false, -1},
        {114, 5, 2, 3, 1, -1, -1, true, -1},
        {122, 5, 2, 3, 1, -1, -1, true, 6},
        {298, 5, 2, 3, 1, -1, -1, true, 6},
        {299, 5, 2, 3, 1, 3, -1, true, 6},
        {299, 5, 2, 5, 1, -1, -1, true, 6},   // week 5 of 5 weeks
        {299, 1, 2, 0, 1, -1, -1, true, 6},   // one week: every week
        {309, 5, 2, 3, 1, 3, 1, true, 6},
        {309, 5, 2, 3, 2, 3, -1, true, 6},    // term 2 of 2 terms
        {309, 5, 1, 3, 0, 3, -1, true, 6},    // one term: every term
        {309, 5, 2, 3, -7, 3, -1, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        RecordSchool s;
        ASSERT_TRUE(s.rok.SetObdobieCounts(c.nTerms, c.nWeeks, 5));
        s.doc.m_nVersion = c.v;
        CArchive in(DozorBytes(c.v, c.nWeek, 2, 4, false, s.r2->m_nRecordId, 999, true, 6, c.nTerm));
        CDozor d;
        d.AttachOwner(&s.rok);
        d.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(d.m_nWeek, c.nExpectWeek);
        EXPECT_EQ(d.m_nTerm, c.nExpectTerm);
        EXPECT_EQ(d.m_nDay, 2);
        EXPECT_EQ(d.m_nIndex, 4);
        EXPECT_FALSE(d.m_bBreak);
        EXPECT_EQ(d.m_pUcebna, s.r2);
        EXPECT_EQ(d.m_pUcitel, nullptr);  // unknown teacher id
        EXPECT_EQ(d.m_bLocked, c.bExpectLocked);
        EXPECT_EQ(d.m_nNumber, c.nExpectNumber);
    }
}

TEST(DozorArchive, DutiesAndWeightsTravelWithTheYear) {
    RecordSchool s;
    ASSERT_TRUE(s.rok.SetObdobieCounts(2, 3, 5));
    CDozor* a = s.rok.FindOrAddDozor(s.r1, 1, 2, 3, 4, true);
    a->m_pUcitel = s.jones;
    a->m_bLocked = true;
    CDozor* b = s.rok.FindOrAddDozor(s.lab, -1, -1, 0, 1, false);
    s.rok.m_pDozoryKriteria->m_aWeights[13] = 7.5;
    CArchive out;
    s.rok.Serialize(out);
    EXPECT_EQ(a->m_nNumber, 0);  // numbered by position when stored
    EXPECT_EQ(b->m_nNumber, 1);

    CTestDocument doc;
    CRok copy(&doc);
    CArchive in(out.GetBuffer());
    copy.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_EQ(copy.m_lstDozory.GetCount(), 2);
    const CDozor* ca = copy.m_lstDozory.GetAt(0);
    EXPECT_EQ(ca->m_nTerm, 1);
    EXPECT_EQ(ca->m_nWeek, 2);
    EXPECT_EQ(ca->m_nDay, 3);
    EXPECT_EQ(ca->m_nIndex, 4);
    EXPECT_TRUE(ca->m_bBreak);
    EXPECT_TRUE(ca->m_bLocked);
    EXPECT_EQ(ca->m_pUcitel, copy.m_lstUcitelia.FindById(s.jones->m_nRecordId));
    EXPECT_EQ(ca->m_pUcebna, copy.m_lstUcebne.FindById(s.r1->m_nRecordId));
    EXPECT_EQ(copy.m_lstDozory.GetAt(1)->m_nNumber, 1);
    EXPECT_DOUBLE_EQ(copy.m_pDozoryKriteria->m_aWeights[13], 7.5);
    EXPECT_DOUBLE_EQ(copy.m_pDozoryKriteria->m_aWeights[8], -100000.0);
}

TEST(DozorArchive, DutiesStandAfterTheLessonsAndTheWeightsAfterTheDuties) {
    // A year whose lists before the duties are empty: the duty list and then the 14 weights
    // follow the lesson count, and the students' counts come next.
    CTestDocument doc;
    CRok rok(&doc);
    CArchive empty;
    rok.Serialize(empty);
    auto* pDozor = new CDozor(&rok);
    pDozor->m_nDay = 1;
    rok.m_lstDozory.Add(pDozor);
    CArchive one;
    rok.Serialize(one);
    const Bytes& a = empty.GetBuffer();
    const Bytes& b = one.GetBuffer();
    const std::size_t nDutyBytes = 4 + 4 + 4 + 1 + 4 + 4 + 1 + 4 + 4;
    ASSERT_EQ(b.size(), a.size() + nDutyBytes);
    // The year ends with: duty count, duties, 14 weights, then 6 counts (students, requests,
    // course groups, seminars, both relation lists), then the year's own parts: "PUXY", the
    // part count, the views part (tag, length, both view lists, the current view) and the draft
    // table part (tag, length, count, 9 bytes per group).
    CArchive views;
    rok.m_lstPohlady.Serialize(views, &rok);
    rok.m_lstPohladySeminar.Serialize(views, &rok);
    const std::size_t nOwnParts =
        4 + 4 + (8 + views.GetBuffer().size() + 4) + (8 + 4 + 9 * static_cast<std::size_t>(rok.m_lstZlava.GetCount()));
    const std::size_t nTail = 112 + 6 * 4 + nOwnParts;
    const std::size_t nCountAt = a.size() - nTail - 4;
    EXPECT_EQ(a[nCountAt], 0);
    EXPECT_EQ(b[nCountAt], 1);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(nCountAt), b.begin()));
    EXPECT_TRUE(std::equal(a.end() - static_cast<std::ptrdiff_t>(nTail), a.end(),
                           b.end() - static_cast<std::ptrdiff_t>(nTail)));

}

TEST(DozorJson, FormAndBreakOrPeriod) {
    RecordSchool s;
    CDozor d(&s.rok);
    d.m_pUcebna = s.r2;
    d.m_pUcitel = s.smith;
    d.m_nDay = 2;
    d.m_nIndex = 3;
    d.m_bBreak = true;
    d.m_nWeek = -1;
    d.m_nTerm = 0;
    d.m_bLocked = true;
    JSONNode node;
    node.MakeObject();
    d.ExchangeJson(node, true);
    EXPECT_EQ(node.FindChild("classroomid")->GetInt(), s.r2->m_nRecordId);
    EXPECT_EQ(node.FindChild("teacherid")->GetInt(), s.smith->m_nRecordId);
    EXPECT_EQ(node.FindChild("week")->GetKind(), JSONNode::String);
    EXPECT_EQ(node.FindChild("week")->GetValueText(), "");
    EXPECT_EQ(node.FindChild("term")->GetInt(), 0);
    EXPECT_EQ(node.FindChild("break")->GetInt(), 3);
    EXPECT_EQ(node.FindChild("period")->GetValueText(), "");
    EXPECT_EQ(node.FindChild("name"), nullptr);  // no common record members

    CDozor back(&s.rok);
    back.ExchangeJson(node, false);
    EXPECT_EQ(back.m_pUcebna, s.r2);
    EXPECT_EQ(back.m_pUcitel, s.smith);
    EXPECT_EQ(back.m_nDay, 2);
    EXPECT_EQ(back.m_nWeek, -1);
    EXPECT_EQ(back.m_nTerm, 0);
    EXPECT_TRUE(back.m_bBreak);
    EXPECT_EQ(back.m_nIndex, 3);
    EXPECT_TRUE(back.m_bLocked);

    struct Case {
        const char* pszPeriod;  // null: no member
        int nBreak;
        bool bExpectBreak;
        int nExpectIndex;
    };
    const Case cases[] = {{"", 2, true, 2}, {"5", 2, false, 5}, {nullptr, 4, true, 4}};
    for (const Case& c : cases) {
        JSONNode n;
        n.MakeObject();
        if (c.pszPeriod) n.AddMemberNew("period", JSONNode::String)->SetString(c.pszPeriod);
        n.AddMemberNew("break", JSONNode::Integer)->SetInt(c.nBreak);
        CDozor r(&s.rok);
        r.ExchangeJson(n, false);
        EXPECT_EQ(r.m_bBreak, c.bExpectBreak);
        EXPECT_EQ(r.m_nIndex, c.nExpectIndex);
    }
}

TEST(DozorExchange, RowColumns) {
    RecordSchool s;
    ASSERT_TRUE(s.rok.SetObdobieCounts(2, 4, 5));
    DozorKeys keys;
    CDozor d(&s.rok);
    d.m_pUcebna = s.r1;
    d.m_pUcitel = s.jones;
    d.m_nDay = 2;
    d.m_nIndex = 3;
    d.m_nWeek = 1;
    struct Case {
        bool bBreak;
        int nField;
        std::string expect;
    };
    const Case cases[] = {
        {true, DbFieldTeacherId, "1:" + std::to_string(s.jones->m_nRecordId)},
        {true, DbFieldClassroomId, "4:" + std::to_string(s.r1->m_nRecordId)},
        {true, DbFieldTerm, ""},
        {true, DbFieldWeek, "1"},
        {true, DbFieldDay, "3"},
        {true, DbFieldPeriod, ""},
        {true, DbFieldBreak, "3"},
        {false, DbFieldPeriod, "3"},
        {false, DbFieldBreak, ""},
        {true, DbFieldWeeks, "0100"},
        {true, DbFieldTerms, "11"},
        {true, DbFieldName, ""},
    };
    for (const Case& c : cases) {
        d.m_bBreak = c.bBreak;
        EXPECT_EQ(d.GetDbColumnValue(c.nField, &keys), c.expect) << c.nField;
    }
}

TEST(DozorQueries, BreakNameAndDuration) {
    RecordSchool s;
    CDozor loose;
    EXPECT_EQ(loose.GetBreakName(), "???");
    EXPECT_EQ(loose.GetDurationMinutes(), 10);

    SetTimes(s.rok, 2, false, {8, 0, 8, 45});
    SetTimes(s.rok, 3, false, {9, 5, 9, 50});
    CDozor brk(&s.rok);
    brk.m_nIndex = 3;
    EXPECT_EQ(brk.GetDurationMinutes(), 20);  // from the end of period 2 to the start of period 3
    EXPECT_EQ(brk.GetBreakName(), "2/3");
    SetTimes(s.rok, 3, true, {8, 45, 9, 0});  // a break entry of its own wins
    EXPECT_EQ(brk.GetDurationMinutes(), 15);
    CDozor period(&s.rok);
    period.m_bBreak = false;
    period.m_nIndex = 2;
    EXPECT_EQ(period.GetDurationMinutes(), 45);
    EXPECT_EQ(period.GetBreakName(), "2");
    period.m_nIndex = 20;  // no such period
    EXPECT_EQ(period.GetDurationMinutes(), 10);
    CDozor noPeriodBefore(&s.rok);
    noPeriodBefore.m_nIndex = 1;  // period 0 is switched off
    EXPECT_EQ(noPeriodBefore.GetDurationMinutes(), 10);

    s.rok.FindOrAddDozor(s.r1, -1, -1, 0, 3, true)->m_pUcitel = s.smith;
    s.rok.FindOrAddDozor(s.r2, -1, -1, 1, 2, false)->m_pUcitel = s.smith;
    int nCount = 0;
    int nMinutes = 0;
    s.smith->GetDozorStats(nCount, nMinutes);
    EXPECT_EQ(nCount, 2);
    EXPECT_EQ(nMinutes, 15 + 45);
    EXPECT_EQ(s.smith->GetDozorStatText(0), "2");
    s.smith->m_nMaxDozorovPocet = 4;
    EXPECT_EQ(s.smith->GetDozorStatText(0), "2/#3001 4");
    EXPECT_EQ(s.jones->GetDozorStatText(1), "");
}

TEST(DozorQueries, HowWellATeacherSuitsADuty) {
    RecordSchool s;
    s.r1->m_lstNearby.AddTail(s.r2);
    CDozor* duty = s.rok.FindOrAddDozor(s.r1, -1, -1, 0, 3, true);  // Monday, break before period 3
    CHodina* before = s.AddLesson(s.math, {RecordSchool::Group(s.a, 0, 0)}, s.smith, 1, 1, {s.r1});
    CHodina* after = s.AddLesson(s.physics, {RecordSchool::Group(s.b, 0, 0)}, s.smith, 1, 1, {s.lab});
    RecordSchool::Place(before, 0, 0, 2, s.r1);
    RecordSchool::Place(after, 0, 0, 3, s.lab);
    int nBefore = -1, nAfter = -1;
    bool bBusy = true;
    // In the duty's room before the break, elsewhere after it; the lesson ends at the break.
    EXPECT_EQ(duty->GetUcitelScore(s.smith, nBefore, nAfter, bBusy), 99 + 24 + 10 + 200 + 1);
    EXPECT_EQ(nBefore, 2);
    EXPECT_EQ(nAfter, 1);
    EXPECT_FALSE(bBusy);
    // A teacher with nothing around the break.
    EXPECT_EQ(duty->GetUcitelScore(s.jones, nBefore, nAfter, bBusy), 100);
    EXPECT_EQ(nBefore + nAfter, 0);

    // A two-period lesson runs across the break: no extra point; the nearby room counts as 2.
    RecordSchool t;
    t.r1->m_lstNearby.AddTail(t.r2);
    CDozor* d2 = t.rok.FindOrAddDozor(t.r1, -1, -1, 0, 3, true);
    CHodina* longer = t.AddLesson(t.math, {RecordSchool::Group(t.a, 0, 0)}, t.smith, 1, 2, {t.r2});
    RecordSchool::Place(longer, 0, 0, 2, t.r2);
    EXPECT_EQ(d2->GetUcitelScore(t.smith, nBefore, nAfter, bBusy), 99 + 24 + 20 + 200);

    // Two duties of one teacher at the same break make each other busy.
    CDozor* other = s.rok.FindOrAddDozor(s.r2, -1, -1, 0, 3, true);
    other->m_pUcitel = s.jones;
    duty->m_pUcitel = s.jones;
    EXPECT_EQ(duty->GetUcitelScore(s.jones, nBefore, nAfter, bBusy), -1000);
    EXPECT_TRUE(bBusy);
    EXPECT_EQ(other->RateTeacher(s.jones, nBefore, nAfter, bBusy), -1000);

    // A period duty: busy while teaching then; not available when time off is 0 there.
    CDozor* periodDuty = s.rok.FindOrAddDozor(s.r1, -1, -1, 0, 2, false);
    EXPECT_EQ(periodDuty->GetUcitelScore(s.smith, nBefore, nAfter, bBusy), -1000);
    EXPECT_TRUE(bBusy);
    CDozor* free = s.rok.FindOrAddDozor(s.r1, -1, -1, 1, 5, false);
    EXPECT_GT(free->GetUcitelScore(s.jones, nBefore, nAfter, bBusy), 0);
    s.jones->m_pVolno->AccessCellsAt(-1, -1, 1, 5, nullptr, CVolno::OpSet(kVolnoUnavailable));
    EXPECT_EQ(free->GetUcitelScore(s.jones, nBefore, nAfter, bBusy), -1000);
    EXPECT_TRUE(bBusy);
    // A break duty needs the period after it, or else the one before.
    CDozor* freeBreak = s.rok.FindOrAddDozor(s.r1, -1, -1, 1, 5, true);
    EXPECT_GT(freeBreak->GetUcitelScore(s.jones, nBefore, nAfter, bBusy), 0);
    s.jones->m_pVolno->AccessCellsAt(-1, -1, 1, 4, nullptr, CVolno::OpSet(kVolnoUnavailable));
    EXPECT_EQ(freeBreak->GetUcitelScore(s.jones, nBefore, nAfter, bBusy), -1000);
}

TEST(DozoryKriteria, DefaultsCaptionsAndArchive) {
    CDozoryKriteria k;
    const double defaults[] = {-500, -500, 10, 10, 100, 10, 50, 50, -100000, -200, -50, -50, 0, 5};
    for (int i = 0; i < CDozoryKriteria::kCount; ++i) {
        EXPECT_DOUBLE_EQ(k.m_aWeights[static_cast<std::size_t>(i)], defaults[i]);
        EXPECT_EQ(k.m_aCaptions[static_cast<std::size_t>(i)], "#" + std::to_string(3207 + i));
    }
    k.m_aWeights[2] = 0.25;
    CArchive out;
    k.Serialize(out);
    EXPECT_EQ(out.GetBuffer().size(), 14u * 8u);
    CDozoryKriteria back;
    back.SetDefaults();
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_DOUBLE_EQ(back.m_aWeights[2], 0.25);
    back.SetDefaults();
    EXPECT_DOUBLE_EQ(back.m_aWeights[2], 10.0);
}
