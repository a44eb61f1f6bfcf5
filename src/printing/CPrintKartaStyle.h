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

    /// Text parts, by index.
    enum EPart { Subjects = 0, Teachers = 1, Classrooms = 2, GroupNames = 3, Classes = 4, Count = 5, Time = 6 };

    /// The default style of a print kind for a class-or-teacher mode (0 no groups, 1 groups
    /// and teachers, 2 groups without teachers): which parts show and where.
    static CPrintKartaStyle* CreateForKind(CRok* pRok, int nKind, int nMode);
    /// Copies the keys, the options and every part (fonts deep).
    void CopyFrom(const CPrintKartaStyle& other);

    /// The style's own archive form (the record base is not written); the owner's
    /// document version gates parts 5 and 6 (238, 248) and the keys (234, 238).
    void Serialize(CArchive& ar) override;
};
