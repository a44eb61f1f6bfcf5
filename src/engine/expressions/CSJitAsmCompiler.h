#pragma once
// CSJitAsmCompiler: the run-time code generator of change steps on x86-64 (System V),
// built on AsmJit when the build found it. One instance serves the whole process: its
// code memory is shared by every generator and thread and is never writable and
// executable at once (each block is mapped twice, once for writing and once for running).
// Where AsmJit is missing or the processor is another, GetProcessJitCompiler gives null
// and every node stays interpreted.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/expressions/CAlgoritmusBase.h"

class CSJitEmitter;

class CSJitAsmCompiler : public CSJitCompiler {
public:
    CSJitAsmCompiler();
    ~CSJitAsmCompiler() override;
    CSJitAsmCompiler(const CSJitAsmCompiler&) = delete;
    CSJitAsmCompiler& operator=(const CSJitAsmCompiler&) = delete;

    /// Emits the node's change step (CSInteger::EmitJitChangeBody) into one function, then
    /// compiles the called listeners that have no code of their own. Null when the code
    /// cannot be made (no code memory).
    /// The node's generator decides the way: "jit" 2 assembles directly (CompileDirect), else
    /// through AsmJit's function compiler with its register allocation.
    SJitChangeFn Compile(CSInteger& node) override;
    /// The area's placement test (CPlocha::MaxCheckResult) for one variable as one function.
    SJitPlacementFn CompilePlacementTest(CPlocha& plocha, CParameterBase& variable, bool bDirect = false) override;
    /// A value test (a variable's penalty) whose code the body emits, as one function.
    SJitValueTestFn CompileValueTest(CScriptObject& root, const void* pAnchor, CSJitValueTestBody& body,
                                     bool bDirect = false) override;
    /// The walk is recorded here and the code made from the record on the compiling thread
    /// ("jit" 2 only; "jitworker" 1 where a core is free for it, 2 always).
    EWorkerCompile CompileOnWorker(CSInteger& node) override;
    EWorkerCompile CompileValueTestOnWorker(CScriptObject& root, const void* pAnchor, CSJitValueTestBody& body,
                                            CAlgoritmusBase& alg, SJitValueTestFn* pSlot, bool* pPending) override;
    void Release(SJitChangeFn pCode) override;
    std::size_t GetAllocatedSize() const override;

    /// Functions made so far by this compiler (for tests and benchmarks).
    long GetCompiledCount() const;
    /// Wall time the generators' threads spent making them (microseconds, every such thread's
    /// summed; for benchmarks): the compiles on their own and, of those on the compiling
    /// thread, the walk and its record.
    std::int64_t GetCompileMicros() const;
    /// Wall time the compiling thread spent making code from the records (microseconds).
    std::int64_t GetWorkerCompileMicros() const;
    /// Waits until the compiling thread has no job queued or in hand (at most nTimeoutMs);
    /// false when it is still busy then (tests and benchmarks).
    bool WaitUntilWorkerIdle(int nTimeoutMs) const;
    /// The bytes of the node's change step as the direct assembler writes them during the walk
    /// (bRecorded false) or from the walk's record (true), the node's contents cleared after
    /// (for tests: the two must be equal).
    std::vector<std::uint8_t> AssembleChangeStepForTest(CSInteger& node, bool bRecorded);
    /// True when code memory can be had here (false without AsmJit or on another processor).
    bool IsUsable() const;

private:
    /// The change step assembled without register allocation: every variable in a stack slot
    /// (a tenth of the compiler's cost to make, longer code).
    SJitChangeFn CompileDirect(CSInteger& node);
    /// Compiles the called listeners that the root's code requested.
    void CompilePending(CSInteger& node, const CSJitEmitter& emitter);

    struct SImpl;
    SImpl* m_pImpl;
};

/// The process's compiler, or null where compiled code is not available (no AsmJit, not
/// x86-64, or code memory that cannot be mapped twice).
CSJitCompiler* GetProcessJitCompiler();
/// For a process forked from one that compiles: the code memory is mapped shared (twice), so
/// parent and child would hand out the same free blocks. The child takes a compiler of its own
/// here (new code memory; the parent's code stays callable, and the parent never frees it while
/// the child runs) and uses it from then on. Null where GetProcessJitCompiler is null.
CSJitCompiler* RenewProcessJitCompilerAfterFork();
