#pragma once
// A small school for the student tests: classes with their default groups, subjects,
// seminar lessons with cards, and students with course requests.

#include <initializer_list>
#include <string>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "support/TestDocument.h"

struct School {
    CTestDocument doc;
    CRok rok{&doc};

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

    CPredmet* AddSubject(const std::string& name) {
        auto* p = new CPredmet;
        p->m_strName = name;
        p->m_strShortName = name.substr(0, 2);
        rok.AddPredmet(p);
        return p;
    }

    /// A seminar lesson of the subject for the classes, in a seminar group, with placed or
    /// unplaced cards at (day index, period).
    CHodina* AddLesson(CPredmet* pPredmet, std::initializer_list<CTrieda*> classes, int nGroup) {
        auto* p = new CHodina;
        p->m_pPredmet = pPredmet;
        for (CTrieda* c : classes) p->m_lstSeminarTriedy.AddTail(c);
        p->m_nSeminarGroup = nGroup;
        p->m_nSeminar = p->m_lstSeminarTriedy.IsEmpty() ? 0 : 1;
        rok.AddHodina(p);
        if (rok.m_lstHodiny.IndexOf(p) < 0) rok.m_lstHodiny.Add(p);
        if (p->m_nRecordId == 0) p->m_nRecordId = 100 + rok.m_lstHodiny.GetCount();
        pPredmet->m_lstHodiny.AddUnique(p);
        return p;
    }

    CKarta* AddCard(CHodina* pHodina, bool bPlaced, int nDay = 0, int nPeriod = 1) {
        auto* k = new CKarta;
        k->m_pHodina = pHodina;
        if (bPlaced) {
            k->m_nPlaced = 1;
            k->m_nDays = 1 << nDay;
            k->m_nPeriod = nPeriod;
        }
        rok.m_lstKarty.Add(k);
        pHodina->m_lstKarty.AddTail(k);
        return k;
    }

    CZiak* AddStudent(CTrieda* pTrieda, const std::string& first, const std::string& last) {
        auto* z = new CZiak(&rok);
        z->m_strFirstName = first;
        z->m_strLastName = last;
        z->m_strName = z->FormatFullName();
        rok.AddZiak(z);
        z->SetTrieda(pTrieda);
        return z;
    }

    CZiakPredmet* Request(CZiak* z, CPredmet* pPredmet, int nImportance = 1) {
        CZiakPredmet* r = z->GetZiakPredmet(pPredmet, true);
        r->m_nImportance = nImportance;
        return r;
    }

    static CSkupina* Group(const CTrieda* c, int nDelenie, int nIndex) {
        for (CObject* p : c->m_lstSkupiny) {
            auto* g = static_cast<CSkupina*>(p);
            if (g->m_nDelenie == nDelenie && g->m_nIndex == nIndex) return g;
        }
        return nullptr;
    }
};
