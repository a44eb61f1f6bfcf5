#include "engine/expressions/CSJitAsmCompiler.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSJitX86Code.h"
#include "platform/ProcessorLoad.h"

#if defined(PUX_HAVE_ASMJIT) && defined(__x86_64__)
#define PUX_JIT_AVAILABLE 1
#include <asmjit/x86.h>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#endif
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
    void LoadCell(SJitVar dst, const int* pCell) override { m_cc.mov(Reg(dst), Fixed(pCell, 4)); }
    void LoadFlag(SJitVar dst, const bool* pFlag) override { m_cc.movzx(Reg(dst), Fixed(pFlag, 1)); }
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
    void StoreSum(CSInteger* pNode, const aj::x86::Mem& cell, SJitVar delta, SJitVar oldValue, SJitVar newValue) {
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
            m_cc.mov(aj::x86::qword_ptr(top, static_cast<std::int32_t>(offsetof(SNetworkTrailEntry, m_pCell))),
                     address);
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

/// The emitter of "jit=2" over the byte encoder: every variable lives in a stack slot of its
/// own and each operation loads what it reads into scratch registers (rbx holds the anchor,
/// rbp points into the frame, r14 at the trail's top, r11 a far address), with no register
/// allocation and no general assembler in between. The code is longer and touches the stack
/// more than allocated code; what it computes is the same.
class CSJitByteEmitter : public CSJitEmitter {
public:
    explicit CSJitByteEmitter(CScriptObject& root) : CSJitEmitter(root) {}

    SJitVar NewVar() override {
        m_varSlots.push_back(m_nFrameBytes);
        m_nFrameBytes += 4;
        return SJitVar{static_cast<int>(m_varSlots.size()) - 1};
    }
    SJitPtr NewPtr() override {
        m_nFrameBytes = (m_nFrameBytes + 7) & ~7;
        m_ptrSlots.push_back(m_nFrameBytes);
        m_nFrameBytes += 8;
        return SJitPtr{static_cast<int>(m_ptrSlots.size()) - 1};
    }
    SJitLabel NewLabel() override {
        m_labels.push_back(m_c.NewLabel());
        return SJitLabel{static_cast<int>(m_labels.size()) - 1};
    }
    void Bind(SJitLabel label) override { m_c.Bind(L(label)); }
    void Jump(SJitLabel label) override { m_c.Jmp(L(label)); }
    void JumpIf(SJitVar a, EJitCond cond, int nImm, SJitLabel label) override {
        m_c.CmpMI(V(a), nImm);
        m_c.Jcc(Cond(cond), L(label));
    }
    void JumpIfVar(SJitVar a, EJitCond cond, SJitVar b, SJitLabel label) override {
        m_c.MovRM(D, Rax, V(a));
        m_c.CmpRM(D, Rax, V(b));
        m_c.Jcc(Cond(cond), L(label));
    }
    void JumpIfBitClear(SJitVar mask, SJitVar bit, SJitLabel label) override {
        m_c.MovRM(D, Rax, V(mask));
        m_c.MovRM(D, Rcx, V(bit));
        m_c.BtRR(Rax, Rcx);
        m_c.Jcc(jitx86::ECond::Ae, L(label));
    }
    void DivImm(SJitVar dst, int nDivisor) override {
        m_c.MovRM(D, Rax, V(dst));
        m_c.XorRR(Rdx, Rdx);
        m_c.MovRI32(Rcx, nDivisor);
        m_c.DivR(Rcx);
        m_c.MovMR(D, V(dst), Rax);
    }
    void LowestBit(SJitVar dst, SJitVar src) override {
        m_c.BsfRM(Rax, V(src));
        m_c.MovMR(D, V(dst), Rax);
    }
    void SetImm(SJitVar dst, int nValue) override { m_c.MovMI32(V(dst), nValue); }
    void Copy(SJitVar dst, SJitVar src) override {
        m_c.MovRM(D, Rax, V(src));
        m_c.MovMR(D, V(dst), Rax);
    }
    void AddVar(SJitVar dst, SJitVar src) override {
        m_c.MovRM(D, Rax, V(src));
        m_c.AddMR(V(dst), Rax);
    }
    void SubVar(SJitVar dst, SJitVar src) override {
        m_c.MovRM(D, Rax, V(src));
        m_c.SubMR(V(dst), Rax);
    }
    void AddImm(SJitVar dst, int nValue) override { m_c.AddMI(D, V(dst), nValue); }
    void Negate(SJitVar dst) override { m_c.NegM(V(dst)); }
    void MulImm(SJitVar dst, int nFactor) override {
        m_c.ImulRMI(Rax, V(dst), nFactor);
        m_c.MovMR(D, V(dst), Rax);
    }
    void MaxVar(SJitVar dst, SJitVar src) override {
        m_c.MovRM(D, Rax, V(dst));
        m_c.MovRM(D, Rcx, V(src));
        m_c.CmpRR(Rax, Rcx);
        m_c.CmovRR(jitx86::ECond::L, Rax, Rcx);
        m_c.MovMR(D, V(dst), Rax);
    }
    void MinVar(SJitVar dst, SJitVar src) override {
        m_c.MovRM(D, Rax, V(dst));
        m_c.MovRM(D, Rcx, V(src));
        m_c.CmpRR(Rax, Rcx);
        m_c.CmovRR(jitx86::ECond::G, Rax, Rcx);
        m_c.MovMR(D, V(dst), Rax);
    }

    void LoadIndexed(SJitVar dst, const int* pBase, SJitVar index) override {
        m_c.MovsxdRM(Rax, V(index));
        m_c.MovRM(D, Rcx, Indexed(pBase, 2));
        m_c.MovMR(D, V(dst), Rcx);
    }
    void LoadCell(SJitVar dst, const int* pCell) override {
        m_c.MovRM(D, Rax, Fixed(pCell));
        m_c.MovMR(D, V(dst), Rax);
    }
    void LoadFlag(SJitVar dst, const bool* pFlag) override {
        m_c.MovzxRM8(Rax, Fixed(pFlag));
        m_c.MovMR(D, V(dst), Rax);
    }
    void AddIndexed(CSInteger* pNode, int* pBase, SJitVar index, SJitVar delta, SJitVar oldValue,
                    SJitVar newValue) override {
        m_c.MovsxdRM(Rax, V(index));
        m_c.LeaRM(Rdx, Indexed(pBase, 2));
        StoreSum(pNode, delta, oldValue, newValue);
    }
    void AddCell(CSInteger* pNode, int* pCell, SJitVar delta, SJitVar oldValue, SJitVar newValue) override {
        m_c.LeaRM(Rdx, Fixed(pCell));
        StoreSum(pNode, delta, oldValue, newValue);
    }
    void LoadRow(SJitPtr row, const int* const* ppRows, SJitVar index) override {
        m_c.MovsxdRM(Rax, V(index));
        m_c.MovRM(Q, Rcx, Indexed(ppRows, 3));
        m_c.MovMR(Q, P(row), Rcx);
    }
    void LoadRowEntry(SJitVar dst, SJitPtr row) override {
        m_c.MovRM(Q, Rax, P(row));
        m_c.MovRM(D, Rax, jitx86::Mem(Rax));
        m_c.MovMR(D, V(dst), Rax);
    }
    void AdvanceRow(SJitPtr row) override { m_c.AddMI(Q, P(row), static_cast<int>(sizeof(int))); }

    void CallOnSourceChanged(CScriptObject* pObject, CSInteger* pSource, SJitVar index, SJitVar delta) override {
        m_c.MovRM(D, Rdx, V(index));
        m_c.MovRM(D, Rcx, V(delta));
        Address(jitx86::EReg::Rdi, pObject);
        Address(jitx86::EReg::Rsi, pSource);
        Call(reinterpret_cast<const void*>(&JitAsmThunkOnSourceChanged));
    }
    void CallIntHelper(SJitVar dst, int (*pFunction)(void*, int, int), void* pObject, SJitVar a, SJitVar b) override {
        m_c.MovRM(D, jitx86::EReg::Rsi, V(a));
        m_c.MovRM(D, Rdx, V(b));
        Address(jitx86::EReg::Rdi, pObject);
        Call(reinterpret_cast<const void*>(pFunction));
        m_c.MovMR(D, V(dst), Rax);
    }
    void CallPlacementHelper(SJitVar dst, int (*pFunction)(void*, void*, int, int, int, int), void* pObject,
                             void* pVariable, SJitVar a, SJitVar b, SJitVar c, SJitVar d) override {
        m_c.MovRM(D, Rdx, V(a));
        m_c.MovRM(D, Rcx, V(b));
        m_c.MovRM(D, jitx86::EReg::R8, V(c));
        m_c.MovRM(D, jitx86::EReg::R9, V(d));
        Address(jitx86::EReg::Rdi, pObject);
        Address(jitx86::EReg::Rsi, pVariable);
        Call(reinterpret_cast<const void*>(pFunction));
        m_c.MovMR(D, V(dst), Rax);
    }

    /// The function's start: rbx, rbp and r14 saved, the frame reserved (its size written
    /// once the body is done, Finish), rbp pointed into it, the anchor loaded into rbx and,
    /// for a change step that writes the trail (pTrailOwner), the address of the trail's top
    /// into r14. The arguments stay in their registers for StoreArgument.
    void BeginFunction(const void* pAnchor, CAlgoritmusBase* pTrailOwner) {
        m_nAnchor = reinterpret_cast<std::intptr_t>(pAnchor);
        m_pTrailOwner = pTrailOwner;
        m_c.Push(jitx86::EReg::Rbx);
        m_c.Push(jitx86::EReg::Rbp);
        m_c.Push(jitx86::EReg::R14);
        m_nFrameImmOffset = m_c.Offset() + 3;
        // sub rsp, imm32 (REX.W 81 /5): the size is patched in by Finish.
        static const std::uint8_t kSubRsp[7] = {0x48, 0x81, 0xEC, 0, 0, 0, 0};
        m_c.Embed(kSubRsp, sizeof(kSubRsp));
        m_c.LeaRM(jitx86::EReg::Rbp, jitx86::Mem(jitx86::EReg::Rsp, kFrameBias));
        m_c.MovRI64(jitx86::EReg::Rbx, static_cast<std::uint64_t>(m_nAnchor));
        if (m_pTrailOwner) Address(jitx86::EReg::R14, &m_pTrailOwner->m_pTrailTop);
    }
    /// Stores argument register n (edi, esi, edx, ecx) into the variable's slot.
    void StoreArgument(SJitVar v, int n) {
        static const jitx86::EReg kArgs[4] = {jitx86::EReg::Rdi, jitx86::EReg::Rsi, Rdx, Rcx};
        m_c.MovMR(D, V(v), kArgs[n]);
    }
    /// The function's end: the result (when valid) into eax, the frame released, the saved
    /// registers back.
    void EndFunction(SJitVar result) {
        if (result.m_nId >= 0) m_c.MovRM(D, Rax, V(result));
        m_c.AddRI(Q, jitx86::EReg::Rsp, static_cast<std::int32_t>(FrameSize()));
        m_c.Pop(jitx86::EReg::R14);
        m_c.Pop(jitx86::EReg::Rbp);
        m_c.Pop(jitx86::EReg::Rbx);
        m_c.Ret();
    }
    /// The frame: a 4-byte slot per variable and an 8-byte one per row pointer, rounded to 16
    /// so that calls see an aligned stack (the return address and the three saved registers
    /// make 32 bytes), written into the prologue, and the jumps resolved. Too large a frame (a huge function) gives
    /// false: the code is not used.
    bool Finish() {
        const std::size_t nFrame = FrameSize();
        if (!FrameFits(m_nFrameBytes)) return false;
        m_c.Patch32(m_nFrameImmOffset, static_cast<std::uint32_t>(nFrame));
        return m_c.Finish();
    }
    const std::uint8_t* Data() const { return m_c.Data(); }
    std::size_t Size() const { return m_c.Size(); }
    /// Whether a function whose variables take this many bytes of slots gets code (Finish).
    static bool FrameFits(int nFrameBytes) {
        return ((static_cast<std::size_t>(nFrameBytes) + 15) & ~std::size_t{15}) <= kMaxFrame;
    }

    /// The generator whose trail the change steps write (null: none).
    CAlgoritmusBase* m_pTrailOwner = nullptr;

private:
    static constexpr std::size_t kMaxFrame = std::size_t{1} << 16;
    static constexpr jitx86::EWidth D = jitx86::EWidth::D32;
    static constexpr jitx86::EWidth Q = jitx86::EWidth::Q64;
    static constexpr jitx86::EReg Rax = jitx86::EReg::Rax;
    static constexpr jitx86::EReg Rcx = jitx86::EReg::Rcx;
    static constexpr jitx86::EReg Rdx = jitx86::EReg::Rdx;

    static jitx86::ECond Cond(EJitCond cond) {
        switch (cond) {
        case EJitCond::Eq: return jitx86::ECond::E;
        case EJitCond::Ne: return jitx86::ECond::Ne;
        case EJitCond::Lt: return jitx86::ECond::L;
        case EJitCond::Le: return jitx86::ECond::Le;
        case EJitCond::Gt: return jitx86::ECond::G;
        case EJitCond::Ge: return jitx86::ECond::Ge;
        }
        return jitx86::ECond::E;
    }
    /// rbp points this far into the frame, so that the first 256 bytes of slots are reached
    /// with an 8-bit displacement (and, based on rbp rather than rsp, without a SIB byte).
    static constexpr std::int32_t kFrameBias = 128;

    std::size_t FrameSize() const { return (static_cast<std::size_t>(m_nFrameBytes) + 15) & ~std::size_t{15}; }
    jitx86::SMem V(SJitVar v) const {
        return jitx86::Mem(jitx86::EReg::Rbp, m_varSlots[static_cast<std::size_t>(v.m_nId)] - kFrameBias);
    }
    jitx86::SMem P(SJitPtr v) const {
        return jitx86::Mem(jitx86::EReg::Rbp, m_ptrSlots[static_cast<std::size_t>(v.m_nId)] - kFrameBias);
    }
    bool NearAnchor(const void* p, std::int32_t& nDisp) const {
        const std::intptr_t d = reinterpret_cast<std::intptr_t>(p) - m_nAnchor;
        if (d < INT32_MIN / 2 || d > INT32_MAX / 2) return false;
        nDisp = static_cast<std::int32_t>(d);
        return true;
    }
    /// A cell at a fixed address: anchor + displacement, or through r11 loaded here.
    jitx86::SMem Fixed(const void* p) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp)) return jitx86::Mem(jitx86::EReg::Rbx, nDisp);
        m_c.MovRI64(jitx86::EReg::R11, reinterpret_cast<std::uint64_t>(p));
        return jitx86::Mem(jitx86::EReg::R11);
    }
    /// p[rax]: rax holds the sign-extended index.
    jitx86::SMem Indexed(const void* p, std::uint8_t nShift) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp)) return jitx86::Mem(jitx86::EReg::Rbx, Rax, nShift, nDisp);
        m_c.MovRI64(jitx86::EReg::R11, reinterpret_cast<std::uint64_t>(p));
        return jitx86::Mem(jitx86::EReg::R11, Rax, nShift, 0);
    }
    void Address(jitx86::EReg r, const void* p) {
        std::int32_t nDisp = 0;
        if (NearAnchor(p, nDisp))
            m_c.LeaRM(r, jitx86::Mem(jitx86::EReg::Rbx, nDisp));
        else
            m_c.MovRI64(r, reinterpret_cast<std::uint64_t>(p));
    }
    void Call(const void* pFunction) {
        m_c.MovRI64(Rax, reinterpret_cast<std::uint64_t>(pFunction));
        m_c.CallR(Rax);
    }
    /// The cell's address is in rdx: old value, the trail's entry while recording, the sum.
    void StoreSum(CSInteger* pNode, SJitVar delta, SJitVar oldValue, SJitVar newValue) {
        m_c.MovRM(D, Rax, jitx86::Mem(Rdx));
        if (m_pTrailOwner && pNode) {
            const jitx86::SLabel skip = m_c.NewLabel();
            // r14 holds the address of the trail's top (BeginFunction).
            const auto nEnd = static_cast<std::int32_t>(reinterpret_cast<const char*>(&m_pTrailOwner->m_pTrailEnd) -
                                                        reinterpret_cast<const char*>(&m_pTrailOwner->m_pTrailTop));
            m_c.MovRM(Q, Rcx, jitx86::Mem(jitx86::EReg::R14));
            m_c.CmpRM(Q, Rcx, jitx86::Mem(jitx86::EReg::R14, nEnd));
            m_c.JccShort(jitx86::ECond::E, skip);
            m_c.MovMR(Q, jitx86::Mem(Rcx, static_cast<std::int32_t>(offsetof(SNetworkTrailEntry, m_pCell))), Rdx);
            m_c.MovMR(D, jitx86::Mem(Rcx, static_cast<std::int32_t>(offsetof(SNetworkTrailEntry, m_nOld))), Rax);
            m_c.AddRI(Q, Rcx, static_cast<int>(sizeof(SNetworkTrailEntry)));
            m_c.MovMR(Q, jitx86::Mem(jitx86::EReg::R14), Rcx);
            m_c.Bind(skip);
        }
        if (oldValue.m_nId >= 0) m_c.MovMR(D, V(oldValue), Rax);
        m_c.AddRM(Rax, V(delta));
        m_c.MovMR(D, jitx86::Mem(Rdx), Rax);
        if (newValue.m_nId >= 0) m_c.MovMR(D, V(newValue), Rax);
    }
    jitx86::SLabel L(SJitLabel label) const { return m_labels[static_cast<std::size_t>(label.m_nId)]; }

    jitx86::CCode m_c;
    std::vector<int> m_varSlots;
    std::vector<int> m_ptrSlots;
    std::vector<jitx86::SLabel> m_labels;
    int m_nFrameBytes = 0;
    std::intptr_t m_nAnchor = 0;
    std::size_t m_nFrameImmOffset = 0;
};

