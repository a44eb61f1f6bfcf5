#pragma once
// CScriptObject: the base of every object of the generator's expression network:
// nodes (CSInteger), checks, areas and decision variables. It carries the
// bookkeeping of compiled code and the common virtual protocol. Objects of the
// network never own each other.

#include <algorithm>
#include <cstdint>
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
/// negative sources): its first entry inline, more on the heap, 16 bytes where a CFastObList
/// keeps ten entries inline. A network holds tens of thousands of objects, and most of these
/// lists stay empty or hold one entry: a node has one source mostly, and building the list on
/// the heap cost the model build an allocation for each of them.
class CScriptLinks {
public:
    CScriptLinks() = default;
    ~CScriptLinks() { FreeHeap(); }
    CScriptLinks(const CScriptLinks& other) { CopyFrom(other); }
    CScriptLinks& operator=(const CScriptLinks& other) {
        if (this != &other) {
            m_nCount = 0;
            CopyFrom(other);
        }
        return *this;
    }

    int GetCount() const { return static_cast<int>(m_nCount); }
    bool IsEmpty() const { return m_nCount == 0; }
    CObject* GetAt(int i) const { return begin()[i]; }
    CObject* const* begin() const { return m_nCapacity > 1 ? m_pHeap : &m_pOne; }
    CObject* const* end() const { return begin() + m_nCount; }
    bool Contains(const CObject* p) const { return std::find(begin(), end(), p) != end(); }
    void Add(CObject* p) {
        if (m_nCount == m_nCapacity) Grow(m_nCapacity < 4 ? 4 : 2 * m_nCapacity);
        Data()[m_nCount++] = p;
    }
    /// Appends unless the list already holds the pointer; true when appended.
    bool AddUnique(CObject* p) {
        if (Contains(p)) return false;
        Add(p);
        return true;
    }
    /// Removes the first occurrence, keeping the order; true when found.
    bool Remove(const CObject* p) {
        CObject** pData = Data();
        CObject** it = std::find(pData, pData + m_nCount, p);
        if (it == pData + m_nCount) return false;
        std::copy(it + 1, pData + m_nCount, it);
        --m_nCount;
        return true;
    }
    /// Removes the first occurrence by moving the last entry into its place; true when found.
    bool RemoveFast(const CObject* p) {
        CObject** pData = Data();
        CObject** it = std::find(pData, pData + m_nCount, p);
        if (it == pData + m_nCount) return false;
        *it = pData[m_nCount - 1];
        --m_nCount;
        return true;
    }
    void Clear() { m_nCount = 0; }

private:
    CObject** Data() { return m_nCapacity > 1 ? m_pHeap : &m_pOne; }
    void Grow(std::uint32_t nCapacity) {
        auto* pNew = new CObject*[nCapacity];
        std::copy(begin(), end(), pNew);
        FreeHeap();
        m_pHeap = pNew;
        m_nCapacity = nCapacity;
    }
    void FreeHeap() {
        if (m_nCapacity > 1) delete[] m_pHeap;
    }
    void CopyFrom(const CScriptLinks& other) {
        if (other.m_nCount > m_nCapacity) Grow(other.m_nCapacity);
        std::copy(other.begin(), other.end(), Data());
        m_nCount = other.m_nCount;
    }

    union {
        CObject* m_pOne = nullptr;  ///< the entry while the capacity is 1
        CObject** m_pHeap;          ///< the entries once it is more
    };
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity = 1;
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
    /// The newest entry (null when empty).
    CObject* Last() const { return IsEmpty() ? nullptr : m_pLinks->back(); }
    void Add(CObject* p) {
        if (!m_pLinks) {
            // The first entry takes the room of three: the heap's smallest block holds three
            // pointers anyway, and growing from one cost a list of three entries three allocations.
            m_pLinks = std::make_unique<std::vector<CObject*>>();
            m_pLinks->reserve(3);
        }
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

    /// Releases the compiled code of every object whose code contains this object's step. The
    /// model's build calls it at every listener and partition it sets, almost always before
    /// anything is compiled: the empty case costs no call.
    void FreeDependentJit() {
        if (!m_JitDependents.IsEmpty()) FreeDependentJitCode();
    }
    /// Records that this object's compiled code contains the step of pObject.
    void AddJitContent(CScriptObject* pObject);
    /// Forgets the contents of this object's compiled code.
    void ClearJitContents();

private:
    void FreeDependentJitCode();

public:

    /// The values v of a source, from nLow to nHigh (signed), at which this object's change
    /// step is known to do nothing: a change of any source it listens to whose old and new
    /// values both lie there leaves the object as it is. Set before the object listens (a source
    /// reads the ranges of its listeners when they are added); nLow above nHigh holds none.
    void SetQuietRange(int nLow, int nHigh) {
        m_nQuietLow = nLow;
        m_nQuietHigh = nHigh;
    }
    bool HasQuietRange() const { return m_nQuietLow <= m_nQuietHigh; }
    int GetQuietLow() const { return m_nQuietLow; }
    int GetQuietHigh() const { return m_nQuietHigh; }

    CScriptLazyLinks m_JitContents;    ///< objects whose steps are inside this object's code (not owned)
    CScriptLazyLinks m_JitDependents;  ///< compiled objects whose code contains this object's step (not owned)

private:
    int m_nQuietLow = 1;   ///< the quiet range (SetQuietRange); none by default
    int m_nQuietHigh = 0;
};
