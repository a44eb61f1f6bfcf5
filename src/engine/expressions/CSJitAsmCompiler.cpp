#include "engine/expressions/CSJitAsmCompiler.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"

#if defined(PUX_HAVE_ASMJIT) && defined(__x86_64__)
#define PUX_JIT_AVAILABLE 1
#include <asmjit/x86.h>
#include <vector>
#else
#define PUX_JIT_AVAILABLE 0
#endif

#if PUX_JIT_AVAILABLE

namespace {

namespace aj = asmjit;

void JitAsmThunkOnSourceChanged(CScriptObject* pObject, CSInteger* pSource, int nIndex, int nDelta) {
    pObject->OnSourceChanged(pSource, nIndex, nDelta);
}

aj::x86::Gp JitAsmAddress(aj::x86::Compiler& cc, const void* p) {
    aj::x86::Gp r = cc.newIntPtr();
    cc.mov(r, aj::imm(reinterpret_cast<std::uint64_t>(p)));
    return r;
}

}  // namespace

/// The emitter over AsmJit's function compiler: variables are its virtual registers.
class CSJitAsmEmitter : public CSJitEmitter {
public:
    CSJitAsmEmitter(CScriptObject& root, aj::x86::Compiler& cc) : CSJitEmitter(root), m_cc(cc) {}

    aj::x86::Gp Reg(SJitVar v) const { return m_vars[static_cast<std::size_t>(v.m_nId)]; }
    aj::x86::Gp Ptr(SJitPtr v) const { return m_ptrs[static_cast<std::size_t>(v.m_nId)]; }

    SJitVar NewVar() override {
        m_vars.push_back(m_cc.newInt32());
        return SJitVar{static_cast<int>(m_vars.size()) - 1};
    }
    SJitPtr NewPtr() override {
        m_ptrs.push_back(m_cc.newIntPtr());
        return SJitPtr{static_cast<int>(m_ptrs.size()) - 1};
    }
    SJitLabel NewLabel() override {
        m_labels.push_back(m_cc.newLabel());
        return SJitLabel{static_cast<int>(m_labels.size()) - 1};
    }
    void Bind(SJitLabel label) override { m_cc.bind(L(label)); }
    void Jump(SJitLabel label) override { m_cc.jmp(L(label)); }
    void JumpIf(SJitVar a, EJitCond cond, int nImm, SJitLabel label) override {
        m_cc.cmp(Reg(a), aj::imm(nImm));
        Branch(cond, label);
    }
    void JumpIfVar(SJitVar a, EJitCond cond, SJitVar b, SJitLabel label) override {
        m_cc.cmp(Reg(a), Reg(b));
        Branch(cond, label);
    }
    void JumpIfBitClear(SJitVar mask, SJitVar bit, SJitLabel label) override {
        m_cc.bt(Reg(mask), Reg(bit));
        m_cc.jnc(L(label));
    }
    void DivImm(SJitVar dst, int nDivisor) override {
        const aj::x86::Gp hi = m_cc.newInt32();
        const aj::x86::Gp divisor = m_cc.newInt32();
        m_cc.xor_(hi, hi);
        m_cc.mov(divisor, aj::imm(nDivisor));
        m_cc.div(hi, Reg(dst), divisor);
    }
    void LowestBit(SJitVar dst, SJitVar src) override { m_cc.bsf(Reg(dst), Reg(src)); }
    void SetImm(SJitVar dst, int nValue) override { m_cc.mov(Reg(dst), aj::imm(nValue)); }
    void Copy(SJitVar dst, SJitVar src) override { m_cc.mov(Reg(dst), Reg(src)); }
    void AddVar(SJitVar dst, SJitVar src) override { m_cc.add(Reg(dst), Reg(src)); }
    void SubVar(SJitVar dst, SJitVar src) override { m_cc.sub(Reg(dst), Reg(src)); }
    void AddImm(SJitVar dst, int nValue) override { m_cc.add(Reg(dst), aj::imm(nValue)); }
    void Negate(SJitVar dst) override { m_cc.neg(Reg(dst)); }
    void MulImm(SJitVar dst, int nFactor) override { m_cc.imul(Reg(dst), Reg(dst), aj::imm(nFactor)); }
    void MaxVar(SJitVar dst, SJitVar src) override {
        m_cc.cmp(Reg(dst), Reg(src));
        m_cc.cmovl(Reg(dst), Reg(src));
    }
    void MinVar(SJitVar dst, SJitVar src) override {
        m_cc.cmp(Reg(dst), Reg(src));
        m_cc.cmovg(Reg(dst), Reg(src));
    }