/// One operation of a recorded function (CSJitRecordEmitter): the emitter's call and its
/// arguments, variables by number, addresses as numbers (never read through by the thread
/// that makes the code).
struct SJitOp {
    enum EKind : std::uint8_t {
        NewVar,
        NewPtr,
        NewLabel,
        Bind,
        Jump,
        JumpIf,
        JumpIfVar,
        JumpIfBitClear,
        SetImm,
        Copy,
        AddVar,
        SubVar,
        AddImm,
        Negate,
        MulImm,
        DivImm,
        LowestBit,
        MaxVar,
        MinVar,
        LoadIndexed,
        LoadCell,
        LoadFlag,
        AddIndexed,
        AddCell,
        LoadRow,
        LoadRowEntry,
        AdvanceRow,
        CallOnSourceChanged,
        CallIntHelper,
        PlacementArgs,
        CallPlacementHelper,
        Begin,
        StoreArgument,
        End,
    };
    EKind m_nKind;
    EJitCond m_nCond;
    int m_a, m_b, m_c, m_d;
    const void* m_p;
    const void* m_q;
};

/// An emitter that records the operations instead of assembling them, so that the walk over
/// the network (which only the generator's thread may make) and the making of the machine code
/// (CSJitByteEmitter, replayed from the record on the compiling thread) can run apart. The
/// variables, pointers and labels get the numbers the byte emitter gives them in the same
/// order, and the frame is counted as it counts it, so the replay writes the same bytes as
/// the byte emitter would have written during the walk.
class CSJitRecordEmitter : public CSJitEmitter {
public:
    CSJitRecordEmitter(CScriptObject& root, std::vector<SJitOp>& ops) : CSJitEmitter(root), m_ops(ops) {}

