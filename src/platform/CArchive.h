#pragma once
// The binary archive: one Serialize per class reads and writes through it.
// Forms (little-endian, no padding): int32, byte, counted text in the archive's
// code page (1-byte length below 255, else 0xFF + 16-bit below 0xFFFE, else
// 0xFF 0xFFFF + 32-bit; 0xFF 0xFFFE announces UTF-16: the length again in code
// units, then the units; written only for a text the code page cannot hold), the tagged
// 64-bit time and the 32-bit time span. Every short read or damaged form raises
// CArchiveException; nothing is read past the end of the data.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CTime.h"

class CObject;

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        endOfFile,    ///< the data ended inside an item
        badFormat,    ///< an item's form is impossible (length prefix, class name ...)
        badSpan,      ///< a value does not fit its 32-bit form
        wrongMode,    ///< a write on a loading archive or a read on a storing one
        fileError,    ///< the file could not be read or written
        badCodePage,  ///< the archive's code page cannot be converted
    };
    CArchiveException(Cause cause, const std::string& message)
        : std::runtime_error(message), m_cause(cause) {}
    Cause m_cause;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    /// A storing archive that collects its bytes in memory (GetBuffer).
    CArchive();
    /// A loading archive over a copy of the given bytes.
    explicit CArchive(std::vector<std::uint8_t> data);
    /// A file archive. Loading reads the whole file now (fileError when it cannot, or when
    /// the path names no plain file);
    /// storing writes nothing until Close, which replaces the file atomically.
    CArchive(const std::filesystem::path& path, Mode mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    /// Ends the archive. A storing file archive writes its file here (SafeFile::Replace);
    /// failure raises fileError with the reason and leaves any previous file as it was.
    void Close();

    /// The bytes written so far (storing) or the whole data (loading). A storing archive's
    /// buffer is cut to its bytes here, so the first call after a write changes it; further
    /// calls only read (threads may share it then).
    const std::vector<std::uint8_t>& GetBuffer() const {
        if (m_pStoreCur != m_pStoreEnd) TrimStore();
        return m_data;
    }
    /// Room for this many bytes of a store in all, taken at once (no growth step by step).
    void Reserve(std::size_t nBytes);
    /// The bytes read so far (loading) or written so far (storing).
    std::size_t GetPosition() const { return m_mode == load ? m_nPos : StoredBytes(); }
    /// The bytes left to read (none while storing).
    std::size_t GetRemaining() const { return m_mode == load ? m_data.size() - m_nPos : 0; }

    /// Code page of the counted texts (Windows number; 65001 = UTF-8).
    int GetCodePage() const { return m_nCodePage; }
    void SetCodePage(int nCodePage) { m_nCodePage = nCodePage; }

    /// The document being read or written, for records that need its format version.
    CObject* m_pDocument = nullptr;

    // Raw bytes.
    void Write(const void* p, std::size_t n);
    void Read(void* p, std::size_t n);

    // A document is tens of thousands of scalars: each is a fixed-size copy at the store's
    // cursor while the room holds it, and goes through Write (growth, the mode's checks) else.
    CArchive& operator<<(std::int32_t v) { return StoreScalar(v); }
    CArchive& operator<<(std::uint32_t v) { return StoreScalar(v); }
    CArchive& operator<<(std::int16_t v) { return StoreScalar(v); }
    CArchive& operator<<(std::uint16_t v) { return StoreScalar(v); }
    CArchive& operator<<(std::uint8_t v) { return StoreScalar(v); }
    CArchive& operator<<(std::int64_t v) { return StoreScalar(v); }
    CArchive& operator<<(std::uint64_t v) { return StoreScalar(v); }
    CArchive& operator<<(double v) { return StoreScalar(v); }
    CArchive& operator<<(float v) { return StoreScalar(v); }
    CArchive& operator<<(const std::string& s);
    CArchive& operator<<(const char* s) { return *this << std::string(s); }
    CArchive& operator<<(CTime t);
    CArchive& operator<<(CTimeSpan s);
    CArchive& operator<<(bool) = delete;  // say which width: a byte or an int32
    CArchive& operator<<(char) = delete;

    // The same for a read: a fixed-size copy while the data holds it, Read's checks else.
    CArchive& operator>>(std::int32_t& v) { return LoadScalar(v); }
    CArchive& operator>>(std::uint32_t& v) { return LoadScalar(v); }
    CArchive& operator>>(std::int16_t& v) { return LoadScalar(v); }
    CArchive& operator>>(std::uint16_t& v) { return LoadScalar(v); }
    CArchive& operator>>(std::uint8_t& v) { return LoadScalar(v); }
    CArchive& operator>>(std::int64_t& v) { return LoadScalar(v); }
    CArchive& operator>>(std::uint64_t& v) { return LoadScalar(v); }
    CArchive& operator>>(double& v) { return LoadScalar(v); }
    CArchive& operator>>(float& v) { return LoadScalar(v); }
    CArchive& operator>>(std::string& s);
    /// Reads a counted text as operator>> does; pStored (when given) receives the bytes the
    /// archive holds for it, before the code page's decoding (empty for a UTF-16 text).
    CArchive& ReadText(std::string& text, std::string* pStored);
    CArchive& operator>>(CTime& t);
    CArchive& operator>>(CTimeSpan& s);
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(char&) = delete;

    /// Both directions in one call: writes the value when storing, reads it when loading.
    template <class T>
    void Exchange(T& value) {
        if (IsStoring())
            *this << static_cast<const T&>(value);
        else
            *this >> value;
    }
    /// A flag kept as one byte (non-zero reads as true).
    void ExchangeByteFlag(bool& flag);

    /// An int kept as int32: written when storing, read when loading.
    void ExchangeInt(int& value);
    /// Reads one int32.
    int ReadInt();
    /// Writes an int as int32.
    void WriteInt(int value);
    /// Reads the int32 count of the items that follow, each at least nItemBytes long. A
    /// negative count is a damaged file (badFormat), one the bytes left cannot hold a file that
    /// ends early (endOfFile), both with "Bad count of <items> in <record>" (record as "a
    /// teacher", "the year" ...).
    int ReadCount(const char* pszRecord, const char* pszItems, std::size_t nItemBytes = 4);

    /// Raises CArchiveException(badFormat) with the text; for readers that find an impossible value.
    [[noreturn]] static void ThrowBadFormat(const std::string& what);

private:
    void RequireLoading() const;
    void RequireStoring() const;
    std::uint32_t ReadTextLength(bool& bUtf16);
    void WriteTextLength(std::size_t n);

    template <class T>
    [[gnu::always_inline]] CArchive& StoreScalar(T v) {
        if (static_cast<std::size_t>(m_pStoreEnd - m_pStoreCur) >= sizeof v) [[likely]] {
            std::memcpy(m_pStoreCur, &v, sizeof v);
            m_pStoreCur += sizeof v;
        } else {
            Write(&v, sizeof v);
        }
        return *this;
    }
    template <class T>
    [[gnu::always_inline]] CArchive& LoadScalar(T& v) {
        if (m_mode == load && sizeof v <= m_data.size() - m_nPos) [[likely]] {
            std::memcpy(&v, m_data.data() + m_nPos, sizeof v);
            m_nPos += sizeof v;
        } else {
            Read(&v, sizeof v);
        }
        return *this;
    }
    /// Room for n more bytes at the store's cursor (the capacity by doublings, the room by steps).
    void MakeStoreRoom(std::size_t n);
    /// Sets the buffer's size to the bytes stored (the room beyond them goes; the capacity stays).
    void TrimStore() const;
    std::size_t StoredBytes() const {
        return m_pStoreCur ? static_cast<std::size_t>(m_pStoreCur - m_data.data()) : m_data.size();
    }

    Mode m_mode;
    /// Loading: the data. Storing: the bytes written, then (while m_pStoreCur is set) the room
    /// for more up to m_pStoreEnd; TrimStore cuts the room off before the buffer is shown.
    mutable std::vector<std::uint8_t> m_data;
    std::size_t m_nPos = 0;
    /// Storing only (else both null, and null again once closed): the next byte to write and
    /// the end of the room within m_data.
    std::uint8_t* m_pStoreCur = nullptr;
    mutable std::uint8_t* m_pStoreEnd = nullptr;
    std::filesystem::path m_path;
    bool m_bClosed = false;
    int m_nCodePage;
    /// The code page a text was last converted to without an error (none yet: empty): an
    /// ASCII text goes out as it is then, as the conversion would give it.
    std::optional<int> m_nCheckedCodePage;
};
