/*
 * Turns course requests into seminar lessons. Each command gathers a subject and a student list
 * into an SAddCourseRequest and hands it to AddCourse, which runs either the installed replacement
 * function or the real add-course dialog. The student lists are locals of the calling command and
 * the request holds only a pointer to them, so the flow must be finished with them when AddCourse
 * returns. Scope, sharing and automatic mode travel as flags in the request. The automatic
 * creation chains the other commands, and their order matters because sections made earlier decide
 * which rows later passes skip.
 */
#include "students/dlg/CStudentSections.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CVztah.h"
#include "lessons/dlg/CHodinaAddCourseDlg.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/dlg/CUvazokDlg.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CProgressDlg.h"
#include "ui/CTyvBox.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogServices.h"

namespace {

/// Declined add-course dialogs after which a section command asks whether to go on.
constexpr int kSectionsDeclinesBeforeQuestion = 2;
/// The share of a class above which its requests make lessons of their own.
constexpr double kSectionsMajorityShare = 0.9;
/// The answers of the "Add for:" question.
constexpr int kSectionsGradeButton = 1000;
// Button ids run from 1000 to 1003, one for each of the first four positions in the grade list.
constexpr int kSectionsGradeButtons = 4;
// Has to stay outside the range that starts at kSectionsGradeButton, as both kinds of answer come
// back from the same question.
constexpr int kSectionsLetMeSelect = 199;
/// The answers of the create-and-assign question.
constexpr int kSectionsMayShare = 4000;
constexpr int kSectionsApart = 5000;
constexpr int kSectionsCancel = 6000;
/// The card relationship kind of the automatic sections (a new relationship has table kind 11).
constexpr int kSectionsRelationshipKind = 17;
/// A disabled course request.
constexpr int kSectionsDisabledImportance = 6;

void SectionsAppend(CXList& list, const CXList& students) {
    for (CObject* p : students) list.AddTail(p);
}

}  // namespace

// Keeps plain pointers and never deletes them, so the year and the parent window must outlive this
// object.
CStudentSections::CStudentSections(CRok* pRok, CWnd* pParent) : m_pRok(pRok), m_pParent(pParent) {}

// Automatic mode creates the dialog without a modal loop, runs its OK command directly and
// destroys it, and the flow then counts as done. Otherwise only IDOK counts.
bool CStudentSections::RunAddCourseDialog(const SAddCourseRequest& r) {
    CHodinaAddCourseDlg dlg(m_pRok, r.m_pPredmet, r.m_pObjects, r.m_bStudentsGiven, r.m_bMayShare, m_pParent,
                            r.m_nDefaultCount, r.m_nRelink);
    bool bDone = false;
    if (r.m_bAutomatic) {
        if (dlg.Create()) {
            dlg.OnOkCommand();
            dlg.DestroyWindow();
        }
        bDone = true;
    } else {
        bDone = dlg.DoModal() == IDOK;
    }
    // The subject is taken from the dialog and not from the request, because the request may carry
    // null and leave the choice to the user.
    if (bDone && r.m_bWorkload && dlg.GetPredmet()) {
        CUvazokDlg workload(dlg.GetPredmet(), UvazokSubject, m_pRok, m_pParent);
        workload.DoModal();
    }
    return bDone;
}

bool CStudentSections::AddCourse(const SAddCourseRequest& request) {
    const bool bDone = m_addCourse ? m_addCourse(request) : RunAddCourseDialog(request);
    // Automatic runs leave here, before the callback, so m_afterAddCourse is not called once per
    // hidden section during a bulk run.
    if (request.m_bAutomatic) return true;
    if (bDone && m_afterAddCourse) m_afterAddCourse();
    return bDone;
}

bool CStudentSections::CheckSubjectsExist() {
    if (!m_pRok->m_lstPredmety.IsEmpty()) return true;
    ShowMessageBoxFor(m_pParent, MB_OK, TranslateText("#3398"));
    return false;
}

bool CStudentSections::OnAddCourse() {
    if (!CheckSubjectsExist()) return false;
    SAddCourseRequest r;
    r.m_bWorkload = true;
    return AddCourse(r);
}

