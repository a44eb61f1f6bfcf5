#pragma once
// A small school year for the substitution tests, built in code: 3 teachers (T1, T2, T3), 2
// classes (1A, 2A), 1 room (R1), a 5-day timetable of 8 periods with a double lesson of T1
// in 1A on Monday periods 3-4, single lessons of T2 (2A, Monday 1) and T3 (1A, Monday 6),
// and one supervision duty of T1 in R1 in the break before period 3 on Monday. The
// substitution document starts on 1 September 2023 (a Friday; day 3 is Monday 4 September)
// with two timetable versions from days 0 and 100. With rooms, the double lesson is held in
// R2 and T2's lesson in R3 (T3's lesson has no room); with two rooms, T2's lesson is held in
// R3 and R4 (two room slots).

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"

namespace suplfix {

inline constexpr int kMonday = 3;  ///< Monday 4 September 2023

/// The timetable of the fixture as a document of its own.
inline std::unique_ptr<CPuxDoc> MakeTimetable(int nDays = 5, bool bRooms = false, bool bTwoRooms = false) {
    auto pDoc = std::make_unique<CPuxDoc>();
    CRok& rok = *pDoc->m_pRok;
    rok.SetObdobieCounts(1, 1, nDays);
    rok.SetPeriodCount(9);
    auto teacher = [&](const std::string& n) {
        auto* p = new CUcitel;
        p->m_strName = p->m_strShortName = n;
        rok.AddUcitel(p);
        return p;
    };
    auto cls = [&](const std::string& n) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = p->m_strShortName = n;
        p->CreateDefaultSkupina(true);
        rok.AddTrieda(p, true);
        return p;
    };
    CUcitel* t1 = teacher("T1");
    CUcitel* t2 = teacher("T2");
    CUcitel* t3 = teacher("T3");
    CTrieda* c1 = cls("1A");
    CTrieda* c2 = cls("2A");
    auto* room = new CUcebna;
    room->m_strName = room->m_strShortName = "R1";
    rok.AddUcebna(room);
    auto* ma = new CPredmet;
    ma->m_strName = ma->m_strShortName = "MA";
    ma->m_nRecordId = rok.m_lstPredmety.GetNextFreeId();
    rok.AddPredmet(ma);
    auto lesson = [&](CUcitel* t, CTrieda* c, int nLength, int nPeriod) {
        auto* h = new CHodina;
        h->AttachToRok(&rok);
        h->m_pPredmet = ma;
        h->m_lstUcitelia.AddTail(t);
        h->m_lstSkupiny.AddTail(c->GetEntireSkupina());
        h->m_nLength = nLength;
        h->m_nSeminar = 0;
        rok.AddHodina(h);
        rok.CreateMissingKarta(h);
        PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(0)), 1, nPeriod, 1, 1);
        return h;
    };
    CHodina* pDouble = lesson(t1, c1, 1, 3);  // the double lesson: card 0, periods 3 and 4
    CHodina* pSecond = lesson(t2, c2, 0, 1);  // card 1
    lesson(t3, c1, 0, 6);                     // card 2
    if (bRooms)
        for (auto [h, name] : {std::pair{pDouble, "R2"}, std::pair{pSecond, "R3"}}) {
            auto* u = new CUcebna;
            u->m_strName = u->m_strShortName = name;
            rok.AddUcebna(u);
            h->m_nSlotCount = 1;
            h->GetSlotList(0).AddTail(u);
            h->RebuildSlotUcebna();
            static_cast<CKarta*>(h->m_lstKarty.GetAt(0))->AssignUcebna(u, 0);
        }
    if (bRooms && bTwoRooms) {
        auto* u = new CUcebna;
        u->m_strName = u->m_strShortName = "R4";
        rok.AddUcebna(u);
        pSecond->m_nSlotCount = 2;
        pSecond->GetSlotList(1).AddTail(u);
        pSecond->RebuildSlotUcebna();
        static_cast<CKarta*>(pSecond->m_lstKarty.GetAt(0))->AssignUcebna(u, 1);
    }
    CDozor* d = rok.FindOrAddDozor(room, -1, -1, 0, 3, true);
    d->m_pUcitel = t1;
    return pDoc;
}

/// The substitution document over two versions of the fixture's timetable.
struct SuplYear {
    CSuplDoc doc;
    explicit SuplYear(int nDays = 5, bool bRooms = false, bool bTwoRooms = false) {
        static int s_nFolder = 0;
        doc.m_folder = std::filesystem::temp_directory_path() /
                       ("pux_supl_" + std::to_string(::getpid()) + "_" + std::to_string(++s_nFolder));
        std::filesystem::remove_all(doc.m_folder);
        std::filesystem::create_directories(doc.m_folder);
        doc.m_today = {2023, 9, 1};
        doc.m_nStartDay = 1;
        doc.m_nStartMonth = 9;
        doc.m_nStartYear = 2023;
        doc.BuildYearCalendar();
        doc.EnsureDefaultReasonsAndTypes();
        for (int start : {0, 100}) {
            auto v = std::make_unique<CSuplPuxvrh>(&doc);
            v->m_strName = "v" + std::to_string(start);
            v->m_nStartDay = start;
            v->m_nLastDay = doc.m_nDayCount - 1;
            v->m_strFileName = CSuplPuxvrh::MakeFileName(1000 + start, "school.pux");
            v->AdoptDocument(MakeTimetable(nDays, bRooms, bTwoRooms));
            v->SaveDocument();
            std::string error;
            doc.ApplyTimetableVersion(std::move(v), error);
        }
    }
    ~SuplYear() {
        std::error_code ec;
        std::filesystem::remove_all(doc.m_folder, ec);
    }
    CSuplUcitel* T(const std::string& n) const { return doc.FindTeacher(n); }
    CChybajuci* Absent(const std::string& teacher, int nDay, int nFirst = 0, int nLast = 32) {
        auto a = std::make_unique<CChybajuci>();
        a->m_pUcitel = T(teacher);
        a->m_nFirstDay = a->m_nLastDay = nDay;
        a->m_nWholeDay = nFirst == 0 && nLast == 32 ? 1 : 0;
        a->m_nFirstPeriod = nFirst;
        a->m_nLastPeriod = nLast;
        return doc.AddAbsence(std::move(a));
    }
    CChybajuci* RoomClosed(const std::string& room, int nDay, int nFirst = 0, int nLast = 32) {
        auto a = std::make_unique<CChybajuci>();
        a->m_nKind = AbsentRoom;
        a->m_pUcebna = doc.FindSuplUcebnaByName(room);
        a->m_nFirstDay = a->m_nLastDay = nDay;
        a->m_nWholeDay = nFirst == 0 && nLast == 32 ? 1 : 0;
        a->m_nFirstPeriod = nFirst;
        a->m_nLastPeriod = nLast;
        return doc.AddAbsence(std::move(a));
    }
    CChybajuci* ClassAbsent(const std::string& cls, int nDay) {
        auto a = std::make_unique<CChybajuci>();
        a->m_nKind = AbsentClass;
        a->m_pTrieda = doc.FindSuplTriedaByName(cls);
        a->m_nFirstDay = a->m_nLastDay = nDay;
        return doc.AddAbsence(std::move(a));
    }
};

}  // namespace suplfix
