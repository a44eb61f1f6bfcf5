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

/// All classes.
class CTriedaSum : public CTrieda {
public:
    explicit CTriedaSum(CRok* pRok);
    /// The translation of "#3591".
    std::string GetNameText() const;
    /// Appends every lesson of the year, in the year's order.
    void AppendLessons(CFastObList& out, int nFlags) const;
    /// The year's first class, or null.
    CRokObject* GetRealObject() const;
    /// Every student of the year (appended when a list is given); their number.
    int CollectEntireZiak(CFastObList* pList, bool bSorted) const override;
    /// The number of course requests of the year.
    int CountZiakPredmety() const;
    /// The number of students of the year with two or more open requests.
    int CountZiakWithOpenRequests() const;
    /// The fixed text "1/1".
    std::string GetZiakPredmetyText() const;
};

/// All subjects.
class CPredmetSum : public CPredmet {
public:
    explicit CPredmetSum(CRok* pRok);
    /// The translation of "#3590".
    std::string GetNameText() const;
    void AppendLessons(CFastObList& out, int nFlags) const;
    /// The year's first subject, or null.
    CRokObject* GetRealObject() const;
    /// The three answers the summary subject adds: 1, 1 and "1/1".
    virtual int GetSummaryCountA() const { return 1; }
    virtual int GetSummaryCountB() const { return 1; }
    virtual std::string GetSummaryText() const { return "1/1"; }
};

/// All rooms.
class CUcebnaSum : public CUcebna {
public:
    explicit CUcebnaSum(CRok* pRok);
    void AppendLessons(CFastObList& out, int nFlags) const;
    /// The year's first room, or null.
    CRokObject* GetRealObject() const;
};

/// All teachers.
class CUcitelSum : public CUcitel {
public:
    explicit CUcitelSum(CRok* pRok);
    void AppendLessons(CFastObList& out, int nFlags) const;
    /// The year's first teacher, or null.
    CRokObject* GetRealObject() const;
};

/// All students.
class CZiakSum : public CZiak {
public:
    explicit CZiakSum(CRok* pRok);
    void AppendLessons(CFastObList& out, int nFlags) const override;
    /// The year's first student, or null.
    CRokObject* GetRealObject() const;
};

/// All lessons.
class CHodinaSum : public CHodina {
public:
    explicit CHodinaSum(CRok* pRok);
    void AppendLessons(CFastObList& out, int nFlags) const;
    /// The year's first lesson, or null.
    CRokObject* GetRealObject() const;
};

/// The whole school year; it answers nothing of its own.
class CGlobalSum : public CRokObject {
public:
    explicit CGlobalSum(CRok* pRok);
};
