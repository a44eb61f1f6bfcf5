#pragma once
// Years for the run driver and placement loop tests, built with the model's own API, and
// small helpers to read a generated timetable back from the document.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "../model/GeneratorTestYear.h"
#include "lessons/CKarta.h"

namespace pux_run_test {

/// Four classes of nFill cards each (lessons of four cards; the tiny year's own three cards
/// count) taught by five teachers. Eight usable periods on five days give 40 positions a
/// class: 40 fills every class, more cannot be placed.
struct RunTestYear : pux_gen_test::TinyYear {
    explicit RunTestYear(int nFill) {
        // Runs start from the fixed seed, so a test sees the same timetable every time (a year
        // that asks for random timetables seeds each run from the clock).
        rok.m_bNahodneGener = false;
        c3 = AddClass("3A");
        c4 = AddClass("4A");
        t3 = AddTeacher("Kral");
        t4 = AddTeacher("Mraz");
        t5 = AddTeacher("Sova");
        CUcitel* teachers[] = {t1, t2, t3, t4, t5};
        CTrieda* classes[] = {c1, c2, c3, c4};
        const int nHave[] = {2, 1, 0, 0};
        int nLesson = 0;
        for (int c = 0; c < 4; ++c)
            for (int nLeft = nFill - nHave[c]; nLeft > 0; nLeft -= 4, ++nLesson)
                AddLesson(nLesson % 2 ? s1 : s2, {teachers[nLesson % 5]}, {classes[c]->GetEntireSkupina()},
                          std::min(4, nLeft));
    }
    CTrieda* c3 = nullptr;
    CTrieda* c4 = nullptr;
    CUcitel* t3 = nullptr;
    CUcitel* t4 = nullptr;
    CUcitel* t5 = nullptr;
};

/// Every card's place in the document: (placed, days, period), in card order.
inline std::vector<std::tuple<bool, int, int>> CardPlaces(CRok& rok) {
    std::vector<std::tuple<bool, int, int>> out;
    for (CKarta* pKarta : rok.m_lstKarty) out.emplace_back(pKarta->IsPlaced(), pKarta->m_nDays, pKarta->m_nPeriod);
    return out;
}

inline int PlacedCards(CRok& rok) {
    int n = 0;
    for (CKarta* pKarta : rok.m_lstKarty) n += pKarta->IsPlaced() ? 1 : 0;
    return n;
}

/// Runs the test in a fresh empty folder as the current folder, then returns.
struct CScopedFolder {
    CScopedFolder() {
        m_old = std::filesystem::current_path();
        m_path = std::filesystem::temp_directory_path() /
                 ("pux-run-test-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        std::filesystem::current_path(m_path);
    }
    ~CScopedFolder() {
        std::filesystem::current_path(m_old);
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CScopedFolder(const CScopedFolder&) = delete;
    CScopedFolder& operator=(const CScopedFolder&) = delete;
    bool Has(const std::string& strName) const { return std::filesystem::exists(m_path / strName); }
    static int& Counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path m_old;
    std::filesystem::path m_path;
};

}  // namespace pux_run_test
