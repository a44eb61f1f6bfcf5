// Developer texts of CSInteger: the node dump, its entry in the generator's data
// browser and the named sources and listeners behind them.

#include <cstdint>
#include <cstdio>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"

namespace {

// Goes through an integer type so that %llX gets exactly the width it expects. The longest result,
// 0x with 16 digits and the end mark, takes 19 of the 32 characters.
std::string HexAddress(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return buf;
}

/// "  name" lines for the named objects, then the count of the others.
void AppendNamedList(std::string& s, const CFastObList& list) {
    // Objects without a name are only counted, so the text stays short when many unnamed nodes lie
    // in between.
    int nUnnamed = 0;
    for (CObject* p : list) {
        const std::string name = static_cast<const CScriptObject*>(p)->GetScriptName();
        if (name.empty())
            ++nUnnamed;
        else
            s += "  " + name + "\r\n";
    }
    if (nUnnamed > 0) s += "  +" + std::to_string(nUnnamed) + " intermediate object(s)\r\n";
    s += "\r\n";
}

}  // namespace

// The list serves as result and work queue at once: GetSources has to append to it, and the count
// is read again each round because it grows. A named node ends its branch. If this node reads an
// unnamed A, which reads a named B, the list holds A and B but not B's sources.
void CSInteger::CollectNamedSources(CFastObList& list) const {
    list.Clear();
    GetSources(list);
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* pNode = DynamicDowncast<CSInteger>(list.GetAt(i));
        if (pNode && pNode->m_sName.empty()) pNode->GetSources(list);
    }
}

// Walks the other way, through both listener lists. AddUnique keeps an object reached by two paths
// to one entry and lets the walk end even on a cycle.
void CSInteger::CollectNamedListeners(CFastObList& list) const {
    list.Clear();
    // The node itself is the seed at index 0, so a path leading back to it does not add it again.
    list.Add(const_cast<CSInteger*>(this));
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* pNode = DynamicDowncast<CSInteger>(list.GetAt(i));
        // The node's own name must not stop the walk, or a named node would show no listeners.
        if (!pNode || (pNode != this && !pNode->m_sName.empty())) continue;
        for (CObject* p : pNode->m_BoolListeners) list.AddUnique(p);
        for (CObject* p : pNode->m_IntListeners) list.AddUnique(p);
    }
    list.RemoveAt(0);
}

std::string CSInteger::ToString() const {
    std::string s;
    if (!m_sName.empty()) s += m_sName + "\r\n";
    if (m_bConst) s += "const\r\n";
    s += HexAddress(this) + "\r\n";
    s += std::string(GetRuntimeClass()->m_lpszClassName) + "\r\n\r\n";
    if (m_pEkvivalencia) {
        s += "STYP: " + GetLevelLetter(m_nSTyp) + "\r\n\r\n";
        const int nH = m_pPool->GetDim(STypH);
        const int nUnit = m_pPool->GetStride(m_nSTyp);
        const int nPositions = m_pPool->GetPositionCount();
        bool bLineHasParenthesis = false;
        for (int p = 0; p < nPositions; ++p) {
            const std::string v = std::to_string(GetValue(p));
            // Values off the start of a unit of the node's level go in parentheses. With stride 6
            // and 6 periods a day, a line is one plain value, a gap and five in parentheses; with
            // stride 1 there are none.
            if (p % nUnit > 0) {
                if (!bLineHasParenthesis) s += "     ";
                bLineHasParenthesis = true;
                s += "(" + v + ") ";
            } else {
                s += v + " ";
            }
            if ((p + 1) % nH == 0) {
                s += "\r\n";
                bLineHasParenthesis = false;
            }
        }
        s += "\r\n\r\n\r\n";
    }
    s += "\r\n";
    if (m_bPrepared) s += "optimized\r\n";
    if (m_bNeverNegative) s += "never negative\r\n";
    if (m_bZeroedByOneMove) s += "znuluje jedno priame riesenie\r\n";
    CFastObList list;
    s += "Computed from:\r\n";
    CollectNamedSources(list);
    AppendNamedList(s, list);
    s += "Derived:\r\n";
    CollectNamedListeners(list);
    AppendNamedList(s, list);
    return s;
}

// An empty key describes the node and offers keys for its non-empty links; a call with one of
// those keys then fills in the objects. An unknown key leaves the request as it is.
void CSInteger::DumpLinks(SDumpLinks& request) {
    const std::string& key = request.m_strKey;
    if (key.empty()) {
        request.m_strCaption = "SI: " + (m_sName.empty() ? HexAddress(this) : m_sName);
        request.m_strDetails = ToString();
        if (m_pEkvivalencia) request.m_childKeys.emplace_back("ekvivalencia");
        if (!m_BoolListeners.IsEmpty()) request.m_childKeys.emplace_back("boollisteners");
        if (!m_IntListeners.IsEmpty()) request.m_childKeys.emplace_back("intlisteners");
        CFastObList sources;
        // These are the direct sources, unnamed ones included, unlike the list in the details
        // text.
        GetSources(sources);
        if (!sources.IsEmpty()) request.m_childKeys.emplace_back("sources");
    } else if (key == "ekvivalencia") {
        if (m_pEkvivalencia) {
            request.m_strCaption = "Ekvivalencia";
            request.m_childObjects.Add(m_pEkvivalencia);
        }
    } else if (key == "boollisteners") {
        request.m_strCaption = "Bool listeners: " + std::to_string(m_BoolListeners.GetCount());
        for (CObject* p : m_BoolListeners) request.m_childObjects.Add(p);
    } else if (key == "intlisteners") {
        request.m_strCaption = "Int listeners: " + std::to_string(m_IntListeners.GetCount());
        for (CObject* p : m_IntListeners) request.m_childObjects.Add(p);
    } else if (key == "sources") {
        CFastObList sources;
        GetSources(sources);
        request.m_strCaption = "Sources: " + std::to_string(sources.GetCount());
        request.m_childObjects.Append(sources);
    }
}
