/*
 * Asks which cards should get classrooms, runs the generator over the year for that choice, then
 * records the change and refreshes the views. The improve choice goes to the front end instead.
 */
#include "generation_ui/dlg/RoomGeneration.h"

#include "document/CPuxDoc.h"
#include "document/GenerationFrontEnd.h"
#include "engine/Generator.h"
#include "model/CRok.h"
#include "platform/TaskDialog.h"
#include "platform/Translate.h"

namespace {

constexpr int kRoomGenerationMissing = 11;  ///< mode 7: only the cards without a room
constexpr int kRoomGenerationAll = 12;      ///< mode 6: every card's rooms
constexpr int kRoomGenerationImprove = 13;
constexpr int kRoomGenerationCancel = 99;

}  // namespace

bool RunRoomGeneration(CPuxDoc& doc) {
    CRok* pRok = doc.m_pRok;
    // Without a year or a classroom there is nothing to assign, so the question is not asked.
    if (!pRok || pRok->m_lstUcebne.GetCount() == 0) return false;
    doc.CloseErrorPane();
    doc.ClearPickedLesson();
    CTaskDialogData data;
    data.m_strContent = TranslateText("#4370");
    data.m_bCommandLinks = true;
    data.m_buttons = {{kRoomGenerationMissing, TranslateText("#4371")},
                      {kRoomGenerationAll, TranslateText("#4372")},
                      {kRoomGenerationImprove, TranslateText("#4373")},
                      {kRoomGenerationCancel, TranslateText("#1007")}};
    const int nChoice = ShowTaskDialog(data);
    if (nChoice == kRoomGenerationImprove) {
        if (IGenerationFrontEnd* pFrontEnd = doc.GetGenerationFrontEnd()) pFrontEnd->OnImproveTimetable(doc);
        // Answers false because no room generation ran here, whatever the front end did.
        return false;
    }
    // Cancel and any other answer end here, before the cards are touched.
    if (nChoice != kRoomGenerationMissing && nChoice != kRoomGenerationAll) return false;
    SGenerateRequest request;
    request.m_pRok = pRok;
    request.m_nRunFlags = nChoice == kRoomGenerationMissing ? 7 : 6;
    Generate(request);
    // Follows Generate, so that the redrawn views show the new rooms.
    doc.SaveUndoAndSetModified();
    doc.UpdateAllViews(0);
    return true;
}
