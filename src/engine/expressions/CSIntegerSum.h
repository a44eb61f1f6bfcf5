#pragma once
// The basic aggregate nodes: constants, sums of positive and negative sources, and
// counts of sources that are at least 1, with the factories that build sums and
// counts over lists of sources. (Filters and thresholds: CSIntegerFilter.h.)
//
// Each kind differs from the node protocol of CSInteger only in its own virtual
// operations; its whole reaction to a source change is OnSourceChanged, which
// translates the source's class through the pool's translation rows and ends in
// ApplyChange.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/expressions/CSInteger.h"

class CSIEkvivalenciaPool;

// --- constants ----------------------------------------------------------------------------

/// A node whose values never change through generator moves. It has no sources, no
/// propagation and proposes no moves.
class CSIntegerConstant : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerConstant)
public:
    /// Bound to the pool's year partition (one class) when a pool is given, every position
    /// holding the value.
    CSIntegerConstant(CSIEkvivalenciaPool* pPool, int nSTyp, int nValue, CFastObList* pOwner = nullptr);
    /// A constant copy of a node: its level, its partition and its values.
    explicit CSIntegerConstant(const CSInteger* pNode, CFastObList* pOwner = nullptr);
};

class CSIntegerConstantY : public CSIntegerConstant {
    DECLARE_DYNAMIC(CSIntegerConstantY)
public:
    CSIntegerConstantY(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner = nullptr)
        : CSIntegerConstant(pPool, STypY, nValue, pOwner) {}
};
class CSIntegerConstantT : public CSIntegerConstant {
    DECLARE_DYNAMIC(CSIntegerConstantT)
public:
    CSIntegerConstantT(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner = nullptr)
        : CSIntegerConstant(pPool, STypT, nValue, pOwner) {}
};
class CSIntegerConstantW : public CSIntegerConstant {
    DECLARE_DYNAMIC(CSIntegerConstantW)
public:
    CSIntegerConstantW(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner = nullptr)
        : CSIntegerConstant(pPool, STypW, nValue, pOwner) {}
};
class CSIntegerConstantD : public CSIntegerConstant {
    DECLARE_DYNAMIC(CSIntegerConstantD)
public:
    CSIntegerConstantD(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner = nullptr)
        : CSIntegerConstant(pPool, STypD, nValue, pOwner) {}
};
/// A period-level constant, 0 everywhere; its builders fill it (SetMaskValues, SetFromVolno...).
class CSIntegerConstantH : public CSIntegerConstant {
    DECLARE_DYNAMIC(CSIntegerConstantH)
public:
    CSIntegerConstantH(CSIEkvivalenciaPool* pPool, int /*nIgnored*/, CFastObList* pOwner = nullptr)
        : CSIntegerConstant(pPool, STypH, 0, pOwner) {}
};

/// A new week or day constant; null when it cannot be allocated.
CSIntegerConstantW* CreateConstantW(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner);
CSIntegerConstantD* CreateConstantD(CSIEkvivalenciaPool* pPool, int nValue, CFastObList* pOwner);

// --- sums ---------------------------------------------------------------------------------

/// The translation rows from a node's partition (at its level) to each of its sources'
/// partitions, kept between walks of the node's move proposals so that a walk reads a
/// source's row of a class with two loads instead of the translation lookup: m_rows[i] is the
/// table of the i-th source in the order given, null for an unbound source. Refilled when a
/// node anywhere was rebound since (g_nSIRebindings) or the number of sources changed; the
/// tables themselves are built once and live as long as the pool.
struct SSISourceRows {
    /// One class of a source that a node's class lists: the source and its class.
    struct SEntry {
        CSInteger* m_pSource;
        int m_nClass;
    };
    /// Every entry the rows list for one class of the node, the sources in the order given and
    /// each source's row in its order; the first m_nFirstList come from the first list.
    struct SClassWalk {
        std::vector<SEntry> m_entries;
        std::size_t m_nFirstList = 0;
        bool m_bOwnSlotInFirst = false;  ///< a source of the first list shares the node's slot
    };

    std::uint64_t m_nRebindings = 0;
    std::vector<const int* const*> m_rows;
    /// By the node's class, the index of its walk in m_walks (-1 until built); sized on the
    /// first walk. The walks are built for the classes walked only, each at its own address.
    std::vector<int> m_walkOfClass;
    std::vector<std::unique_ptr<SClassWalk>> m_walks;

    template <class... Lists>
    void Refresh(CSInteger* pNode, const Lists&... lists) {
        const std::uint64_t n = g_nSIRebindings.load(std::memory_order_relaxed);
        const std::size_t nSources = (static_cast<std::size_t>(lists.GetCount()) + ... + 0);
        if (n == m_nRebindings && nSources == m_rows.size()) [[likely]]
            return;
        Refill(n, nSources, pNode, lists...);
    }

