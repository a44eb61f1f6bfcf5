#pragma once
// Node kinds and listeners used only by the engine tests and the benchmark: a
// translated sum and a bool count that follow the common protocol of a node kind
// (join on event 17, translated change step), and a probe that records what it is
// told. The real aggregate kinds of the generator replace the two kinds here.

#include <string>
#include <tuple>
#include <vector>

#include "engine/expressions/CSInteger.h"

namespace pux_test {

/// Sum of positive sources minus negative sources, each translated to the node's level.
class CTestSum : public CSInteger {
public:
    explicit CTestSum(int nLevel, CFastObList* pOwner = nullptr) : CSInteger(nLevel, pOwner) {}

    void AddSource(CSInteger* pNode) {
        m_Positive.Add(pNode);
        pNode->AddListener(SIListenerInt, this);
    }
    void AddNegativeSource(CSInteger* pNode) {
        m_Negative.Add(pNode);
        pNode->AddListener(SIListenerInt, this);
    }

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override {
        if (m_Negative.Contains(pSource)) nDelta = -nDelta;
        if (pSource->m_nSlot == m_nSlot) {
            ApplyChange(nIndex, nDelta);
            return;
        }
        if (nDelta == 0) return;
        for (const int* pRow = pSource->m_pEkvivalencia->GetTranslationRow(pSource->m_nSTyp, m_nSlot, nIndex); *pRow >= 0;
             ++pRow)
            ApplyChange(*pRow, nDelta);
    }
    void GetSources(CFastObList& list) const override {
        for (CObject* p : m_Positive) list.AddUnique(p);
        for (CObject* p : m_Negative) list.AddUnique(p);
    }

    CFastObList m_Positive;
    CFastObList m_Negative;
};

/// The number of sources whose value is at least 1, accumulated like a sum.
class CTestBoolCount : public CSInteger {
public:
    explicit CTestBoolCount(int nLevel, CFastObList* pOwner = nullptr) : CSInteger(nLevel, pOwner) {
        m_bNeverNegative = true;
    }

    void AddSource(CSInteger* pNode) {
        m_Sources2.Add(pNode);
        pNode->AddListener(SIListenerBool, this);
    }

    void HandleEvent(int nCode, CObject* pSender) override { JoinOnSourceEvent(nCode, pSender); }
    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override {
        if (nDelta == 0) return;
        for (const int* pRow = pSource->m_pEkvivalencia->GetTranslationRow(pSource->m_nSTyp, m_nSlot, nIndex); *pRow >= 0;
             ++pRow)
            ApplyChange(*pRow, nDelta);
    }
    void GetSources(CFastObList& list) const override {
        for (CObject* p : m_Sources2) list.AddUnique(p);
    }

    CFastObList m_Sources2;
};

/// Records every call it receives.
class CTestProbe : public CScriptObject {
public:
    struct SCall {
        CSInteger* pSource;
        int nIndex;
        int nDelta;
        bool operator==(const SCall&) const = default;
    };

    void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) override { m_calls.push_back({pSource, nIndex, nDelta}); }
    void HandleEvent(int nCode, CObject* pSender) override {
        m_events.emplace_back(nCode, pSender);
        m_algoritmusAtEvent.push_back(m_pAlgoritmus);
    }
    void SetAlgoritmus(CAlgoritmusBase* pAlgoritmus) override { m_pAlgoritmus = pAlgoritmus; }
    std::string GetScriptName() const override { return m_strName; }

    std::vector<SCall> m_calls;
    std::vector<std::pair<int, CObject*>> m_events;
    std::vector<CAlgoritmusBase*> m_algoritmusAtEvent;
    CAlgoritmusBase* m_pAlgoritmus = nullptr;
    std::string m_strName;
};

}  // namespace pux_test
