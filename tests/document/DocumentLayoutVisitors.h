#pragma once
// The two visitors of the file layout: the walker, which reads a saved file field by
// field by the layout (with its own reading of the primitive forms), and the
// fixture writer, which writes a small file of any format version from the same layout.

#include <cstring>
#include <memory>
#include <stdexcept>

#include "DocumentLayout.h"
#include "platform/CArchive.h"
#include "platform/CTime.h"

namespace doclayout {

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a file by the layout; any field that does not fit raises LayoutError naming where.
class LayoutWalker : public LayoutVisitor {
public:
    explicit LayoutWalker(const std::vector<std::uint8_t>& bytes)
        : LayoutVisitor(PeekVersion(bytes)), m_bytes(bytes) {}

    std::size_t Position() const { return m_nPos; }
    std::size_t Remaining() const { return m_bytes.size() - m_nPos; }
    /// How many records of a kind the walk met (by the name of their list).
    std::map<std::string, int> m_counts;

    std::int32_t I32(const char* pszWhat, std::int32_t = 0) override {
        std::int32_t v = 0;
        Take(pszWhat, &v, 4);
        return v;
    }
    int U8(const char* pszWhat, int = 0) override {
        std::uint8_t v = 0;
        Take(pszWhat, &v, 1);
        return v;
    }
    std::int64_t I64(const char* pszWhat, std::int64_t = 0) override {
        std::int64_t v = 0;
        Take(pszWhat, &v, 8);
        return v;
    }
    double F64(const char* pszWhat, double = 0.0) override {
        double v = 0;
        Take(pszWhat, &v, 8);
        return v;
    }
    std::string Text(const char* pszWhat, const std::string& = {}) override {
        bool bUtf16 = false;
        std::uint64_t n = TextLength(pszWhat, bUtf16);
        if (bUtf16) n *= 2;
        if (n > Remaining()) Fail(pszWhat, "a text longer than the file");
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_nPos), static_cast<std::size_t>(n));
        m_nPos += static_cast<std::size_t>(n);
        return s;
    }
    void Time(const char* pszWhat) override {
        const std::uint32_t tag = static_cast<std::uint32_t>(I32(pszWhat));
        if (tag == 0x8000000Au) I64(pszWhat);
    }
    void Span(const char* pszWhat) override { I32(pszWhat); }
    void Bytes(const char* pszWhat, int n) override {
        if (n < 0 || static_cast<std::size_t>(n) > Remaining()) Fail(pszWhat, "bytes beyond the file");
        m_nPos += static_cast<std::size_t>(n);
    }
    std::int32_t Count(const char* pszWhat, std::int32_t, int nMinBytes) override {
        const std::int32_t n = I32(pszWhat);
        if (n < 0 || static_cast<std::size_t>(n) * static_cast<std::size_t>(nMinBytes) > Remaining())
            Fail(pszWhat, "a count of " + std::to_string(n) + " that the rest of the file cannot hold");
        return n;
    }
    void BeginSized(const char* pszWhat) override {
        const std::int32_t n = I32(pszWhat);
        if (n < 0 || static_cast<std::size_t>(n) > Remaining()) Fail(pszWhat, "a length beyond the file");
        m_sizedEnds.push_back(m_nPos + static_cast<std::size_t>(n));
    }
    void EndSized(const char* pszWhat) override {
        if (m_nPos != m_sizedEnds.back())
            Fail(pszWhat,
                 "the content ends at another byte than its length says (" + std::to_string(m_sizedEnds.back()) + ")");
        m_sizedEnds.pop_back();
    }
    void Enter(const std::string& what) override {
        LayoutVisitor::Enter(what);
        ++m_counts[what];
        m_open.emplace_back(what, m_nPos);
    }
    void Leave() override {
        m_ranges[m_open.back().first].emplace_back(m_open.back().second, m_nPos);
        m_open.pop_back();
        LayoutVisitor::Leave();
    }
    /// Where each named part of the file lies: [first byte, end) of every occurrence.
    std::map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> m_ranges;

    [[noreturn]] void Fail(const char* pszWhat, const std::string& why) const {
        throw LayoutError("at byte " + std::to_string(m_nPos) + " of " + std::to_string(m_bytes.size()) + " in " +
                          Path() + " (" + pszWhat + "): " + why);
    }