    template <class... Lists>
    [[gnu::noinline]] void Refill(std::uint64_t n, std::size_t nSources, CSInteger* pNode, const Lists&... lists) {
        m_rows.clear();
        m_rows.reserve(nSources);
        m_walkOfClass.clear();
        m_walks.clear();
        auto add = [&](const auto& list) {
            for (CObject* o : list) {
                const auto* pSource = static_cast<const CSInteger*>(o);
                m_rows.push_back(pSource->m_pEkvivalencia
                                     ? pNode->m_pEkvivalencia->GetTranslation(pNode->m_nSTyp, pSource->m_nSlot).m_pRows
                                     : nullptr);
            }
        };
        (add(lists), ...);
        m_nRebindings = n;
    }

    /// The entries of the node's class b (after Refresh with the same lists).
    template <class First, class... Lists>
    const SClassWalk& ClassWalk(CSInteger* pNode, int b, const First& first, const Lists&... lists) {
        if (!m_walkOfClass.empty()) [[likely]] {
            const int nWalk = m_walkOfClass[static_cast<std::size_t>(b)];
            if (nWalk >= 0) [[likely]]
                return *m_walks[static_cast<std::size_t>(nWalk)];
        }
        return BuildClassWalk(pNode, b, first, lists...);
    }

    template <class First, class... Lists>
    [[gnu::noinline]] const SClassWalk& BuildClassWalk(CSInteger* pNode, int b, const First& first, const Lists&... lists) {
        if (m_walkOfClass.empty()) m_walkOfClass.assign(static_cast<std::size_t>(std::max(pNode->GetClassCount(), 1)), -1);
        m_walkOfClass[static_cast<std::size_t>(b)] = static_cast<int>(m_walks.size());
        SClassWalk& walk = *m_walks.emplace_back(std::make_unique<SClassWalk>());
        std::size_t i = 0;
        auto add = [&](const auto& list) {
            for (CObject* o : list) {
                auto* pSource = static_cast<CSInteger*>(o);
                if (const int* const* pRows = m_rows[i++])
                    for (const int* pRow = pRows[b]; *pRow >= 0; ++pRow) walk.m_entries.push_back({pSource, *pRow});
            }
        };
        add(first);
        walk.m_nFirstList = walk.m_entries.size();
        for (CObject* o : first)
            if (static_cast<const CSInteger*>(o)->m_nSlot == pNode->m_nSlot) walk.m_bOwnSlotInFirst = true;
        (add(lists), ...);
        walk.m_entries.shrink_to_fit();
        return walk;
    }
};

/// The change step's translation rows from a source's slot to the node's own, kept from the
/// last change that came from another slot: valid while both slots and the count of
/// rebindings are the ones they were then (a slot names its partition and level for the
/// pool's life, and a built table never moves).
struct SSIChangeRows {
    const int* const* m_pRows = nullptr;
    int m_nSourceSlot = -1;
    int m_nOwnSlot = -1;
    std::uint64_t m_nRebindings = 0;

    const int* const* Rows(const CSInteger* pSource, int nOwnSlot) {
        if (pSource->m_nSlot == m_nSourceSlot && nOwnSlot == m_nOwnSlot &&
            g_nSIRebindings.load(std::memory_order_relaxed) == m_nRebindings) [[likely]]
            return m_pRows;
        return Keep(pSource, nOwnSlot);
    }
    [[gnu::noinline]] const int* const* Keep(const CSInteger* pSource, int nOwnSlot);
};

/// The sum of the positive sources minus the negative sources; a coarser sum adds each
/// finer unit of a source once.
class CSIntegerSum : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerSum)
public:
    explicit CSIntegerSum(int nSTyp, CFastObList* pOwner = nullptr) : CSInteger(nSTyp, pOwner) {}

    void AddSource(CSInteger* pNode);
    void AddNegativeSource(CSInteger* pNode);
    /// Binds to the node's pool (when unbound), then AddSource.
    void BindAndAddSource(CSInteger* pNode);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void Finalize() override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CScriptLinks m_Positive;             ///< positive sources (not owned)
    CScriptLinks m_Negative;             ///< negative sources (not owned)
    bool m_bNoLowerViaNegative = false;  ///< requests to lower the sum are not passed to negative sources
    bool m_bNoRaiseViaPositive = false;  ///< requests to raise the sum are not passed to positive sources

    /// The kept translation rows of the positive, then the negative sources (the move
    /// proposals' walks; see SSISourceRows). The node must be bound.
    const int* const* const* KeptSourceRows() {
        SSISourceRows& rows = SourceRows();
        rows.Refresh(this, m_Positive, m_Negative);
        return rows.m_rows.data();
    }
    /// The kept entries of class b: the positive sources' first (see SSISourceRows).
    const SSISourceRows::SClassWalk& KeptClassWalk(int b) {
        SSISourceRows& rows = SourceRows();
        rows.Refresh(this, m_Positive, m_Negative);
        return rows.ClassWalk(this, b, m_Positive, m_Negative);
    }

