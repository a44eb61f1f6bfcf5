// A class whose file holds a group in division -1 (old files) comes back with
// every division moved up by one, through the real reader.

#include <gtest/gtest.h>

#include <memory>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

// Plants the -1 in a generated class, sends the document through SaveToBytes and LoadFromBytes,
// and compares the loaded groups with the values noted before saving.
TEST(DivisionRepair, MinusOneDivisionShiftsTheClassAfterLoading) {
    SetQuietMode(true);
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 3;
    size.nRooms = 3;
    size.nLessons = 4;
    size.nStudents = 0;
    CPuxDoc src;
    src.OnNewDocument();
    src.AdoptRok(GenerateSchool(size, &src));
    CTrieda* pTrieda = src.m_pRok->m_lstTriedy.GetAt(0);
    std::vector<int> before;
    for (CObject* p : pTrieda->m_lstSkupiny) before.push_back(static_cast<CSkupina*>(p)->m_nDelenie);
    static_cast<CSkupina*>(pTrieda->m_lstSkupiny.GetAt(0))->m_nDelenie = -1;
    // The expected list gets the -1 too, so one rule covers each group: loaded value is old value
    // plus one. The planted -1 comes back as 0, and a group in division 0 as 1.
    before[0] = -1;
    const int nCount = pTrieda->m_nDeleniaCount;

    CPuxDoc dst;
    ASSERT_TRUE(dst.LoadFromBytes(src.SaveToBytes()));
    const CTrieda* pLoaded = dst.m_pRok->m_lstTriedy.GetAt(0);
    ASSERT_EQ(pLoaded->m_lstSkupiny.GetCount(), static_cast<int>(before.size()));
    for (int i = 0; i < pLoaded->m_lstSkupiny.GetCount(); ++i)
        EXPECT_EQ(static_cast<CSkupina*>(pLoaded->m_lstSkupiny.GetAt(i))->m_nDelenie, before[static_cast<std::size_t>(i)] + 1);
    // Moving up frees a place for the former -1, so the class has one division more than before.
    EXPECT_EQ(pLoaded->m_nDeleniaCount, nCount + 1);
    SetQuietMode(false);
}
