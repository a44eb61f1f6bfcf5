#pragma once
// Picking and placing cards by hand in the grid: what a row's record does when a
// card of its row is clicked (it takes the card off the timetable and the
// document holds it) and when a cell of its row is clicked while a lesson is held
// (it places a held card there). These are the plain rules every record kind
// follows; the view takes the undo step and marks the document modified.

class CKarta;
class CMHodina;
class CRokObject;
class CTriedyView;
class CVPolicko;
class CZiak;

/// A click on a card of the record's row. A locked card (or one that is not placed) is
/// refused: false. Otherwise the views hear hint 104 with the card and hint 26, the card
/// is taken off the timetable and the document holds it (without blinking); true.
bool GridDropCard(CRokObject& record, CTriedyView& view, CVPolicko* pCell, CKarta* pKarta);
/// A click on a cell of the record's row while the descriptor is held: its first card
/// that is not placed and whose lesson the record takes part in goes to the cell's day
/// and period (its lesson's terms and every week), when the card's periods fit in the
/// day. The document then holds the rest of the descriptor's unplaced cards. True when
/// a card was placed.
/// A student row instead takes the student into a section of the held subject (below).
bool GridPlaceHeldLesson(CRokObject& record, CTriedyView& view, const CMHodina& held, CVPolicko* pCell,
                         unsigned nFlags = 0, int x = 0, int y = 0);
/// A click on a cell of a student's row while sections of one subject are held: the student's
/// request of that subject without a section takes the section that lies at the cell (asked
/// through a menu, "Select group:", when several lie there or Shift is down). The document then
/// holds nothing; true when the student was placed.
bool GridPlaceStudentInSection(CZiak& student, CTriedyView& view, const CMHodina& held, CVPolicko* pCell,
                               unsigned nFlags, int x, int y);
