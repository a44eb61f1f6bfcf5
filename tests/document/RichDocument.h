#pragma once
// A timetable with every kind of record the file holds: a generated school over two
// terms and two weeks, with time-off grids of every kind, subject types, grades and
// buildings, lessons with two room slots, card texts and seminar classes, students
// with groups and term sections, course groups with sections, seminars, basic
// relationships of every kind (even distribution included, some switched off),
// advanced relationships with position grids, custom fields, saved selections, print
// reports with extra items and card styles, card print bell texts and teacher
// settings, a password and questionnaire answers. The layout walk and the fuzz test
// use it.

#include <memory>

#include "document/CPuxDoc.h"
#include "document/CVyberVeci.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "online/CFeedback.h"
#include "printing/CPrintFont.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/CTlacZostavaParts.h"
#include "lessons/CPrintTextKarta.h"
#include "records/CBudova.h"
#include "records/CGrade.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CDozor.h"
#include "records/CTrieda.h"
#include "records/CTypPredmetu.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"
#include "students/CSeminar.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace richdoc {

/// Marks a few cells of a grid, so that it is stored with its cells.
inline void RichMarkGrid(CVolno* pVolno, int nSeed) {
    if (!pVolno) return;
    pVolno->AccessCellsAt(nSeed % 2, -1, nSeed % 5, 1 + nSeed % 6, nullptr, CVolno::OpSet(nSeed % 3 * 2));
    pVolno->AccessCellsAt(-1, 1, 4, 3, nullptr, CVolno::OpSet(0));
}

inline SLogFont RichLogFont() {
    SLogFont f;
    f.lfHeight = -12;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfFaceName = "Serif";
    return f;
}

/// A saved-selection of each kind, a password, answers, advisor flags and counters.
inline void RichDocumentParts(CPuxDoc& doc) {
    for (int k = 0; k < CPuxDoc::kSelectionKinds; ++k) {
        auto* pSel = new CVyberVeci(doc.m_pRok);
        pSel->m_strKey = "|x" + std::to_string(k) + "|";
        pSel->m_strDisplay = "x" + std::to_string(k);
        pSel->m_strName = "Selection " + std::to_string(k);
        doc.m_Selections[static_cast<std::size_t>(k)].AddTail(pSel);
    }
    doc.m_strPassword = "secret";
    doc.m_strTypeChoice1 = "gymnasium";
    doc.m_strPrintFooter = "footer";
    doc.FindTypeQuestion(8000)->m_nAnswer = 1;
    doc.FindTypeQuestion(9000)->m_nAnswer = 0;
    doc.m_bAdvisorKindOff[3] = true;
    doc.m_bAdvisorKindOff[15] = true;
    doc.m_pFeedback->m_nCounters[0] = 4;
    doc.m_pRok->m_pSettings->m_Values.emplace_back("ZiakDlgRect", "1,2,3,4");
    CSettings::SReportLayout layout;
    layout.m_strName = "StudentDlg::Report";
    layout.m_nWidths = {40, 80, 120};
    doc.m_pRok->m_pSettings->m_Layouts.push_back(layout);

    // Card print settings: a style, bell texts for a class and for a kind, a teacher setting.
    CPrintKartyManag& print = *doc.m_pCardPrint;
    auto* pStyle = new CPrintKartaStyle;
    pStyle->m_nPrintArea = 2;
    pStyle->m_aFont[1].m_LogFont = RichLogFont();
    print.m_listStyles.AddTail(pStyle);
    auto* pBell = new CPrintZvonenie;
    pBell->m_pTrieda = doc.m_pRok->m_lstTriedy.GetAt(0);
    pBell->m_nPeriod = 2;
    pBell->m_strText = "8:00 - 8:45";
    print.m_listZvonenie.AddTail(pBell);
    auto* pKindBell = new CPrintZvonenie;
    pKindBell->m_nKind = 3;
    pKindBell->m_strText = "9:00";
    print.m_listZvonenie.AddTail(pKindBell);
    auto* pNast = new CPrintNastUcitel;
    pNast->m_pUcitel = doc.m_pRok->m_lstUcitelia.GetAt(0);
    pNast->m_nValue = 5;
    pNast->m_strText = "setting";
    print.m_listNastUcitel.AddTail(pNast);
    print.m_aHeader[4].m_fontTitle.m_LogFont = RichLogFont();

    // A print report with extra columns and rows (with and without fonts) and a card style.
    auto* pReport = static_cast<CTlacZostava*>(doc.m_Zostavy.GetAt(0));
    auto* pColumn = new CTlacZostavaExtraItem;
    pColumn->m_nContent = 3;
    pColumn->m_strCaption = "Extra";
    pColumn->m_CellFont = CPrintFont();
    pColumn->m_CellFont->m_LogFont = RichLogFont();
    pColumn->m_HeaderFont = CPrintFont();
    pColumn->m_nSize = 12;
    pReport->m_ExtraColumns.AddTail(pColumn);
    auto* pRow = new CTlacZostavaExtraItem;
    pRow->m_nContent = 1;
    pReport->m_ExtraRows.AddTail(pRow);
    auto* pReportStyle = new CPrintKartaStyle;
    pReportStyle->m_nPrintArea = 0;
    pReport->m_CardStyles.AddTail(pReportStyle);
    pReport->m_strFont = "Sans";
}

