// The undo history of the substitution data: each kind of planner edit is taken back and done
// again exactly (the stored data compared byte for byte), records survive a reason added after
// the step, and the history starts again where a step could no longer name its records.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SuplFixture.h"
#include "platform/MessageBox.h"
#include "records/CVolno.h"

using namespace suplfix;

namespace {

/// The stored form of the data without the days' changed marks (undo marks the days it
/// changes for publishing; everything else must come back as it was).
std::vector<std::uint8_t> HistoryBytes(CSuplDoc& doc) {
    // The marks leave the document just for the save and are put back after it, so comparing two
    // states does not disturb what a later checkpoint or undo finds. That is why the document
    // comes in as a non-const reference.
    std::vector<int> changed;
    for (CDenInfo& d : doc.m_calendar) {
        changed.push_back(d.m_nChanged);
        d.m_nChanged = 0;
    }
    std::vector<std::uint8_t> out = doc.SaveToBytes();
    // The marks go back by position, which relies on the save leaving the number and order of the
    // calendar's days as they were.
    for (std::size_t i = 0; i < changed.size(); ++i) doc.m_calendar[i].m_nChanged = changed[i];
    return out;
}

// Gives the day's first lesson record, or its first duty record when bDuty is set, in the order of
// the day's list; nullptr when there is none. The pointer stays owned by the document, and the
// tests fetch it anew after an undo or redo instead of holding on to it across the step.
CRurazuriziAbstract* FirstRecord(CSuplDoc& doc, int nDay, bool bDuty) {
    for (const auto& r : doc.m_records.Day(nDay))
        if (r->IsDuty() == bDuty) return r.get();
    return nullptr;
}

/// Every record names an absence of the document (or none) and the document's own teachers.
bool RecordsPointIntoTheDocument(const CSuplDoc& doc) {
    // Objects are compared by address and not by name, so a record still pointing at an
    // equal-looking teacher or absence from before a restore fails the check. Null pointers pass,
    // since a record may have no absence and no substitute yet.
    for (int d = 0; d < kSuplDayCount; ++d)
        for (const auto& r : doc.m_records.Day(d)) {
            if (r->m_pAbsence && std::none_of(doc.m_absences.begin(), doc.m_absences.end(),
                                              [&](const auto& a) { return a.get() == r->m_pAbsence; }))
                return false;
            if (r->m_pSubstitute && std::none_of(doc.m_teachers.begin(), doc.m_teachers.end(),
                                                 [&](const auto& t) { return t.get() == r->m_pSubstitute; }))
                return false;
        }
    return true;
}

// Runs one table of edits through the same cycle: fresh year, base state, edit, one checkpoint,
// undo, redo, store and read back. A new kind of edit needs just a new row, as long as it changes
// something that the stored bytes show.
TEST(SuplHistory, EachPlannerEditIsTakenBackAndDoneAgain) {
    struct SEdit {
        const char* pszName;
        std::function<void(SuplYear&)> apply;
        std::function<void(SuplYear&)> prepare = {};  ///< before the history starts
    };
    // Finds the first type with the move flag, or null. It takes the year as an argument because
    // every row runs on a document of its own, so a pointer found once could not serve the others.
    const auto moveType = [](SuplYear& y) {
        for (const auto& t : y.doc.m_types)
            if (t->m_nMove) return t.get();
        // The cast gives both returns the same type; a bare nullptr would make the lambda's return
        // type impossible to deduce.
        return static_cast<CTypSuplovania*>(nullptr);
    };
    // Many rows write straight into the document's members without calling a method of it, so the
    // checkpoint has to find the change in the data itself; nothing announces it.
    const std::vector<SEdit> edits = {
        {"a teacher's absence", [](SuplYear& y) { y.Absent("T2", kMonday); }},
        {"a class away", [](SuplYear& y) { y.ClassAbsent("2A", kMonday); }},
        {"a substitute chosen",
         [](SuplYear& y) {
             CRurazuriziAbstract* r = FirstRecord(y.doc, kMonday, false);
             y.doc.SetSubstitute(r, y.T("T3"));
             r->m_pType = y.doc.m_types.front().get();
             r->m_strNote = "room 12";
         }},
        {"a cancellation",
         [](SuplYear& y) {
             CRurazuriziAbstract* r = FirstRecord(y.doc, kMonday, false);
             r->m_nCancelled = 1;
             r->UpdateState();
         }},
        {"a move with a record of its own",
         [](SuplYear& y) {
             FirstRecord(y.doc, kMonday, false)->m_nCancelled = 1;
             // Card 2 is T3's single lesson in 1A at period 6. The new record places it at period
             // 3, inside T1's double lesson, and names no absence, so this row also covers records
             // whose absence pointer is null.
             CRurazuriziSKartou* p = y.doc.m_records.NewCardRecord(kMonday, 2, 0, 3, nullptr);
             y.doc.SetSubstitute(p, y.T("T3"));
         }},
        {"a duty covered", [](SuplYear& y) { y.doc.SetSubstitute(FirstRecord(y.doc, kMonday, true), y.T("T2")); }},
        {"a record removed",
         [](SuplYear& y) { y.doc.RemoveSubstitution(kMonday, FirstRecord(y.doc, kMonday, false)); }},
        {"the absence removed", [](SuplYear& y) { y.doc.RemoveAbsence(y.doc.m_absences.front().get()); }},
        {"the day's note", [](SuplYear& y) { y.doc.m_dayNotes[kMonday] = "Trip of 2A"; }},
        {"a holiday", [](SuplYear& y) { y.doc.m_calendar[kMonday + 1].m_nHoliday = 1; }},
        {"a reason renamed",
         [](SuplYear& y) {
             y.doc.m_absences.front()->m_pDovod->m_strName = "Course";
             y.doc.m_absences.front()->m_pDovod->m_strShortName = "C";
             y.doc.RebuildPrintColumnTables();  // as the planner does after an edit
         }},
        {"a type renamed",
         [](SuplYear& y) {
             y.doc.m_types.front()->m_strName = "Paid";
             y.doc.RebuildPrintColumnTables();
         }},
        {"the absence's reason removed",
         [](SuplYear& y) {
             // The reason is remembered first because the loop clears the very pointer it was read
             // from. The absences let go of it before the erase destroys the object; the other way
             // round they would be left with dangling pointers.
             CDovodChybania* p = y.doc.m_absences.front()->m_pDovod;
             for (auto& a : y.doc.m_absences)
                 if (a->m_pDovod == p) a->m_pDovod = nullptr;
             std::erase_if(y.doc.m_reasons, [p](const auto& q) { return q.get() == p; });
             y.doc.RebuildPrintColumnTables();
         }},
        {"a record's type removed",
         [moveType](SuplYear& y) {
             CTypSuplovania* p = moveType(y);
             // A type may be used on any day, so the whole calendar is searched and released
             // before the type is destroyed.
             for (int d = 0; d < kSuplDayCount; ++d)
                 for (auto& r : y.doc.m_records.Day(d))
                     if (r->m_pType == p) r->m_pType = nullptr;
             std::erase_if(y.doc.m_types, [p](const auto& q) { return q.get() == p; });
             y.doc.RebuildPrintColumnTables();
         },
         [moveType](SuplYear& y) { FirstRecord(y.doc, kMonday, false)->m_pType = moveType(y); }},
        {"the reasons reordered",
         [](SuplYear& y) {
             // The swap exchanges the owning pointers and leaves the objects where they are, so
             // the absence still names its reason, which moves from the last place to the first.
             // The order of the list is all that changes.
             std::swap(y.doc.m_reasons.front(), y.doc.m_reasons.back());
             y.doc.RebuildPrintColumnTables();
         }},
        {"the teachers reordered", [](SuplYear& y) { std::swap(y.doc.m_teachers.front(), y.doc.m_teachers.back()); },
         [](SuplYear& y) { y.doc.SetSubstitute(FirstRecord(y.doc, kMonday, false), y.T("T3")); }},
        {"a teacher who may not substitute and a subject not merged",
         [](SuplYear& y) {
             y.T("T3")->m_nMaySubstitute = 0;
             // The preparation of this row gives T2 the name "Tee" beforehand; without it there
             // might be nothing to clear and nothing for the undo to bring back.
             y.T("T2")->m_strAltName.clear();
             y.doc.m_subjects.front()->m_nMergeAllowed = 0;
         },
         [](SuplYear& y) { y.T("T2")->m_strAltName = "Tee"; }},
        {"the settings",
         [](SuplYear& y) {
             // Many separate values change before the one checkpoint, so a single undo has to
             // bring all of them back together.
             y.doc.m_criteriaSettings[0] = 120;
             y.doc.ApplyCriteriaWeights();
             y.doc.m_schoolDays[5] = 1;
             y.doc.m_nLandscape = 1;
             y.doc.m_nLineWidth = 4;
             y.doc.m_nPrintDate = 0;
             y.doc.m_strPrintLabel = "Free";
             y.doc.m_nSchoolYear = 11;
             y.doc.m_nDocumentId = 77;
         }},
        {"the print settings",
         [](SuplYear& y) {
             // Table 0, second column. Its end is moved relative to the present value, so it
             // differs from the base whatever the default is.
             CTlacStlpec& c = y.doc.m_printColumns.m_columns[0][1];
             c.m_nEnd += 5;
             c.m_strTitle = "Who";
             c.m_nAlign = 8;
             y.doc.m_printGrids[0].m_nPrint = 0;
             y.doc.m_printReports.front()->m_bListClasses = true;
             y.doc.m_printReports.front()->m_strHeadingTeachers = "Away:";
         }},
        {"a timetable version added",
         [](SuplYear& y) {
             auto v = std::make_unique<CSuplPuxvrh>(&y.doc);
             v->m_strName = "v1";
             // Days 3 to 99 lie between the starts of the fixture's two versions, 0 and 100. The
             // file name is made from 1001, while the fixture used 1000 and 1100, so the stored
             // timetables do not overwrite each other.
             v->m_nStartDay = kMonday;
             v->m_nLastDay = 99;
             v->m_strFileName = CSuplPuxvrh::MakeFileName(1001, "school.pux");
             v->AdoptDocument(MakeTimetable(5));
             v->SaveDocument();
             std::string error;
             // A failed ASSERT here leaves just this lambda; the loop below would still go on to
             // its checkpoint and comparisons.
             ASSERT_TRUE(y.doc.ApplyTimetableVersion(std::move(v), error)) << error;
         },
         [](SuplYear& y) { y.doc.SetSubstitute(FirstRecord(y.doc, kMonday, false), y.T("T3")); }},
        {"the first timetable version removed",
         [](SuplYear& y) {
             CSuplPuxvrh* p = y.doc.m_versions.m_versions.front().get();
             // The end is read while the version is still in the list, as p is not to be used
             // after the removal. The days it covered then lose their records and are built again.
             const int nEnd = y.doc.m_versions.GetVersionEnd(p);
             y.doc.m_versions.RemoveVersion(p, true);
             y.doc.DeleteSubstitutions(0, nEnd);
             for (int d = 0; d < nEnd; ++d) y.doc.RebuildDayRecords(d);
         },
         [](SuplYear& y) { y.doc.SetSubstitute(FirstRecord(y.doc, kMonday, false), y.T("T3")); }},
    };
    // Every edit gets its own year and folder, so no row depends on what an earlier one left
    // behind.
    for (const SEdit& edit : edits) {
        SCOPED_TRACE(edit.pszName);
        SuplYear y;
        y.doc.m_nCurrentDay = kMonday;
        y.Absent("T1", kMonday);
        // Several edits use the first lesson or duty record without a null check, so both must
        // exist before any edit runs.
        ASSERT_NE(FirstRecord(y.doc, kMonday, false), nullptr);
        ASSERT_NE(FirstRecord(y.doc, kMonday, true), nullptr);
        // A second reason, the absence's.
        y.doc.m_reasons.push_back(std::make_unique<CDovodChybania>());
        y.doc.m_reasons.back()->m_strName = "Training";
        y.doc.RebuildPrintColumnTables();
        // The absence uses the last reason of the list, so the rows that remove or reorder reasons
        // touch one that is in use.
        y.doc.m_absences.front()->m_pDovod = y.doc.m_reasons.back().get();
        if (edit.prepare) edit.prepare(y);
        // Whatever was done up to here, the row's preparation included, becomes the base state and
        // cannot be undone.
        y.doc.m_history.Reset();
        const std::vector<std::uint8_t> before = HistoryBytes(y.doc);
        edit.apply(y);
        y.doc.m_history.Checkpoint();
        const std::vector<std::uint8_t> after = HistoryBytes(y.doc);
        // This guards against a row that does nothing, but it proves just that some value changed.
        // In a row that sets several, one that already had its new value goes unnoticed.
        ASSERT_NE(before, after);
        ASSERT_TRUE(y.doc.m_history.CanUndo());
        EXPECT_FALSE(y.doc.m_history.CanRedo());

        y.doc.m_calendar[kMonday].m_nChanged = 0;
        EXPECT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
        EXPECT_EQ(HistoryBytes(y.doc), before);
        EXPECT_TRUE(RecordsPointIntoTheDocument(y.doc));
        EXPECT_TRUE(std::any_of(y.doc.m_reasons.begin(), y.doc.m_reasons.end(),
                                [&](const auto& q) { return q.get() == y.doc.m_absences.front()->m_pDovod; }))
            << "the absence names a reason of the document";
        // One undo empties the list, so the edit made exactly one step, however many members it
        // wrote.
        EXPECT_FALSE(y.doc.m_history.CanUndo());
        EXPECT_TRUE(y.doc.m_history.CanRedo());

        EXPECT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepRestored);
        EXPECT_EQ(HistoryBytes(y.doc), after);
        EXPECT_TRUE(RecordsPointIntoTheDocument(y.doc));
        // A redo with nothing left must also leave the data alone: the bytes read back below are
        // saved after this call and still have to equal the edited state.
        EXPECT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepNothing);
        // The data as the history left them are stored and read back alike.
        std::string error;
        ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
        CSuplDoc again;
        again.m_folder = y.doc.m_folder;
        again.m_today = y.doc.m_today;
        // The second document is filled from bytes made in memory; for the file written above,
        // just the success of the save is checked.
        ASSERT_TRUE(again.LoadFromBytes(y.doc.SaveToBytes(), error)) << error;
        again.m_nCurrentDay = y.doc.m_nCurrentDay;  // opening shows today
        EXPECT_EQ(HistoryBytes(again), after);
    }
}

