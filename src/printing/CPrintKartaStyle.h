#pragma once
// CPrintKartaStyle: what a printed card shows and how: for each of seven text
// parts (subjects, teachers, classrooms, group names, classes, count, time)
// whether it is drawn, where it sits and its font, plus four display options and
// the keys under which print reports look the style up.

#include <array>
#include <cstdint>

#include "model/CRokObject.h"
#include "printing/CPrintFont.h"

class CPrintKartaStyle : public CRokObject {
    DECLARE_DYNCREATE(CPrintKartaStyle)
public:
    static constexpr int kParts = 7;

    CPrintKartaStyle();

    std::int32_t m_nReserved152 = 0;
    std::array<std::int32_t, kParts> m_abEnabled{};
    std::array<std::int32_t, kParts> m_anPos{};
    std::array<CPrintFont, kParts> m_aFont;
    std::int32_t m_bHideWholeClassGroup = 1;
    std::int32_t m_nTeacherNameCol = 0;
    std::int32_t m_nSubjectNameCol = 0;
    std::int32_t m_bHideHomeRoom = 1;
    std::int32_t m_bClassesWithGroups = 0;
    std::int32_t m_nDlzka = -1;          ///< card length index 0..7, -1 none
    std::int32_t m_nPocetRiadkov = -1;   ///< rows the style is for, -1 none
    std::int32_t m_nPrintArea = -1;      ///< print kind, -1 none
    std::int32_t m_nBezTriedyAleboUcitela = -1;

    /// The style's own archive form (the record base is not written); the owner's
    /// document version gates parts 5 and 6 (238, 248) and the keys (234, 238).
    void Serialize(CArchive& ar) override;
};
