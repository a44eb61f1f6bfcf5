#pragma once
// Summary records: one per kind, standing for all records of that kind (a row for all
// classes, a whole-school figure, a design for all subjects). Each is an object of a
// subclass of the real record class, so it stands wherever such a record is expected;
// it answers the few operations whose answer covers the whole school year. The year
// makes the seven in its constructor (CRok::CreateSummaryRecords) and owns them; code
// recognises them by comparing with the year's (CRok::GetTriedaSum() ...).

#include <string>

#include "lessons/CHodina.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

class CFastObList;
class CRok;

// Every kind-specific summary record takes part in every lesson of the year: its lesson,
// card and slot queries answer for the whole year, so its row works wherever a row of its
// kind does.

/// All classes.
class CTriedaSum : public CTrieda {
public:
    explicit CTriedaSum(CRok* pRok);
    /// The translation of "#3591".
    std::string GetNameText() const override;
    /// The year's first class, or null.
    CRokObject* GetRealObject() const override;
    /// Every lesson of the year, in the year's order.
    void AppendLessons(CFastObList& out, int nFlags) const override;
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    void GetCards(CFastObList& out, int nFlags) const override;
    /// Periods per week of every lesson of the year.
    std::string GetPeriodsPerWeekText() const override;
    /// Every student of the year (appended when a list is given); their number.
    int CollectEntireZiak(CFastObList* pList, bool bSorted) const override;
    /// The number of course requests of the year.
    int CountZiakPredmety() const override;
    /// The number of students of the year with two or more open requests.
    int CountZiakWithOpenRequests() const override;
    /// The fixed text "1/1".
    std::string GetZiakPredmetyText() const override;
};

/// All subjects.
class CPredmetSum : public CPredmet {
public:
    explicit CPredmetSum(CRok* pRok);
    /// The translation of "#3590".
    std::string GetNameText() const override;
    /// The year's first subject, or null.
    CRokObject* GetRealObject() const override;
    void AppendLessons(CFastObList& out, int nFlags) const override;
    void GetLessons(CFastObList& out, int nFlags) const override;
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    /// The three answers the summary subject adds: 1, 1 and "1/1".
    virtual int GetSummaryCountA() const { return 1; }
    virtual int GetSummaryCountB() const { return 1; }
    virtual std::string GetSummaryText() const { return "1/1"; }
};

/// All rooms.
class CUcebnaSum : public CUcebna {
public:
    explicit CUcebnaSum(CRok* pRok);
    /// The year's first room, or null.
    CRokObject* GetRealObject() const override;
    void AppendLessons(CFastObList& out, int nFlags) const override;
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    bool IsInCard(const CObject* pCard, int nFlags) const override;
    void GetCards(CFastObList& out, int nFlags) const override;
    void CollectKartaAtSlot(CFastObList& out, int nTerm, int nWeek, int nDay, int nPeriod, int nFlags) const override;
    void CollectKartaCollidingWith(CFastObList& out, const CObject* pCard, int nFlags) const override;
};

/// All teachers.
class CUcitelSum : public CUcitel {
public:
    explicit CUcitelSum(CRok* pRok);
    /// The year's first teacher, or null.
    CRokObject* GetRealObject() const override;
    void AppendLessons(CFastObList& out, int nFlags) const override;
    void GetLessons(CFastObList& out, int nFlags) const override;
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
};

/// All students.
class CZiakSum : public CZiak {
public:
    explicit CZiakSum(CRok* pRok);
    /// The year's first student, or null.
    CRokObject* GetRealObject() const override;
    void AppendLessons(CFastObList& out, int nFlags) const override;
    void GetLessons(CFastObList& out, int nFlags) const override;
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    bool IsInCard(const CObject* pCard, int nFlags) const override;
};

/// All lessons.
class CHodinaSum : public CHodina {
public:
    explicit CHodinaSum(CRok* pRok);
    /// The year's first lesson, or null.
    CRokObject* GetRealObject() const override;
    void AppendLessons(CFastObList& out, int nFlags) const override;
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
};

/// The whole school year; it answers nothing of its own.
class CGlobalSum : public CRokObject {
public:
    explicit CGlobalSum(CRok* pRok);
};
