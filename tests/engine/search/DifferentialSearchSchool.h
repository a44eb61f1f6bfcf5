#pragma once
// What the search's differential tests share: the fixtures' school on which placements fail and
// kick-out steps run, and every card's place read back from the document itself.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/CFastObList.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace pux_differential_test {

/// A card's place: placed, days, period and its rooms' names.
using CardPlace = std::tuple<bool, int, int, std::vector<std::string>>;

/// Every card's place in the document, in card order.
inline std::vector<CardPlace> CardPlacesWithRooms(CRok& rok) {
    std::vector<CardPlace> places;
    for (CKarta* pKarta : rok.m_lstKarty) {
        CFastObList rooms;
        pKarta->AppendUcebna(rooms);
        std::vector<std::string> names;
        for (CObject* pRoom : rooms) names.push_back(static_cast<const CUcebna*>(pRoom)->m_strName);
        places.emplace_back(pKarta->IsPlaced(), pKarta->m_nDays, pKarta->m_nPeriod, names);
    }
    return places;
}

/// The fixtures' school (8 classes, 16 teachers, 160 lessons) with a third of its sound
/// timetable taken away; with nMinPerDay above 0 every teacher is held to nMinPerDay-5 periods
/// on each day he teaches (strict only where the run's text says so).
inline std::unique_ptr<CRok> DifferentialSearchSchool(int nMinPerDay) {
    SSchoolSize size;
    size.nClasses = 8;
    size.nTeachers = 16;
    size.nLessons = 160;
    size.nStudents = 0;
    size.bCompleteTimetable = true;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    if (nMinPerDay > 0)
        for (CUcitel* pUcitel : pRok->m_lstUcitelia) {
            pUcitel->m_bPeriodsPerDay = 1;
            pUcitel->m_nMinPeriodsPerDay = nMinPerDay;
            pUcitel->m_nMaxPeriodsPerDay = 5;
        }
    return pRok;
}

}  // namespace pux_differential_test
