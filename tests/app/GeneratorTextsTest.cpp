// The generator's error items in the program's own texts: with the shipped language file
// loaded the way the application loads it, every item of a generated year reads as text
// (no text id, no empty name after a problem kind's arrow), the room-capacity item included.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CTranslationEngine.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/constraints/GenerateYear.h"
#include "engine/model/GeneratorTestYear.h"
#include "lessons/CHodina.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "records/CUcebna.h"

namespace {

TEST(GeneratorTextsTest, ErrorItemsOfARunReadInTheProgramsTexts) {
    auto pEngine = std::make_shared<CTranslationEngine>();
    pEngine->SetLanguageLetters('e');
    ASSERT_TRUE(pEngine->LoadLangFile(GetProgramDataFolder() / "lang" / "lang.tyv"));
    SetTranslationEngine(pEngine);
    // 1A's 35 students need Math's room, which seats 20: the capacity can never be met.
    pux_gen_test::TinyYear y;
    auto* pRoom = new CUcebna;
    pRoom->m_strName = pRoom->m_strShortName = "Small";
    pRoom->m_nCapacity = 20;
    y.rok.AddUcebna(pRoom);
    y.c1->GetEntireSkupina()->m_nZiakCount = 35;
    CHodina* pMath = y.rok.m_lstHodiny.GetAt(0);
    pMath->m_nSlotCount = 1;
    pMath->GetSlotList(0).AddTail(pRoom);
    pMath->RebuildSlotUcebna();
    auto pHost = pux_gen_test::MakeQuietHost();
    int nCapacityItems = 0;
    pux_gen_test::GenerateYear(y.rok, pHost.get(), 1, {}, [&](CAlgoritmus& alg) {
        for (int nKind : {1, 2, 4, 6}) {
            SCOPED_TRACE(nKind);
            CFastObList items;
            alg.CollectErrors(items, nKind, 0);
            for (CObject* p : items) {
                const std::string& strText = static_cast<CChybaItem*>(p)->m_Text;
                EXPECT_EQ(strText.find('#'), std::string::npos) << strText;
                EXPECT_FALSE(strText.size() >= 3 && strText.compare(strText.size() - 3, 3, "-> ") == 0) << strText;
                nCapacityItems += strText == "Room capacity cannot be met -> Classroom capacity" ? 1 : 0;
            }
            items.DeleteAll();
        }
    });
    SetTranslationEngine(nullptr);
    EXPECT_GT(nCapacityItems, 0) << "the capacity problem is listed";
}

}  // namespace
