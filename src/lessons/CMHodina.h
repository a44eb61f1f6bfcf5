#pragma once
// CMHodina: the lesson descriptor, a summary over a set of lessons, cards or
// supervision duties seen from a context (a class, subject, student and term,
// week and day sets). Views, printing, dialogs and exports fill one, give it a
// context and ask it for texts and totals. It never owns the records it lists
// and is never stored.
//
// Derived data is computed lazily: m_nValid holds the bits already computed
// (kValidLists: subjects, teachers, classes, rooms, group names and the used
// masks; kValidPeriods: m_dPeriods and m_bUnequal). Every change of the focused
// list resets m_nValid; readers call Validate(bits) (or Recalculate with the bits
// that are missing and or them into m_nValid themselves).

#include <cstdint>
#include <string>

#include "core/CFastObList.h"
#include "core/CStringVector.h"
#include "core/Defs.h"
#include "platform/CObject.h"
#include "platform/Geometry.h"

class CDC;
class CDozor;
class CHodina;
class CKarta;
class CObList;
class CPredmet;
class CRok;
class CSkupina;
class CTrieda;
class CUcitel;
class CZiak;

/// What the drawing of a card or lesson box reads of its view and document: the view's
/// three label field codes and colouring modes, and the document's display toggles.
struct CardViewStyle {
    int m_anLabelCodes[3] = {1, 3, 0};  ///< GetText codes of the label; 0 none
    int m_nFillMode = 1;                ///< GetColours mode of the fill
    int m_nStripeMode = 0;              ///< GetColours mode of the bottom stripe; 0 none
    bool m_bShowCardValues = false;     ///< colour cards by their generator value
    bool m_bWhiteText = false;          ///< labels in white
};

/// What a card carries for its box beyond its position.
struct KartaLook {
    int m_nColour = -1;         ///< own fill colour; negative: none
    int m_nColour2 = -1;        ///< own stripe colour; negative: none
    std::string m_strText;      ///< own text, shown in brackets before the label
    float m_fValue = -1.0f;     ///< the generator's value 0..1; negative: none
};

class CMHodina : public CObject {
public:
    /// Validity bits of the derived data.
    static constexpr int kValidLists = 1;    ///< derived lists and used masks
    static constexpr int kValidPeriods = 2;  ///< m_dPeriods and m_bUnequal
    static constexpr int kLengthCount = 8;   ///< lesson lengths 1..8 periods

    /// All lists empty, no owner, then Clear(true).
    CMHodina();
    /// Frees the lists, never their records.
    ~CMHodina() override;
    CMHodina(const CMHodina&) = delete;
    CMHodina& operator=(const CMHodina&) = delete;

    // --- fields ---------------------------------------------------------------------
    int m_nFocus = -1;               ///< ObjectTypeCode of the focused list: 8, 13, 33; -1 none
    int m_nValid = 0;                ///< validity bits (kValidLists, kValidPeriods)
    CRok* m_pRok = nullptr;          ///< owning school year; null until a context supplies one
    CTrieda* m_pTrieda = nullptr;    ///< context class
    CPredmet* m_pPredmet = nullptr;  ///< context subject
    CZiak* m_pZiak = nullptr;        ///< context student
    int m_nTermMask = -1;            ///< context terms; -1 all
    int m_nTyzdenMask = -1;          ///< context weeks; -1 all
    int m_nDenMask = -1;             ///< context days; -1 all
    bool m_bDozor = false;           ///< supervision duties were added
    int m_nDelenie = -1;             ///< division of the context class used: -1 none, -2 several
    CFastObList m_lstKarta;          ///< cards
    CFastObList m_lstHodina;         ///< lessons
    CFastObList m_lstDozor;          ///< supervision duties
    CFastObList m_lstPredmet;        ///< subjects
    CFastObList m_lstUcitel;         ///< teachers
    CFastObList m_lstTrieda;         ///< classes
    CFastObList m_lstUcebna;         ///< rooms
    CStringVector m_lstSkupinaNames; ///< names of the partial groups involved, each once
    CFastObList m_lstZiak;           ///< students
    unsigned m_nTermsUsed = 0;       ///< union of the terms used
    unsigned m_nTyzdneUsed = 0;      ///< union of the weeks used
    unsigned m_nDniUsed = 0;         ///< union of the days used
    bool m_bSeminar = false;         ///< seminar mode
    int m_nSeminarGroup = -1;        ///< common seminar group: -1 none, -2 several
    double m_dPeriods = 0.0;         ///< periods per week in the context
    bool m_bUnequal = false;         ///< groups (or students, seminar groups) get unequal totals
    bool m_bContractWeight = false;  ///< weigh each lesson by its subject's contract weight