bool CStudentSections::CreateLessonsForSelectedClasses(CPredmet* pPredmet) {
    if (!pPredmet) return false;
    CObList classes;
    // Beside each class: how its students of the subject split into courses.
    const std::string title = "Create new lessons for: " + pPredmet->GetName();
    CVyberDlg dlg(m_pRok, VyberTriedy, &classes, 22011, pPredmet->GetName());
    dlg.m_pColumnContext = pPredmet;
    dlg.m_strTitle = title;
    if (dlg.DoModal() != IDOK) return false;
    // OK with nothing selected ends here, before the sharing question is asked.
    if (classes.IsEmpty()) {
        ShowMessageBox(MB_OK, "Please select some classes");
        return false;
    }
    CXList students;
    for (CObject* p : classes) {
        CFastObList members;
        static_cast<CTrieda*>(p)->CollectSkupinaZiak(&members, false);
        for (CObject* z : members) students.AddTail(z);
    }
    const int nAnswer = ShowMessageButtons(
        nullptr, "Create new lessons", "", {}, kSectionsMayShare, "Students from two classes CAN be on the same lesson",
        kSectionsApart, "Students from two classes CANNOT be in the same lesson", kSectionsCancel, "Cancel", true);
    if (nAnswer == kSectionsCancel) return false;
    SAddCourseRequest r;
    r.m_pPredmet = pPredmet;
    r.m_pObjects = &students;
    r.m_bStudentsGiven = true;
    r.m_bMayShare = nAnswer != kSectionsApart;
    return AddCourse(r);
}

// Runs one add-course flow per subject and student group, so two subjects over three grades give
// at most six flows. Groups without students, and groups whose rows are all filtered out, start no
// flow.
int CStudentSections::CreateSections(EScope scope, const std::vector<CPredmet*>& subjects, bool bAutomatic) {
    CProgressDlg progress(0, m_pParent);
    if (bAutomatic) progress.CreateModelessWithRange(static_cast<int>(subjects.size()));
    int nDeclined = 0;
    int nResult = 0;
    for (CPredmet* pPredmet : subjects) {
        if (bAutomatic) {
            // Messages are pumped once per subject, so the progress window can repaint while this
            // loop holds the thread.
            progress.PumpMessages();
            progress.StepIt();
        }
        // The groups of students: everyone, or the students of each grade's classes.
        std::vector<CXList> groups;
        // One group per grade, in grade-list order. A class without a grade matches none of them,
        // so its students are left out; CreateSectionsAutomatically refuses such classes
        // beforehand for this reason.
        if (scope == EScope::Grades) {
            for (CGrade* pGrade : m_pRok->m_lstGrades) {
                CXList& group = groups.emplace_back();
                for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
                    if (pTrieda->m_pGrade != pGrade) continue;
                    CFastObList members;
                    pTrieda->CollectSkupinaZiak(&members, false);
                    for (CObject* z : members) group.AddTail(z);
                }
            }
        } else {
            CXList& group = groups.emplace_back();
            for (CZiak* pZiak : m_pRok->m_lstZiaci) group.AddTail(pZiak);
        }
        for (const CXList& group : groups) {
            if (group.IsEmpty()) continue;
            std::vector<CourseRow> rows;
            FillZiakPredmetRows(pPredmet, group, rows, false);
            CXList students;
            for (const CourseRow& row : rows) {
                const bool bNamed = !row.m_strGroupHint.empty();
                // Keeps the rows whose kind fits the scope. A row with a group text gives true;
                // for EntireClass the right side is false, so the row is skipped, while for Grades
                // or School both sides are true and it stays. A row without a text behaves the
                // other way round.
                if (bNamed != (scope != EScope::EntireClass)) continue;
                // Only a row tied to a class can be dropped for an existing lesson; a row without
                // a class is taken without this check.
                if (row.m_pTrieda) {
                    CFastObList seminars;
                    row.m_pTrieda->CollectSeminarHodina(&seminars);
                    const bool bHasLesson = std::any_of(seminars.begin(), seminars.end(), [&](CObject* p) {
                        return static_cast<CHodina*>(p)->m_pPredmet == pPredmet;
                    });
                    if (bHasLesson) continue;
                }
                SectionsAppend(students, row.m_lstZiaci);
            }
            if (students.IsEmpty()) continue;
            SAddCourseRequest r;
            r.m_pPredmet = pPredmet;
            r.m_pObjects = &students;
            r.m_bStudentsGiven = true;
            r.m_bMayShare = scope != EScope::EntireClass;
            r.m_bAutomatic = bAutomatic;
            // AddCourse returns true for every automatic request, so declines are counted in
            // interactive runs only.
            if (AddCourse(r)) {
                nResult = 1;
                continue;
            }
            // The first two declines pass silently and the third asks. Answering No resets the
            // count, so three more declines lead to the next question. A successful flow in
            // between does not reset it.
            if (++nDeclined <= kSectionsDeclinesBeforeQuestion) continue;
            if (ShowMessageBox(MB_YESNO, "Cancel adding sections?") == IDYES) {
                if (bAutomatic) progress.DestroyWindow();
                return kStopped;
            }
            nDeclined = 0;
        }
    }
    if (bAutomatic) progress.DestroyWindow();
    return nResult;
}

