#pragma once
// What the checks (CCheck) need of the objects around them: the collision record
// they write, the generator's search state they read and update, the owning
// constraint, and the decision variable a parameter check watches. The generator
// (CAlgoritmus), the constraints (CPodmienka) and the decision variables
// (CParameter) derive from these classes; the checks see nothing else of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CFastObList.h"
#include "engine/expressions/CAlgoritmusBase.h"
#include "engine/expressions/CScriptObject.h"

class CCheck;
class CCheckAlgoritmus;
class CHodina;
class CSInteger;

/// A collision record: a place where a check is violated, for the generator's kick-out
/// search. Records come from the calling thread's free list (class operator new, refilled
/// 100 at a time); deleting one returns it to the deleting thread's list.
class CKolizia2 : public CObject {
    DECLARE_DYNAMIC(CKolizia2)
public:
    CKolizia2() = default;
    ~CKolizia2() override;
    CKolizia2(const CKolizia2&) = delete;
    CKolizia2& operator=(const CKolizia2&) = delete;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize);
    /// Records on the calling thread's free list (for tests of the pooling).
    static int GetThreadFreeCount();

    CCheck* m_pCheck = nullptr;          ///< null for a record of the whole check
    int m_nPosition = 0;
    int m_nThreshold = 0;                ///< the value allowed at the position when recorded
    std::uint8_t m_nFlags = 0;
    CSInteger* m_pNode = nullptr;        ///< the violated node
    const int* m_pValueCell = nullptr;   ///< the node's value cell of the position's class
};

/// A collision record from the calling thread's free list.
CKolizia2* AllocKolizia();

/// The master of the slave generator threads, as the checks see it.
class CCheckSlaveMaster {
public:
    virtual ~CCheckSlaveMaster() = default;
    virtual int GetSlaveCount() const = 0;
    /// The generator of a slave; its check list is indexed like the master's.
    virtual CCheckAlgoritmus* GetSlaveAlgoritmus(int nSlave) const = 0;
    /// Posts the object and the position to every slave and waits for their acknowledgements.
    virtual void BroadcastNodeCommand(CObject* pObject, int nPosition) = 0;
};

/// The generator's search state that checks read and update.
class CCheckAlgoritmus : public CAlgoritmusBase {
public:
    static constexpr int kRelaxLevels = 50;   ///< relaxation levels 0..49
    static constexpr int kImportanceCount = 8;

    explicit CCheckAlgoritmus(CSIEkvivalenciaPool* pPool = nullptr) : CAlgoritmusBase(pPool) {}

    /// Terms, weeks per term and days per week of the school year (1 without a pool).
    int GetTermCount() const;
    int GetWeekCount() const;
    int GetDayCount() const;

    std::int64_t m_nBody = 0;              ///< running total of points
    int m_nRelaxLevel = 0;                 ///< current relaxation level, 0..49
    bool m_bCollectKolizie = false;        ///< checks record collisions while set
    CFastDObList m_lstKolizie;             ///< collision records (owned)
    CFastObList m_lstChecks;               ///< every check that is not descriptive (not owned)
    CFastObList m_lstRelaxedChecks;        ///< checks with a positive tolerance somewhere, in no order (not owned)
    int m_nRelaxedChecks = 0;              ///< relaxed checks that are not optimize checks
    std::array<int, kImportanceCount> m_aRelaxedByImportance{};  ///< relaxed checks per importance
    CCheckSlaveMaster* m_pSlaveMaster = nullptr;  ///< null without slave threads (not owned)
};

/// A decision variable, as the checks and the areas' placement test see it.
class CParameterBase : public CScriptObject {
    DECLARE_DYNAMIC(CParameterBase)
public:
    /// The embedded node that is 1 while the variable has no value.
    virtual CSInteger* GetUnassignedNode() = 0;
    virtual int GetValueCount() const = 0;
    /// The node that is 1 where the variable holds the value (built on first use).
    virtual CSInteger* GetValueNode(int nValue) = 0;
    /// The name of the variable's kind, as reports show it; empty in the base.
    virtual std::string GetKindName() const { return {}; }
    /// The school object (a solver helper or a record) the variable belongs to; null in the base.
    virtual CObject* GetSchoolObject() const { return nullptr; }

    CCheck* m_pCheck = nullptr;          ///< the parameter check watching the variable
    // card position variables (read by the placement test)
    int m_nLengthMinusOne = 0;           ///< the card's length minus 1
    int m_nFixedDay = -1;                ///< -1 when the values span several days
    CHodina* m_pHodina = nullptr;        ///< the lesson of the card
};

/// A constraint, as its checks see it. It owns its checks and the nodes they build.
class CPodmienkaBase : public CObject {
    DECLARE_DYNAMIC(CPodmienkaBase)
public:
    explicit CPodmienkaBase(CCheckAlgoritmus* pAlgoritmus) : m_pAlgoritmus(pAlgoritmus) {}
    ~CPodmienkaBase() override;
    CPodmienkaBase(const CPodmienkaBase&) = delete;
    CPodmienkaBase& operator=(const CPodmienkaBase&) = delete;

    /// The constraint's own placement answer for a custom (type 0) check; base 0.
    virtual int CheckPlacement(CCheck* pCheck, CParameterBase* pVariable, int nTermMask, int nWeekMask, int nDayMask,
                               int nFirstPeriod);
    /// Whether that answer depends on the tentative placement alone (the constraint reads only
    /// constant nodes), so that a card may keep it per value (the quick check's fixed answers);
    /// base false.
    virtual bool IsPlacementAnswerFixed(const CCheck* pCheck) const;

    CCheckAlgoritmus* m_pAlgoritmus;
    std::string m_sName;
    CFastDObList m_lstNodes;     ///< nodes built by the constraint and its checks (owned)
    CFastDObList m_lstChecks;    ///< every check of the constraint appends itself (owned)
};
