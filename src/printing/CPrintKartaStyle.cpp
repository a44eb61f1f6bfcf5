#include "printing/CPrintKartaStyle.h"

#include "model/RokTypes.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CPrintKartaStyle, CRokObject)

CPrintKartaStyle::CPrintKartaStyle() {
    for (CPrintFont& f : m_aFont) f.SetDefaultFont(-1.0);
    // Subjects at the centre, teachers bottom-right, classrooms bottom-left, group names top-right.
    m_abEnabled = {1, 1, 1, 1, 0, 0, 0};
    m_anPos = {0, 4, 3, 2, 0, 0, 0};
}

void CPrintKartaStyle::Serialize(CArchive& ar) {
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion : GetFileVersion();
    ar.Exchange(m_nReserved152);
    ar.Exchange(m_nSubjectNameCol);
    ar.Exchange(m_nTeacherNameCol);
    ar.Exchange(m_bHideWholeClassGroup);
    ar.Exchange(m_bHideHomeRoom);
    for (int i = 0; i < kParts; ++i) {
        if ((i == 5 && nVersion < 238) || (i == 6 && nVersion < 248)) continue;
        ar.Exchange(m_abEnabled[static_cast<std::size_t>(i)]);
        ar.Exchange(m_anPos[static_cast<std::size_t>(i)]);
        m_aFont[static_cast<std::size_t>(i)].Serialize(ar);
    }
    if (nVersion >= 234) {
        ar.Exchange(m_nDlzka);
        ar.Exchange(m_nPocetRiadkov);
        ar.Exchange(m_nPrintArea);
        ar.Exchange(m_nBezTriedyAleboUcitela);
    }
    if (nVersion >= 238) ar.Exchange(m_bClassesWithGroups);
    if (ar.IsLoading()) {
        for (CPrintFont& f : m_aFont)
            if (f.m_dRatio == -1.0) f.SetDefaultFont(0.1);
        if (nVersion < 238) m_aFont[5].SetDefaultFont(0.1);
        if (nVersion < 248) m_aFont[6].SetDefaultFont(0.1);
    }
}
