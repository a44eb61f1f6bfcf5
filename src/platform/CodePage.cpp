/*
 * Converts text between code pages and UTF-8 through iconv, and between UTF-16 and UTF-8 by its
 * own bit arithmetic. Both code page directions first look up the page's iconv name, which throws
 * for an unknown page, then return pure ASCII unchanged, and otherwise borrow a descriptor from a
 * pool shared by all threads. Malformed input does not stop a conversion: it is replaced or read
 * as Latin-1, depending on the function. The ANSI page number is merely stored here; the
 * converters take their page as an argument.
 */
#include "platform/CodePage.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <string>
#include <vector>

namespace {
std::atomic<int> g_nAnsiCodePage{1252};

/// A conversion between two pages. The descriptors are opened once and kept (a save or a read
/// converts thousands of texts, and an open costs more than a text): each use takes one from
/// the pool, reset to its first state, and gives it back, so threads never share one.
struct Iconv {
    struct Kept {
        std::string to, from;
        iconv_t cd;
    };
    static std::mutex& PoolMutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Kept>& Pool() {
        // Allocated and not deleted, so no static destructor can take the pool away from a late
        // conversion.
        static std::vector<Kept>* p = new std::vector<Kept>;  // left to the process's end
        return *p;
    }

    std::string to, from;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    Iconv(const char* pTo, const char* pFrom) : to(pTo), from(pFrom) {
        {
            const std::lock_guard<std::mutex> lock(PoolMutex());
            std::vector<Kept>& pool = Pool();
            // Searched from the back, so the descriptor returned last is reused first. Erasing its
            // record makes this object the sole holder.
            for (std::size_t i = pool.size(); i-- > 0;)
                if (pool[i].to == to && pool[i].from == from) {
                    cd = pool[i].cd;
                    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            // A call with null buffers puts the descriptor back in its initial state; the previous
            // user may have stopped in the middle of a character.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            return;
        }
        cd = iconv_open(pTo, pFrom);
        // Throwing from the constructor means the destructor does not run, so the invalid
        // descriptor never reaches the pool.
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw CCodePageError("Code page conversion " + from + " -> " + to + " is not available");
    }
    ~Iconv() {
        // Locking or growing the pool can throw, which must not leave a destructor; the descriptor
        // is then closed below instead of kept.
        try {
            const std::lock_guard<std::mutex> lock(PoolMutex());
            // Limits the idle descriptors to 64, not those in use.
            if (Pool().size() < 64) {
                Pool().push_back({std::move(to), std::move(from), cd});
                return;
            }
        } catch (...) {
        }
        iconv_close(cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    /// Converts one piece; false when iconv stopped at an input byte it cannot take.
    bool Convert(const char*& in, std::size_t& inLeft, std::string& out) {
        // The output passes through this buffer piece by piece. When the result is false, in and
        // inLeft stand at the byte that stopped iconv, which lets the caller skip it, and the text
        // converted so far stays in out.
        char buf[1024];
        while (inLeft > 0) {
            char* o = buf;
            std::size_t oLeft = sizeof buf;
            auto* i = const_cast<char*>(in);
            const std::size_t r = iconv(cd, &i, &inLeft, &o, &oLeft);
            // Saved at once, because append may allocate and change errno.
            const int err = errno;
            out.append(buf, static_cast<std::size_t>(o - buf));
            in = i;
            if (r == static_cast<std::size_t>(-1)) {
                // The buffer was merely full: its contents are already in out, so go on with it
                // empty.
                if (err == E2BIG) continue;
                return false;
            }
        }
        return true;
    }
};

}  // namespace

/// Length of the UTF-8 sequence starting at s[0], or 0 when it is not valid.
std::size_t Utf8SequenceLength(std::string_view s) {
    // Well-formed sequences only: no overlong forms, surrogates or values above U+10FFFF.
    const auto c = static_cast<unsigned char>(s[0]);
    // Needs a non-empty s. C0 and C1 could only begin overlong forms and F5 upward would pass
    // U+10FFFF, so they yield 0, as does a continuation byte in first place.
    std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >> 4) == 14 ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
    if (n > 1) {
        const auto c1 = static_cast<unsigned char>(s[1]);
        // The second byte decides the remaining cases: E0 80..9F and F0 80..8F are overlong, ED
        // A0..BF are surrogates, and F4 90 upward lies above U+10FFFF.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 > 0x8F))
            return 0;
    }
    return n;
}

// The first byte carries the length and the top bits, each further byte six more bits: U+20AC
// becomes E2 82 AC. The value is not checked, so callers must keep out surrogates and anything
// above U+10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

/// The iconv name of the code page, or null for one the program does not know. A literal:
/// every text of a file is converted through here, most of them plain ASCII.
const char* FindCodePageName(int nCodePage) {
    switch (nCodePage) {
        case 65001: return "UTF-8";
        case 874: return "CP874";
        case 932: return "CP932";
        case 936: return "CP936";
        case 949: return "CP949";
        case 950: return "CP950";
        case 1250: return "CP1250";
        case 1251: return "CP1251";
        case 1252: return "CP1252";
        case 1253: return "CP1253";
        case 1254: return "CP1254";
        case 1255: return "CP1255";
        case 1256: return "CP1256";
        case 1257: return "CP1257";
        case 1258: return "CP1258";
        case 28591: return "ISO-8859-1";
        case 28592: return "ISO-8859-2";
        default: return nullptr;
    }
}

const char* RequireCodePageName(int nCodePage) {
    const char* pName = FindCodePageName(nCodePage);
    if (!pName) throw CCodePageError("Unknown code page " + std::to_string(nCodePage));
    return pName;
}

}  // namespace

std::string CodePageName(int nCodePage) { return RequireCodePageName(nCodePage); }

std::string CodePageToUtf8(std::string_view bytes, int nCodePage) {
    // Looked up before the ASCII shortcut, so an unknown page throws even for plain ASCII text.
    const char* name = RequireCodePageName(nCodePage);
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // An empty text also ends here, without touching the pool.
    if (ascii) return std::string(bytes);
    Iconv cv("UTF-8", name);
    std::string out;
    out.reserve(bytes.size() * 2);
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    // Each failure costs exactly one input byte, so the loop must end. With page 65001, the bytes
    // 41 C3 give "A", then U+FFFD for the cut character.
    while (!cv.Convert(in, left, out)) {
        // A byte the page does not define (or a cut multi-byte character): keep a replacement.
        out += "\xEF\xBF\xBD";
        ++in;
        --left;
        iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// pLost may be null. It is set to true on a loss but never to false, so the caller initialises it
// and can collect losses over several calls.
std::string Utf8ToCodePage(std::string_view text, int nCodePage, bool* pLost) {
    const char* name = RequireCodePageName(nCodePage);
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(text);
    // No iconv is needed, as the target is UTF-8 itself; a lone E9 becomes C3 A9, and pLost stays
    // untouched.
    if (nCodePage == 65001) {
        // Keep valid UTF-8, take stray bytes as Latin-1.
        std::string out;
        out.reserve(text.size());
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t n = Utf8SequenceLength(text.substr(pos));
            if (n == 0) {
                AppendUtf8(out, static_cast<unsigned char>(text[pos]));
                ++pos;
            } else {
                out.append(text.substr(pos, n));
                pos += n;
            }
        }
        return out;
    }
    Iconv cv(name, "UTF-8");
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Convert one character at a time so a character the page lacks becomes '?'.
        std::size_t n = Utf8SequenceLength(text.substr(pos));
        std::string piece;
        if (n == 0) {
            AppendUtf8(piece, static_cast<unsigned char>(text[pos]));  // stray byte: take it as Latin-1
            n = 1;
        } else {
            piece.assign(text.substr(pos, n));
        }
        const char* in = piece.data();
        std::size_t left = piece.size();
        std::string converted;
        if (cv.Convert(in, left, converted)) {
            out += converted;
        } else {
            out += '?';
            if (pLost) *pLost = true;
            // The failed call may have left the descriptor between states, which would spoil the
            // next character.
            iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
        }
        // Counts bytes of the input, not of piece: a stray byte advances by 1 though its piece has
        // two bytes.
        pos += n;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one forms one character: D83D DE00 gives 10000 + F400
        // + 200 = U+1F600. A surrogate without its partner becomes U+FFFD below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t n = Utf8SequenceLength(text.substr(pos));
        char32_t c;
        if (n == 0) {
            // Advances one byte at a time, so a cut E2 82 at the end yields two replacements.
            c = 0xFFFD;
            pos += 1;
        } else {
            const auto* s = reinterpret_cast<const unsigned char*>(text.data() + pos);
            // The masks strip the length marks; Utf8SequenceLength has already checked that all n
            // bytes are present.
            c = n == 1 ? s[0]
                : n == 2 ? ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu)
                : n == 3 ? ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu)
                         : ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
            pos += n;
        }
        if (c >= 0x10000) {
            // Leaves 20 bits, ten for each surrogate: U+1F600 becomes F600, then D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Relaxed order is enough, since the number guards no other data.
int GetAnsiCodePage() { return g_nAnsiCodePage.load(std::memory_order_relaxed); }
void SetAnsiCodePage(int nCodePage) { g_nAnsiCodePage.store(nCodePage, std::memory_order_relaxed); }
