#pragma once
// A tiny hand-made school year for the generator tests (two classes with their
// entire-class groups, a divided class, two teachers, two subjects, a room and a few
// lessons with cards), and a headless host whose every answer the test sets.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace pux_gen_test {

struct CTinyDocument : IRokDocument {
    int GetFileVersion() const override { return kCurrentFileVersion; }
    bool IsScratchCopy() const override { return false; }
    void SetModifiedFlag(bool) override {}
};

/// A host with no engine text of its own, one core and no batch mode.
inline std::unique_ptr<CHeadlessGeneratorHost> MakeQuietHost() {
    auto pHost = std::make_unique<CHeadlessGeneratorHost>();
    pHost->m_strEngineParameters.clear();
    pHost->m_bSeveralCores = false;
    pHost->m_nCores = 1;
    pHost->m_nDeveloperMode = 0;
    return pHost;
}

struct TinyYear {
    CTinyDocument doc;
    CRok rok{&doc};
    CTrieda* c1 = nullptr;
    CTrieda* c2 = nullptr;
    CUcitel* t1 = nullptr;
    CUcitel* t2 = nullptr;
    CPredmet* s1 = nullptr;
    CPredmet* s2 = nullptr;
    CUcebna* room = nullptr;

    explicit TinyYear(int nTerms = 1, int nWeeks = 1, int nDays = 5) {
        rok.SetObdobieCounts(nTerms, nWeeks, nDays);
        c1 = AddClass("1A");
        c2 = AddClass("2A");
        t1 = AddTeacher("Novak");
        t2 = AddTeacher("Horak");
        s1 = AddSubject("Math");
        s2 = AddSubject("Art");
        room = new CUcebna;
        room->m_strName = room->m_strShortName = "R1";
        rok.AddUcebna(room);
        AddLesson(s1, {t1}, {c1->GetEntireSkupina()}, 2);
        AddLesson(s2, {t2}, {c2->GetEntireSkupina()}, 1);
    }

    CTrieda* AddClass(const std::string& name) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = p->m_strShortName = name;
        p->CreateDefaultSkupina(true);
        // A class of two or three lessons a week has no block to build.
        p->m_nManualnyBlok = 2;
        rok.AddTrieda(p, true);
        return p;
    }
    CUcitel* AddTeacher(const std::string& name) {
        auto* p = new CUcitel;
        p->m_strName = p->m_strShortName = name;
        rok.AddUcitel(p);
        return p;
    }
    CPredmet* AddSubject(const std::string& name) {
        auto* p = new CPredmet;
        p->m_strName = p->m_strShortName = name;
        p->m_nRecordId = rok.m_lstPredmety.GetNextFreeId();
        rok.AddPredmet(p);
        return p;
    }
    CHodina* AddLesson(CPredmet* pPredmet, std::vector<CUcitel*> teachers, std::vector<CSkupina*> groups, int nCount = 1) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = pPredmet;
        for (CUcitel* t : teachers) p->m_lstUcitelia.AddTail(t);
        for (CSkupina* g : groups) p->m_lstSkupiny.AddTail(g);
        p->m_nCount = nCount;
        p->m_nSeminar = 0;
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
        return p;
    }
};

/// Splits the class into the named groups of a new division.
inline std::vector<CSkupina*> SplitInto(TinyYear& y, CTrieda* pClass, const std::vector<std::string>& names) {
    std::vector<CSkupina*> groups;
    const int nDelenie = pClass->m_nDeleniaCount;
    for (const std::string& strName : names) {
        auto* pGroup = new CSkupina;
        pGroup->m_strNazov = strName;
        pGroup->m_nDelenie = nDelenie;
        pGroup->m_pTrieda = pClass;
        pClass->AddSkupina(pGroup);
        y.rok.AddSkupina(pGroup);
        groups.push_back(pGroup);
    }
    pClass->RenumberSkupina();
    return groups;
}

inline std::vector<CSkupina*> SplitInto(TinyYear& y, CTrieda* pClass, std::initializer_list<const char*> names) {
    return SplitInto(y, pClass, std::vector<std::string>(names.begin(), names.end()));
}

/// Splits the class into the groups "A" and "B" of a new division.
inline std::vector<CSkupina*> SplitInTwo(TinyYear& y, CTrieda* pClass) { return SplitInto(y, pClass, {"A", "B"}); }

/// The warnings' texts of a generator.
inline std::vector<std::string> Warnings(const CAlgoritmus& alg) {
    std::vector<std::string> out;
    alg.CollectWarningTexts(out);
    return out;
}

}  // namespace pux_gen_test
