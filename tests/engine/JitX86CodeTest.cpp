// The byte encoder of the directly assembled change steps: each form the emitter uses,
// against the bytes the GNU assembler writes for the same instruction (the operand kinds
// that take special encodings: rsp and r12 as base need a SIB byte, rbp and r13 a zero
// displacement, r8-r15 a REX bit, 8- and 32-bit displacements and immediates), and the
// jumps' short and long forms with their targets resolved.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/expressions/CSJitX86Code.h"

using namespace jitx86;

namespace {

// Formats the emitted bytes from offset nFrom to the end as lower-case hex pairs, with one space
// between pairs and none at either end. The expected strings must keep exactly this layout,
// because the tests compare text. An nFrom at or past Size() gives an empty string.
std::string Hex(const CCode& code, std::size_t nFrom = 0) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = nFrom; i < code.Size(); ++i) {
        if (!s.empty()) s += ' ';
        // High half first, then the low half: 0x8b gives '8' and then 'b'.
        s += kDigits[code.Data()[i] >> 4];
        s += kDigits[code.Data()[i] & 15];
    }
    return s;
}

// One instruction in three forms: the text that names it in a failure message, the call that emits
// it, and the expected bytes in the layout Hex produces.
struct SEncodingCase {
    const char* m_pAsm;  ///< the instruction as the assembler reads it (intel syntax)
    std::function<void(CCode&)> m_emit;
    const char* m_pBytes;
};

// Operand width shorthands for the table. In the 64-bit rows the width shows up as the REX.W bit,
// for example the leading 48 in "48 83 c1 10" for add rcx, 16.
constexpr EWidth D = EWidth::D32;
constexpr EWidth Q = EWidth::Q64;

}  // namespace