    // --- filling ----------------------------------------------------------------------
    /// With bAll: forget the focused lists and the context too. Always: empty the
    /// derived lists and values (see the .cpp).
    void Clear(bool bAll);
    /// Lesson focus; a listed lesson is not added again; a new one gets its seminar
    /// group number first.
    void AddHodina(CHodina* pHodina);
    /// Card focus; null ignored; each card once.
    void AddKarta(CKarta* pKarta);
    void AddKartaList(const CObList& list);
    /// The lesson's placed cards.
    void AddPlacedKarta(CHodina* pHodina);
    /// Duty focus; null ignored; duties are not checked for repeats. The duty's place joins
    /// the rooms and its teacher the teachers (when set).
    void AddDozor(CDozor* pDozor);
    /// By object type: teacher, class, subject, room, student go to their lists (focus
    /// -1); lessons, cards and duties to AddHodina, AddKarta, AddDozor.
    void AddObject(CObject* pObject);
    void AddObjects(const CFastObList& list);
    /// Sets the owner from the record; a class, subject or student becomes context, a
    /// term, week or day set sets the matching context mask.
    void SetContextObject(CObject* pObject);
    /// Refills this descriptor from another (context, focused list, valid bits).
    void Assign(const CMHodina& src);

    // --- derived data -------------------------------------------------------------------
    /// Computes the given bits (the caller marks them valid).
    void Recalculate(int nBits);
    /// Computes the wanted bits that are not valid yet and marks them valid.
    void Validate(int nBits);

    // --- queries ----------------------------------------------------------------------
    bool IsEmpty() const;
    bool Equals(const CMHodina& other) const;
    CPredmet* GetSinglePredmet() const;
    CHodina* GetSingleHodina() const;
    CKarta* GetSingleKarta() const;
    /// The teacher common to all lessons, or null (mixed set when the lessons differ).
    CUcitel* GetCommonUcitel(bool* pMixed = nullptr) const;
    bool IsFixed(bool bAll) const;
    int CountZiakPredmet() const;
    /// The lesson's periods per week in this descriptor's context.
    double GetHodinaPeriods(const CHodina* pHodina) const;
    bool AreHodinaAlike() const;
    /// Zeroes the counts; false when the lessons are not alike; else counts per week by
    /// length (entry 0 = one period).
    bool GetLengthCounts(int anCounts[kLengthCount]) const;

    // --- groups and seminar groups ---------------------------------------------------------
    // These bring the derived lists up to date first (seminar mode and the division).
    /// 0 without a context class; the seminar group in seminar mode with a context subject;
    /// -1 for no or several divisions; else the number of groups of the division.
    int GetGroupCount();
    /// The highest seminar group of the lessons when all are seminar lessons of the context
    /// class in seminar mode with a context subject; else -1.
    int GetSeminarGroup();
    /// The n-th group (from 0) of the context class in the descriptor's division, or null.
    CSkupina* GetDivisionGroup(int n);
    /// No lesson covers column n (seminar group n + 1, or the n-th division group).
    bool IsGroupUncovered(int n);
    /// Bit n for each covered column; all bits without columns.
    std::uint64_t GetCoveredGroupsMask();
    /// Fills the target with the context and the lessons of column n.
    void FillForGroup(int n, CMHodina& target);
    /// Appends one new descriptor per column; the caller owns them.
    void MakeGroupDescriptors(CFastObList& out);

    // --- editing the school year --------------------------------------------------------------
    void SetUcitel(CUcitel* pUcitel);
    void CreateHodina(const CFastObList& skupiny, const CFastObList& seminarTriedy);
    void AddHodinaForSkupina(CSkupina* pSkupina);
    void AddSeminarHodina();
    void SplitOffContextTrieda();
    void DeleteAllHodina();
    bool SetLengthCounts(const int anCounts[kLengthCount]);

