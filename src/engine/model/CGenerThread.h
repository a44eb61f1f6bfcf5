#pragma once
// CGenerThread: the thread side of a generator, shared by the generator object and
// the slave thread class. A slave thread owns its own generator over its own copy of
// the school year and obeys the master's generator; the master's generator has no
// thread object. Each generator thread keeps its number (0 for the master's
// generator, slave index + 1 for a slave's) in thread-local storage, where the
// per-thread pools of the search look it up.

class CAlgoritmus;
class CSIEkvivalenciaPool;

class CGenerThread {
public:
    virtual ~CGenerThread() = default;
    /// 0 for the master's generator (and every generator outside the slave threads),
    /// slave index + 1 for a slave's.
    virtual int GetGenerThreadNumber() const = 0;
    /// The master's generator this thread obeys; null for the master itself.
    virtual CAlgoritmus* GetMasterAlgoritmus() const = 0;
    /// The partition pool of this thread's generator; null: the year's shared pool. A slave
    /// thread has its own, since partitions build their tables lazily while the search runs.
    virtual CSIEkvivalenciaPool* GetOwnPool() const { return nullptr; }
};

/// The generator thread number of the calling thread (0 until set).
int GetGeneratorThreadNumber();
/// Sets the calling thread's generator thread number.
void SetGeneratorThreadNumber(int nNumber);