TEST(SuplHistory, TheStateOfARecordAndTheChangedDaysFollowTheStep) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.Absent("T1", kMonday);
    CRurazuriziAbstract* r = FirstRecord(y.doc, kMonday, false);
    // Evaluated before the history starts, so the base that the undo returns to holds a settled
    // state.
    y.doc.EvaluateRecord(*r);
    y.doc.m_history.Reset();
    y.doc.SetSubstitute(r, y.T("T2"));  // T2 teaches 2A at period 1 only: free at 3
    // The conflict is deliberately untrue. An undo or redo that evaluated the record afresh would
    // not arrive at it, so finding it again after the redo shows that state and warning come from
    // the step.
    r->m_nState = SuplConflict;
    r->m_strWarning = "*** T2 ***";
    y.doc.m_history.Checkpoint();
    // With all marks cleared, a mark found after the undo was set by the undo: Monday gets one,
    // Tuesday, where nothing differs, does not.
    for (CDenInfo& d : y.doc.m_calendar) d.m_nChanged = 0;
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    r = FirstRecord(y.doc, kMonday, false);
    EXPECT_EQ(r->m_pSubstitute, nullptr);
    EXPECT_EQ(r->m_nState, SuplOpen);
    EXPECT_TRUE(r->m_strWarning.empty());
    EXPECT_EQ(y.doc.m_calendar[kMonday].m_nChanged, 1) << "the published day no longer holds";
    EXPECT_EQ(y.doc.m_calendar[kMonday + 1].m_nChanged, 0);
    ASSERT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepRestored);
    r = FirstRecord(y.doc, kMonday, false);
    EXPECT_EQ(r->m_nState, SuplConflict);
    EXPECT_EQ(r->m_strWarning, "*** T2 ***");
}