    SJitVar NewVar() override {
        Add(SJitOp::NewVar);
        m_nFrameBytes += 4;
        return SJitVar{m_nVars++};
    }
    SJitPtr NewPtr() override {
        Add(SJitOp::NewPtr);
        m_nFrameBytes = ((m_nFrameBytes + 7) & ~7) + 8;
        return SJitPtr{m_nPtrs++};
    }
    SJitLabel NewLabel() override {
        Add(SJitOp::NewLabel);
        return SJitLabel{m_nLabels++};
    }
    void Bind(SJitLabel label) override { Add(SJitOp::Bind, label.m_nId); }
    void Jump(SJitLabel label) override { Add(SJitOp::Jump, label.m_nId); }
    void JumpIf(SJitVar a, EJitCond cond, int nImm, SJitLabel label) override {
        Add(SJitOp::JumpIf, a.m_nId, nImm, label.m_nId).m_nCond = cond;
    }
    void JumpIfVar(SJitVar a, EJitCond cond, SJitVar b, SJitLabel label) override {
        Add(SJitOp::JumpIfVar, a.m_nId, b.m_nId, label.m_nId).m_nCond = cond;
    }
    void JumpIfBitClear(SJitVar mask, SJitVar bit, SJitLabel label) override {
        Add(SJitOp::JumpIfBitClear, mask.m_nId, bit.m_nId, label.m_nId);
    }
    void SetImm(SJitVar dst, int nValue) override { Add(SJitOp::SetImm, dst.m_nId, nValue); }
    void Copy(SJitVar dst, SJitVar src) override { Add(SJitOp::Copy, dst.m_nId, src.m_nId); }
    void AddVar(SJitVar dst, SJitVar src) override { Add(SJitOp::AddVar, dst.m_nId, src.m_nId); }
    void SubVar(SJitVar dst, SJitVar src) override { Add(SJitOp::SubVar, dst.m_nId, src.m_nId); }
    void AddImm(SJitVar dst, int nValue) override { Add(SJitOp::AddImm, dst.m_nId, nValue); }
    void Negate(SJitVar dst) override { Add(SJitOp::Negate, dst.m_nId); }
    void MulImm(SJitVar dst, int nFactor) override { Add(SJitOp::MulImm, dst.m_nId, nFactor); }
    void DivImm(SJitVar dst, int nDivisor) override { Add(SJitOp::DivImm, dst.m_nId, nDivisor); }
    void LowestBit(SJitVar dst, SJitVar src) override { Add(SJitOp::LowestBit, dst.m_nId, src.m_nId); }
    void MaxVar(SJitVar dst, SJitVar src) override { Add(SJitOp::MaxVar, dst.m_nId, src.m_nId); }
    void MinVar(SJitVar dst, SJitVar src) override { Add(SJitOp::MinVar, dst.m_nId, src.m_nId); }
    void LoadIndexed(SJitVar dst, const int* pBase, SJitVar index) override {
        Add(SJitOp::LoadIndexed, dst.m_nId, index.m_nId).m_p = pBase;
    }
    void LoadCell(SJitVar dst, const int* pCell) override { Add(SJitOp::LoadCell, dst.m_nId).m_p = pCell; }
    void LoadFlag(SJitVar dst, const bool* pFlag) override { Add(SJitOp::LoadFlag, dst.m_nId).m_p = pFlag; }
    void AddIndexed(CSInteger* pNode, int* pBase, SJitVar index, SJitVar delta, SJitVar oldValue,
                    SJitVar newValue) override {
        SJitOp& op = Add(SJitOp::AddIndexed, index.m_nId, delta.m_nId, oldValue.m_nId, newValue.m_nId);
        op.m_p = pBase;
        op.m_q = pNode;
    }
    void AddCell(CSInteger* pNode, int* pCell, SJitVar delta, SJitVar oldValue, SJitVar newValue) override {
        SJitOp& op = Add(SJitOp::AddCell, delta.m_nId, oldValue.m_nId, newValue.m_nId);
        op.m_p = pCell;
        op.m_q = pNode;
    }
    void LoadRow(SJitPtr row, const int* const* ppRows, SJitVar index) override {
        Add(SJitOp::LoadRow, row.m_nId, index.m_nId).m_p = ppRows;
    }
    void LoadRowEntry(SJitVar dst, SJitPtr row) override { Add(SJitOp::LoadRowEntry, dst.m_nId, row.m_nId); }
    void AdvanceRow(SJitPtr row) override { Add(SJitOp::AdvanceRow, row.m_nId); }
    void CallOnSourceChanged(CScriptObject* pObject, CSInteger* pSource, SJitVar index, SJitVar delta) override {
        SJitOp& op = Add(SJitOp::CallOnSourceChanged, index.m_nId, delta.m_nId);
        op.m_p = pObject;
        op.m_q = pSource;
    }
    void CallIntHelper(SJitVar dst, int (*pFunction)(void*, int, int), void* pObject, SJitVar a, SJitVar b) override {
        SJitOp& op = Add(SJitOp::CallIntHelper, dst.m_nId, a.m_nId, b.m_nId);
        op.m_p = reinterpret_cast<const void*>(pFunction);
        op.m_q = pObject;
    }
    void CallPlacementHelper(SJitVar dst, int (*pFunction)(void*, void*, int, int, int, int), void* pObject,
                             void* pVariable, SJitVar a, SJitVar b, SJitVar c, SJitVar d) override {
        Add(SJitOp::PlacementArgs, d.m_nId).m_p = pVariable;
        SJitOp& op = Add(SJitOp::CallPlacementHelper, dst.m_nId, a.m_nId, b.m_nId, c.m_nId);
        op.m_p = reinterpret_cast<const void*>(pFunction);
        op.m_q = pObject;
    }

