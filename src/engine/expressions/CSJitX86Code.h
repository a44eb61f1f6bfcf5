#pragma once
// CSJitX86Code: the machine code of the directly assembled change steps ("jit=2") written
// byte by byte. It encodes only the few x86-64 forms that emitter uses (moves, adds, compares
// and jumps between 32- and 64-bit registers, stack slots and cells at a base plus a scaled
// index and displacement), each in its shortest usual form, with labels resolved when the
// function is done. A general assembler spent some 245 instructions on each instruction it
// encoded; this writes one in a few dozen. It depends on nothing but the standard library,
// so it builds on every processor; the compiler uses it only on x86-64.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace jitx86 {

/// General-purpose registers by their encoding number.
enum class EReg : std::uint8_t { Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi, R8, R9, R10, R11, R12, R13, R14, R15 };

/// Condition codes (the low nibble of Jcc and CMOVcc).
enum class ECond : std::uint8_t { Ae = 0x3, E = 0x4, Ne = 0x5, L = 0xC, Ge = 0xD, Le = 0xE, G = 0xF };

/// A memory operand: [base + index * (1 << shift) + disp]; no index when m_bIndexed is false.
struct SMem {
    EReg m_base = EReg::Rax;
    EReg m_index = EReg::Rax;
    std::uint8_t m_nShift = 0;
    bool m_bIndexed = false;
    std::int32_t m_nDisp = 0;
};
inline SMem Mem(EReg base, std::int32_t nDisp = 0) { return SMem{base, EReg::Rax, 0, false, nDisp}; }
inline SMem Mem(EReg base, EReg index, std::uint8_t nShift, std::int32_t nDisp) {
    return SMem{base, index, nShift, true, nDisp};
}

/// A jump target of one function.
struct SLabel {
    int m_nId = -1;
};

/// Operand width of the integer instructions: 32 or 64 bits.
enum class EWidth : std::uint8_t { D32, Q64 };

class CCode {
public:
    CCode() : m_bytes(kFirstSize) {}

    /// The code so far: Size() bytes from Data().
    const std::uint8_t* Data() const { return m_bytes.data(); }
    std::size_t Size() const { return m_nSize; }
    std::size_t Offset() const { return m_nSize; }
    /// Overwrites four bytes at nOffset with nValue (little endian).
    void Patch32(std::size_t nOffset, std::uint32_t nValue) { std::memcpy(m_bytes.data() + nOffset, &nValue, 4); }
    void Embed(const std::uint8_t* pData, std::size_t nSize) {
        Room(nSize);
        std::memcpy(m_bytes.data() + m_nSize, pData, nSize);
        m_nSize += nSize;
    }

    SLabel NewLabel();
    /// Binds the label here. Every label jumped to must be bound before Finish.
    void Bind(SLabel label);
    void Jmp(SLabel label);
    void Jcc(ECond cond, SLabel label);
    /// The short form (8-bit displacement) to a label bound later within 127 bytes; Finish
    /// fails the function when it lies farther.
    void JccShort(ECond cond, SLabel label);
    /// Writes the forward jumps' displacements; false when a label jumped to was never bound.
    bool Finish();

    // reg <- mem, mem <- reg and reg, reg forms (w: 32 or 64 bits).
    void MovRM(EWidth w, EReg dst, const SMem& src) { OpMem(w, 0x8B, 0, dst, src); }
    void MovMR(EWidth w, const SMem& dst, EReg src) { OpMem(w, 0x89, 0, src, dst); }
    void MovMI32(const SMem& dst, std::int32_t nImm);
    void MovRI32(EReg dst, std::int32_t nImm);
    void MovRI64(EReg dst, std::uint64_t nImm);
    void MovsxdRM(EReg dst, const SMem& src) { OpMem(EWidth::Q64, 0x63, 0, dst, src); }
    void MovzxRM8(EReg dst, const SMem& src) { OpMem(EWidth::D32, 0x0F, 0xB6, dst, src); }
    void LeaRM(EReg dst, const SMem& src) { OpMem(EWidth::Q64, 0x8D, 0, dst, src); }

    void AddMR(const SMem& dst, EReg src) { OpMem(EWidth::D32, 0x01, 0, src, dst); }
    void SubMR(const SMem& dst, EReg src) { OpMem(EWidth::D32, 0x29, 0, src, dst); }
    void AddRM(EReg dst, const SMem& src) { OpMem(EWidth::D32, 0x03, 0, dst, src); }
    void CmpRM(EWidth w, EReg a, const SMem& b) { OpMem(w, 0x3B, 0, a, b); }
    /// add/cmp with an immediate (group 1: /0 add, /7 cmp) on memory or a register.
    void AddMI(EWidth w, const SMem& dst, std::int32_t nImm) { Group1Mem(w, 0, dst, nImm); }
    void CmpMI(const SMem& a, std::int32_t nImm) { Group1Mem(EWidth::D32, 7, a, nImm); }
    void AddRI(EWidth w, EReg dst, std::int32_t nImm);
    void NegM(const SMem& dst) { OpMem(EWidth::D32, 0xF7, 0, static_cast<EReg>(3), dst); }
    void ImulRMI(EReg dst, const SMem& src, std::int32_t nImm);
    void BsfRM(EReg dst, const SMem& src) { OpMem(EWidth::D32, 0x0F, 0xBC, dst, src); }