bool CStudentSections::RemoveDisabledRequests(const std::vector<CPredmet*>& subjects) {
    // The requests are collected first and deleted in a second loop, so no subject's request list
    // changes while it is being walked.
    std::vector<CZiakPredmet*> requests;
    for (CPredmet* pPredmet : subjects)
        for (CObject* p : pPredmet->m_lstZiakPredmety) {
            auto* pRequest = static_cast<CZiakPredmet*>(p);
            if (pRequest->m_nImportance == kSectionsDisabledImportance) requests.push_back(pRequest);
        }
    if (requests.empty()) return false;
    std::string question = "Do you really want to remove %d requests marked as 'disabled'?";
    question.replace(question.find("%d"), 2, std::to_string(requests.size()));
    if (ShowMessageBoxFor(m_pParent, MB_YESNOCANCEL, question) != IDYES) return false;
    for (CZiakPredmet* pRequest : requests) {
        pRequest->SetSeminarGroup(-1);
        m_pRok->DeleteZiakPredmet(pRequest, true);
    }
    return true;
}

// Each round steps over one lead byte and then over its continuation bytes (binary 10xxxxxx), so a
// character is not cut in half. For "Čaj1" the end moves to 2, 3 and 4 bytes, giving "_Čaj". A
// shorter name is used whole, and an empty one gives just "_".
std::string CStudentSections::MajoritySuffix(const CPredmet& predmet) {
    const std::string& shortName = predmet.m_strShortName;
    std::size_t nEnd = 0;
    for (int nChars = 0; nChars < 3 && nEnd < shortName.size(); ++nChars) {
        ++nEnd;
        while (nEnd < shortName.size() && (static_cast<unsigned char>(shortName[nEnd]) & 0xC0) == 0x80) ++nEnd;
    }
    return "_" + shortName.substr(0, nEnd);
}

void CStudentSections::CreateMajorityClassLessons(const std::vector<CPredmet*>& subjects) {
    for (CPredmet* pPredmet : subjects) {
        CXList rest;
        for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
            // AddUnique counts a student once even with several requests for the subject;
            // duplicates would push the class over the threshold too early.
            CXList requesting;
            for (CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
                if (pRequest->m_pPredmet == pPredmet && pRequest->m_pZiak && pRequest->m_pZiak->m_pTrieda == pTrieda)
                    requesting.AddUnique(pRequest->m_pZiak);
            // The comparison is strict. In a class of 20 the limit is 18, so 18 requesting
            // students go to the rest list and 19 get lessons of their own. With no students and
            // no requests, 0 > 0 fails as well.
            if (requesting.GetCount() > kSectionsMajorityShare * pTrieda->GetZiakCount()) {
                SAddCourseRequest r;
                r.m_pPredmet = pPredmet;
                r.m_pObjects = &requesting;
                r.m_bStudentsGiven = true;
                r.m_bMayShare = false;
                r.m_bAutomatic = true;
                r.m_nDefaultCount = 3;
                r.m_nRelink = 0;
                AddCourse(r);
                const std::string suffix = MajoritySuffix(*pPredmet);
                // Looks for the suffix anywhere in the name, so a second run does not append it
                // again. Only the long name is tested, and both names are changed together.
                if (pTrieda->m_strName.find(suffix) == std::string::npos) {
                    pTrieda->m_strName += suffix;
                    pTrieda->m_strShortName += suffix;
                }
            } else {
                SectionsAppend(rest, requesting);
            }
        }
        // m_bAutomatic stays false here, so this flow shows the dialog, once per subject, and runs
        // the after-add callback when it succeeds.
        SAddCourseRequest r;
        r.m_pPredmet = pPredmet;
        r.m_pObjects = &rest;
        r.m_bStudentsGiven = true;
        r.m_nDefaultCount = 3;
        r.m_nRelink = 0;
        AddCourse(r);
    }
}