TEST(SuplHistory, ReasonsComeBackWithTheStepsAndAMergedTeacherStartsTheHistoryAgain) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.doc.m_history.Reset();
    CChybajuci* a = y.Absent("T1", kMonday);
    // Kept as a raw pointer across the steps on purpose, to check below that the reason is the
    // same object and not an equal copy.
    CDovodChybania* pReason = y.doc.m_reasons.back().get();
    a->m_pDovod = pReason;
    const std::size_t nReasons = y.doc.m_reasons.size();
    y.doc.m_history.Checkpoint();
    // A new reason and a substitute in one step: the step takes both back.
    y.doc.m_reasons.push_back(std::make_unique<CDovodChybania>());
    y.doc.m_reasons.back()->m_strName = "Course";
    y.doc.SetSubstitute(FirstRecord(y.doc, kMonday, false), y.T("T3"));
    y.doc.m_history.Checkpoint();
    EXPECT_EQ(y.doc.m_history.GetUndoCount(), 2);
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    EXPECT_EQ(y.doc.m_reasons.size(), nReasons);
    EXPECT_EQ(y.doc.m_reasons.back().get(), pReason) << "a reason that stays keeps its object";
    EXPECT_EQ(y.doc.m_absences.front()->m_pDovod, pReason);
    EXPECT_EQ(FirstRecord(y.doc, kMonday, false)->m_pSubstitute, nullptr);
    ASSERT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepRestored);
    ASSERT_EQ(y.doc.m_reasons.size(), nReasons + 1);
    EXPECT_EQ(y.doc.m_reasons.back()->m_strName, "Course");
    // Two undos in a row pass the step with the new reason and then the absence itself, whose
    // records go with it.
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    EXPECT_TRUE(y.doc.m_absences.empty());
    EXPECT_TRUE(y.doc.m_records.Day(kMonday).empty());
    // Just one of the two steps is done again, so an undo and a redo are both at hand when the
    // teacher is merged, and both checks at the end have something to disprove.
    ASSERT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepRestored);
    EXPECT_EQ(y.doc.m_absences.size(), 1u);
    // A teacher taken off the list (merged into another): a saved record could name him, so
    // the history starts again there.
    ASSERT_TRUE(y.doc.MergeTeacher(y.T("T2"), y.T("T1")));
    y.doc.m_history.Checkpoint();
    EXPECT_FALSE(y.doc.m_history.CanUndo());
    EXPECT_FALSE(y.doc.m_history.CanRedo());
}

