#include "platform/CArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/FileUtil.h"
#include "platform/SafeFile.h"

static_assert(std::endian::native == std::endian::little, "the archive writes little-endian memory images");

using enum CArchiveException::Cause;

namespace {
constexpr std::uint32_t kTimeTag = 0x8000000A;
constexpr std::size_t kStoreRoomStep = 64 * 1024;
}

CArchive::CArchive() : m_mode(store), m_nCodePage(GetAnsiCodePage()) {}

CArchive::CArchive(std::vector<std::uint8_t> data)
    : m_mode(load), m_data(std::move(data)), m_nCodePage(GetAnsiCodePage()) {}

CArchive::CArchive(const std::filesystem::path& path, Mode mode)
    : m_mode(mode), m_path(path), m_nCodePage(GetAnsiCodePage()) {
    if (mode == load) {
        bool ok = false;
        const std::string bytes = ReadFileToString(path, &ok);  // plain files only
        if (!ok) throw CArchiveException(fileError, "Cannot read " + path.string());
        m_data.assign(bytes.begin(), bytes.end());
    }
}

CArchive::~CArchive() = default;

void CArchive::Close() {
    if (m_bClosed) return;
    m_bClosed = true;
    TrimStore();
    m_pStoreCur = m_pStoreEnd = nullptr;
    if (m_mode != store || m_path.empty()) return;

    // A fresh temporary file beside the target, flushed and renamed over it: the old
    // file stays intact until the new one is complete.
    std::string reason;
    if (!SafeFile::Replace(m_path, m_data, reason))
        throw CArchiveException(fileError, "Cannot write " + m_path.string() + ": " + reason);
}

void CArchive::RequireLoading() const {
    if (m_mode != load) throw CArchiveException(wrongMode, "Read from an archive that is storing");
}

void CArchive::RequireStoring() const {
    if (m_mode != store) throw CArchiveException(wrongMode, "Write to an archive that is loading");
    if (m_bClosed) throw CArchiveException(wrongMode, "Write to a closed archive");
}

void CArchive::ThrowBadFormat(const std::string& what) {
    throw CArchiveException(badFormat, what);
}

void CArchive::Write(const void* p, std::size_t n) {
    RequireStoring();
    if (n > static_cast<std::size_t>(m_pStoreEnd - m_pStoreCur)) MakeStoreRoom(n);
    if (n) std::memcpy(m_pStoreCur, p, n);
    m_pStoreCur += n;
}

void CArchive::MakeStoreRoom(std::size_t n) {
    const std::size_t nUsed = StoredBytes();
    if (n > m_data.max_size() - nUsed) throw std::length_error("Archive too large");
    const std::size_t nNeed = nUsed + n;
    // The capacity grows by doublings (or to what Reserve asked), the room within it by steps of
    // 64 KiB: the room is zeroed when taken, and a step touches few pages the bytes will not.
    if (nNeed > m_data.capacity()) m_data.reserve(std::max({nNeed, 2 * m_data.capacity(), std::size_t{256}}));
    m_data.resize(std::min(m_data.capacity(), std::max(nNeed, nUsed + kStoreRoomStep)));
    m_pStoreCur = m_data.data() + nUsed;
    m_pStoreEnd = m_data.data() + m_data.size();
}

void CArchive::TrimStore() const {
    if (!m_pStoreCur) return;
    m_data.resize(static_cast<std::size_t>(m_pStoreCur - m_data.data()));
    m_pStoreEnd = m_pStoreCur;
}

void CArchive::Reserve(std::size_t nBytes) {
    if (m_mode != store || m_bClosed) {
        m_data.reserve(nBytes);
        return;
    }
    // Capacity only: the room is taken from it step by step as the bytes come.
    const std::size_t nUsed = StoredBytes();
    if (nBytes <= m_data.capacity()) return;
    m_data.reserve(nBytes);
    if (m_pStoreCur) {
        m_pStoreCur = m_data.data() + nUsed;
        m_pStoreEnd = m_data.data() + m_data.size();
    }
}

void CArchive::Read(void* p, std::size_t n) {
    RequireLoading();
    if (n > GetRemaining())
        throw CArchiveException(endOfFile, "Unexpected end of archive");
    if (n) std::memcpy(p, m_data.data() + m_nPos, n);
    m_nPos += n;
}


void CArchive::ExchangeByteFlag(bool& flag) {
    if (IsStoring()) {
        *this << static_cast<std::uint8_t>(flag ? 1 : 0);
    } else {
        std::uint8_t b = 0;
        *this >> b;
        flag = b != 0;
    }
}

void CArchive::ExchangeInt(int& value) {
    std::int32_t v = value;
    Exchange(v);
    value = v;
}

int CArchive::ReadInt() {
    std::int32_t v = 0;
    *this >> v;
    return v;
}

void CArchive::WriteInt(int value) { *this << static_cast<std::int32_t>(value); }

