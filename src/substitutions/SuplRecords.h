#pragma once
// The substitution-side records: reasons of absence, substitution types, the teachers,
// subjects, classes and rooms that stand for the timetable's records by name (so the
// substitution data survive a new timetable), and the absences.
//
// Each record is read and written in the substitution archive ("main.spl") by the document,
// which hands over the archive version it reads (every optional field is gated by it).

#include <cstdint>
#include <string>

class CArchive;
class CRok;
class CUcitel;
class CTrieda;
class CUcebna;
class CPredmet;

/// A reason of absence: its name, short name and the points an absence with it earns.
class CDovodChybania {
public:
    std::string m_strName;
    std::string m_strShortName;
    std::string m_strSecondText;
    int m_nPoints = 0;
    void Serialize(CArchive& ar, int nVersion);
};

/// A substitution type ("supervision", "moved lesson" ...).
class CTypSuplovania {
public:
    std::string m_strName;
    std::string m_strShortName;
    std::string m_strSecondText;
    int m_nMove = 0;    ///< 1: the type of moved lessons
    int m_nDuty = 0;    ///< 1: the type of duty substitutions
    int m_nPoints = 0;  ///< points a substitution of this type costs the substitute
    int m_nQuota = 0;   ///< 1: the type counts towards a quota
    int m_nQuotaNumber = 0;
    void Serialize(CArchive& ar, int nVersion);
};

/// The common part of the substitution-side teachers, subjects, classes and rooms: a name and
/// a short name, resolved in a timetable version by name.
class CSuplPuxObject {
public:
    virtual ~CSuplPuxObject() = default;
    std::string m_strName;
    std::string m_strShortName;
    std::int64_t m_nTimetableId = -1;  ///< unique id of the timetable record last synchronised
    virtual void Serialize(CArchive& ar, int nVersion);
};

class CSuplUcitel : public CSuplPuxObject {
public:
    std::string m_strAltName;  ///< an alternative name the lookup accepts too
    int m_nMaySubstitute = 1;  ///< 0: never proposed as a substitute
    int m_nBasePoints = 0;
    std::string m_strEmail;  ///< for the notification list (not stored yet: nothing edits it)
    std::string m_strPhone;
    // Statistics of the current day (not stored).
    int m_nLessonCount = 0;
    double m_dLessonShare = 0;
    int m_nLessonRank = 0;
    int m_nDutyMinutes = 0;
    double m_dDutyShare = 0;
    int m_nDutyRank = 0;
    /// The teacher of the year with this (long) name, or null.
    CUcitel* Resolve(const CRok* pRok) const;
    void Serialize(CArchive& ar, int nVersion) override;
};

class CSuplPredmet : public CSuplPuxObject {
public:
    int m_nMergeAllowed = 1;
    CPredmet* Resolve(const CRok* pRok) const;
    void Serialize(CArchive& ar, int nVersion) override;
};

class CSuplTrieda : public CSuplPuxObject {
public:
    CTrieda* Resolve(const CRok* pRok) const;
};

class CSuplUcebna : public CSuplPuxObject {
public:
    CUcebna* Resolve(const CRok* pRok) const;
};

/// `AbsenteeKind`: what an absence concerns.
enum AbsenteeKind { AbsentTeacher = 1, AbsentClass = 2, AbsentRoom = 3 };

/// One absence: who, from which day and period to which day and period, why.
class CChybajuci {
public:
    int m_nKind = AbsentTeacher;
    int m_nFirstDay = 0;
    int m_nLastDay = 0;
    int m_nFirstPeriod = 0;
    int m_nLastPeriod = 32;
    int m_nWholeDay = 1;               ///< 1: every period of each day
    CSuplUcitel* m_pUcitel = nullptr;  ///< kind 1
    CSuplTrieda* m_pTrieda = nullptr;  ///< kind 2
    std::string m_strGroup;            ///< kind 2: the group's name; empty for the whole class
    CSuplUcebna* m_pUcebna = nullptr;  ///< kind 3
    CDovodChybania* m_pDovod = nullptr;
    std::string m_strNote;
    int m_nId = -1;  ///< the position in the document's absences when stored

    bool CoversDay(int nDay) const { return nDay >= m_nFirstDay && nDay <= m_nLastDay; }
    /// A whole-day absence covers every period; else the periods first..last.
    bool CoversPeriod(int nPeriod) const {
        return m_nWholeDay != 0 || (nPeriod >= m_nFirstPeriod && nPeriod <= m_nLastPeriod);
    }
    /// The absent teacher's, class's or room's name.
    std::string GetAbsenteeName() const;
};