    void XorRR(EReg dst, EReg src) { OpRR(EWidth::D32, 0x31, 0, src, dst); }
    void CmpRR(EReg a, EReg b) { OpRR(EWidth::D32, 0x39, 0, b, a); }
    void CmovRR(ECond cond, EReg dst, EReg src) {
        OpRR(EWidth::D32, 0x0F, static_cast<std::uint8_t>(0x40 | static_cast<std::uint8_t>(cond)), dst, src);
    }
    /// bt a, bit: CF = bit (bit mod 32) of a.
    void BtRR(EReg a, EReg bit) { OpRR(EWidth::D32, 0x0F, 0xA3, bit, a); }
    /// edx:eax / divisor, unsigned: quotient in eax, remainder in edx.
    void DivR(EReg divisor) { OpRR(EWidth::D32, 0xF7, 0, static_cast<EReg>(6), divisor); }
    void CallR(EReg target) { OpRR(EWidth::D32, 0xFF, 0, static_cast<EReg>(2), target); }
    void Push(EReg r);
    void Pop(EReg r);
    void Ret() {
        Room(1);
        Byte(0xC3);
    }

private:
    static constexpr std::size_t kFirstSize = 4096;
    /// The longest instruction and its immediate fit in this many bytes.
    static constexpr std::size_t kLongest = 16;

    /// Makes room for nSize more bytes; every instruction asks once, then writes unchecked.
    [[gnu::always_inline]] void Room(std::size_t nSize) {
        if (m_nSize + nSize > m_bytes.size()) m_bytes.resize(2 * (m_nSize + nSize));
    }
    [[gnu::always_inline]] void Byte(std::uint8_t n) { m_bytes[m_nSize++] = n; }
    [[gnu::always_inline]] void Imm32(std::uint32_t n) {
        std::memcpy(m_bytes.data() + m_nSize, &n, 4);
        m_nSize += 4;
    }
    static unsigned Num(EReg r) { return static_cast<unsigned>(r); }
    static bool FitsInt8(std::int64_t n) { return n >= -128 && n <= 127; }
    [[gnu::always_inline]] void Rex(EWidth w, unsigned nReg, unsigned nIndex, unsigned nBase) {
        const unsigned nRex =
            0x40u | (w == EWidth::Q64 ? 8u : 0u) | ((nReg >> 3) << 2) | ((nIndex >> 3) << 1) | (nBase >> 3);
        if (nRex != 0x40u) Byte(static_cast<std::uint8_t>(nRex));
    }
    /// One or two opcode bytes (nOp2 0: one) with a ModRM (and SIB, displacement) for mem;
    /// reg is the register operand or the opcode extension /n. Makes its own room.
    [[gnu::always_inline]] void OpMem(EWidth w, std::uint8_t nOp1, std::uint8_t nOp2, EReg reg, const SMem& mem) {
        Room(kLongest);
        const unsigned nReg = Num(reg);
        const unsigned nBase = Num(mem.m_base);
        const unsigned nIndex = mem.m_bIndexed ? Num(mem.m_index) : 0u;
        Rex(w, nReg, nIndex, nBase);
        Byte(nOp1);
        if (nOp2) Byte(nOp2);
        // mod 00 has no displacement, except that base rbp/r13 there means rip-relative or
        // no base: those take a zero disp8.
        unsigned nMod = 2;
        if (mem.m_nDisp == 0 && (nBase & 7u) != 5u)
            nMod = 0;
        else if (FitsInt8(mem.m_nDisp))
            nMod = 1;
        // rsp/r12 as base, or any index, need the SIB byte.
        const bool bSib = mem.m_bIndexed || (nBase & 7u) == 4u;
        Byte(static_cast<std::uint8_t>((nMod << 6) | ((nReg & 7u) << 3) | (bSib ? 4u : (nBase & 7u))));
        if (bSib) {
            const unsigned nIdx = mem.m_bIndexed ? (nIndex & 7u) : 4u;  // 4: no index
            Byte(static_cast<std::uint8_t>((static_cast<unsigned>(mem.m_nShift) << 6) | (nIdx << 3) | (nBase & 7u)));
        }
        if (nMod == 1)
            Byte(static_cast<std::uint8_t>(static_cast<std::int8_t>(mem.m_nDisp)));
        else if (nMod == 2)
            Imm32(static_cast<std::uint32_t>(mem.m_nDisp));
    }
    /// The register-register form (ModRM mod 11). Makes its own room.
    [[gnu::always_inline]] void OpRR(EWidth w, std::uint8_t nOp1, std::uint8_t nOp2, EReg reg, EReg rm) {
        Room(kLongest);
        Rex(w, Num(reg), 0, Num(rm));
        Byte(nOp1);
        if (nOp2) Byte(nOp2);
        Byte(static_cast<std::uint8_t>(0xC0u | ((Num(reg) & 7u) << 3) | (Num(rm) & 7u)));
    }
    /// An 8- or 32-bit immediate after an instruction that made room for it.
    [[gnu::always_inline]] void Imm8Or32(bool bShort, std::int32_t nImm) {
        if (bShort)
            Byte(static_cast<std::uint8_t>(static_cast<std::int8_t>(nImm)));
        else
            Imm32(static_cast<std::uint32_t>(nImm));
    }
    void Group1Mem(EWidth w, unsigned nExt, const SMem& mem, std::int32_t nImm) {
        const bool bShort = FitsInt8(nImm);
        OpMem(w, bShort ? 0x83 : 0x81, 0, static_cast<EReg>(nExt), mem);
        Imm8Or32(bShort, nImm);
    }

    struct SFixup {
        std::size_t m_nAt;  ///< the displacement's offset (it counts from its own end)
        int m_nLabel;
        bool m_bShort = false;  ///< 8-bit, else 32-bit
    };
    std::vector<std::uint8_t> m_bytes;  ///< the code in the first m_nSize bytes
    std::size_t m_nSize = 0;
    std::vector<std::int64_t> m_labels;  ///< bound offset, -1 while unbound
    std::vector<SFixup> m_fixups;
};

}  // namespace jitx86