    void LoadIndexed(SJitVar dst, const int* pBase, SJitVar index) override {
        m_cc.mov(Reg(dst), Indexed(pBase, Index(index), 2, 4));
    }
    void LoadCell(SJitVar dst, const int* pCell) override {
        m_cc.mov(Reg(dst), Fixed(pCell, 4));
    }
    void LoadFlag(SJitVar dst, const bool* pFlag) override {
        m_cc.movzx(Reg(dst), Fixed(pFlag, 1));
    }
    void AddIndexed(CSInteger* pNode, int* pBase, SJitVar index, SJitVar delta, SJitVar oldValue,
                    SJitVar newValue) override {
        const aj::x86::Mem cell = Indexed(pBase, Index(index), 2, 4);
        StoreSum(pNode, cell, delta, oldValue, newValue);
    }
    void AddCell(CSInteger* pNode, int* pCell, SJitVar delta, SJitVar oldValue, SJitVar newValue) override {
        StoreSum(pNode, Fixed(pCell, 4), delta, oldValue, newValue);
    }
    void LoadRow(SJitPtr row, const int* const* ppRows, SJitVar index) override {
        m_cc.mov(Ptr(row), Indexed(ppRows, Index(index), 3, 8));
    }
    void LoadRowEntry(SJitVar dst, SJitPtr row) override { m_cc.mov(Reg(dst), aj::x86::dword_ptr(Ptr(row))); }
    void AdvanceRow(SJitPtr row) override { m_cc.add(Ptr(row), aj::imm(static_cast<int>(sizeof(int)))); }

    void CallOnSourceChanged(CScriptObject* pObject, CSInteger* pSource, SJitVar index, SJitVar delta) override {
        // The argument registers are loaded before the call node.
        const aj::x86::Gp object = Address(pObject);
        const aj::x86::Gp source = Address(pSource);
        aj::InvokeNode* pInvoke = nullptr;
        m_cc.invoke(&pInvoke, reinterpret_cast<std::uint64_t>(&JitAsmThunkOnSourceChanged),
                    aj::FuncSignatureT<void, void*, void*, int, int>(aj::CallConvId::kHost));
        pInvoke->setArg(0, object);
        pInvoke->setArg(1, source);
        pInvoke->setArg(2, Reg(index));
        pInvoke->setArg(3, Reg(delta));
    }
    void CallIntHelper(SJitVar dst, int (*pFunction)(void*, int, int), void* pObject, SJitVar a, SJitVar b) override {
        const aj::x86::Gp object = Address(pObject);
        aj::InvokeNode* pInvoke = nullptr;
        m_cc.invoke(&pInvoke, reinterpret_cast<std::uint64_t>(pFunction),
                    aj::FuncSignatureT<int, void*, int, int>(aj::CallConvId::kHost));
        pInvoke->setArg(0, object);
        pInvoke->setArg(1, Reg(a));
        pInvoke->setArg(2, Reg(b));
        pInvoke->setRet(0, Reg(dst));
    }

    /// Sets the anchor: addresses within 2 GiB of it are reached as anchor + displacement
    /// (shorter code than a 64-bit constant per access). Called once at the function's start.
    void SetAnchor(const void* pAnchor) {
        m_nAnchor = reinterpret_cast<std::intptr_t>(pAnchor);
        m_anchor = JitAsmAddress(m_cc, pAnchor);
    }