int CArchive::ReadCount(const char* pszRecord, const char* pszItems, std::size_t nItemBytes) {
    const int n = ReadInt();
    // The message is made only for a count that fails (a file reads thousands of counts).
    const auto what = [&] { return std::string("Bad count of ") + pszItems + " in " + pszRecord; };
    if (n < 0) ThrowBadFormat(what());
    // More items than bytes left: the data ends before them, as in a file cut short.
    if (static_cast<std::size_t>(n) > GetRemaining() / std::max<std::size_t>(nItemBytes, 1))
        throw CArchiveException(CArchiveException::endOfFile, what());
    return n;
}

void CArchive::WriteTextLength(std::size_t n) {
    if (n < 0xFF) {
        *this << static_cast<std::uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(n);
    } else {
        if (n >= 0xFFFFFFFFu) throw CArchiveException(badSpan, "Text too long for the archive");
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(n);
    }
}

std::uint32_t CArchive::ReadTextLength(bool& bUtf16) {
    std::uint8_t b = 0;
    *this >> b;
    if (b < 0xFF) return b;
    std::uint16_t w = 0;
    *this >> w;
    if (w == 0xFFFE) {
        if (bUtf16) ThrowBadFormat("Repeated UTF-16 mark in a text length");
        bUtf16 = true;
        return ReadTextLength(bUtf16);
    }
    if (w < 0xFFFF) return w;
    std::uint32_t d = 0;
    *this >> d;
    if (d == 0xFFFFFFFFu) ThrowBadFormat("Text length beyond 32 bits");
    return d;
}

CArchive& CArchive::operator<<(const std::string& s) {
    // A document saves tens of thousands of texts, nearly all ASCII, which every code page
    // keeps as they are: once the page is known to convert, they skip the conversion's copy,
    // and a short one that the room holds goes there with its 1-byte length at once (room
    // exists only while storing).
    const bool bAscii = m_nCodePage == m_nCheckedCodePage &&
                        std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (bAscii && s.size() < 0xFF && s.size() < static_cast<std::size_t>(m_pStoreEnd - m_pStoreCur)) {
        *m_pStoreCur++ = static_cast<std::uint8_t>(s.size());
        if (!s.empty()) std::memcpy(m_pStoreCur, s.data(), s.size());
        m_pStoreCur += s.size();
        return *this;
    }
    RequireStoring();
    if (bAscii) {
        WriteTextLength(s.size());
        Write(s.data(), s.size());
        return *this;
    }
    std::string bytes;
    bool bLost = false;
    try {
        bytes = Utf8ToCodePage(s, m_nCodePage, &bLost);
    } catch (const CCodePageError& e) {
        throw CArchiveException(badCodePage, e.what());
    }
    m_nCheckedCodePage = m_nCodePage;
    if (bLost) {
        // The code page lacks some letter: the text goes in the UTF-16 form every reader of
        // the archive accepts, so nothing becomes '?'. Stray bytes count as Latin-1 here too.
        const std::u16string units = Utf8ToUtf16(Utf8ToCodePage(s, 65001));
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFE);
        WriteTextLength(units.size());
        for (const char16_t u : units) *this << static_cast<std::uint16_t>(u);
        return *this;
    }
    WriteTextLength(bytes.size());
    Write(bytes.data(), bytes.size());
    return *this;
}

CArchive& CArchive::operator>>(std::string& s) { return ReadText(s, nullptr); }

CArchive& CArchive::ReadText(std::string& s, std::string* pStored) {
    RequireLoading();
    if (pStored) pStored->clear();
    bool bUtf16 = false;
    const std::uint32_t n = ReadTextLength(bUtf16);
    const std::uint64_t nBytes = bUtf16 ? std::uint64_t{n} * 2 : n;
    if (nBytes > GetRemaining()) throw CArchiveException(endOfFile, "Unexpected end of archive in a text");
    const std::uint8_t* p = m_data.data() + m_nPos;
    m_nPos += static_cast<std::size_t>(nBytes);
    try {
        if (bUtf16) {
            std::u16string units(n, u'\0');
            for (std::uint32_t i = 0; i < n; ++i)
                units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
            s = Utf16ToUtf8(units);
        } else {
            const std::string_view bytes(reinterpret_cast<const char*>(p), n);
            if (pStored) pStored->assign(bytes);
            s = CodePageToUtf8(bytes, m_nCodePage);
        }
    } catch (const CCodePageError& e) {
        throw CArchiveException(badCodePage, e.what());
    }
    return *this;
}

CArchive& CArchive::operator<<(CTime t) {
    return *this << kTimeTag << static_cast<std::int64_t>(t.GetTime());
}

CArchive& CArchive::operator>>(CTime& t) {
    std::uint32_t first = 0;
    *this >> first;
    if (first == kTimeTag) {
        std::int64_t v = 0;
        *this >> v;
        t = CTime(v);
    } else {
        t = CTime(static_cast<std::int32_t>(first));  // old form: the time itself, sign-extended
    }
    return *this;
}

CArchive& CArchive::operator<<(CTimeSpan s) {
    const std::int64_t v = s.GetTotalSeconds();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw CArchiveException(badSpan, "Time span outside the 32-bit range");
    return *this << static_cast<std::int32_t>(v);
}

CArchive& CArchive::operator>>(CTimeSpan& s) {
    std::int32_t v = 0;
    *this >> v;
    s = CTimeSpan(v);
    return *this;
}