    /// CSJitByteEmitter::BeginFunction, StoreArgument and EndFunction, recorded.
    void BeginFunction(const void* pAnchor, CAlgoritmusBase* pTrailOwner) {
        SJitOp& op = Add(SJitOp::Begin);
        op.m_p = pAnchor;
        op.m_q = pTrailOwner;
    }
    void StoreArgument(SJitVar v, int n) { Add(SJitOp::StoreArgument, v.m_nId, n); }
    void EndFunction(SJitVar result) { Add(SJitOp::End, result.m_nId); }

    /// Whether the byte emitter will give the function code (its frame is not too large).
    bool FrameFits() const { return CSJitByteEmitter::FrameFits(m_nFrameBytes); }

private:
    SJitOp& Add(SJitOp::EKind nKind, int a = -1, int b = -1, int c = -1, int d = -1) {
        m_ops.push_back(SJitOp{nKind, EJitCond::Eq, a, b, c, d, nullptr, nullptr});
        return m_ops.back();
    }

    std::vector<SJitOp>& m_ops;
    int m_nVars = 0;
    int m_nPtrs = 0;
    int m_nLabels = 0;
    int m_nFrameBytes = 0;
};

/// Writes the recorded operations through the byte emitter, in their order.
void JitReplay(const std::vector<SJitOp>& ops, CSJitByteEmitter& e) {
    const auto var = [](int n) { return SJitVar{n}; };
    const auto label = [](int n) { return SJitLabel{n}; };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const SJitOp& op = ops[i];
        switch (op.m_nKind) {
        case SJitOp::NewVar: e.NewVar(); break;
        case SJitOp::NewPtr: e.NewPtr(); break;
        case SJitOp::NewLabel: e.NewLabel(); break;
        case SJitOp::Bind: e.Bind(label(op.m_a)); break;
        case SJitOp::Jump: e.Jump(label(op.m_a)); break;
        case SJitOp::JumpIf: e.JumpIf(var(op.m_a), op.m_nCond, op.m_b, label(op.m_c)); break;
        case SJitOp::JumpIfVar: e.JumpIfVar(var(op.m_a), op.m_nCond, var(op.m_b), label(op.m_c)); break;
        case SJitOp::JumpIfBitClear: e.JumpIfBitClear(var(op.m_a), var(op.m_b), label(op.m_c)); break;
        case SJitOp::SetImm: e.SetImm(var(op.m_a), op.m_b); break;
        case SJitOp::Copy: e.Copy(var(op.m_a), var(op.m_b)); break;
        case SJitOp::AddVar: e.AddVar(var(op.m_a), var(op.m_b)); break;
        case SJitOp::SubVar: e.SubVar(var(op.m_a), var(op.m_b)); break;
        case SJitOp::AddImm: e.AddImm(var(op.m_a), op.m_b); break;
        case SJitOp::Negate: e.Negate(var(op.m_a)); break;
        case SJitOp::MulImm: e.MulImm(var(op.m_a), op.m_b); break;
        case SJitOp::DivImm: e.DivImm(var(op.m_a), op.m_b); break;
        case SJitOp::LowestBit: e.LowestBit(var(op.m_a), var(op.m_b)); break;
        case SJitOp::MaxVar: e.MaxVar(var(op.m_a), var(op.m_b)); break;
        case SJitOp::MinVar: e.MinVar(var(op.m_a), var(op.m_b)); break;
        case SJitOp::LoadIndexed: e.LoadIndexed(var(op.m_a), static_cast<const int*>(op.m_p), var(op.m_b)); break;
        case SJitOp::LoadCell: e.LoadCell(var(op.m_a), static_cast<const int*>(op.m_p)); break;
        case SJitOp::LoadFlag: e.LoadFlag(var(op.m_a), static_cast<const bool*>(op.m_p)); break;
        case SJitOp::AddIndexed:
            // The node is not read: the byte emitter asks only whether there is one (the trail).
            e.AddIndexed(static_cast<CSInteger*>(const_cast<void*>(op.m_q)),
                         const_cast<int*>(static_cast<const int*>(op.m_p)), var(op.m_a), var(op.m_b), var(op.m_c),
                         var(op.m_d));
            break;
        case SJitOp::AddCell:
            e.AddCell(static_cast<CSInteger*>(const_cast<void*>(op.m_q)),
                      const_cast<int*>(static_cast<const int*>(op.m_p)), var(op.m_a), var(op.m_b), var(op.m_c));
            break;
        case SJitOp::LoadRow: e.LoadRow(SJitPtr{op.m_a}, static_cast<const int* const*>(op.m_p), var(op.m_b)); break;
        case SJitOp::LoadRowEntry: e.LoadRowEntry(var(op.m_a), SJitPtr{op.m_b}); break;
        case SJitOp::AdvanceRow: e.AdvanceRow(SJitPtr{op.m_a}); break;
        case SJitOp::CallOnSourceChanged:
            e.CallOnSourceChanged(static_cast<CScriptObject*>(const_cast<void*>(op.m_p)),
                                  static_cast<CSInteger*>(const_cast<void*>(op.m_q)), var(op.m_a), var(op.m_b));
            break;
        case SJitOp::CallIntHelper:
            e.CallIntHelper(var(op.m_a), reinterpret_cast<int (*)(void*, int, int)>(const_cast<void*>(op.m_p)),
                            const_cast<void*>(op.m_q), var(op.m_b), var(op.m_c));
            break;
        case SJitOp::PlacementArgs: {
            const SJitOp& call = ops[++i];
            e.CallPlacementHelper(
                var(call.m_a), reinterpret_cast<int (*)(void*, void*, int, int, int, int)>(const_cast<void*>(call.m_p)),
                const_cast<void*>(call.m_q), const_cast<void*>(op.m_p), var(call.m_b), var(call.m_c), var(call.m_d),
                var(op.m_a));
            break;
        }
        case SJitOp::CallPlacementHelper: break;  // read with its PlacementArgs
        case SJitOp::Begin: e.BeginFunction(op.m_p, static_cast<CAlgoritmusBase*>(const_cast<void*>(op.m_q))); break;
        case SJitOp::StoreArgument: e.StoreArgument(var(op.m_a), op.m_b); break;
        case SJitOp::End: e.EndFunction(var(op.m_a)); break;
        }
    }
}