    void CallPlacementHelper(SJitVar dst, int (*pFunction)(void*, void*, int, int, int, int), void* pObject,
                             void* pVariable, SJitVar a, SJitVar b, SJitVar c, SJitVar d) override {
        const aj::x86::Gp object = Address(pObject);
        const aj::x86::Gp variable = Address(pVariable);
        aj::InvokeNode* pInvoke = nullptr;
        m_cc.invoke(&pInvoke, reinterpret_cast<std::uint64_t>(pFunction),
                    aj::FuncSignatureT<int, void*, void*, int, int, int, int>(aj::CallConvId::kHost));
        pInvoke->setArg(0, object);
        pInvoke->setArg(1, variable);
        pInvoke->setArg(2, Reg(a));
        pInvoke->setArg(3, Reg(b));
        pInvoke->setArg(4, Reg(c));
        pInvoke->setArg(5, Reg(d));
        pInvoke->setRet(0, Reg(dst));
    }

private:
    bool NearAnchor(const void* p, std::int32_t& nDisp) const {
        if (!m_anchor.isValid()) return false;
        const std::intptr_t d = reinterpret_cast<std::intptr_t>(p) - m_nAnchor;
        if (d < INT32_MIN / 2 || d > INT32_MAX / 2) return false;
        nDisp = static_cast<std::int32_t>(d);
        return true;
    }
    aj::x86::Mem Fixed(const void* p, std::uint32_t nSize) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp)) return aj::x86::ptr(m_anchor, nDisp, nSize);
        return aj::x86::ptr(JitAsmAddress(m_cc, p), 0, nSize);
    }
    aj::x86::Mem Indexed(const void* p, const aj::x86::Gp& index, std::uint32_t nShift, std::uint32_t nSize) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp)) return aj::x86::ptr(m_anchor, index, nShift, nDisp, nSize);
        return aj::x86::ptr(JitAsmAddress(m_cc, p), index, nShift, 0, nSize);
    }
    aj::x86::Gp Address(const void* p) {
        std::int32_t nDisp = 0;
        if (!NearAnchor(p, nDisp)) return JitAsmAddress(m_cc, p);
        aj::x86::Gp r = m_cc.newIntPtr();
        m_cc.lea(r, aj::x86::ptr(m_anchor, nDisp));
        return r;
    }
    aj::Label L(SJitLabel label) const { return m_labels[static_cast<std::size_t>(label.m_nId)]; }
    aj::x86::Gp Index(SJitVar index) {
        aj::x86::Gp r = m_cc.newInt64();
        m_cc.movsxd(r, Reg(index));
        return r;
    }
    void StoreSum(CSInteger* pNode, const aj::x86::Mem& cell, SJitVar delta, SJitVar oldValue,
                  SJitVar newValue) {
        if (m_pTrailOwner && pNode) {
            // The trail, as the interpreted step writes it: (cell, old value) while recording.
            const aj::x86::Gp old = oldValue.m_nId < 0 ? m_cc.newInt32() : Reg(oldValue);
            m_cc.mov(old, cell);
            const aj::x86::Gp top = m_cc.newIntPtr();
            const aj::Label skip = m_cc.newLabel();
            m_cc.mov(top, Fixed(&m_pTrailOwner->m_pTrailTop, 8));
            m_cc.cmp(top, Fixed(&m_pTrailOwner->m_pTrailEnd, 8));
            m_cc.je(skip);
            const aj::x86::Gp address = m_cc.newIntPtr();
            m_cc.lea(address, cell);
            m_cc.mov(aj::x86::qword_ptr(top, static_cast<std::int32_t>(offsetof(SNetworkTrailEntry, m_pCell))), address);
            m_cc.mov(aj::x86::dword_ptr(top, static_cast<std::int32_t>(offsetof(SNetworkTrailEntry, m_nOld))), old);
            m_cc.add(top, aj::imm(static_cast<int>(sizeof(SNetworkTrailEntry))));
            m_cc.mov(Fixed(&m_pTrailOwner->m_pTrailTop, 8), top);
            m_cc.bind(skip);
            if (oldValue.m_nId < 0) {
                m_cc.add(old, Reg(delta));
                m_cc.mov(cell, old);
                return;
            }
            m_cc.mov(Reg(newValue), Reg(oldValue));
            m_cc.add(Reg(newValue), Reg(delta));
            m_cc.mov(cell, Reg(newValue));
            return;
        }
        if (oldValue.m_nId < 0) {
            m_cc.add(cell, Reg(delta));  // nobody reads the values: one add to memory
            return;
        }
        m_cc.mov(Reg(oldValue), cell);
        m_cc.mov(Reg(newValue), Reg(oldValue));
        m_cc.add(Reg(newValue), Reg(delta));
        m_cc.mov(cell, Reg(newValue));
    }
    void Branch(EJitCond cond, SJitLabel label) {
        switch (cond) {
        case EJitCond::Eq: m_cc.je(L(label)); break;
        case EJitCond::Ne: m_cc.jne(L(label)); break;
        case EJitCond::Lt: m_cc.jl(L(label)); break;
        case EJitCond::Le: m_cc.jle(L(label)); break;
        case EJitCond::Gt: m_cc.jg(L(label)); break;
        case EJitCond::Ge: m_cc.jge(L(label)); break;
        }
    }

    aj::x86::Compiler& m_cc;
    std::vector<aj::x86::Gp> m_vars;
    std::vector<aj::x86::Gp> m_ptrs;
    std::vector<aj::Label> m_labels;
    aj::x86::Gp m_anchor;
    std::intptr_t m_nAnchor = 0;

public:
    /// The generator whose trail the change steps write (null: none).
    CAlgoritmusBase* m_pTrailOwner = nullptr;
};

/// The emitter straight onto AsmJit's assembler, without register allocation: every variable
/// lives in a stack slot of its own and each operation loads what it reads into scratch
/// registers, so making a function costs a few hundred instructions per instruction emitted,
/// where the function compiler's allocation cost thousands. The code is longer and touches
/// the stack more; what it computes is the same ("jit=2").
class CSJitDirectEmitter : public CSJitEmitter {
public:
    CSJitDirectEmitter(CScriptObject& root, aj::x86::Assembler& a) : CSJitEmitter(root), m_a(a) {}

