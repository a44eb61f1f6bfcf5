#pragma once
// The advisor: fifteen checks of the input data (CAdvisorTask) that explain in one
// sentence what makes a timetable impossible or hard to generate, name the records at
// fault and offer fixes that open the place where the data is repaired. The document
// owns the tasks (CPuxDoc::m_Advisors) and one ignore flag per task id
// (CPuxDoc::m_bAdvisorKindOff); a task of severity 0 that finds a problem stops a
// generation until the problem is gone or ignored.

#include <string>

#include "core/CXList.h"
#include "platform/CObject.h"

class CPuxDoc;
class CRok;
class CRokObject;

/// One fix a task offers: the link text, the explanation beside it and the fix code.
class CAdvisorTaskFixMe : public CObject {
    DECLARE_DYNAMIC(CAdvisorTaskFixMe)
public:
    std::string m_strLabel;
    std::string m_strDescription;
    std::string m_strCode;
};

/// Appends a fix action with the translated label and description.
void AddFixAction(const std::string& strLabelId, const std::string& strDescriptionId, const std::string& strCode,
                  CXList& out);

class CAdvisorTask : public CObject {
    DECLARE_DYNAMIC(CAdvisorTask)
public:
    explicit CAdvisorTask(CRok* pRok) : m_pRok(pRok) {}

    /// Runs the check; the base clears the result.
    virtual void Evaluate();
    /// "#4144" .. "#4147" by severity, translated: the dialog's group headings.
    virtual std::string GetSeverityText() const;
    virtual std::string GetMessage() const { return m_strMessage; }
    virtual std::string GetObjectsText() const { return m_strObjects; }
    /// Appends the fixes that apply to the present result (CAdvisorTaskFixMe items the caller deletes).
    virtual void GetFixActions(CXList& out) const;
    /// Carries out the fix of the code ("0".."9"); true when the data may have changed.
    virtual bool Fix(const std::string& strCode);

    int m_nSeverity = 2;
    int m_nId = 0;
    bool m_bFound = false;
    std::string m_strHelpTopic;
    std::string m_strMessage;
    std::string m_strObjects;
    CRokObject* m_pObject = nullptr;  ///< the first record at fault; not owned
    CRok* m_pRok;
    CPuxDoc* m_pDoc = nullptr;        ///< the document that owns the task (for the fixes)
    CXList* m_pErrorItems = nullptr;  ///< the document's error items during one evaluation

protected:
    /// The common pattern: a failing record sets the found flag, becomes the object and gives
    /// the message when none is there yet, and its short name joins the objects text.
    void AddFailingRecord(CRokObject* pRecord, const std::string& strText);
    /// strItem joins the objects text after a comma (when the text is not empty).
    void AppendObject(const std::string& strItem);
};

/// The record's usable positions a week (its time-off grid's cells holding 2 or 4, over the
/// year's days and valid periods of the first term and week; every position without a grid).
int CountUsablePositions(const CRokObject* pRecord);
/// Days of the record's first week with no usable period (nLimit 0), or with 1..nLimit usable periods.
int CountDaysByFreePeriods(const CRokObject* pRecord, int nLimit);

// --- the checks ----------------------------------------------------------------------------------

/// Records with more periods than usable positions: classes (id 0), teachers (1), rooms (2),
/// pairs of rooms (12).
class CAdvisorTaskPreplnene : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorTaskPreplnene)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Divisions whose groups carry different loads.
class CAdvisorTaskPuxnePoctySkupin : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorTaskPuxnePoctySkupin)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// A subject of a class with more lessons a week than days (and fewer than three times as many).
class CAdvisorTaskViacHodinAkoDni : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorTaskViacHodinAkoDni)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Single and double lessons of one subject of a class mixed.
class CAdvisorTaskJednoADvojhodinovky : public CAdvisorTaskViacHodinAkoDni {
    DECLARE_DYNAMIC(CAdvisorTaskJednoADvojhodinovky)
public:
    using CAdvisorTaskViacHodinAkoDni::CAdvisorTaskViacHodinAkoDni;
    void Evaluate() override;
};

/// Four or more teachers with a whole day blocked.
class CAdvisorUciteliaCastoVyblokovaneCeleDni : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorUciteliaCastoVyblokovaneCeleDni)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Class positions that no lesson can fill (from the timetable check's items).
class CAdvisorTriedaNemaCoNaPozicie : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorTriedaNemaCoNaPozicie)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Placeholder rooms (home, shared, teacher's, subject's) that stand for no room.
class CAdvisorUcebneNeexistujeMeta : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorUcebneNeexistujeMeta)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Records blocked for most of a day (severity raised to 1 above ten records).
class CAdvisorVyblokovanaVacsinaDna : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorVyblokovanaVacsinaDna)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// More classes need the same teachers at a position than there are teachers.
class CAdvisorUciteliaMusiMat2HodinyNaJedenjPozicii : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorUciteliaMusiMat2HodinyNaJedenjPozicii)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Course requests of subjects without a seminar lesson for the student's class.
class CAdvisorTaskKurzyBezSectionov : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorTaskKurzyBezSectionov)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Courses with fewer seminar places than students.
class CAdvisorTaskKurzyOverbooked : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorTaskKurzyOverbooked)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

/// Students with more course periods than the week has.
class CAdvisorTaskZiakViacKurzovAkoHodin : public CAdvisorTask {
    DECLARE_DYNAMIC(CAdvisorTaskZiakViacKurzovAkoHodin)
public:
    using CAdvisorTask::CAdvisorTask;
    void Evaluate() override;
    void GetFixActions(CXList& out) const override;
};

// --- the document's task set -----------------------------------------------------------------------

/// Replaces the document's tasks with the fifteen checks and evaluates them.
void BuildAdvisorTasks(CPuxDoc& doc);
/// Evaluates the present tasks over a generator model of the year (the document's error items
/// are filled again on the way).
void EvaluateAdvisorTasks(CPuxDoc& doc);
/// The task with that id, or null.
CAdvisorTask* FindAdvisorTask(CPuxDoc& doc, int nId);
/// An enabled task of severity 0 found a problem.
bool HasBlockingAdvisorTask(const CPuxDoc& doc);
