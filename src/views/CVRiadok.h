#pragma once
// CVRiadok: one row of the timetable grid: the record it shows, the columns it
// uses, and the drawing of its cards into a rectangle that the view gives it.
// Rows know nothing of scrolling.

#include <functional>
#include <string>

#include "platform/CObject.h"
#include "platform/Colour.h"
#include "platform/Geometry.h"

class CDC;
class CFastObList;
class CPohlad;
class CPredmet;
class CRok;
class CTTRowRenderer;
class CTriedyView;
class CTrieda;
class CUcebna;
class CUcitel;
class CVPolicko;
class CVRiadokDesign;
class CZiak;
class CDozor;
class CRokObject;

class CVRiadok : public CObject {
public:
    CVRiadok() = default;

    CVRiadokDesign* m_pDesign = nullptr;  ///< the columns (the view's)
    // At most one record slot is set.
    CTrieda* m_pTrieda = nullptr;
    CUcitel* m_pUcitel = nullptr;
    CUcebna* m_pUcebna = nullptr;
    CPredmet* m_pPredmet = nullptr;
    CZiak* m_pZiak = nullptr;
    CRok* m_pRok = nullptr;               ///< the whole school year as one row
    CPohlad* m_pPohlad = nullptr;         ///< view definition of its cards; null: the current one
    CDozor* m_pDozor = nullptr;           ///< a duty shown highlighted; null

    /// Puts the record into the slot of its kind (teacher, class, subject, room, student,
    /// school year); false for another kind.
    bool SetObject(CObject* pObject);
    /// The first set record slot (class, teacher, room, subject, student, year); null when none.
    CObject* GetObject() const;
    /// Short name of a class, room or subject; a teacher's short name (full name when the
    /// year shows full teacher names); a student's name; "*" for the year.
    std::string GetTitle() const;

    /// Empties the list and fills it with the students' course requests the row stands for:
    /// a subject's or a student's own, every request of a class's students, or for any
    /// other record the requests of the subjects of its seminar lessons by students of
    /// those lessons' seminar classes (each request once).
    void GetSubjectRequests(CFastObList& out, int nFlags) const;
    /// Lays the cards out day by day and, with a context, draws them into the rectangle.
    /// Without a context it stops at the day of pFindCell and answers the renderer laid out
    /// for that day (null when no day holds it). Null as well for a row without a record or
    /// a layout whose slot count does not match its cells.
    CTTRowRenderer* DrawCards(CTriedyView* pView, CDC* pDC, CVPolicko* pFindCell, int left, int top, int right,
                              int bottom);
    /// Draws the supervision duties of a room (else teacher) row over its cards: per column,
    /// the duties in the period (kind 0, the column's middle half) and in the break before it
    /// (kind 1, across the border with the column before on the same day), stacked in the
    /// row's middle half.
    void DrawDuties(CDC& dc, CTriedyView& view);
    /// The other side of a duty in this row: the teacher in a place's row, the place in a
    /// teacher's row (null while the duty has none).
    const CRokObject* GetDutyPartner(const CDozor& dozor) const;
    /// The duty box's text: the partner's short name ("?" without one), centred in a font
    /// fitted to the box, or, where even the smallest size is too wide, the characters of its
    /// beginning that fit whole; white on a dark fill.
    void DrawDutyText(CDC& dc, const CDozor& dozor, const CRect& box, COLORREF crFill) const;
    /// The cards' text size and face, and the smallest size a duty's name shrinks to.
    static constexpr int kDutyFontHeight = 13;
    static constexpr int kDutyMinFontHeight = 10;
    static constexpr const char* kDutyFontFace = "Arial";
    /// The duty whose box (as DrawDuties draws it) holds the point, or null.
    CDozor* DozorAt(CTriedyView& view, CPoint point) const;
    /// Every duty box of the row: the duty and its rectangle, in drawing order.
    void ForEachDutyBox(CTriedyView& view, const std::function<void(const CDozor&, const CRect&)>& visit) const;
};