/// A teacher added since a step (a new timetable version brings him) stays on the list
/// through undo and redo, after the teachers the step names, and adds no step by himself.
TEST(SuplHistory, ATeacherAddedSinceStaysAfterTheNamedOnes) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.doc.m_history.Reset();
    y.Absent("T1", kMonday);
    y.doc.SetSubstitute(FirstRecord(y.doc, kMonday, false), y.T("T3"));
    y.doc.m_history.Checkpoint();
    y.doc.m_teachers.push_back(std::make_unique<CSuplUcitel>());
    y.doc.m_teachers.back()->m_strName = "T4";
    // The list holds owning pointers, so this address stays valid when the list grows or is
    // reordered.
    CSuplUcitel* t4 = y.doc.m_teachers.back().get();
    y.doc.m_history.Checkpoint();
    EXPECT_EQ(y.doc.m_history.GetUndoCount(), 1) << "a teacher appended is no step";
    std::swap(y.doc.m_teachers[0], y.doc.m_teachers[2]);  // T3 T2 T1 T4
    y.doc.m_history.Checkpoint();
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    ASSERT_EQ(y.doc.m_teachers.size(), 4u);
    EXPECT_EQ(y.doc.m_teachers[0]->m_strName, "T1");
    EXPECT_EQ(y.doc.m_teachers[3].get(), t4);
    EXPECT_EQ(FirstRecord(y.doc, kMonday, false)->m_pSubstitute, y.T("T3"));
    // This goes back to a state older than T4, who must nevertheless stay, in the fourth place.
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    EXPECT_TRUE(y.doc.m_absences.empty());
    EXPECT_EQ(y.doc.m_teachers[3].get(), t4);
    ASSERT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepRestored);
    ASSERT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepRestored);
    EXPECT_EQ(y.doc.m_teachers[0]->m_strName, "T3");
    EXPECT_EQ(FirstRecord(y.doc, kMonday, false)->m_pSubstitute, y.T("T3"));
    EXPECT_TRUE(RecordsPointIntoTheDocument(y.doc));
}

