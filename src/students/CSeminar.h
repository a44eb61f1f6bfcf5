#pragma once
// CSeminar: a legacy elective of old documents, turned into a seminar lesson when a
// year is loaded (MatchOrCreateHodina). CMaSeminar: a student's legacy elective choice,
// read only while a student of an old file is read.

#include <array>
#include <atomic>
#include <string>

#include "model/CRokObject.h"

class CHodina;

class CSeminar : public CRokObject {
    DECLARE_DYNCREATE(CSeminar)
public:
    /// A seminar as the loader makes it: short name "S<n>" from a process-wide counter,
    /// one card of one period, block 1, 1, 0, ...
    CSeminar();
    ~CSeminar() override;

    std::string m_sPredmetName;   ///< name of the elective's subject
    std::string m_sPredmetShort;  ///< short name of the subject
    CXList m_lstUcitel;           ///< teachers (CUcitel, not owned)
    CXList m_lstTrieda;           ///< classes taking the elective (CTrieda, not owned)
    CXList m_lstUcebna;           ///< allowed rooms (CUcebna, not owned)
    int m_nLength = 0;            ///< periods per card minus one
    int m_nCount = 1;             ///< cards per week
    int m_nExtra1 = 0;            ///< stored only
    int m_nBlockCount = 1;        ///< used values of m_aBlock, 0..8
    std::array<int, 8> m_aBlock{1, 0, 0, 0, 0, 0, 0, 0};  ///< the lesson's week-cycle block
    int m_nExtra2 = 0;            ///< stored only
    CHodina* m_pHodina = nullptr; ///< the seminar lesson standing for it after loading (not stored)

    void Serialize(CArchive& ar) override;
    /// Finds or makes the seminar lesson of the seminar at position nIndex of the year's list:
    /// the lesson carrying that legacy index, else a lesson with the same data that no other
    /// seminar has, else a new lesson (and subject). The lesson becomes a seminar lesson of the
    /// seminar's classes and carries the index from then on; subjects of the same name merge.
    void MatchOrCreateHodina(int nIndex);

    /// Process-wide counter of the "S%d" short names (tests reset it).
    static std::atomic<int> s_nCounter;

private:
    bool MatchesHodina(const CHodina* pHodina) const;
    CHodina* CreateHodina();
    void MergeDuplicatePredmet();
};

class CMaSeminar : public CRokObject {
    DECLARE_DYNCREATE(CMaSeminar)
public:
    CMaSeminar();
    ~CMaSeminar() override;

    CSeminar* m_pSeminar = nullptr;  ///< the chosen seminar (not owned)

    /// Common record part, then the seminar's record id (resolved in the year's seminar list).
    void Serialize(CArchive& ar) override;
};