    SJitVar NewVar() override {
        m_varSlots.push_back(m_nSlots++);
        return SJitVar{static_cast<int>(m_varSlots.size()) - 1};
    }
    SJitPtr NewPtr() override {
        m_ptrSlots.push_back(m_nSlots++);
        return SJitPtr{static_cast<int>(m_ptrSlots.size()) - 1};
    }
    SJitLabel NewLabel() override {
        m_labels.push_back(m_a.newLabel());
        return SJitLabel{static_cast<int>(m_labels.size()) - 1};
    }
    void Bind(SJitLabel label) override { m_a.bind(L(label)); }
    void Jump(SJitLabel label) override { m_a.jmp(L(label)); }
    void JumpIf(SJitVar a, EJitCond cond, int nImm, SJitLabel label) override {
        m_a.cmp(V(a), aj::imm(nImm));
        Branch(cond, label);
    }
    void JumpIfVar(SJitVar a, EJitCond cond, SJitVar b, SJitLabel label) override {
        m_a.mov(aj::x86::eax, V(a));
        m_a.cmp(aj::x86::eax, V(b));
        Branch(cond, label);
    }
    void JumpIfBitClear(SJitVar mask, SJitVar bit, SJitLabel label) override {
        m_a.mov(aj::x86::eax, V(mask));
        m_a.mov(aj::x86::ecx, V(bit));
        m_a.bt(aj::x86::eax, aj::x86::ecx);
        m_a.jnc(L(label));
    }
    void DivImm(SJitVar dst, int nDivisor) override {
        m_a.mov(aj::x86::eax, V(dst));
        m_a.xor_(aj::x86::edx, aj::x86::edx);
        m_a.mov(aj::x86::ecx, aj::imm(nDivisor));
        m_a.div(aj::x86::edx, aj::x86::eax, aj::x86::ecx);
        m_a.mov(V(dst), aj::x86::eax);
    }
    void LowestBit(SJitVar dst, SJitVar src) override {
        m_a.bsf(aj::x86::eax, V(src));
        m_a.mov(V(dst), aj::x86::eax);
    }
    void SetImm(SJitVar dst, int nValue) override { m_a.mov(V(dst), aj::imm(nValue)); }
    void Copy(SJitVar dst, SJitVar src) override {
        m_a.mov(aj::x86::eax, V(src));
        m_a.mov(V(dst), aj::x86::eax);
    }
    void AddVar(SJitVar dst, SJitVar src) override {
        m_a.mov(aj::x86::eax, V(src));
        m_a.add(V(dst), aj::x86::eax);
    }
    void SubVar(SJitVar dst, SJitVar src) override {
        m_a.mov(aj::x86::eax, V(src));
        m_a.sub(V(dst), aj::x86::eax);
    }
    void AddImm(SJitVar dst, int nValue) override { m_a.add(V(dst), aj::imm(nValue)); }
    void Negate(SJitVar dst) override { m_a.neg(V(dst)); }
    void MulImm(SJitVar dst, int nFactor) override {
        m_a.imul(aj::x86::eax, V(dst), aj::imm(nFactor));
        m_a.mov(V(dst), aj::x86::eax);
    }
    void MaxVar(SJitVar dst, SJitVar src) override {
        m_a.mov(aj::x86::eax, V(dst));
        m_a.mov(aj::x86::ecx, V(src));
        m_a.cmp(aj::x86::eax, aj::x86::ecx);
        m_a.cmovl(aj::x86::eax, aj::x86::ecx);
        m_a.mov(V(dst), aj::x86::eax);
    }
    void MinVar(SJitVar dst, SJitVar src) override {
        m_a.mov(aj::x86::eax, V(dst));
        m_a.mov(aj::x86::ecx, V(src));
        m_a.cmp(aj::x86::eax, aj::x86::ecx);
        m_a.cmovg(aj::x86::eax, aj::x86::ecx);
        m_a.mov(V(dst), aj::x86::eax);
    }

    void LoadIndexed(SJitVar dst, const int* pBase, SJitVar index) override {
        m_a.movsxd(aj::x86::rax, V(index));
        m_a.mov(aj::x86::ecx, Indexed(pBase, 2, 4));
        m_a.mov(V(dst), aj::x86::ecx);
    }
    void LoadCell(SJitVar dst, const int* pCell) override {
        m_a.mov(aj::x86::eax, Fixed(pCell, 4));
        m_a.mov(V(dst), aj::x86::eax);
    }
    void LoadFlag(SJitVar dst, const bool* pFlag) override {
        m_a.movzx(aj::x86::eax, Fixed(pFlag, 1));
        m_a.mov(V(dst), aj::x86::eax);
    }
    void AddIndexed(CSInteger* pNode, int* pBase, SJitVar index, SJitVar delta, SJitVar oldValue,
                    SJitVar newValue) override {
        m_a.movsxd(aj::x86::rax, V(index));
        m_a.lea(aj::x86::rdx, Indexed(pBase, 2, 4));
        StoreSum(pNode, delta, oldValue, newValue);
    }
    void AddCell(CSInteger* pNode, int* pCell, SJitVar delta, SJitVar oldValue, SJitVar newValue) override {
        m_a.lea(aj::x86::rdx, Fixed(pCell, 4));
        StoreSum(pNode, delta, oldValue, newValue);
    }
    void LoadRow(SJitPtr row, const int* const* ppRows, SJitVar index) override {
        m_a.movsxd(aj::x86::rax, V(index));
        m_a.mov(aj::x86::rcx, Indexed(ppRows, 3, 8));
        m_a.mov(P(row), aj::x86::rcx);
    }
    void LoadRowEntry(SJitVar dst, SJitPtr row) override {
        m_a.mov(aj::x86::rax, P(row));
        m_a.mov(aj::x86::eax, aj::x86::dword_ptr(aj::x86::rax));
        m_a.mov(V(dst), aj::x86::eax);
    }
    void AdvanceRow(SJitPtr row) override { m_a.add(P(row), aj::imm(static_cast<int>(sizeof(int)))); }

    void CallOnSourceChanged(CScriptObject* pObject, CSInteger* pSource, SJitVar index, SJitVar delta) override {
        m_a.mov(aj::x86::edx, V(index));
        m_a.mov(aj::x86::ecx, V(delta));
        Address(aj::x86::rdi, pObject);
        Address(aj::x86::rsi, pSource);
        Call(reinterpret_cast<const void*>(&JitAsmThunkOnSourceChanged));
    }
    void CallIntHelper(SJitVar dst, int (*pFunction)(void*, int, int), void* pObject, SJitVar a, SJitVar b) override {
        m_a.mov(aj::x86::esi, V(a));
        m_a.mov(aj::x86::edx, V(b));
        Address(aj::x86::rdi, pObject);
        Call(reinterpret_cast<const void*>(pFunction));
        m_a.mov(V(dst), aj::x86::eax);
    }
    void CallPlacementHelper(SJitVar dst, int (*pFunction)(void*, void*, int, int, int, int), void* pObject,
                             void* pVariable, SJitVar a, SJitVar b, SJitVar c, SJitVar d) override {
        m_a.mov(aj::x86::edx, V(a));
        m_a.mov(aj::x86::ecx, V(b));
        m_a.mov(aj::x86::r8d, V(c));
        m_a.mov(aj::x86::r9d, V(d));
        Address(aj::x86::rdi, pObject);
        Address(aj::x86::rsi, pVariable);
        Call(reinterpret_cast<const void*>(pFunction));
        m_a.mov(V(dst), aj::x86::eax);
    }