// Runs each table row through the encoder and compares the whole output, so a surplus byte fails
// as much as a wrong one. Rows next to each other often differ only in what selects another
// encoding: a displacement of 8 fits one signed byte while 0x200 needs four, and an immediate of 5
// gives opcode 83 while 1000 gives 81.
TEST(JitX86Code, EveryFormGivesTheAssemblersBytes) {
    const std::vector<SEncodingCase> cases = {
        {"mov eax, [rsp+8]", [](CCode& c) { c.MovRM(D, EReg::Rax, Mem(EReg::Rsp, 8)); }, "8b 44 24 08"},
        {"mov eax, [rsp]", [](CCode& c) { c.MovRM(D, EReg::Rax, Mem(EReg::Rsp, 0)); }, "8b 04 24"},
        {"mov eax, [rsp+0x200]", [](CCode& c) { c.MovRM(D, EReg::Rax, Mem(EReg::Rsp, 0x200)); }, "8b 84 24 00 02 00 00"},
        {"mov rcx, [rbx+rax*8+0x40]", [](CCode& c) { c.MovRM(Q, EReg::Rcx, Mem(EReg::Rbx, EReg::Rax, 3, 0x40)); },
         "48 8b 4c c3 40"},
        {"mov ecx, [r11+rax*4]", [](CCode& c) { c.MovRM(D, EReg::Rcx, Mem(EReg::R11, EReg::Rax, 2, 0)); }, "41 8b 0c 83"},
        {"mov r8d, [rsp+16]", [](CCode& c) { c.MovRM(D, EReg::R8, Mem(EReg::Rsp, 16)); }, "44 8b 44 24 10"},
        {"mov eax, [rbp]", [](CCode& c) { c.MovRM(D, EReg::Rax, Mem(EReg::Rbp, 0)); }, "8b 45 00"},
        {"mov eax, [r13]", [](CCode& c) { c.MovRM(D, EReg::Rax, Mem(EReg::R13, 0)); }, "41 8b 45 00"},
        {"mov eax, [r12]", [](CCode& c) { c.MovRM(D, EReg::Rax, Mem(EReg::R12, 0)); }, "41 8b 04 24"},
        {"mov eax, [rbp-100]", [](CCode& c) { c.MovRM(D, EReg::Rax, Mem(EReg::Rbp, -100)); }, "8b 45 9c"},
        {"mov [r11], rcx", [](CCode& c) { c.MovMR(Q, Mem(EReg::R11), EReg::Rcx); }, "49 89 0b"},
        {"cmp rcx, [r14+8]", [](CCode& c) { c.CmpRM(Q, EReg::Rcx, Mem(EReg::R14, 8)); }, "49 3b 4e 08"},
        {"lea rbp, [rsp+128]", [](CCode& c) { c.LeaRM(EReg::Rbp, Mem(EReg::Rsp, 128)); }, "48 8d ac 24 80 00 00 00"},
        {"mov [rbp+0x7c], eax", [](CCode& c) { c.MovMR(D, Mem(EReg::Rbp, 0x7c), EReg::Rax); }, "89 45 7c"},
        {"mov [rbp-0x80], rcx", [](CCode& c) { c.MovMR(Q, Mem(EReg::Rbp, -0x80), EReg::Rcx); }, "48 89 4d 80"},
        {"mov [r12+rax*4+8], r9d", [](CCode& c) { c.MovMR(D, Mem(EReg::R12, EReg::Rax, 2, 8), EReg::R9); },
         "45 89 4c 84 08"},
        {"mov dword [rsp+4], -1", [](CCode& c) { c.MovMI32(Mem(EReg::Rsp, 4), -1); }, "c7 44 24 04 ff ff ff ff"},
        {"movabs r11, 0x123456789abc", [](CCode& c) { c.MovRI64(EReg::R11, 0x123456789abcULL); },
         "49 bb bc 9a 78 56 34 12 00 00"},
        {"mov rsi, 0", [](CCode& c) { c.MovRI64(EReg::Rsi, 0); }, "48 c7 c6 00 00 00 00"},
        {"mov ecx, 7", [](CCode& c) { c.MovRI32(EReg::Rcx, 7); }, "b9 07 00 00 00"},
        {"movsxd rax, [rsp+8]", [](CCode& c) { c.MovsxdRM(EReg::Rax, Mem(EReg::Rsp, 8)); }, "48 63 44 24 08"},
        {"movzx eax, byte [r11]", [](CCode& c) { c.MovzxRM8(EReg::Rax, Mem(EReg::R11)); }, "41 0f b6 03"},
        {"lea rdx, [rbx+rax*4+0x1000]", [](CCode& c) { c.LeaRM(EReg::Rdx, Mem(EReg::Rbx, EReg::Rax, 2, 0x1000)); },
         "48 8d 94 83 00 10 00 00"},
        {"add [rsp+8], eax", [](CCode& c) { c.AddMR(Mem(EReg::Rsp, 8), EReg::Rax); }, "01 44 24 08"},
        {"sub [rsp+8], eax", [](CCode& c) { c.SubMR(Mem(EReg::Rsp, 8), EReg::Rax); }, "29 44 24 08"},
        {"add eax, [rsp+8]", [](CCode& c) { c.AddRM(EReg::Rax, Mem(EReg::Rsp, 8)); }, "03 44 24 08"},
        {"cmp rcx, [r11]", [](CCode& c) { c.CmpRM(Q, EReg::Rcx, Mem(EReg::R11)); }, "49 3b 0b"},
        {"cmp dword [rsp+8], 5", [](CCode& c) { c.CmpMI(Mem(EReg::Rsp, 8), 5); }, "83 7c 24 08 05"},
        {"cmp dword [rsp+8], 1000", [](CCode& c) { c.CmpMI(Mem(EReg::Rsp, 8), 1000); }, "81 7c 24 08 e8 03 00 00"},
        {"add qword [rsp+8], 4", [](CCode& c) { c.AddMI(Q, Mem(EReg::Rsp, 8), 4); }, "48 83 44 24 08 04"},
        {"add rsp, 0x100", [](CCode& c) { c.AddRI(Q, EReg::Rsp, 0x100); }, "48 81 c4 00 01 00 00"},
        {"add rcx, 16", [](CCode& c) { c.AddRI(Q, EReg::Rcx, 16); }, "48 83 c1 10"},
        {"neg dword [rsp+8]", [](CCode& c) { c.NegM(Mem(EReg::Rsp, 8)); }, "f7 5c 24 08"},
        {"imul eax, [rsp+8], 3", [](CCode& c) { c.ImulRMI(EReg::Rax, Mem(EReg::Rsp, 8), 3); }, "6b 44 24 08 03"},
        {"imul eax, [rsp+8], 1000", [](CCode& c) { c.ImulRMI(EReg::Rax, Mem(EReg::Rsp, 8), 1000); },
         "69 44 24 08 e8 03 00 00"},
        {"bsf eax, [rsp+8]", [](CCode& c) { c.BsfRM(EReg::Rax, Mem(EReg::Rsp, 8)); }, "0f bc 44 24 08"},
        {"xor edx, edx", [](CCode& c) { c.XorRR(EReg::Rdx, EReg::Rdx); }, "31 d2"},
        {"cmp eax, ecx", [](CCode& c) { c.CmpRR(EReg::Rax, EReg::Rcx); }, "39 c8"},
        {"cmovl eax, ecx", [](CCode& c) { c.CmovRR(ECond::L, EReg::Rax, EReg::Rcx); }, "0f 4c c1"},
        {"cmovg eax, ecx", [](CCode& c) { c.CmovRR(ECond::G, EReg::Rax, EReg::Rcx); }, "0f 4f c1"},
        {"bt eax, ecx", [](CCode& c) { c.BtRR(EReg::Rax, EReg::Rcx); }, "0f a3 c8"},
        {"div ecx", [](CCode& c) { c.DivR(EReg::Rcx); }, "f7 f1"},
        {"call rax", [](CCode& c) { c.CallR(EReg::Rax); }, "ff d0"},
        {"push rbx", [](CCode& c) { c.Push(EReg::Rbx); }, "53"},
        {"push r12", [](CCode& c) { c.Push(EReg::R12); }, "41 54"},
        {"pop rbx", [](CCode& c) { c.Pop(EReg::Rbx); }, "5b"},
        {"pop r12", [](CCode& c) { c.Pop(EReg::R12); }, "41 5c"},
        {"ret", [](CCode& c) { c.Ret(); }, "c3"},
    };
    for (const SEncodingCase& test : cases) {
        // A new buffer for each row, so the text from Hex holds this instruction alone. No row
        // uses a label, so the bytes are read without calling Finish.
        CCode code;
        test.m_emit(code);
        EXPECT_EQ(Hex(code), test.m_pBytes) << test.m_pAsm;
    }
}