/// A teacher's substitution grid changed in the time-off dialog is a step: undo gives it the
/// values it had, redo the changed ones, and what is stored follows.
TEST(SuplHistory, ATimeMapChangeIsTakenBackAndDoneAgain) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.doc.m_history.Reset();
    CSuplUcitel* t = y.T("T3");
    ASSERT_NE(t, nullptr);
    const int nPeriod = 2;
    ASSERT_EQ(y.doc.GetTimeMapValue(*t, kMonday, nPeriod), 0);
    CVolno* pMap = y.doc.GetTimeMapForDay(*t, kMonday);
    ASSERT_NE(pMap, nullptr);
    // Asking for the map may prepare it for editing, so this checkpoint makes sure that the
    // request alone is not taken for a change.
    y.doc.m_history.Checkpoint();
    EXPECT_FALSE(y.doc.m_history.CanUndo()) << "handed out, not changed: no step";
    const CDenInfo& e = y.doc.m_calendar[kMonday];
    // The grid is not addressed by the day of the year: the calendar entry supplies term and week
    // for the block, then the timetable day for the cell.
    CVolnoTT* pBlock = pMap->GetBlock(e.m_nTerm, e.m_nWeek);
    ASSERT_NE(pBlock, nullptr);
    pBlock->Cell(e.m_nTimetableDay, nPeriod) = 2;  // may not substitute
    ASSERT_EQ(y.doc.GetTimeMapValue(*t, kMonday, nPeriod), 2);
    y.doc.m_history.Checkpoint();
    ASSERT_TRUE(y.doc.m_history.CanUndo());
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    EXPECT_EQ(y.doc.GetTimeMapValue(*t, kMonday, nPeriod), 0);
    ASSERT_EQ(y.doc.m_history.Redo(), CSuplHistory::StepRestored);
    EXPECT_EQ(y.doc.GetTimeMapValue(*t, kMonday, nPeriod), 2);
    // Taken back once more, so that the value stored last is the original 0; a 2 left over in the
    // store would show after loading.
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    std::string error;
    ASSERT_TRUE(y.doc.SaveSubstitutionData(error)) << error;
    CSuplDoc again;
    again.m_folder = y.doc.m_folder;
    again.m_today = y.doc.m_today;
    ASSERT_TRUE(again.LoadFromBytes(y.doc.SaveToBytes(), error)) << error;
    // The time maps are read by a call of their own, after the main data have brought the
    // teachers.
    ASSERT_TRUE(again.LoadTimeMaps(error)) << error;
    ASSERT_NE(again.FindTeacher("T3"), nullptr);
    EXPECT_EQ(again.GetTimeMapValue(*again.FindTeacher("T3"), kMonday, nPeriod), 0) << "the value taken back is stored";
}