private:
    SSISourceRows& SourceRows() {
        if (!m_pSourceRows) [[unlikely]]
            m_pSourceRows = std::make_unique<SSISourceRows>();
        return *m_pSourceRows;
    }
    /// Whether the source counts negatively: a walk of the short list without a call.
    bool IsNegativeSource(const CSInteger* pSource) const {
        for (CObject* const* p = m_Negative.begin(), * const* pEnd = m_Negative.end(); p != pEnd; ++p)
            if (*p == pSource) return true;
        return false;
    }
    std::unique_ptr<SSISourceRows> m_pSourceRows;  ///< made at the first walk (most sums are never walked)
    SSIChangeRows m_changeRows;                    ///< the change step's rows of a source in another slot
};

class CSIntegerSumY : public CSIntegerSum {
    DECLARE_DYNAMIC(CSIntegerSumY)
public:
    explicit CSIntegerSumY(CFastObList* pOwner = nullptr) : CSIntegerSum(STypY, pOwner) {}
};
class CSIntegerSumW : public CSIntegerSum {
    DECLARE_DYNAMIC(CSIntegerSumW)
public:
    explicit CSIntegerSumW(CFastObList* pOwner = nullptr) : CSIntegerSum(STypW, pOwner) {}
};
class CSIntegerSumD : public CSIntegerSum {
    DECLARE_DYNAMIC(CSIntegerSumD)
public:
    explicit CSIntegerSumD(CFastObList* pOwner = nullptr) : CSIntegerSum(STypD, pOwner) {}
};
class CSIntegerSumH : public CSIntegerSum {
    DECLARE_DYNAMIC(CSIntegerSumH)
public:
    explicit CSIntegerSumH(CFastObList* pOwner = nullptr) : CSIntegerSum(STypH, pOwner) {}
};

/// The one source itself when it is alone and at the level; otherwise a new sum at the
/// level, bound to the pool, over every listed node as a positive source.
CSInteger* CreateSumNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner);
/// The node itself at its own level; otherwise a new sum at the level over the node.
CSInteger* CreateLevelSumNode(CSInteger* pNode, int nSTyp, CFastObList* pOwner);

// --- counts -------------------------------------------------------------------------------

/// The number of sources whose value is at least 1 (a coarser count adds each finer unit).
class CSIntegerSumBool : public CSInteger {
    DECLARE_DYNAMIC(CSIntegerSumBool)
public:
    explicit CSIntegerSumBool(int nSTyp, CFastObList* pOwner = nullptr);

    /// Appends the source and listens to it as a bool listener.
    void AddSource(CSInteger* pNode);
    void BindAndAddSource(CSInteger* pNode);

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override;
    void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta) override;
    void GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) override;
    void CollectDirectTargets(const SRiesenieRequest& request, std::vector<CObject*>& out) override;
    void GetSources(CFastObList& list) const override;

    CFastObList m_lstSources;  ///< the counted sources in the order added (not owned)

    /// The kept translation rows of the sources (the move proposals' walks; see
    /// SSISourceRows). The node must be bound.
    /// The kept entries of class b (see SSISourceRows).
    const SSISourceRows::SClassWalk& KeptClassWalk(int b) {
        if (!m_pSourceRows) [[unlikely]]
            m_pSourceRows = std::make_unique<SSISourceRows>();
        m_pSourceRows->Refresh(this, m_lstSources);
        return m_pSourceRows->ClassWalk(this, b, m_lstSources);
    }

private:
    std::unique_ptr<SSISourceRows> m_pSourceRows;  ///< made at the first walk (most counts are never walked)
    SSIChangeRows m_changeRows;                    ///< the change step's rows of a source in another slot
};

class CSIntegerSumBoolY : public CSIntegerSumBool {
    DECLARE_DYNAMIC(CSIntegerSumBoolY)
public:
    explicit CSIntegerSumBoolY(CFastObList* pOwner = nullptr) : CSIntegerSumBool(STypY, pOwner) {}
};
class CSIntegerSumBoolT : public CSIntegerSumBool {
    DECLARE_DYNAMIC(CSIntegerSumBoolT)
public:
    explicit CSIntegerSumBoolT(CFastObList* pOwner = nullptr) : CSIntegerSumBool(STypT, pOwner) {}
};
class CSIntegerSumBoolW : public CSIntegerSumBool {
    DECLARE_DYNAMIC(CSIntegerSumBoolW)
public:
    explicit CSIntegerSumBoolW(CFastObList* pOwner = nullptr) : CSIntegerSumBool(STypW, pOwner) {}
};
class CSIntegerSumBoolD : public CSIntegerSumBool {
    DECLARE_DYNAMIC(CSIntegerSumBoolD)
public:
    explicit CSIntegerSumBoolD(CFastObList* pOwner = nullptr) : CSIntegerSumBool(STypD, pOwner) {}
};
class CSIntegerSumBoolH : public CSIntegerSumBool {
    DECLARE_DYNAMIC(CSIntegerSumBoolH)
public:
    explicit CSIntegerSumBoolH(CFastObList* pOwner = nullptr) : CSIntegerSumBool(STypH, pOwner) {}
};

/// A new count at the level, bound to the pool, over every listed node.
CSIntegerSumBool* CreateSumBoolNode(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner);