int CStudentSections::GradeIndex(const CRok& rok, const CTrieda& trieda) {
    return trieda.m_pGrade ? rok.m_lstGrades.IndexOf(trieda.m_pGrade) : -1;
}

bool CStudentSections::AddCourseForGradeClasses(CPredmet* pPredmet) {
    if (!pPredmet) return false;
    // Classes are sorted into slots by grade position. Classes without a grade, or at position 100
    // and beyond, are passed over.
    std::array<CXList, 100> groups;
    int nTop = -1;
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        const int nIndex = GradeIndex(*m_pRok, *pTrieda);
        if (nIndex < 0 || nIndex >= static_cast<int>(groups.size())) continue;
        groups[static_cast<std::size_t>(nIndex)].AddTail(pTrieda);
        nTop = std::max(nTop, nIndex);
    }
    // This request carries neither subject nor students, so everything is chosen in the dialog.
    SAddCourseRequest free;
    free.m_bWorkload = true;
    // The question has room for four grades only. If no class has a grade, or one sits at position
    // 4 or higher, the question is skipped.
    if (nTop < 0 || nTop >= kSectionsGradeButtons) return AddCourse(free);
    std::vector<CMessageButton> buttons;
    for (int d = 0; d < kSectionsGradeButtons; ++d) {
        // Fillers keep the button list at a fixed length. With nTop 1 there are two real buttons,
        // 1000 and 1001, and two fillers.
        if (d > nTop) {
            buttons.push_back({-1, ""});
            continue;
        }
        const CXList& group = groups[static_cast<std::size_t>(d)];
        const int nStudents = [&] {
            int n = 0;
            for (CObject* p : group) n += static_cast<CTrieda*>(p)->GetZiakCount();
            return n;
        }();
        buttons.push_back({kSectionsGradeButton + d, std::to_string(nStudents) + " " + group.GetNamesText(",", true)});
    }
    buttons.push_back({kSectionsLetMeSelect, "Let me select the classes"});
    const int nAnswer = ShowMessage(m_pParent, true, "Add for:", "", {}, buttons);
    if (nAnswer == IDCANCEL) return false;
    if (nAnswer == kSectionsLetMeSelect || nAnswer == -1) return AddCourse(free);
    // Rejects foreign ids before the answer becomes an index: the subtraction below then gives 0
    // to 9, well inside the array.
    if (nAnswer < kSectionsGradeButton || nAnswer >= kSectionsGradeButton + 10) return false;
    CXList students;
    for (CObject* p : groups[static_cast<std::size_t>(nAnswer - kSectionsGradeButton)]) {
        CFastObList members;
        static_cast<CTrieda*>(p)->CollectSkupinaZiak(&members, false);
        for (CObject* z : members) students.AddTail(z);
    }
    // m_bStudentsGiven stays false, so the list is not limited to students who request the
    // subject.
    SAddCourseRequest r;
    r.m_pPredmet = pPredmet;
    r.m_pObjects = &students;
    r.m_nDefaultCount = 2;
    r.m_nRelink = 0;
    return AddCourse(r);
}