// Checks the displacement of four jumps in one buffer. A displacement counts from the end of the
// jump instruction, so its size matters: the six-byte je at 0 to the label at 144 stores 138,
// which is 8a 00 00 00.
TEST(JitX86Code, JumpsReachTheirLabelsShortBackwardAndLongOtherwise) {
    CCode code;
    const SLabel top = code.NewLabel();
    const SLabel end = code.NewLabel();
    code.Bind(top);
    code.Jcc(ECond::E, end);  // forward: rel32, resolved by Finish
    code.Ret();
    // This two-byte jump ends at 9, so going back to 0 stores -9, the byte f7.
    code.Jcc(ECond::Ne, top);  // back within reach: the short form
    // The filler pushes top out of range: a short jump placed at 139 would end at 141 and need
    // -141, below the -128 that one signed byte can hold.
    for (int i = 0; i < 130; ++i) code.Ret();
    code.Jmp(top);  // back beyond reach: the long form
    code.Bind(end);
    // The label sits on the jump's own first byte, so the displacement is minus its two-byte
    // length: -2, or fe.
    code.Jmp(end);  // a bound label right here: short, to itself
    // Must come before the bytes are compared, since the forward je gets its displacement only
    // here.
    ASSERT_TRUE(code.Finish());
    // 0: je +(144 - 6); 6: ret; 7: jne -9; 9: 130 rets; 139: jmp -144; 144: jmp -2
    std::string rets;
    for (int i = 0; i < 130; ++i) rets += " c3";
    EXPECT_EQ(Hex(code), "0f 84 8a 00 00 00 c3 75 f7" + rets + " e9 70 ff ff ff eb fe");
}

// Tests both sides of the limit for a forced short jump. Its displacement is one signed byte, so
// 127 is the furthest forward reach; 128 must make Finish return false, as the byte would
// otherwise read as -128.
TEST(JitX86Code, AShortForwardJumpReachesNearAndFailsTheFunctionFar) {
    struct SCase {
        int m_nBetween;  ///< bytes between the jump and its label
        bool m_bReaches;
        const char* m_pStart;
    };
    for (const SCase& test : {SCase{3, true, "74 03"}, SCase{127, true, "74 7f"}, SCase{128, false, nullptr}}) {
        CCode code;
        const SLabel skip = code.NewLabel();
        code.JccShort(ECond::E, skip);
        // Each ret is one byte, so the count equals the displacement: 3 gives 74 03.
        for (int i = 0; i < test.m_nBetween; ++i) code.Ret();
        code.Bind(skip);
        ASSERT_EQ(code.Finish(), test.m_bReaches) << test.m_nBetween;
        // The case that fails has no expected bytes, so only the result of Finish is checked for
        // it.
        if (test.m_pStart) {
            // Five characters are the first two bytes with the space between them, the whole jump
            // without the filler.
            EXPECT_EQ(Hex(code).substr(0, 5), test.m_pStart) << test.m_nBetween;
        }
    }
}

// A label that is created but not bound leaves a jump without a target. Finish must report this
// for the short and the long form alike.
TEST(JitX86Code, AJumpToALabelNeverBoundFailsTheFunction) {
    for (const bool bShort : {false, true}) {
        CCode code;
        const SLabel nowhere = code.NewLabel();
        if (bShort)
            code.JccShort(ECond::Ne, nowhere);
        else
            code.Jmp(nowhere);
        EXPECT_FALSE(code.Finish()) << bShort;
    }
}

// Emits 33000 bytes and then checks each instruction at its own offset, so bytes lost or shifted
// while the buffer grows show up. The displacement 0x1000 is too large for one byte, which fixes
// the length at 11: opcode, ModRM, SIB, four displacement bytes and four immediate bytes.
TEST(JitX86Code, LongFunctionsGrowTheBufferAndKeepEveryByte) {
    CCode code;
    for (int i = 0; i < 3000; ++i) code.MovMI32(Mem(EReg::Rsp, 0x1000), i);  // 11 bytes each
    // Stops the test on a wrong size, because the loop below reads at fixed offsets up to 32997.
    ASSERT_EQ(code.Size(), 3000u * 11u);
    int nWrong = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::uint8_t* p = code.Data() + 11 * i;
        // Bytes 7 and 8 are the low half of the little-endian immediate, enough for values below
        // 65536: 2999 is 0x0bb7, stored as b7 0b.
        if (p[0] != 0xC7 || p[1] != 0x84 || (p[7] | (p[8] << 8)) != i) ++nWrong;
    }
    EXPECT_EQ(nWrong, 0);
}