/// Relationships of every basic kind and a handful of advanced types.
inline void RichRelationships(CRok& rok) {
    for (int nTyp = 0; nTyp <= 17; ++nTyp) {
        auto* v = new CVztah;
        v->AttachOwner(&rok);
        v->m_nRecordId = nTyp + 1;
        v->SetTyp(nTyp);
        v->m_lstPredmety.AddTail(rok.m_lstPredmety.GetAt(nTyp % rok.m_lstPredmety.GetCount()));
        v->m_lstPredmety.AddTail(rok.m_lstPredmety.GetAt((nTyp + 1) % rok.m_lstPredmety.GetCount()));
        if (nTyp % 3 == 0)
            v->m_bVsetkyTriedy = 1;
        else
            v->m_lstTriedy.AddTail(rok.m_lstTriedy.GetAt(nTyp % rok.m_lstTriedy.GetCount()));
        v->m_bEnabled = nTyp % 4 != 1;
        v->m_strNote = nTyp == 5 ? "note" : "";
        v->m_nImportance = nTyp % 5;
        v->m_nPoradie = nTyp + 1;
        v->UpdateDescription();
        rok.m_lstVztahy.Add(v);
    }
    for (int t = 0; t < 12; ++t) {
        auto* a = new CVztahAdv;
        a->SetOwner(&rok);
        a->m_nRecordId = t + 1;
        a->m_nType = t * 7 % CVztahAdv::kTypeCount;
        a->m_bAllUcitelA = 0;
        a->m_lstUcitelA.AddTail(rok.m_lstUcitelia.GetAt(t % rok.m_lstUcitelia.GetCount()));
        a->m_bAllTriedaB = 0;
        a->m_lstTriedaB.AddTail(rok.m_lstTriedy.GetAt(t % rok.m_lstTriedy.GetCount()));
        a->m_bAllUcebne = t % 2;
        if (!a->m_bAllUcebne) a->m_lstUcebne.AddTail(rok.m_lstUcebne.GetAt(t % rok.m_lstUcebne.GetCount()));
        a->m_bZiaci = t % 3 == 0;
        if (a->m_bZiaci) a->m_lstZiaci.AddTail(rok.m_lstZiaci.GetAt(t % rok.m_lstZiaci.GetCount()));
        a->m_bEnabled = t % 2 == 0;
        a->m_nPoradie = 20 + t;
        if (t < 2) RichMarkGrid(a->m_pPositionsA.get(), t);
        if (t == 1) RichMarkGrid(a->m_pPositionsB.get(), t);
        a->BuildCaption();
        rok.m_lstVztahyAdv.Add(a);
    }
}

/// Course groups with sections over subjects (one subject twice), and seminars.
inline void RichCourses(CRok& rok) {
    for (int g = 0; g < 3; ++g) {
        auto* pGroup = new CCourseGroup;
        pGroup->AttachOwner(&rok);
        pGroup->m_nRecordId = g + 1;
        pGroup->m_strName = "Block " + std::to_string(g);
        pGroup->m_strShortName = "B" + std::to_string(g);
        pGroup->m_bSamePeriod = g == 0;
        pGroup->m_bDifferentTerms = g == 1;
        pGroup->m_bSamePositions = g == 2;
        pGroup->m_nMaxStudents = 20 + g;
        CPredmet* a = rok.m_lstPredmety.GetAt(g);
        CPredmet* b = rok.m_lstPredmety.GetAt(g + 1);
        for (CPredmet* p : {a, b, a}) pGroup->m_lstPredmet.AddTail(p);
        for (int s = 0; s < 2; ++s) {
            auto* pSection = new CCourseGroupSection(pGroup, 0, &rok);
            pSection->m_nMaxStudents = 10 + s;
            pSection->SetSeminarGroupText(a, 0, std::to_string(s + 1));
            pSection->SetSeminarGroupText(b, 0, std::to_string(s + 2));
        }
        rok.m_lstCourseGroups.Add(pGroup);
    }
    for (int s = 0; s < 2; ++s) {
        auto* pSeminar = new CSeminar;
        pSeminar->AttachOwner(&rok);
        pSeminar->m_sPredmetName = "Elective " + std::to_string(s);
        pSeminar->m_sPredmetShort = "E" + std::to_string(s);
        pSeminar->m_lstUcitel.AddTail(rok.m_lstUcitelia.GetAt(s));
        pSeminar->m_lstTrieda.AddTail(rok.m_lstTriedy.GetAt(s));
        pSeminar->m_lstUcebna.AddTail(rok.m_lstUcebne.GetAt(s));
        pSeminar->m_nBlockCount = 2;
        pSeminar->m_aBlock = {1, 0, 1, 0, 0, 0, 0, 0};
        rok.m_lstSeminare.Add(pSeminar);
    }
}

