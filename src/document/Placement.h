#pragma once
// The transient state of manual placement kept by the document (the held
// lesson or cards, the highlighted lesson, the pick cursor, the error pane):
// the pieces that do not need the document. The document's operations
// (CPuxDoc::SetPickedLesson and its neighbours) are in Placement.cpp.

#include <cstdint>

class CFastObList;
class CKarta;
class CMHodina;

/// The program's cursor resource used while nothing is held.
inline constexpr int kPickCursorResource = 104;

/// View update hints of the placement state.
enum PlacementHint : int {
    HintPickedChanged = 14,       ///< the held set changed
    HintSelectorChanged = 15,     ///< the card selector changed
    HintPlacementRedraw = 26,     ///< selector, placement or undo state to be redrawn
    HintErrorPaneOpened = 101,
    HintHighlightChanged = 121,
};

/// How a pick cursor is drawn: the card box at (0, 0, width, height) framed along
/// (0,0) → (0,h) → (w,h) → (w,0) → (0,0), and a small plus at the top right for a
/// lesson longer than one period.
struct SPickCursorLayout {
    int nWidth = 0;    ///< box width: the cell width, at most the cursor width - 1
    int nHeight = 0;   ///< box height: the cell height, at most the cursor height - 1
    int nHotX = 0;     ///< hot spot: half the box, rounded down
    int nHotY = 0;
    std::uint8_t frameRgb[3] = {127, 127, 127};  ///< yellow (255, 255, 0) when highlighted
    bool bPlus = false;
    int plusLines[2][4] = {};  ///< (x1, y1, x2, y2): (w-6, 3)-(w-1, 3) and (w-3, 2)-(w-3, 5)
};

/// The pick cursor of a descriptor for a cursor of the given size and the grid's cell size.
SPickCursorLayout ComputePickCursorLayout(const CMHodina& hodina, bool bHighlight, int nCursorWidth,
                                          int nCursorHeight, int nCellWidth, int nCellHeight);

/// The lower error pane's new row heights, from the splitter's rows 0 and 1 (current and
/// minimum heights) and the remembered pane height (-1 or 0: not known yet; the first
/// opening makes it twice row 1). False when no height can be given (the splitter is
/// left alone); otherwise row 0 gets the rest of both rows and row 1 the pane's height,
/// or 90 % of both rows when they hold less than that.
bool ComputeErrorPaneRows(int& nRememberedHeight, int nCurrent0, int nCurrent1, int& nRow0, int& nRow1);

/// Fills the card's empty room slots from each slot's allowed rooms: first a room that is
/// not blocked at the card's periods, not in an earlier slot of the card, large enough for
/// the lesson's students, and shared or free at the card's position; failing that, any
/// room that is not blocked and free. Never removes a room. True when every slot of the
/// lesson holds a room afterwards (also for an unplaced card or a lesson without slots).
bool AssignFreeRoomsToKarta(CKarta* pKarta);

/// Appends without duplicates the placed cards that share a position with the card through
/// one of its teachers, or through a group of one of its classes that is the same group,
/// the entire class, or in another division. The card itself is left out.
void CollectKartaCollidingThroughUcitelSkupina(const CKarta& karta, CFastObList& out);

/// The two cards may stand at the same position: different cards of different lessons
/// with no teacher and no colliding group in common.
bool CanKartaShareSlot(const CKarta& a, const CKarta& b);
