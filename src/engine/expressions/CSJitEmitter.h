#pragma once
// CSJitEmitter: the instruction set through which nodes and checks write their compiled
// forms. It names 32-bit signed variables and labels by number and offers the few
// operations a change step needs (arithmetic, compares and jumps, loads and stores of value
// cells at fixed addresses, translation-row walks and calls of interpreted steps). The
// run-time code generator implements it; nothing here depends on that generator, so the
// network builds and runs without one.

#include <cstdint>
#include <vector>

class CScriptObject;
class CSInteger;

/// A 32-bit signed variable of the function being emitted.
struct SJitVar {
    int m_nId = -1;
};
/// A pointer variable (a walk over a translation row).
struct SJitPtr {
    int m_nId = -1;
};
/// A jump target.
struct SJitLabel {
    int m_nId = -1;
};

/// Signed comparisons of JumpIf.
enum class EJitCond : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

class CSJitEmitter {
public:
    explicit CSJitEmitter(CScriptObject& root) : m_root(root) {}
    virtual ~CSJitEmitter() = default;
    CSJitEmitter(const CSJitEmitter&) = delete;
    CSJitEmitter& operator=(const CSJitEmitter&) = delete;

    /// The node whose function is being emitted.
    CScriptObject& GetRoot() const { return m_root; }

    virtual SJitVar NewVar() = 0;
    virtual SJitPtr NewPtr() = 0;
    virtual SJitLabel NewLabel() = 0;
    virtual void Bind(SJitLabel label) = 0;
    virtual void Jump(SJitLabel label) = 0;
    /// Jumps when (a cond imm) holds.
    virtual void JumpIf(SJitVar a, EJitCond cond, int nImm, SJitLabel label) = 0;
    /// Jumps when (a cond b) holds.
    virtual void JumpIfVar(SJitVar a, EJitCond cond, SJitVar b, SJitLabel label) = 0;
    /// Jumps when bit (bit mod 32) of mask is clear.
    virtual void JumpIfBitClear(SJitVar mask, SJitVar bit, SJitLabel label) = 0;

    virtual void SetImm(SJitVar dst, int nValue) = 0;
    virtual void Copy(SJitVar dst, SJitVar src) = 0;
    /// dst += src (wrapping).
    virtual void AddVar(SJitVar dst, SJitVar src) = 0;
    /// dst -= src (wrapping).
    virtual void SubVar(SJitVar dst, SJitVar src) = 0;
    virtual void AddImm(SJitVar dst, int nValue) = 0;
    virtual void Negate(SJitVar dst) = 0;
    /// dst *= factor (wrapping).
    virtual void MulImm(SJitVar dst, int nFactor) = 0;
    /// dst = dst / divisor for dst >= 0 and divisor > 0.
    virtual void DivImm(SJitVar dst, int nDivisor) = 0;
    /// dst = the index of the lowest set bit of src (src must not be 0).
    virtual void LowestBit(SJitVar dst, SJitVar src) = 0;
    /// dst = max(dst, src) (signed).
    virtual void MaxVar(SJitVar dst, SJitVar src) = 0;
    /// dst = min(dst, src) (signed).
    virtual void MinVar(SJitVar dst, SJitVar src) = 0;

    /// dst = pBase[index].
    virtual void LoadIndexed(SJitVar dst, const int* pBase, SJitVar index) = 0;
    /// dst = *pCell.
    virtual void LoadCell(SJitVar dst, const int* pCell) = 0;
    /// dst = *pFlag (0 or 1).
    virtual void LoadFlag(SJitVar dst, const bool* pFlag) = 0;
    /// old = pBase[index]; pBase[index] = old + delta; new = old + delta. Old and new may
    /// both be unset (id -1) when nothing reads them. The cell is class index of pNode's
    /// values: while pNode's generator records its trail, (cell, old) is written there.
    virtual void AddIndexed(CSInteger* pNode, int* pBase, SJitVar index, SJitVar delta, SJitVar oldValue,
                            SJitVar newValue) = 0;
    /// The same on one fixed cell, class 0 of pNode.
    virtual void AddCell(CSInteger* pNode, int* pCell, SJitVar delta, SJitVar oldValue, SJitVar newValue) = 0;

    /// row = ppRows[index].
    virtual void LoadRow(SJitPtr row, const int* const* ppRows, SJitVar index) = 0;
    /// dst = *row.
    virtual void LoadRowEntry(SJitVar dst, SJitPtr row) = 0;
    /// row += 1 entry.
    virtual void AdvanceRow(SJitPtr row) = 0;

    /// Calls pObject->OnSourceChanged(pSource, index, delta) (the interpreted step).
    virtual void CallOnSourceChanged(CScriptObject* pObject, CSInteger* pSource, SJitVar index, SJitVar delta) = 0;
    /// dst = pFunction(pObject, a, b): a call of an interpreted helper with an int result.
    virtual void CallIntHelper(SJitVar dst, int (*pFunction)(void*, int, int), void* pObject, SJitVar a, SJitVar b) = 0;

    /// dst = pFunction(pObject, pVariable, a, b, c, d): a call of an interpreted placement test.
    virtual void CallPlacementHelper(SJitVar dst, int (*pFunction)(void*, void*, int, int, int, int), void* pObject,
                                     void* pVariable, SJitVar a, SJitVar b, SJitVar c, SJitVar d) = 0;

    /// A node to compile on its own once the root's function is done (a called listener
    /// without code of its own).
    void RequestCompile(CSInteger* pNode) { m_pendingCompiles.push_back(pNode); }
    const std::vector<CSInteger*>& GetPendingCompiles() const { return m_pendingCompiles; }

private:
    CScriptObject& m_root;
    std::vector<CSInteger*> m_pendingCompiles;
};