/// Everything the generated school lacks, on its records. With bEveryRecord the time-off
/// grids of all records get cells, else only the first of each kind (a smaller file).
inline void RichRecords(CRok& rok, bool bEveryRecord) {
    // Time-off grids of every kind of record that has one.
    int nSeed = 0;
    auto Each = [bEveryRecord](auto& list, auto&& f) {
        for (int i = 0; i < list.GetCount() && (bEveryRecord || i == 0); ++i) f(list.GetAt(i));
    };
    Each(rok.m_lstUcitelia, [&](CUcitel* p) { RichMarkGrid(p->m_pVolno, ++nSeed); });
    Each(rok.m_lstTriedy, [&](CTrieda* p) {
        RichMarkGrid(p->m_pVolno, ++nSeed);
        p->m_VolnoClassTeacher.AccessCellsAt(0, 0, 1, 2, nullptr, CVolno::OpSet(4));
    });
    Each(rok.m_lstUcebne, [&](CUcebna* p) { RichMarkGrid(p->m_pVolno, ++nSeed); });
    Each(rok.m_lstPredmety, [&](CPredmet* p) { RichMarkGrid(p->m_pVolno, ++nSeed); });
    Each(rok.m_lstZiaci, [&](CZiak* p) { RichMarkGrid(p->m_pVolno, ++nSeed); });
    auto* pType = new CTypPredmetu;
    pType->AttachOwner(&rok);
    pType->m_nRecordId = rok.m_lstTypyPredmetov.GetNextFreeId();
    pType->SetName("Difficult");
    rok.m_lstTypyPredmetov.Add(pType);
    RichMarkGrid(pType->m_pVolno, 5);

    // Grades, buildings, custom fields.
    rok.m_lstTriedy.GetAt(0)->m_pGrade = rok.m_lstGrades.GetAt(4);
    rok.m_lstPredmety.GetAt(0)->m_pGrade = rok.m_lstGrades.GetAt(2);
    if (rok.m_lstBudovy.GetCount() > 0) rok.m_lstUcebne.GetAt(0)->m_pBudova = rok.m_lstBudovy.GetAt(0);
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    pTeacher->CreateCustomFields(1);
    pTeacher->m_pCustomFields->SetValueKeepName("Office", "B12");

    // A subject whose students choose their sections per term, with requests that do.
    CPredmet* pParts = rok.m_lstZiakPredmety.GetAt(0)->m_pPredmet;
    pParts->m_bPerStudentParts = true;
    int nRequests = 0;
    for (CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
        if (pRequest->m_pPredmet == pParts && nRequests++ < 4) pRequest->m_aTermSection[1] = 2;

    // A lesson with two room slots, card texts and a seminar class; its cards get both rooms.
    CHodina* pLesson = rok.m_lstHodiny.GetAt(0);
    pLesson->m_pPrintText = std::make_unique<CPrintTextKarta>();
    pLesson->m_pPrintText->m_strSubjects = "Sub";
    pLesson->m_pPrintText->m_strTeachers = "Tea";
    pLesson->m_lstSeminarTriedy.AddTail(rok.m_lstTriedy.GetAt(1));

    // A locked supervision duty of one term and week, with its teacher.
    CDozor* pDuty = rok.FindOrAddDozor(rok.m_lstUcebne.GetAt(0), 1, 0, 2, 3, true);
    pDuty->m_pUcitel = pTeacher;
    pDuty->m_bLocked = true;
}

/// A document over a generated school with every kind of record.
inline std::unique_ptr<CPuxDoc> MakeRichDocument(unsigned nSeed = 7, bool bEveryGrid = true) {
    auto pDoc = std::make_unique<CPuxDoc>();
    SSchoolSize size;
    size.nClasses = 4;
    size.nTeachers = 8;
    size.nRooms = 6;
    size.nLessons = 40;
    size.nStudents = 24;
    size.nSeed = nSeed;
    pDoc->AdoptRok(GenerateSchool(size));
    CRok& rok = *pDoc->m_pRok;
    rok.SetObdobieCounts(2, 2, rok.GetDenCount());
    RichRecords(rok, bEveryGrid);
    RichCourses(rok);
    RichRelationships(rok);
    RichDocumentParts(*pDoc);
    return pDoc;
}

}  // namespace richdoc