    /// The function's start: rbx (the anchor) saved, the frame reserved (its size written
    /// once the body is done, FinishFrame) and the anchor loaded. The arguments stay in their
    /// registers for StoreArgument.
    void BeginFunction(const void* pAnchor) {
        m_nAnchor = reinterpret_cast<std::intptr_t>(pAnchor);
        m_a.push(aj::x86::rbx);
        m_nFrameImmOffset = m_a.offset() + 3;
        // sub rsp, imm32 (REX.W 81 /5): the size is patched in by FinishFrame.
        static const std::uint8_t kSubRsp[7] = {0x48, 0x81, 0xEC, 0, 0, 0, 0};
        m_a.embed(kSubRsp, sizeof(kSubRsp));
        m_a.mov(aj::x86::rbx, aj::imm(static_cast<std::uint64_t>(m_nAnchor)));
    }
    /// Stores argument register n (edi, esi, edx, ecx) into the variable's slot.
    void StoreArgument(SJitVar v, int n) {
        static const aj::x86::Gp kArgs[4] = {aj::x86::edi, aj::x86::esi, aj::x86::edx, aj::x86::ecx};
        m_a.mov(V(v), kArgs[n]);
    }
    /// The function's end: the result (when valid) into eax, the frame released, rbx back.
    void EndFunction(SJitVar result) {
        if (result.m_nId >= 0) m_a.mov(aj::x86::eax, V(result));
        m_a.add(aj::x86::rsp, aj::imm(static_cast<std::int32_t>(FrameSize())));
        m_a.pop(aj::x86::rbx);
        m_a.ret();
    }
    /// The frame: one 8-byte slot per variable and row pointer, rounded to 16 so that calls
    /// see an aligned stack (the return address and rbx make 16 bytes). Too large (a huge
    /// function) gives false: the code is not used.
    bool FinishFrame(aj::CodeHolder& code) {
        const std::size_t nFrame = FrameSize();
        if (nFrame > kMaxFrame) return false;
        aj::CodeBuffer& buffer = code.textSection()->buffer();
        if (m_nFrameImmOffset + 4 > buffer.size()) return false;
        const auto nValue = static_cast<std::uint32_t>(nFrame);
        for (int i = 0; i < 4; ++i) buffer.data()[m_nFrameImmOffset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nValue >> (8 * i));
        return true;
    }

    /// The generator whose trail the change steps write (null: none).
    CAlgoritmusBase* m_pTrailOwner = nullptr;

private:
    static constexpr std::size_t kMaxFrame = std::size_t{1} << 16;