// One pass over each student's requests sets two flags. If pA and pB are the same subject, a
// single request sets both.
std::vector<CZiak*> CStudentSections::StudentsRequestingBoth(const CRok& rok, const CPredmet* pA, const CPredmet* pB) {
    std::vector<CZiak*> result;
    for (CZiak* pZiak : rok.m_lstZiaci) {
        bool bA = false;
        bool bB = false;
        for (CObject* p : pZiak->m_lstZiakPredmety) {
            const CPredmet* pPredmet = static_cast<CZiakPredmet*>(p)->m_pPredmet;
            bA = bA || pPredmet == pA;
            bB = bB || pPredmet == pB;
        }
        if (bA && bB) result.push_back(pZiak);
    }
    return result;
}

// The first two bytes go through TranslateText and TrimLabel before a case-sensitive comparison,
// so the result can depend on the translation. A name that is exactly "ag" is rejected by the
// length test.
bool CStudentSections::IsElectiveByName(const CPredmet& predmet) {
    const std::string& name = predmet.m_strName;
    if (name.size() <= 2) return false;
    std::string prefix = TrimLabel(TranslateText(name.substr(0, 2)));
    return prefix == "ag" || prefix == "wp";
}

int CStudentSections::CreateSectionsAutomatically(const std::vector<CPredmet*>& subjects) {
    // Every class needs its grade: the whole-grade sections are made per grade.
    std::string missing;
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy)
        if (!pTrieda->m_pGrade) missing += (missing.empty() ? "" : ", ") + pTrieda->GetShortName();
    std::vector<CPredmet*> electives;
    for (CPredmet* pPredmet : m_pRok->m_lstPredmety)
        if (IsElectiveByName(*pPredmet)) electives.push_back(pPredmet);
    // An existing relationship of this kind is left as it is, including its subject list, even if
    // the electives have changed since.
    const bool bHasKind = std::any_of(m_pRok->m_lstVztahy.begin(), m_pRok->m_lstVztahy.end(),
                                      [](const CVztah* p) { return p->m_nTyp == kSectionsRelationshipKind; });
    if (!bHasKind) {
        auto* pVztah = new CVztah;
        pVztah->m_nTyp = kSectionsRelationshipKind;
        pVztah->m_pRok = m_pRok;
        for (CPredmet* pPredmet : electives) pVztah->m_lstPredmety.AddTail(pPredmet);
        pVztah->m_nRecordId = m_pRok->m_lstVztahy.GetNextFreeId();
        m_pRok->m_lstVztahy.Add(pVztah);
        m_pRok->SetModified();
    }
    if (!missing.empty()) {
        ShowMessageBoxFor(m_pParent, MB_OK, TranslateText("#1074") + " " + missing + ": " + TranslateText("#1011"));
        return 0;
    }
    // The result is ignored on purpose of flow: answering No keeps the disabled requests and the
    // creation goes on. It comes first because the passes below read the requests.
    RemoveDisabledRequests(subjects);
    // Each pass skips rows of classes that already have a seminar lesson of the subject, so
    // changing the order of the passes can change which sections are made.
    if (CreateSections(EScope::EntireClass, subjects, true) == kStopped) return kStopped;
    if (CreateSections(EScope::School, electives, true) == kStopped) return kStopped;
    if (CreateSections(EScope::Grades, subjects, true) == kStopped) return kStopped;
    return 1;
}

// Both loops stop at the first class found in use, so the question appears only when no lesson has
// a class and no class has a student.
bool CStudentSections::ConfirmClassesInUse(CRok& rok, CWnd* pOwner) {
    for (CHodina* pHodina : rok.m_lstHodiny) {
        CObList classes;
        pHodina->CollectTrieda(classes, true);
        if (!classes.IsEmpty()) return true;
    }
    for (CTrieda* pTrieda : rok.m_lstTriedy)
        if (pTrieda->CountZiak() > 0) return true;
    const std::string text = TranslateText("#3258") + " " + TranslateText("#3259") + " <A HREF=\"%HELP%\">" +
                             TranslateText("#3263") + "</A>";
    constexpr int kOpenAnyway = 1;
    constexpr int kEnterClassesFirst = 2;
    return ShowMessageButtons(pOwner, TranslateText("#2610"), text, "?students", kOpenAnyway, TranslateText("#3264"),
                              kEnterClassesFirst, TranslateText("#3260"), -1, TranslateText("#1007"),
                              true) == kOpenAnyway;
}