    // --- texts --------------------------------------------------------------------------
    /// The text of a field code in a name mode (0 short names, 1 names, 2 both).
    std::string GetText(int nCode, int nNameMode);
    /// The text of a report field id.
    std::string GetTextById(int nId);
    /// The lesson-length text of the context class's cell (see FormatLengthText); empty when
    /// the columns of the cell do not all hold the same lengths.
    std::string GetLengthText();

    // --- colours and drawing -------------------------------------------------------------
    /// Colours of a colouring mode (1 subjects, 2 teachers, 3 classes, 4 none, 5 rooms,
    /// 6 buildings, 7 terms and weeks used, 8 seminar groups, 9 status); at most nMaxCount
    /// are written. bAll: mode 7 also when every term and week is used.
    void GetColours(int nMode, int nMaxCount, COLORREF* pColours, int& nCount, bool bAll);
    /// The label of a card or lesson box in a view.
    std::string GetViewLabel(const CardViewStyle& view, bool bFirstLineOnly);
    /// Draws a complete card or lesson box; answers its main colour.
    COLORREF Draw(CDC& dc, const CRect& rect, const CardViewStyle& view, bool bDimmed, bool bKeepColours,
                  bool bFramed, bool bPlainFill, bool bFirstLineOnly);
    /// Draws the subject, class-and-group, teacher and room lines (a rectangle whose top is
    /// 10 or more has its top halved first).
    void DrawLabelLines(CDC& dc, CRect& rect);

private:
    void RecalculateLists();
    void RecalculatePeriods();
    void MarkModified();
};

/// A new lesson of the same year with the source's subject, groups, seminar classes,
/// teachers, count, length, week cycle, calendar sets and terms choice, room slots,
/// seminar group and custom field values; not added to the year and without cards.
CHodina* DuplicateHodina(const CHodina& src);
/// Neither lesson allows a room in its first slot, or both have the same slots listing
/// the same rooms in the same order.
bool EqualUcebnaSlots(const CHodina& a, const CHodina& b);
/// Empties the list and fills it with the names of the class's groups of that division.
void GetDelenieSkupinaNames(const CTrieda* pTrieda, CStringVector& names, int nDelenie);
/// The first division from 1 on whose group names equal the list; -1 when none.
int FindDelenieBySkupinaNames(const CTrieda* pTrieda, const CStringVector& names);

/// The lesson-length text of eight counts (entry k: lessons of k + 1 periods): N singles as
/// "N" up to 20 and "=N" above; one lesson of 2..8 periods as "L*"; otherwise one digit per
/// lesson, longest first. Empty for no periods.
std::string FormatLengthText(const int anCounts[CMHodina::kLengthCount]);
/// Reads a lesson-length text back into the counts (zeroed first): "1".."20" singles, "L*"
/// one lesson of 1..8 periods, "=N" 1..50 singles, else digits 1..8 one lesson each. False
/// for anything else (the counts may then be partly filled).
bool ParseLengthText(const std::string& text, int anCounts[CMHodina::kLengthCount]);

// --- card box drawing ------------------------------------------------------------------------

/// Fills the box with the colours as equal columns, left to right (white when none); dimmed
/// turns each into a light grey of its brightness; unless plain, a vertical gradient from a
/// lighter shade at the top when the box is more than 9 pixels high (a caller makes the box
/// plain where the year's services forbid the gradient). Answers the first colour as filled.
COLORREF FillCardBox(const COLORREF* pColours, int nCount, CDC& dc, const CRect& rect, bool bDimmed, bool bPlain);
/// Fills the rectangle with the colours as equal bands from top to bottom (white when none);
/// answers the first colour.
COLORREF DrawColourStripes(const COLORREF* pColours, int nCount, CDC& dc, const CRect& rect);
/// Draws the text word-wrapped into the rectangle; nHorzAlign DT_LEFT, DT_CENTER or
/// DT_RIGHT, nVertAlign DT_TOP, DT_VCENTER or DT_BOTTOM (a text taller than the rectangle
/// starts at its top).
void DrawWrappedText(const std::string& text, CDC& dc, const CRect& rect, unsigned nHorzAlign, unsigned nVertAlign);