namespace {

constexpr std::uint32_t kJitBlockSize = std::uint32_t{16} << 20;

/// The code memory's next pages backed on a helper thread. A fresh page of the code memory
/// costs the compile a page fault of some 15 microseconds in this virtual machine (the page
/// zeroed, often first given by the host), a third of a compile's time; the functions of a run
/// are written one after the other into one block, so the pages after the newest function are
/// the next ones written. The thread backs a lead past it (MADV_POPULATE_WRITE, which leaves
/// what a page holds as it is): a quarter of the code written so far, at least 64 KiB and at
/// most 1 MiB, so that a run of little code backs little more than it writes. It then sleeps
/// until the compiler wakes it, which it does only when its code comes within half the lead of
/// what is backed (a few times a run) or lies elsewhere. It is started with the first function and lives with the
/// process. Where the kernel or the system gives no such help, the compile backs its own pages as before.
struct SJitWarmer {
    std::atomic<std::uintptr_t> m_nFrontier{0};  ///< the end of the newest code written (write view)
    std::atomic<std::uintptr_t> m_nReady{0};     ///< backed up to here (the thread's last stretch)
    std::atomic<std::uintptr_t> m_nWritten{0};   ///< bytes of code written by the process
    std::atomic<std::uint32_t> m_nWake{0};       ///< counted up to wake the thread
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bUnsupported{false};
};
constinit SJitWarmer g_jitWarmer;

constexpr std::uintptr_t kJitWarmStep = std::uintptr_t{64} << 10;
constexpr std::uintptr_t kJitWarmLeadMax = std::uintptr_t{1} << 20;

/// The lead for code written so far: a quarter of it in whole steps, 64 KiB to 1 MiB.
std::uintptr_t JitWarmLead(std::uintptr_t nWritten) {
    return std::min(kJitWarmLeadMax, std::max(kJitWarmStep, (nWritten / 4) & ~(kJitWarmStep - 1)));
}

#if defined(__linux__)
void JitWarmLoop() {
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE (Linux 5.14)
    constexpr std::uintptr_t kPage = 4096;
    std::uintptr_t nDone = 0;
    for (;;) {
        const std::uint32_t nWake = g_jitWarmer.m_nWake.load();
        const std::uintptr_t nFrontier = g_jitWarmer.m_nFrontier.load();
        const std::uintptr_t nLead = JitWarmLead(g_jitWarmer.m_nWritten.load());
        // The page after the one the newest function ends in; a frontier behind what is done
        // or far ahead of it (another block, space given back and reused) starts a new stretch.
        const std::uintptr_t nStart = (nFrontier + kPage - 1) & ~(kPage - 1);
        if (nDone < nStart || nDone > nStart + kJitWarmLeadMax) nDone = nStart;
        if (nFrontier != 0 && nDone < nStart + nLead) {
            if (madvise(reinterpret_cast<void*>(nDone), kJitWarmStep, kPopulateWrite) != 0) {
                if (errno == EINVAL) {
                    g_jitWarmer.m_bUnsupported.store(true);
                    return;
                }
                nDone = nStart + nLead;  // past the block's end: wait for the next function
            } else {
                nDone += kJitWarmStep;
            }
            continue;
        }
        g_jitWarmer.m_nReady.store(nDone);
        g_jitWarmer.m_nWake.wait(nWake);  // returns at once when woken since the count was read
    }
}
#endif

/// Tells the warming thread where the newest code ends: starts it with the first function,
/// wakes it when the code comes near the end of what is backed or lies elsewhere.
void JitWarmAfter(const void* pRwEnd, std::size_t nSize) {
#if defined(__linux__)
    const auto nEnd = reinterpret_cast<std::uintptr_t>(pRwEnd);
    const std::uintptr_t nLead = JitWarmLead(g_jitWarmer.m_nWritten.fetch_add(nSize) + nSize);
    g_jitWarmer.m_nFrontier.store(nEnd);
    if (g_jitWarmer.m_bUnsupported.load(std::memory_order_relaxed)) return;
    if (!g_jitWarmer.m_bStarted.exchange(true)) {
        try {
            std::thread(JitWarmLoop).detach();
        } catch (const std::system_error&) {
            g_jitWarmer.m_bUnsupported.store(true);
        }
        return;
    }
    const std::uintptr_t nReady = g_jitWarmer.m_nReady.load();
    if (nReady >= nEnd + nLead / 2 && nReady <= nEnd + kJitWarmLeadMax + 4096) return;
    g_jitWarmer.m_nWake.fetch_add(1);
    g_jitWarmer.m_nWake.notify_one();
#else
    (void)pRwEnd;
    (void)nSize;
#endif
}

}  // namespace

struct CSJitAsmCompiler::SImpl {
    static aj::JitAllocator::CreateParams DualMapped() {
        aj::JitAllocator::CreateParams params{};
        // Every block is mapped twice: written through one view, run through the other.
        params.options = aj::JitAllocatorOptions::kUseDualMapping;
        // One large block (address space only until written) keeps a run's functions one after
        // the other, so that the warming thread knows which pages come next.
        params.blockSize = kJitBlockSize;
        return params;
    }
    SImpl() : m_params(DualMapped()), m_runtime(&m_params) {}
    aj::JitAllocator::CreateParams m_params;
    aj::JitRuntime m_runtime;
    std::atomic<long> m_nCompiled{0};
    std::atomic<std::int64_t> m_nCompileNanos{0};
    std::atomic<std::int64_t> m_nWorkerNanos{0};
    /// The code memory in use as its allocator last counted it, and whether code was placed or
    /// released since (GetAllocatedSize counts again only then: the search asks before every
    /// ranking, and the count walks the allocator's blocks under its lock).
    std::atomic<std::size_t> m_nUsedSize{0};
    std::atomic<bool> m_bUsedSizeStale{true};
    void NoteCodeMemoryChanged() { m_bUsedSizeStale.store(true, std::memory_order_release); }

