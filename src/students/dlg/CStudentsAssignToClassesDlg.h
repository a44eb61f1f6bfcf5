#pragma once
// CStudentsAssignToClassesDlg: the student-to-class assignment search (template 801, literal
// English texts). Start runs the search on a worker thread; a timer shows its progress; Stop
// lets the running pass finish and then offers the best candidate; Close stops the search
// without asking or applying anything.

#include <memory>
#include <thread>
#include <vector>

#include "platform/Dialog.h"
#include "students/StudentClassAssignment.h"

class CPredmet;
class CRok;

inline constexpr int IDD_STUDENTS_ASSIGN = 801;
inline constexpr int IDC_ASSIGN_ENDLESS = 1173;
inline constexpr int IDC_ASSIGN_GENDER = 1174;
inline constexpr int IDC_ASSIGN_MIN = 2341;
inline constexpr int IDC_ASSIGN_MAX = 1488;
inline constexpr int IDC_ASSIGN_START = 2338;
inline constexpr int IDC_ASSIGN_STOP = 2339;
inline constexpr int IDC_ASSIGN_RESULT = 2340;
inline constexpr int IDC_ASSIGN_GROUP = 2342;
inline constexpr int IDC_ASSIGN_SIZE_GROUP = 2343;

class CStudentsAssignToClassesDlg : public CDialog {
public:
    CStudentsAssignToClassesDlg(CRok* pRok, std::vector<CPredmet*> selection, CWnd* pParent = nullptr);
    ~CStudentsAssignToClassesDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int nId) override;

    /// The random source of the next Start (by default seeded from the system's entropy).
    void SetRandomSource(StudentAssignRandom random) { m_random = std::move(random); }
    /// Passes of a search without endless mode (tests shorten it).
    void SetLastPass(int nLastPass) { m_nLastPass = nLastPass; }
    void OnStart();
    void OnStop();
    /// True while a worker runs (its question not yet asked).
    bool IsSearching() const { return m_pSearch != nullptr; }
    /// Waits for the worker and handles its end as the timer does (tests).
    void WaitForSearch();
    const CStudentAssignSearch* GetSearch() const { return m_pSearch.get(); }

private:
    void SetRunning(bool bRunning);
    /// The worker has ended: join it and, when asked for, offer the best candidate.
    void FinishSearch();
    void AskAndApply(const ChinaTripples& best);
    void Close(int nResult);

    CRok* m_pRok;
    std::vector<CPredmet*> m_selection;
    StudentAssignRandom m_random;
    int m_nLastPass = kStudentAssignLastPass;
    std::unique_ptr<CStudentAssignSearch> m_pSearch;
    std::thread m_worker;
};