private:
    static int PeekVersion(const std::vector<std::uint8_t>& bytes) {
        std::int32_t v = 0;
        if (bytes.size() >= 4) std::memcpy(&v, bytes.data(), 4);
        return v;
    }
    void Take(const char* pszWhat, void* p, std::size_t n) {
        if (n > Remaining()) Fail(pszWhat, "the file ends inside the field");
        std::memcpy(p, m_bytes.data() + m_nPos, n);
        m_nPos += n;
    }
    /// The counted text's length: below 255 in one byte, else 0xFF and 16 bits below 0xFFFE,
    /// else 0xFF 0xFFFF and 32 bits; 0xFF 0xFFFE announces UTF-16 and a length again.
    std::uint64_t TextLength(const char* pszWhat, bool& bUtf16) {
        const int b = U8(pszWhat);
        if (b < 0xFF) return static_cast<std::uint64_t>(b);
        std::uint16_t w = 0;
        Take(pszWhat, &w, 2);
        if (w == 0xFFFE) {
            if (bUtf16) Fail(pszWhat, "a second UTF-16 mark");
            bUtf16 = true;
            return TextLength(pszWhat, bUtf16);
        }
        if (w < 0xFFFF) return w;
        std::uint32_t d = 0;
        Take(pszWhat, &d, 4);
        return d;
    }

    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_nPos = 0;
    std::vector<std::pair<std::string, std::size_t>> m_open;
    std::vector<std::size_t> m_sizedEnds;
};

/// Writes a file of the visitor's version with the values the layout gives the fixture.
class LayoutFixtureWriter : public LayoutVisitor {
public:
    explicit LayoutFixtureWriter(int nVersion) : LayoutVisitor(nVersion) {}
    const std::vector<std::uint8_t>& GetBytes() const { return m_ar.GetBuffer(); }
    void BeginSized(const char*) override { m_sized.push_back(std::make_unique<CArchive>()); }
    void EndSized(const char*) override {
        const std::unique_ptr<CArchive> inner = std::move(m_sized.back());
        m_sized.pop_back();
        const std::vector<std::uint8_t>& bytes = inner->GetBuffer();
        Ar() << static_cast<std::int32_t>(bytes.size());
        Ar().Write(bytes.data(), bytes.size());
    }
    bool IsWriter() const override { return true; }

    std::int32_t I32(const char*, std::int32_t n = 0) override {
        Ar() << n;
        return n;
    }
    int U8(const char*, int n = 0) override {
        Ar() << static_cast<std::uint8_t>(n);
        return n;
    }
    std::int64_t I64(const char*, std::int64_t n = 0) override {
        Ar() << n;
        return n;
    }
    double F64(const char*, double d = 0.0) override {
        Ar() << d;
        return d;
    }
    std::string Text(const char*, const std::string& s = {}) override {
        Ar() << s;
        return s;
    }
    void Time(const char*) override { Ar() << CTime(1000000000); }
    void Span(const char*) override { Ar() << CTimeSpan(60); }
    void Bytes(const char*, int n) override {
        for (int i = 0; i < n; ++i) Ar() << std::uint8_t{0};
    }
    std::int32_t Count(const char*, std::int32_t n, int) override {
        Ar() << n;
        return n;
    }

private:
    CArchive& Ar() { return m_sized.empty() ? m_ar : *m_sized.back(); }
    CArchive m_ar;
    std::vector<std::unique_ptr<CArchive>> m_sized;
};

}  // namespace doclayout