    /// A change step recorded on its generator's thread, to be made on the compiling thread. A
    /// job made is handed back (its record emptied, its room kept) for the next walk: a fresh
    /// record's room of some 10 KiB, taken on one thread and given back on the other, cost the
    /// generator's thread more than a short walk.
    struct SJob {
        std::vector<SJitOp> m_ops;
        CSInteger* m_pNode = nullptr;  ///< handed back, never read through here
        CScriptObject* m_pTestRoot = nullptr;  ///< a value test's root, handed back likewise
        std::uint64_t m_nTicket = 0;
        std::shared_ptr<CSJitFinishedList> m_pFinished;
    };
    /// The compiling thread: started with the first job, it lives with the process (as the
    /// compiler does) and makes the jobs in the order they came.
    std::mutex m_workerMutex;
    std::condition_variable m_workerWake;
    std::deque<std::unique_ptr<SJob>> m_jobs;
    std::vector<std::unique_ptr<SJob>> m_spareJobs;  ///< made, emptied, for the next walks
    std::atomic<int> m_nJobs{0};             ///< m_jobs' length, read without the lock by the napping thread
    std::atomic<bool> m_bWorkerBusy{false};  ///< a job is in hand
    bool m_bWorkerAsleep = false;            ///< the thread waits on m_workerWake (a job must wake it)
    std::atomic<bool> m_bWorkerStarted{false};  ///< set once, under the lock; read without it
    bool m_bWorkerFailed = false;

    /// Starts the compiling thread when it is not running yet; false where no thread can be had.
    bool EnsureWorker();
    /// Whether the queue is short enough for one more (a thread that gets no core falls behind).
    bool WorkerHasRoom() const;
    /// Whether the generator's next compile goes to the compiling thread: "jit" 2 with
    /// "jitworker" on, a core free for the thread ("jitworker=2" takes it whatever the load:
    /// tests, measurements), the thread running and its queue short enough.
    bool WorkerTakes(const CAlgoritmusBase& alg);
    /// Hands the job to the thread and gives back an emptied one for the next walk, if one is
    /// spare (null otherwise).
    std::unique_ptr<SJob> Queue(std::unique_ptr<SJob> pJob);
    /// A job to record into: the emptied one this thread got back at its last queueing, or a new
    /// one.
    static std::unique_ptr<SJob> TakeJob() {
        std::unique_ptr<SJob> pJob = std::move(SpareJob());
        if (!pJob) {
            pJob = std::make_unique<SJob>();
            pJob->m_ops.reserve(256);
        }
        return pJob;
    }
    /// Queues the job; the emptied job handed back is kept for this thread's next walk.
    void QueueAndKeepSpare(std::unique_ptr<SJob> pJob) { SpareJob() = Queue(std::move(pJob)); }
    static std::unique_ptr<SJob>& SpareJob() {
        static thread_local std::unique_ptr<SJob> t_pSpareJob;
        return t_pSpareJob;
    }
    void WorkerLoop();
    SJitChangeFn Make(const SJob& job);
};

CSJitAsmCompiler::CSJitAsmCompiler() : m_pImpl(new SImpl) {}

CSJitAsmCompiler::~CSJitAsmCompiler() { delete m_pImpl; }