    std::size_t FrameSize() const { return (static_cast<std::size_t>(m_nSlots) * 8 + 15) & ~std::size_t{15}; }
    aj::x86::Mem V(SJitVar v) const {
        return aj::x86::dword_ptr(aj::x86::rsp, 8 * m_varSlots[static_cast<std::size_t>(v.m_nId)]);
    }
    aj::x86::Mem P(SJitPtr v) const {
        return aj::x86::qword_ptr(aj::x86::rsp, 8 * m_ptrSlots[static_cast<std::size_t>(v.m_nId)]);
    }
    bool NearAnchor(const void* p, std::int32_t& nDisp) const {
        const std::intptr_t d = reinterpret_cast<std::intptr_t>(p) - m_nAnchor;
        if (d < INT32_MIN / 2 || d > INT32_MAX / 2) return false;
        nDisp = static_cast<std::int32_t>(d);
        return true;
    }
    /// A cell at a fixed address: anchor + displacement, or through r11 loaded here.
    aj::x86::Mem Fixed(const void* p, std::uint32_t nSize) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp)) return aj::x86::ptr(aj::x86::rbx, nDisp, nSize);
        m_a.mov(aj::x86::r11, aj::imm(reinterpret_cast<std::uint64_t>(p)));
        return aj::x86::ptr(aj::x86::r11, 0, nSize);
    }
    /// p[rax]: rax holds the sign-extended index.
    aj::x86::Mem Indexed(const void* p, std::uint32_t nShift, std::uint32_t nSize) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp)) return aj::x86::ptr(aj::x86::rbx, aj::x86::rax, nShift, nDisp, nSize);
        m_a.mov(aj::x86::r11, aj::imm(reinterpret_cast<std::uint64_t>(p)));
        return aj::x86::ptr(aj::x86::r11, aj::x86::rax, nShift, 0, nSize);
    }
    void Address(const aj::x86::Gp& r, const void* p) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp))
            m_a.lea(r, aj::x86::ptr(aj::x86::rbx, nDisp));
        else
            m_a.mov(r, aj::imm(reinterpret_cast<std::uint64_t>(p)));
    }
    void Call(const void* pFunction) {
        m_a.mov(aj::x86::rax, aj::imm(reinterpret_cast<std::uint64_t>(pFunction)));
        m_a.call(aj::x86::rax);
    }
    /// The cell's address is in rdx: old value, the trail's entry while recording, the sum.
    void StoreSum(CSInteger* pNode, SJitVar delta, SJitVar oldValue, SJitVar newValue) {
        m_a.mov(aj::x86::eax, aj::x86::dword_ptr(aj::x86::rdx));
        if (m_pTrailOwner && pNode) {
            const aj::Label skip = m_a.newLabel();
            m_a.mov(aj::x86::rcx, Fixed(&m_pTrailOwner->m_pTrailTop, 8));
            m_a.cmp(aj::x86::rcx, Fixed(&m_pTrailOwner->m_pTrailEnd, 8));
            m_a.je(skip);
            m_a.mov(aj::x86::qword_ptr(aj::x86::rcx, static_cast<std::int32_t>(offsetof(SNetworkTrailEntry, m_pCell))),
                    aj::x86::rdx);
            m_a.mov(aj::x86::dword_ptr(aj::x86::rcx, static_cast<std::int32_t>(offsetof(SNetworkTrailEntry, m_nOld))),
                    aj::x86::eax);
            m_a.add(aj::x86::rcx, aj::imm(static_cast<int>(sizeof(SNetworkTrailEntry))));
            m_a.mov(Fixed(&m_pTrailOwner->m_pTrailTop, 8), aj::x86::rcx);
            m_a.bind(skip);
        }
        if (oldValue.m_nId >= 0) m_a.mov(V(oldValue), aj::x86::eax);
        m_a.add(aj::x86::eax, V(delta));
        m_a.mov(aj::x86::dword_ptr(aj::x86::rdx), aj::x86::eax);
        if (newValue.m_nId >= 0) m_a.mov(V(newValue), aj::x86::eax);
    }
    void Branch(EJitCond cond, SJitLabel label) {
        switch (cond) {
        case EJitCond::Eq: m_a.je(L(label)); break;
        case EJitCond::Ne: m_a.jne(L(label)); break;
        case EJitCond::Lt: m_a.jl(L(label)); break;
        case EJitCond::Le: m_a.jle(L(label)); break;
        case EJitCond::Gt: m_a.jg(L(label)); break;
        case EJitCond::Ge: m_a.jge(L(label)); break;
        }
    }
    aj::Label L(SJitLabel label) const { return m_labels[static_cast<std::size_t>(label.m_nId)]; }

    aj::x86::Assembler& m_a;
    std::vector<int> m_varSlots;
    std::vector<int> m_ptrSlots;
    std::vector<aj::Label> m_labels;
    int m_nSlots = 0;
    std::intptr_t m_nAnchor = 0;
    std::size_t m_nFrameImmOffset = 0;
};

struct CSJitAsmCompiler::SImpl {
    static aj::JitAllocator::CreateParams DualMapped() {
        aj::JitAllocator::CreateParams params{};
        // Every block is mapped twice: written through one view, run through the other.
        params.options = aj::JitAllocatorOptions::kUseDualMapping;
        return params;
    }
    SImpl() : m_params(DualMapped()), m_runtime(&m_params) {}
    aj::JitAllocator::CreateParams m_params;
    aj::JitRuntime m_runtime;
    std::atomic<long> m_nCompiled{0};
    std::atomic<std::int64_t> m_nCompileNanos{0};
};

CSJitAsmCompiler::CSJitAsmCompiler() : m_pImpl(new SImpl) {}

CSJitAsmCompiler::~CSJitAsmCompiler() { delete m_pImpl; }

namespace {

/// Hands the assembled code to the runtime; null (and the root's contents cleared) when the
/// frame is too large or no code memory is left.
template <class Fn>
Fn JitDirectAdd(aj::JitRuntime& runtime, aj::CodeHolder& code, CSJitDirectEmitter& emitter, CScriptObject& root) {
    Fn pFn = nullptr;
    if (!emitter.FinishFrame(code) || runtime.add(&pFn, &code) != aj::kErrorOk) {
        root.ClearJitContents();
        return nullptr;
    }
    return pFn;
}

/// The calls into the compiler open on this thread (a listener's function is made inside
/// its caller's): only the outermost call's time is counted.
thread_local int t_nJitCompileDepth = 0;

/// Adds the time of the outermost compile call it lives in to the compiler's total.
class CJitCompileTimer {
public:
    explicit CJitCompileTimer(std::atomic<std::int64_t>& total)
        : m_total(total), m_bOuter(t_nJitCompileDepth++ == 0),
          m_start(m_bOuter ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{}) {}
    ~CJitCompileTimer() {
        --t_nJitCompileDepth;
        if (m_bOuter)
            m_total.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start)
                                  .count(),
                              std::memory_order_relaxed);
    }
    CJitCompileTimer(const CJitCompileTimer&) = delete;
    CJitCompileTimer& operator=(const CJitCompileTimer&) = delete;

private:
    std::atomic<std::int64_t>& m_total;
    bool m_bOuter;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace

