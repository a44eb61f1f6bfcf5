#pragma once
// CScriptObject: the base of every object of the generator's expression network:
// nodes (CSInteger), checks, areas and decision variables. It carries the
// bookkeeping of compiled code and the common virtual protocol. Objects of the
// network never own each other.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CSJitEmitter.h"
#include "platform/CObject.h"

class CAlgoritmusBase;
class CSIEkvivalenciaPool;
class CSInteger;

/// Event codes of HandleEvent.
enum ScriptEventCode : int {
    ScriptEventPlaced = 1,          ///< a card was placed or entered a room (sender: the card)
    ScriptEventRemoved = 2,         ///< a card was taken away or left a room (sender: the card)
    ScriptEventChoiceChanged = 16,  ///< a student's section choice or term override changed
    ScriptEventSourceAttached = 17, ///< a source was attached or changed its partition (sender: the source)
};

/// A lean list of links between network objects (a node's sources, a sum's positive and
/// negative sources, the bookkeeping of compiled code): three pointers and its entries on the
/// heap, where a CFastObList keeps ten entries inline. A network holds tens of thousands of
/// objects, and most of these lists stay empty or short.
class CScriptLinks {
public:
    int GetCount() const { return static_cast<int>(m_links.size()); }
    bool IsEmpty() const { return m_links.empty(); }
    CObject* const* begin() const { return m_links.data(); }
    CObject* const* end() const { return m_links.data() + m_links.size(); }
    bool Contains(const CObject* p) const { return std::find(m_links.begin(), m_links.end(), p) != m_links.end(); }
    void Add(CObject* p) { m_links.push_back(p); }
    /// Appends unless the list already holds the pointer; true when appended.
    bool AddUnique(CObject* p) {
        if (Contains(p)) return false;
        m_links.push_back(p);
        return true;
    }
    /// Removes the first occurrence, keeping the order; true when found.
    bool Remove(const CObject* p) {
        const auto it = std::find(m_links.begin(), m_links.end(), p);
        if (it == m_links.end()) return false;
        m_links.erase(it);
        return true;
    }
    /// Removes the first occurrence by moving the last entry into its place; true when found.
    bool RemoveFast(const CObject* p) {
        const auto it = std::find(m_links.begin(), m_links.end(), p);
        if (it == m_links.end()) return false;
        *it = m_links.back();
        m_links.pop_back();
        return true;
    }
    void Clear() { m_links.clear(); }

private:
    std::vector<CObject*> m_links;
};

/// A CScriptLinks that takes its storage with its first entry (one pointer while empty): the
/// bookkeeping of compiled code, which most objects of a network never need.
class CScriptLazyLinks {
public:
    CScriptLazyLinks() = default;
    CScriptLazyLinks(const CScriptLazyLinks& other)
        : m_pLinks(other.m_pLinks ? std::make_unique<std::vector<CObject*>>(*other.m_pLinks) : nullptr) {}
    CScriptLazyLinks& operator=(const CScriptLazyLinks&) = delete;

    int GetCount() const { return m_pLinks ? static_cast<int>(m_pLinks->size()) : 0; }
    bool IsEmpty() const { return !m_pLinks || m_pLinks->empty(); }
    CObject* const* begin() const { return m_pLinks ? m_pLinks->data() : nullptr; }
    CObject* const* end() const { return m_pLinks ? m_pLinks->data() + m_pLinks->size() : nullptr; }
    bool Contains(const CObject* p) const { return std::find(begin(), end(), p) != end(); }
    void Add(CObject* p) {
        if (!m_pLinks) m_pLinks = std::make_unique<std::vector<CObject*>>();
        m_pLinks->push_back(p);
    }
    /// Appends unless the list already holds the pointer; true when appended.
    bool AddUnique(CObject* p) {
        if (Contains(p)) return false;
        Add(p);
        return true;
    }
    /// Removes the first occurrence by moving the last entry into its place; true when found.
    bool RemoveFast(const CObject* p) {
        if (!m_pLinks) return false;
        const auto it = std::find(m_pLinks->begin(), m_pLinks->end(), p);
        if (it == m_pLinks->end()) return false;
        *it = m_pLinks->back();
        m_pLinks->pop_back();
        return true;
    }
    /// Empties the list and gives its storage back.
    void Clear() { m_pLinks.reset(); }

private:
    std::unique_ptr<std::vector<CObject*>> m_pLinks;
};

class CScriptObject : public CObject {
    DECLARE_DYNAMIC(CScriptObject)
public:
    CScriptObject() = default;
    ~CScriptObject() override;
    CScriptObject(const CScriptObject&) = delete;
    CScriptObject& operator=(const CScriptObject&) = delete;

    /// An event from the solver model or the network; the base ignores it.
    virtual void HandleEvent(int nCode, CObject* pSender);
    /// The change step of this object's kind: a value of one class of the source changed by
    /// nDelta (a class of the source's partition). The base ignores it.
    virtual void OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta);
    virtual std::string ToString() const;
    /// Readies the object (and everything it is computed from) for the search.
    virtual void Prepare();
    /// Attaches the object to a generator.
    virtual void SetAlgoritmus(CAlgoritmusBase* pAlgoritmus);
    /// Binds the object to a partition pool when it has none.
    virtual void BindPool(CSIEkvivalenciaPool* pPool);
    virtual std::string GetDebugName() const;
    /// Releases the object's compiled code.
    virtual void FreeJit();
    /// The name the developer texts show; empty for intermediate objects.
    virtual std::string GetScriptName() const;
    /// Emits this object's reaction to a change of pSource inside the root's compiled
    /// function; the base emits the call of EmitJitCall. Must not change index or delta.
    virtual void EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta);
    /// Emits a call of this object's interpreted OnSourceChanged.
    virtual void EmitJitCall(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource, SJitVar index, SJitVar delta);

    /// Releases the compiled code of every object whose code contains this object's step.
    void FreeDependentJit();
    /// Records that this object's compiled code contains the step of pObject.
    void AddJitContent(CScriptObject* pObject);
    /// Forgets the contents of this object's compiled code.
    void ClearJitContents();

    CScriptLazyLinks m_JitContents;    ///< objects whose steps are inside this object's code (not owned)
    CScriptLazyLinks m_JitDependents;  ///< compiled objects whose code contains this object's step (not owned)
};
