#pragma once
// Remembered values: the values that decision variables held at a write-back, kept with the
// school year so that they pass from one generator to the next. A map per kind of variable
// takes a document object's identity (a 32-bit key) to a value index. The next model build
// reads them back where the document holds no value of its own for the variable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CObject;
class CRok;

/// A hash map from a 32-bit key to a value index. The bucket of a key is the Park-Miller
/// minimal-standard value of the key modulo the table size; entries come from blocks
/// allocated at once.
class CRememberedValueMap {
public:
    explicit CRememberedValueMap(std::size_t nBuckets = 1021);
    CRememberedValueMap(const CRememberedValueMap&) = delete;
    CRememberedValueMap& operator=(const CRememberedValueMap&) = delete;

    /// Stores the value under the key (replacing an earlier one).
    void Set(std::uint32_t nKey, int nValue);
    /// True with the value when the key is held.
    bool Lookup(std::uint32_t nKey, int& nValue) const;
    int GetCount() const { return m_nCount; }

    /// 16807 x (key mod 127773) - 2836 x (key div 127773), plus 2147483647 when negative.
    static std::uint32_t ParkMiller(std::uint32_t nKey);
    /// The identity of a document object as a key.
    static std::uint32_t KeyOf(const CObject* pObject);

private:
    struct SEntry {
        std::uint32_t m_nKey = 0;
        int m_nValue = -1;
        std::uint32_t m_nHash = 0;
        SEntry* m_pNext = nullptr;
    };
    static constexpr std::size_t kBlockEntries = 256;

    std::vector<SEntry*> m_buckets;
    std::vector<std::unique_ptr<SEntry[]>> m_blocks;
    std::size_t m_nFreeInBlock = 0;
    int m_nCount = 0;
};

/// The remembered values of one school year: lesson terms (key: the lesson) and student
/// section choices (key: the course request).
struct SRememberedValues {
    CRememberedValueMap m_terms;
    CRememberedValueMap m_choices;
};

/// The year's remembered values, made on first use and owned by the year.
SRememberedValues& GetRememberedValues(CRok& rok);