TEST(SuplHistory, AnUnchangedCheckpointKeepsTheRedoStepsAndTheListIsBounded) {
    SuplYear y;
    y.doc.m_nCurrentDay = kMonday;
    y.doc.m_history.Reset();
    y.doc.m_dayNotes[kMonday] = "a";
    y.doc.m_history.Checkpoint();
    ASSERT_EQ(y.doc.m_history.Undo(), CSuplHistory::StepRestored);
    y.doc.m_history.Checkpoint();  // a setting stored, nothing of the history's data changed
    EXPECT_TRUE(y.doc.m_history.CanRedo());
    // The first change drops the waiting redo step. The notes run from "0" to kMaxUndo + 4, which
    // makes kMaxUndo + 5 steps, so the five oldest fall out.
    for (int i = 0; i < CSuplHistory::kMaxUndo + 5; ++i) {
        y.doc.m_dayNotes[kMonday] = std::to_string(i);
        y.doc.m_history.Checkpoint();
    }
    EXPECT_FALSE(y.doc.m_history.CanRedo());
    EXPECT_EQ(y.doc.m_history.GetUndoCount(), CSuplHistory::kMaxUndo);
    // Undoes until nothing is left. The oldest step kept is the one from "4" to "5", so the note
    // ends at "4" and not at the empty start.
    while (y.doc.m_history.Undo() == CSuplHistory::StepRestored) {
    }
    EXPECT_EQ(y.doc.m_dayNotes[kMonday], "4") << "the oldest steps went";
}

}  // namespace
