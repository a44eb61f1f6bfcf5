/*
 * Encodes the x86-64 instructions that carry an immediate, push or pop a register, or jump,
 * appending them to the buffer of one function. Jumps and labels share two tables: each label's
 * bound offset, and the displacements still to be filled in. A jump back to a near label is
 * written complete; the others leave a zero displacement and a fixup, which Finish resolves. So
 * Finish must succeed before the bytes are run or copied out.
 */
#include "engine/expressions/CSJitX86Code.h"

#include <climits>

namespace jitx86 {

// The short form's byte is sign-extended by the processor, so 127 takes one byte and 128 needs the
// 32-bit form.
void CCode::AddRI(EWidth w, EReg dst, std::int32_t nImm) {
    const bool bShort = FitsInt8(nImm);
    OpRR(w, bShort ? 0x83 : 0x81, 0, EReg::Rax, dst);  // /0
    Imm8Or32(bShort, nImm);
}

void CCode::MovMI32(const SMem& dst, std::int32_t nImm) {
    OpMem(EWidth::D32, 0xC7, 0, EReg::Rax, dst);  // /0
    Imm32(static_cast<std::uint32_t>(nImm));
}

void CCode::MovRI32(EReg dst, std::int32_t nImm) {
    Room(kLongest);
    Rex(EWidth::D32, 0, 0, Num(dst));
    Byte(static_cast<std::uint8_t>(0xB8u | (Num(dst) & 7u)));
    Imm32(static_cast<std::uint32_t>(nImm));
}

void CCode::MovRI64(EReg dst, std::uint64_t nImm) {
    const auto nSigned = static_cast<std::int64_t>(nImm);
    // The test is on the signed value because the processor sign-extends the immediate:
    // 0xFFFFFFFFFFFFFFFF (-1) fits, while 0x80000000 would turn negative and takes the full eight
    // bytes below.
    if (nSigned >= INT32_MIN && nSigned <= INT32_MAX) {
        // a sign-extended 32-bit immediate (a null pointer, a small constant): REX.W C7 /0
        OpRR(EWidth::Q64, 0xC7, 0, EReg::Rax, dst);
        Imm32(static_cast<std::uint32_t>(nImm));
        return;
    }
    Room(kLongest);
    Rex(EWidth::Q64, 0, 0, Num(dst));
    Byte(static_cast<std::uint8_t>(0xB8u | (Num(dst) & 7u)));
    Imm32(static_cast<std::uint32_t>(nImm));
    Imm32(static_cast<std::uint32_t>(nImm >> 32));
}

void CCode::ImulRMI(EReg dst, const SMem& src, std::int32_t nImm) {
    const bool bShort = FitsInt8(nImm);
    OpMem(EWidth::D32, bShort ? 0x6B : 0x69, 0, dst, src);
    Imm8Or32(bShort, nImm);
}

void CCode::Push(EReg r) {
    Room(kLongest);
    // Push is 64 bits wide without REX.W, so a prefix appears only for r8 to r15: r12 gives 41 54.
    Rex(EWidth::D32, 0, 0, Num(r));
    Byte(static_cast<std::uint8_t>(0x50u | (Num(r) & 7u)));
}

void CCode::Pop(EReg r) {
    Room(kLongest);
    Rex(EWidth::D32, 0, 0, Num(r));
    Byte(static_cast<std::uint8_t>(0x58u | (Num(r) & 7u)));
}

SLabel CCode::NewLabel() {
    m_labels.push_back(-1);
    return SLabel{static_cast<int>(m_labels.size()) - 1};
}

void CCode::Bind(SLabel label) {
    m_labels[static_cast<std::size_t>(label.m_nId)] = static_cast<std::int64_t>(Offset());
}

void CCode::Jmp(SLabel label) {
    Room(kLongest);
    const std::int64_t nTarget = m_labels[static_cast<std::size_t>(label.m_nId)];
    // A bound label is behind: the short form when it reaches.
    if (nTarget >= 0 && FitsInt8(nTarget - static_cast<std::int64_t>(Offset() + 2))) {
        Byte(0xEB);
        Byte(static_cast<std::uint8_t>(static_cast<std::int8_t>(nTarget - static_cast<std::int64_t>(Offset() + 1))));
        return;
    }
    Byte(0xE9);
    // Taken after the opcode, so the fixup names the displacement itself; an offset stays valid
    // when the buffer grows. Bound labels out of short reach come here too.
    m_fixups.push_back(SFixup{Offset(), label.m_nId});
    Imm32(0);
}

void CCode::Jcc(ECond cond, SLabel label) {
    Room(kLongest);
    const std::int64_t nTarget = m_labels[static_cast<std::size_t>(label.m_nId)];
    if (nTarget >= 0 && FitsInt8(nTarget - static_cast<std::int64_t>(Offset() + 2))) {
        Byte(static_cast<std::uint8_t>(0x70u | static_cast<unsigned>(cond)));
        Byte(static_cast<std::uint8_t>(static_cast<std::int8_t>(nTarget - static_cast<std::int64_t>(Offset() + 1))));
        return;
    }
    Byte(0x0F);
    Byte(static_cast<std::uint8_t>(0x80u | static_cast<unsigned>(cond)));
    m_fixups.push_back(SFixup{Offset(), label.m_nId});
    Imm32(0);
}

void CCode::JccShort(ECond cond, SLabel label) {
    Room(kLongest);
    Byte(static_cast<std::uint8_t>(0x70u | static_cast<unsigned>(cond)));
    m_fixups.push_back(SFixup{Offset(), label.m_nId, true});
    Byte(0);
}

bool CCode::Finish() {
    for (const SFixup& fixup : m_fixups) {
        const std::int64_t nTarget = m_labels[static_cast<std::size_t>(fixup.m_nLabel)];
        if (nTarget < 0) return false;
        if (fixup.m_bShort) {
            const std::int64_t nRel = nTarget - static_cast<std::int64_t>(fixup.m_nAt + 1);
            // A short jump cannot be widened now, since later code and bound offsets would shift.
            if (!FitsInt8(nRel)) return false;
            m_bytes[fixup.m_nAt] = static_cast<std::uint8_t>(static_cast<std::int8_t>(nRel));
            continue;
        }
        Patch32(fixup.m_nAt, static_cast<std::uint32_t>(
                                 static_cast<std::int32_t>(nTarget - static_cast<std::int64_t>(fixup.m_nAt + 4))));
    }
    m_fixups.clear();
    return true;
}

}  // namespace jitx86