SJitChangeFn CSJitAsmCompiler::CompileDirect(CSInteger& node) {
    aj::CodeHolder code;
    code.init(m_pImpl->m_runtime.environment());
    aj::x86::Assembler a(&code);
    CSJitDirectEmitter emitter(node, a);
    const SJitVar index = emitter.NewVar();
    const SJitVar delta = emitter.NewVar();
    emitter.BeginFunction(node.m_pValues);
    emitter.StoreArgument(index, 0);
    emitter.StoreArgument(delta, 1);
    emitter.m_pTrailOwner = node.m_pAlgoritmus;
    node.EmitJitChangeBody(&node, emitter, index, delta);
    emitter.EndFunction(SJitVar{});
    auto pFn = JitDirectAdd<SJitChangeFn>(m_pImpl->m_runtime, code, emitter, node);
    if (!pFn) return nullptr;
    ++m_pImpl->m_nCompiled;
    CompilePending(node, emitter);
    return pFn;
}

void CSJitAsmCompiler::CompilePending(CSInteger& node, const CSJitEmitter& emitter) {
    // Called listeners without code of their own get it now that the root's code is done.
    for (CSInteger* pCalled : emitter.GetPendingCompiles())
        if (!pCalled->m_pJitCode && pCalled->m_JitContents.IsEmpty() && pCalled != &node &&
            GetAllocatedSize() < CAlgoritmusBase::kJitMemoryLimit)
            pCalled->CompileJit();
}

SJitChangeFn CSJitAsmCompiler::Compile(CSInteger& node) {
    const CJitCompileTimer timer(m_pImpl->m_nCompileNanos);
    if (node.m_pAlgoritmus && node.m_pAlgoritmus->m_nJit >= 2) return CompileDirect(node);
    aj::CodeHolder code;
    code.init(m_pImpl->m_runtime.environment());
    aj::x86::Compiler cc(&code);
    aj::FuncNode* pFunc = cc.addFunc(aj::FuncSignatureT<void, int, int>(aj::CallConvId::kHost));
    CSJitAsmEmitter emitter(node, cc);
    const SJitVar index = emitter.NewVar();
    const SJitVar delta = emitter.NewVar();
    pFunc->setArg(0, emitter.Reg(index));
    pFunc->setArg(1, emitter.Reg(delta));
    emitter.SetAnchor(node.m_pValues);
    emitter.m_pTrailOwner = node.m_pAlgoritmus;
    node.EmitJitChangeBody(&node, emitter, index, delta);
    cc.endFunc();
    SJitChangeFn pFn = nullptr;
    if (cc.finalize() != aj::kErrorOk || m_pImpl->m_runtime.add(&pFn, &code) != aj::kErrorOk) {
        node.ClearJitContents();
        return nullptr;
    }
    ++m_pImpl->m_nCompiled;
    CompilePending(node, emitter);
    return pFn;
}

SJitPlacementFn CSJitAsmCompiler::CompilePlacementTest(CPlocha& plocha, CParameterBase& variable, bool bDirect) {
    const CJitCompileTimer timer(m_pImpl->m_nCompileNanos);
    if (bDirect) {
        aj::CodeHolder code;
        code.init(m_pImpl->m_runtime.environment());
        aj::x86::Assembler a(&code);
        CSJitDirectEmitter emitter(variable, a);
        SJitVar args[4];
        for (SJitVar& arg : args) arg = emitter.NewVar();
        const SJitVar result = emitter.NewVar();
        emitter.BeginFunction(&plocha);
        for (int i = 0; i < 4; ++i) emitter.StoreArgument(args[i], i);
        plocha.EmitMaxCheckResult(&variable, emitter, &variable, args[0], args[1], args[2], args[3], result);
        emitter.EndFunction(result);
        auto pFn = JitDirectAdd<SJitPlacementFn>(m_pImpl->m_runtime, code, emitter, variable);
        if (pFn) ++m_pImpl->m_nCompiled;
        return pFn;
    }
    aj::CodeHolder code;
    code.init(m_pImpl->m_runtime.environment());
    aj::x86::Compiler cc(&code);
    aj::FuncNode* pFunc = cc.addFunc(aj::FuncSignatureT<int, int, int, int, int>(aj::CallConvId::kHost));
    CSJitAsmEmitter emitter(variable, cc);
    SJitVar args[4];
    for (int i = 0; i < 4; ++i) {
        args[i] = emitter.NewVar();
        pFunc->setArg(static_cast<std::size_t>(i), emitter.Reg(args[i]));
    }
    emitter.SetAnchor(&plocha);
    const SJitVar result = emitter.NewVar();
    plocha.EmitMaxCheckResult(&variable, emitter, &variable, args[0], args[1], args[2], args[3], result);
    cc.ret(emitter.Reg(result));
    cc.endFunc();
    SJitPlacementFn pFn = nullptr;
    if (cc.finalize() != aj::kErrorOk || m_pImpl->m_runtime.add(&pFn, &code) != aj::kErrorOk) {
        variable.ClearJitContents();
        return nullptr;
    }
    ++m_pImpl->m_nCompiled;
    return pFn;
}

