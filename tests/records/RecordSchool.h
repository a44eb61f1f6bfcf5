#pragma once
// A small school built from the real records for the query tests: two classes with their
// default groups, subjects, teachers, rooms, lessons with room slots, and helpers that place
// cards in rooms and add students with course requests.

#include <initializer_list>
#include <string>

#include "support/TestDocument.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

struct RecordSchool {
    CTestDocument doc;
    CRok rok{&doc};
    CTrieda* a = AddClass("1.A");
    CTrieda* b = AddClass("1.B");
    CPredmet* math = AddSubject("Mathematics", "MA");
    CPredmet* physics = AddSubject("Physics", "PH");
    CPredmet* art = AddSubject("Art", "AR");
    CUcitel* smith = AddTeacher("Smith", "SM");
    CUcitel* jones = AddTeacher("Jones", "JO");
    CUcebna* r1 = AddRoom("Room 1", "R1");
    CUcebna* r2 = AddRoom("Room 2", "R2");
    CUcebna* lab = AddRoom("Lab", "LB");

    /// A class with the entire-class group and two groups in each of divisions 1 and 2.
    CTrieda* AddClass(const std::string& name) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = name;
        p->m_strShortName = name;
        p->CreateDefaultSkupina(false);
        rok.AddTrieda(p, true);
        return p;
    }
    CPredmet* AddSubject(const std::string& name, const std::string& shortName) {
        auto* p = new CPredmet;
        p->m_strName = name;
        p->m_strShortName = shortName;
        rok.AddPredmet(p);
        return p;
    }
    CUcitel* AddTeacher(const std::string& name, const std::string& shortName) {
        auto* p = new CUcitel;
        p->m_strName = name;
        p->m_strShortName = shortName;
        rok.AddUcitel(p);
        return p;
    }
    CUcebna* AddRoom(const std::string& name, const std::string& shortName) {
        auto* p = new CUcebna;
        p->m_strName = name;
        p->m_strShortName = shortName;
        rok.AddUcebna(p);
        return p;
    }

    /// The class's group of a division and index.
    static CSkupina* Group(const CTrieda* c, int nDelenie, int nIndex) {
        for (CObject* p : c->m_lstSkupiny) {
            auto* g = static_cast<CSkupina*>(p);
            if (g->m_nDelenie == nDelenie && g->m_nIndex == nIndex) return g;
        }
        return nullptr;
    }

    /// A lesson of the subject for the groups (and seminar classes), taught by the teacher,
    /// nCount cards of nPeriods periods, one room slot allowing the rooms; cards made, unplaced.
    CHodina* AddLesson(CPredmet* pPredmet, std::initializer_list<CSkupina*> groups, CUcitel* pUcitel, int nCount,
                       int nPeriods, std::initializer_list<CUcebna*> rooms,
                       std::initializer_list<CTrieda*> seminarClasses = {}, int nSeminarGroup = -1) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = pPredmet;
        for (CSkupina* g : groups) p->m_lstSkupiny.AddTail(g);
        for (CTrieda* c : seminarClasses) p->m_lstSeminarTriedy.AddTail(c);
        if (!p->m_lstSeminarTriedy.IsEmpty()) {
            p->m_nSeminar = 1;
            p->m_nSeminarGroup = nSeminarGroup;
        }
        if (pUcitel) p->m_lstUcitelia.AddTail(pUcitel);
        p->m_nCount = nCount;
        p->m_nLength = nPeriods - 1;
        p->m_nSlotCount = 1;
        for (CUcebna* r : rooms) p->GetSlotList(0).AddTail(r);
        p->RebuildSlotUcebna();
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
        return p;
    }

    static CKarta* Card(const CHodina* pHodina, int i = 0) { return static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(i)); }

    /// Places the lesson's i-th card on a day and period (the single term and week) in the room.
    static CKarta* Place(CHodina* pHodina, int i, int nDay, int nPeriod, CUcebna* pRoom) {
        CKarta* k = Card(pHodina, i);
        EXPECT_TRUE(PlaceKarta(k, 1 << nDay, nPeriod, 1, 1));
        if (pRoom) k->AssignUcebna(pRoom, 0);
        return k;
    }

    CZiak* AddStudent(CTrieda* pTrieda, const std::string& name, char cGender = '?') {
        auto* z = new CZiak(&rok);
        z->m_strFirstName = name;
        z->m_strName = name;
        z->m_cGender = cGender;
        rok.AddZiak(z);
        z->SetTrieda(pTrieda);
        return z;
    }

    CZiakPredmet* Request(CZiak* z, CPredmet* pPredmet, int nImportance = 1) {
        CZiakPredmet* r = z->GetZiakPredmet(pPredmet, true);
        r->m_nImportance = nImportance;
        return r;
    }
};
