#pragma once
// Helpers of the engine tests and the benchmark: the names the older tests use for
// the sum and the count, a source that records the move requests it is asked, and
// a probe listener that records what it is told.

#include <string>
#include <tuple>
#include <vector>

#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"

namespace pux_test {

/// The engine tests and the benchmark build their aggregates from the real sum and count.
using CTestSum = CSIntegerSum;
using CTestBoolCount = CSIntegerSumBool;

/// A source whose proposals record every request it is asked, so a test sees what a node
/// passes down; it proposes nothing itself.
class CTestRequestProbe : public CSInteger {
public:
    using CSInteger::CSInteger;

    void GetRiesenia(const SRiesenieRequest& request, CFastObList&) override { m_requests.push_back(request); }

    std::vector<SRiesenieRequest> m_requests;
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