SJitValueTestFn CSJitAsmCompiler::CompileValueTest(CScriptObject& root, const void* pAnchor, CSJitValueTestBody& body,
                                                   bool bDirect) {
    const CJitCompileTimer timer(m_pImpl->m_nCompileNanos);
    if (bDirect) {
        aj::CodeHolder code;
        code.init(m_pImpl->m_runtime.environment());
        aj::x86::Assembler a(&code);
        CSJitDirectEmitter emitter(root, a);
        const SJitVar value = emitter.NewVar();
        const SJitVar budget = emitter.NewVar();
        const SJitVar result = emitter.NewVar();
        emitter.BeginFunction(pAnchor);
        emitter.StoreArgument(value, 0);
        emitter.StoreArgument(budget, 1);
        emitter.SetImm(result, 0);
        body.Emit(emitter, value, budget, result);
        emitter.EndFunction(result);
        auto pFn = JitDirectAdd<SJitValueTestFn>(m_pImpl->m_runtime, code, emitter, root);
        if (pFn) ++m_pImpl->m_nCompiled;
        return pFn;
    }
    aj::CodeHolder code;
    code.init(m_pImpl->m_runtime.environment());
    aj::x86::Compiler cc(&code);
    aj::FuncNode* pFunc = cc.addFunc(aj::FuncSignatureT<int, int, int>(aj::CallConvId::kHost));
    CSJitAsmEmitter emitter(root, cc);
    const SJitVar value = emitter.NewVar();
    const SJitVar budget = emitter.NewVar();
    pFunc->setArg(0, emitter.Reg(value));
    pFunc->setArg(1, emitter.Reg(budget));
    emitter.SetAnchor(pAnchor);
    const SJitVar result = emitter.NewVar();
    emitter.SetImm(result, 0);
    body.Emit(emitter, value, budget, result);
    cc.ret(emitter.Reg(result));
    cc.endFunc();
    SJitValueTestFn pFn = nullptr;
    if (cc.finalize() != aj::kErrorOk || m_pImpl->m_runtime.add(&pFn, &code) != aj::kErrorOk) {
        root.ClearJitContents();
        return nullptr;
    }
    ++m_pImpl->m_nCompiled;
    return pFn;
}

void CSJitAsmCompiler::Release(SJitChangeFn pCode) {
    if (pCode) m_pImpl->m_runtime.release(pCode);
}

std::size_t CSJitAsmCompiler::GetAllocatedSize() const { return m_pImpl->m_runtime.allocator()->statistics().usedSize(); }

long CSJitAsmCompiler::GetCompiledCount() const { return m_pImpl->m_nCompiled.load(); }

std::int64_t CSJitAsmCompiler::GetCompileMicros() const { return m_pImpl->m_nCompileNanos.load() / 1000; }

bool CSJitAsmCompiler::IsUsable() const {
    void* pRx = nullptr;
    void* pRw = nullptr;
    if (m_pImpl->m_runtime.allocator()->alloc(&pRx, &pRw, 64) != aj::kErrorOk) return false;
    m_pImpl->m_runtime.allocator()->release(pRx);
    return true;
}

namespace {

CSJitCompiler* JitAsmMakeUsableCompiler() {
    auto* pCompiler = new CSJitAsmCompiler;
    // The code memory must be mappable twice here; otherwise everything stays interpreted.
    if (pCompiler->IsUsable()) return pCompiler;
    delete pCompiler;
    return nullptr;
}

CSJitCompiler*& JitAsmProcessCompiler() {
    // Made once and kept for the process: compiled code may outlive any one generator.
    static CSJitCompiler* s_pCompiler = JitAsmMakeUsableCompiler();
    return s_pCompiler;
}

}  // namespace

CSJitCompiler* GetProcessJitCompiler() { return JitAsmProcessCompiler(); }

CSJitCompiler* RenewProcessJitCompilerAfterFork() {
    CSJitCompiler*& pCompiler = JitAsmProcessCompiler();
    // The old compiler is left as it is: its memory belongs to the parent as well.
    if (pCompiler) pCompiler = JitAsmMakeUsableCompiler();
    return pCompiler;
}

#else  // no AsmJit or not x86-64: nodes stay interpreted

struct CSJitAsmCompiler::SImpl {};

CSJitAsmCompiler::CSJitAsmCompiler() : m_pImpl(nullptr) {}

CSJitAsmCompiler::~CSJitAsmCompiler() = default;

SJitChangeFn CSJitAsmCompiler::Compile(CSInteger&) { return nullptr; }

SJitPlacementFn CSJitAsmCompiler::CompilePlacementTest(CPlocha&, CParameterBase&, bool) { return nullptr; }

SJitValueTestFn CSJitAsmCompiler::CompileValueTest(CScriptObject&, const void*, CSJitValueTestBody&, bool) {
    return nullptr;
}

void CSJitAsmCompiler::Release(SJitChangeFn) {}

std::size_t CSJitAsmCompiler::GetAllocatedSize() const { return 0; }

long CSJitAsmCompiler::GetCompiledCount() const { return 0; }

std::int64_t CSJitAsmCompiler::GetCompileMicros() const { return 0; }

bool CSJitAsmCompiler::IsUsable() const { return false; }

CSJitCompiler* GetProcessJitCompiler() { return nullptr; }

CSJitCompiler* RenewProcessJitCompilerAfterFork() { return nullptr; }

#endif