namespace {

/// Places the encoded code in the runtime's memory (written through its writable view);
/// null (and the root's contents cleared) when the frame is too large or no code memory is
/// left.
template <class Fn>
Fn JitByteAdd(aj::JitRuntime& runtime, std::atomic<bool>& bUsedSizeStale, CSJitByteEmitter& emitter,
              CScriptObject& root) {
    void* pRx = nullptr;
    void* pRw = nullptr;
    const bool bPlaced = emitter.Finish() && runtime.allocator()->alloc(&pRx, &pRw, emitter.Size()) == aj::kErrorOk;
    bUsedSizeStale.store(true, std::memory_order_release);  // after the allocation
    if (!bPlaced) {
        root.ClearJitContents();
        return nullptr;
    }
    std::memcpy(pRw, emitter.Data(), emitter.Size());
    JitWarmAfter(static_cast<const char*>(pRw) + emitter.Size(), emitter.Size());
    aj::VirtMem::flushInstructionCache(pRx, emitter.Size());
    return reinterpret_cast<Fn>(pRx);
}

/// Places the encoded code in the runtime's memory (written through its writable view); null
/// when the frame is too large or no code memory is left. Reads nothing of the network.
template <class Fn>
Fn JitByteAddAlone(aj::JitRuntime& runtime, std::atomic<bool>& bUsedSizeStale, CSJitByteEmitter& emitter) {
    void* pRx = nullptr;
    void* pRw = nullptr;
    const bool bPlaced = emitter.Finish() && runtime.allocator()->alloc(&pRx, &pRw, emitter.Size()) == aj::kErrorOk;
    bUsedSizeStale.store(true, std::memory_order_release);  // after the allocation
    if (!bPlaced) return nullptr;
    std::memcpy(pRw, emitter.Data(), emitter.Size());
    JitWarmAfter(static_cast<const char*>(pRw) + emitter.Size(), emitter.Size());
    aj::VirtMem::flushInstructionCache(pRx, emitter.Size());
    return reinterpret_cast<Fn>(pRx);
}

/// Jobs waiting for the compiling thread beyond which a node is compiled on its own thread: a
/// thread that gets no core lets them pile up, and the nodes would wait interpreted.
constexpr std::size_t kJitWorkerMaxQueued = 64;
/// Emptied jobs kept for the next walks (beyond, a job made is freed).
constexpr std::size_t kJitWorkerSpareJobs = 8;
/// The compiling thread's naps between jobs: from 100 microseconds, doubling up to 1 ms, and
/// after 100 ms without a job it sleeps until woken.
constexpr int kJitWorkerNapMinUs = 100;
constexpr int kJitWorkerNapMaxUs = 1000;
constexpr int kJitWorkerIdleMs = 100;
/// How often the free cores are counted again (ms).
constexpr std::int64_t kJitWorkerRecountMs = 250;

/// Whether a core is free for the compiling thread beside the generators' threads: the cores
/// this process may run on less the larger of the one-minute load and the processes running
/// now (the caller counts among both), counted again at most every 250 ms. With none free the
/// compile stays on the generator's thread, as it was: a thread sharing the caller's core
/// would only add the record's cost to it.
bool JitWorkerCoreFree() {
    static std::atomic<std::int64_t> s_nNextCountMs{0};
    static std::atomic<bool> s_bFree{false};
    const std::int64_t nNowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (nNowMs < s_nNextCountMs.load(std::memory_order_relaxed)) return s_bFree.load(std::memory_order_relaxed);
    s_nNextCountMs.store(nNowMs + kJitWorkerRecountMs, std::memory_order_relaxed);
    const int nCores = AffinityProcessorCount();
    const double dBusy = std::max(1.0, BusyProcessorCount());
    const bool bFree = nCores - static_cast<int>(std::lround(dBusy)) >= 1;
    s_bFree.store(bFree, std::memory_order_relaxed);
    return bFree;
}

/// The calls into the compiler open on this thread (a listener's function is made inside
/// its caller's): only the outermost call's time is counted.
thread_local int t_nJitCompileDepth = 0;

/// Adds the time of the outermost compile call it lives in to the compiler's total.
class CJitCompileTimer {
public:
    explicit CJitCompileTimer(std::atomic<std::int64_t>& total)
        : m_total(total),
          m_bOuter(t_nJitCompileDepth++ == 0),
          m_start(m_bOuter ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{}) {}
    ~CJitCompileTimer() {
        --t_nJitCompileDepth;
        if (m_bOuter)
            m_total.fetch_add(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start)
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

bool CSJitAsmCompiler::SImpl::EnsureWorker() {
    if (m_bWorkerStarted.load(std::memory_order_acquire)) return true;
    const std::lock_guard lock(m_workerMutex);
    if (m_bWorkerStarted.load(std::memory_order_relaxed) || m_bWorkerFailed) return m_bWorkerStarted.load();
    try {
        std::thread([this] { WorkerLoop(); }).detach();
        m_bWorkerStarted.store(true, std::memory_order_release);
    } catch (const std::system_error&) {
        m_bWorkerFailed = true;
    }
    return m_bWorkerStarted.load();
}

bool CSJitAsmCompiler::SImpl::WorkerHasRoom() const {
    // The queue's length as the last change under the lock left it (one load, no lock).
    return static_cast<std::size_t>(m_nJobs.load(std::memory_order_acquire)) < kJitWorkerMaxQueued;
}

bool CSJitAsmCompiler::SImpl::WorkerTakes(const CAlgoritmusBase& alg) {
    if (alg.m_nJit < 2 || alg.m_nEngine_JitWorker <= 0) return false;
    if (alg.m_nEngine_JitWorker == 1 && !JitWorkerCoreFree()) return false;
    return EnsureWorker() && WorkerHasRoom();
}

std::unique_ptr<CSJitAsmCompiler::SImpl::SJob> CSJitAsmCompiler::SImpl::Queue(std::unique_ptr<SJob> pJob) {
    bool bWake = false;
    std::unique_ptr<SJob> pSpare;
    {
        const std::lock_guard lock(m_workerMutex);
        m_jobs.push_back(std::move(pJob));
        m_nJobs.store(static_cast<int>(m_jobs.size()), std::memory_order_release);
        bWake = m_bWorkerAsleep;
        if (!m_spareJobs.empty()) {
            pSpare = std::move(m_spareJobs.back());
            m_spareJobs.pop_back();
        }
    }
    // Only a thread asleep for good is woken (a system call); between jobs it naps and looks.
    if (bWake) m_workerWake.notify_one();
    return pSpare;
}

SJitChangeFn CSJitAsmCompiler::SImpl::Make(const SJob& job) {
    // The emitter's root is only handed to the network's emitting calls, which the replay
    // does not make.
    static CScriptObject s_noRoot;
    CSJitByteEmitter emitter(s_noRoot);
    JitReplay(job.m_ops, emitter);
    return JitByteAddAlone<SJitChangeFn>(m_runtime, m_bUsedSizeStale, emitter);
}

void CSJitAsmCompiler::SImpl::WorkerLoop() {
    // The last job made, emptied, handed back at the next turn of the lock.
    std::unique_ptr<SJob> pSpent;
    for (;;) {
        std::unique_ptr<SJob> pJob;
        // Between jobs the thread looks for the next one in short naps instead of waiting to be
        // woken: waking a sleeping thread cost the generator's thread some 25-45 microseconds a
        // job here (a system call and the other core's wake-up), more than recording the walk.
        // The naps grow while no job comes; after a long while without one the thread sleeps
        // until a job wakes it (once at the start of the next run of compiles).
        auto nap = std::chrono::microseconds(kJitWorkerNapMinUs);
        auto idle = std::chrono::microseconds(0);
        while (m_nJobs.load(std::memory_order_acquire) == 0 && idle < std::chrono::milliseconds(kJitWorkerIdleMs)) {
            std::this_thread::sleep_for(nap);
            idle += nap;
            nap = std::min(2 * nap, std::chrono::microseconds(kJitWorkerNapMaxUs));
        }
        {
            std::unique_lock lock(m_workerMutex);
            if (pSpent && m_spareJobs.size() < kJitWorkerSpareJobs) m_spareJobs.push_back(std::move(pSpent));
            pSpent.reset();
            m_bWorkerAsleep = true;
            m_workerWake.wait(lock, [this] { return !m_jobs.empty(); });
            m_bWorkerAsleep = false;
            pJob = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_bWorkerBusy.store(true, std::memory_order_release);
            m_nJobs.store(static_cast<int>(m_jobs.size()), std::memory_order_release);
        }
        const auto start = std::chrono::steady_clock::now();
        SJitChangeFn pCode = Make(*pJob);
        if (pCode) ++m_nCompiled;
        m_nWorkerNanos.fetch_add(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count(),
            std::memory_order_relaxed);
        // A generator that went meanwhile closed its list: the code is released here.
        if (!pJob->m_pFinished->Post(
                CSJitFinishedList::SFinished{pJob->m_pNode, pJob->m_nTicket, pCode, pJob->m_pTestRoot}) &&
            pCode) {
            m_runtime.release(pCode);
            NoteCodeMemoryChanged();
        }
        pJob->m_ops.clear();
        pJob->m_pNode = nullptr;
        pJob->m_pTestRoot = nullptr;
        pJob->m_nTicket = 0;
        pJob->m_pFinished.reset();
        pSpent = std::move(pJob);
        m_bWorkerBusy.store(false, std::memory_order_release);
    }
}

namespace {

// A node's change step written to an emitter (the byte emitter, or the recorder whose record the
// compiling thread replays): its two arguments, the body, the end.
template <class TEmitter>
void EmitChangeStep(CSInteger& node, TEmitter& emitter) {
    const SJitVar index = emitter.NewVar();
    const SJitVar delta = emitter.NewVar();
    emitter.BeginFunction(node.m_pValues, node.m_pAlgoritmus);
    emitter.StoreArgument(index, 0);
    emitter.StoreArgument(delta, 1);
    node.EmitJitChangeBody(&node, emitter, index, delta);
    emitter.EndFunction(SJitVar{});
}

}  // namespace

CSJitCompiler::EWorkerCompile CSJitAsmCompiler::CompileOnWorker(CSInteger& node) {
    CAlgoritmusBase* pAlg = node.m_pAlgoritmus;
    if (!pAlg || !node.m_pEkvivalencia || !m_pImpl->WorkerTakes(*pAlg)) return EWorkerCompile::NotTaken;
    const CJitCompileTimer timer(m_pImpl->m_nCompileNanos);
    std::unique_ptr<SImpl::SJob> pJob = SImpl::TakeJob();
    // The walk as CompileDirect makes it, recorded.
    CSJitRecordEmitter emitter(node, pJob->m_ops);
    EmitChangeStep(node, emitter);
    if (!emitter.FrameFits()) {
        node.ClearJitContents();
        return EWorkerCompile::Failed;
    }
    pJob->m_pNode = &node;
    pJob->m_nTicket = pAlg->BeginJitPending(node);
    pJob->m_pFinished = pAlg->GetJitFinishedList();
    m_pImpl->QueueAndKeepSpare(std::move(pJob));
    CompilePending(node, emitter);
    return EWorkerCompile::Started;
}

namespace {

// A value test written to an emitter (as CompileValueTest's direct way writes it): its two
// arguments, the result set to 0, the body, the end returning the result.
template <class TEmitter>
void EmitValueTest(const void* pAnchor, CSJitValueTestBody& body, TEmitter& emitter) {
    const SJitVar value = emitter.NewVar();
    const SJitVar budget = emitter.NewVar();
    const SJitVar result = emitter.NewVar();
    emitter.BeginFunction(pAnchor, nullptr);
    emitter.StoreArgument(value, 0);
    emitter.StoreArgument(budget, 1);
    emitter.SetImm(result, 0);
    body.Emit(emitter, value, budget, result);
    emitter.EndFunction(result);
}

}  // namespace

CSJitCompiler::EWorkerCompile CSJitAsmCompiler::CompileValueTestOnWorker(CScriptObject& root, const void* pAnchor,
                                                                         CSJitValueTestBody& body, CAlgoritmusBase& alg,
                                                                         SJitValueTestFn* pSlot, bool* pPending) {
    if (!m_pImpl->WorkerTakes(alg)) return EWorkerCompile::NotTaken;
    const CJitCompileTimer timer(m_pImpl->m_nCompileNanos);
    std::unique_ptr<SImpl::SJob> pJob = SImpl::TakeJob();
    CSJitRecordEmitter emitter(root, pJob->m_ops);
    EmitValueTest(pAnchor, body, emitter);
    if (!emitter.FrameFits()) {
        root.ClearJitContents();
        return EWorkerCompile::Failed;
    }
    pJob->m_pTestRoot = &root;
    pJob->m_nTicket = alg.BeginJitPendingTest(root, pSlot, pPending);
    pJob->m_pFinished = alg.GetJitFinishedList();
    m_pImpl->QueueAndKeepSpare(std::move(pJob));
    return EWorkerCompile::Started;
}

std::vector<std::uint8_t> CSJitAsmCompiler::AssembleChangeStepForTest(CSInteger& node, bool bRecorded) {
    std::vector<std::uint8_t> bytes;
    if (bRecorded) {
        std::vector<SJitOp> ops;
        CSJitRecordEmitter recorder(node, ops);
        EmitChangeStep(node, recorder);
        CSJitByteEmitter emitter(node);
        JitReplay(ops, emitter);
        if (emitter.Finish()) bytes.assign(emitter.Data(), emitter.Data() + emitter.Size());
    } else {
        CSJitByteEmitter emitter(node);
        EmitChangeStep(node, emitter);
        if (emitter.Finish()) bytes.assign(emitter.Data(), emitter.Data() + emitter.Size());
    }
    node.ClearJitContents();
    return bytes;
}

SJitChangeFn CSJitAsmCompiler::CompileDirect(CSInteger& node) {
    CSJitByteEmitter emitter(node);
    EmitChangeStep(node, emitter);
    auto pFn = JitByteAdd<SJitChangeFn>(m_pImpl->m_runtime, m_pImpl->m_bUsedSizeStale, emitter, node);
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
    const bool bAdded = cc.finalize() == aj::kErrorOk && m_pImpl->m_runtime.add(&pFn, &code) == aj::kErrorOk;
    m_pImpl->NoteCodeMemoryChanged();
    if (!bAdded) {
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
        CSJitByteEmitter emitter(variable);
        SJitVar args[4];
        for (SJitVar& arg : args) arg = emitter.NewVar();
        const SJitVar result = emitter.NewVar();
        emitter.BeginFunction(&plocha, nullptr);
        for (int i = 0; i < 4; ++i) emitter.StoreArgument(args[i], i);
        plocha.EmitMaxCheckResult(&variable, emitter, &variable, args[0], args[1], args[2], args[3], result);
        emitter.EndFunction(result);
        auto pFn = JitByteAdd<SJitPlacementFn>(m_pImpl->m_runtime, m_pImpl->m_bUsedSizeStale, emitter, variable);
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
    const bool bAdded = cc.finalize() == aj::kErrorOk && m_pImpl->m_runtime.add(&pFn, &code) == aj::kErrorOk;
    m_pImpl->NoteCodeMemoryChanged();
    if (!bAdded) {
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
        CSJitByteEmitter emitter(root);
        EmitValueTest(pAnchor, body, emitter);
        auto pFn = JitByteAdd<SJitValueTestFn>(m_pImpl->m_runtime, m_pImpl->m_bUsedSizeStale, emitter, root);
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
    const bool bAdded = cc.finalize() == aj::kErrorOk && m_pImpl->m_runtime.add(&pFn, &code) == aj::kErrorOk;
    m_pImpl->NoteCodeMemoryChanged();
    if (!bAdded) {
        root.ClearJitContents();
        return nullptr;
    }
    ++m_pImpl->m_nCompiled;
    return pFn;
}

void CSJitAsmCompiler::Release(SJitChangeFn pCode) {
    if (!pCode) return;
    m_pImpl->m_runtime.release(pCode);
    m_pImpl->NoteCodeMemoryChanged();
}

std::size_t CSJitAsmCompiler::GetAllocatedSize() const {
    // Counted again only when code was placed or released since the last count (on any thread:
    // a change that lands while counting marks it stale again, so the next call counts anew).
    if (m_pImpl->m_bUsedSizeStale.exchange(false, std::memory_order_acq_rel))
        m_pImpl->m_nUsedSize.store(m_pImpl->m_runtime.allocator()->statistics().usedSize(), std::memory_order_release);
    return m_pImpl->m_nUsedSize.load(std::memory_order_acquire);
}

long CSJitAsmCompiler::GetCompiledCount() const { return m_pImpl->m_nCompiled.load(); }

std::int64_t CSJitAsmCompiler::GetCompileMicros() const { return m_pImpl->m_nCompileNanos.load() / 1000; }

std::int64_t CSJitAsmCompiler::GetWorkerCompileMicros() const { return m_pImpl->m_nWorkerNanos.load() / 1000; }

bool CSJitAsmCompiler::WaitUntilWorkerIdle(int nTimeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;) {
        // Busy is set under the lock before the queue shrinks, so an empty queue and a thread
        // not busy mean every job handed in is done.
        if (m_pImpl->m_nJobs.load(std::memory_order_acquire) == 0 &&
            !m_pImpl->m_bWorkerBusy.load(std::memory_order_acquire))
            return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool CSJitAsmCompiler::IsUsable() const {
    void* pRx = nullptr;
    void* pRw = nullptr;
    if (m_pImpl->m_runtime.allocator()->alloc(&pRx, &pRw, 64) != aj::kErrorOk) return false;
    m_pImpl->m_runtime.allocator()->release(pRx);
    m_pImpl->NoteCodeMemoryChanged();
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
    // The old compiler is left as it is: its memory belongs to the parent as well. The parent's
    // warming thread did not come along.
    g_jitWarmer.m_nFrontier.store(0);
    g_jitWarmer.m_nReady.store(0);
    g_jitWarmer.m_bStarted.store(false);
    if (pCompiler) pCompiler = JitAsmMakeUsableCompiler();
    return pCompiler;
}

#else  // no AsmJit or not x86-64: nodes stay interpreted

struct CSJitAsmCompiler::SImpl {};

CSJitAsmCompiler::CSJitAsmCompiler() : m_pImpl(nullptr) {}

CSJitAsmCompiler::~CSJitAsmCompiler() = default;

SJitChangeFn CSJitAsmCompiler::Compile(CSInteger&) { return nullptr; }

CSJitCompiler::EWorkerCompile CSJitAsmCompiler::CompileOnWorker(CSInteger&) { return EWorkerCompile::NotTaken; }

CSJitCompiler::EWorkerCompile CSJitAsmCompiler::CompileValueTestOnWorker(CScriptObject&, const void*,
                                                                         CSJitValueTestBody&, CAlgoritmusBase&,
                                                                         SJitValueTestFn*, bool*) {
    return EWorkerCompile::NotTaken;
}

SJitPlacementFn CSJitAsmCompiler::CompilePlacementTest(CPlocha&, CParameterBase&, bool) { return nullptr; }

SJitValueTestFn CSJitAsmCompiler::CompileValueTest(CScriptObject&, const void*, CSJitValueTestBody&, bool) {
    return nullptr;
}

void CSJitAsmCompiler::Release(SJitChangeFn) {}

std::size_t CSJitAsmCompiler::GetAllocatedSize() const { return 0; }

long CSJitAsmCompiler::GetCompiledCount() const { return 0; }

std::int64_t CSJitAsmCompiler::GetCompileMicros() const { return 0; }

std::int64_t CSJitAsmCompiler::GetWorkerCompileMicros() const { return 0; }

bool CSJitAsmCompiler::WaitUntilWorkerIdle(int) const { return true; }

std::vector<std::uint8_t> CSJitAsmCompiler::AssembleChangeStepForTest(CSInteger&, bool) { return {}; }

bool CSJitAsmCompiler::IsUsable() const { return false; }

CSJitCompiler* GetProcessJitCompiler() { return nullptr; }

CSJitCompiler* RenewProcessJitCompilerAfterFork() { return nullptr; }

#endif
