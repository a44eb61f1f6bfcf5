/*
 * Places picture files on the screen and on paper without decoding them here. The size is read
 * from the file's header bytes, PlacePicture turns it into a target rectangle, and
 * DrawPictureFileInto stretches the picture over that rectangle. Draw can keep the last size
 * between calls, while Print reads it each time; for a metafile both draw a framed note instead.
 * The free functions for whole paths run through one shared CBmpObject and set its file name
 * before each call.
 */
#include "ui/CBmpObject.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/CDC.h"
#include "platform/Translate.h"
#include "ui/SkinImage.h"

namespace {

// Returns at most nBytes: fewer for a shorter file, none if it cannot be opened. Callers must
// check the size before they index into the result.
std::vector<unsigned char> BmpObjectReadHead(const std::string& path, std::size_t nBytes) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> data(nBytes);
    if (!file) return {};
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(nBytes));
    data.resize(static_cast<std::size_t>(file.gcount()));
    return data;
}

// Highest byte first, as PNG stores numbers: 00 00 01 40 gives 320. The caller must make sure that
// i + 3 lies inside the data; the little-endian readers below have the same kind of precondition.
std::uint32_t BmpObjectBig32(const std::vector<unsigned char>& d, std::size_t i) {
    return (std::uint32_t(d[i]) << 24) | (std::uint32_t(d[i + 1]) << 16) | (std::uint32_t(d[i + 2]) << 8) | d[i + 3];
}

std::uint32_t BmpObjectLittle32(const std::vector<unsigned char>& d, std::size_t i) {
    return (std::uint32_t(d[i + 3]) << 24) | (std::uint32_t(d[i + 2]) << 16) | (std::uint32_t(d[i + 1]) << 8) | d[i];
}

std::uint16_t BmpObjectLittle16(const std::vector<unsigned char>& d, std::size_t i) {
    return static_cast<std::uint16_t>(d[i] | (d[i + 1] << 8));
}

std::optional<CSize> BmpObjectJpegSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file, because the frame header with the size may come after long metadata
    // segments.
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Skips the two-byte start marker FF D8, which ReadPictureSize has already checked.
    std::size_t i = 2;
    while (i + 9 < d.size()) {
        if (d[i] != 0xFF) return std::nullopt;
        const unsigned char marker = d[i + 1];
        const std::size_t nLength = (std::size_t(d[i + 2]) << 8) | d[i + 3];
        // C0 to CF are the frame headers, except C4, C8 and CC, which mark other segments. In a
        // frame header the height stands at offset 5 and the width at 7, both highest byte first;
        // the loop condition keeps offset 8 inside the data.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return CSize((d[i + 7] << 8) | d[i + 8], (d[i + 5] << 8) | d[i + 6]);
        // The length counts its own two bytes, so a smaller value cannot be right and ends the
        // search.
        if (nLength < 2) return std::nullopt;
        // Adds the two marker bytes, which the length leaves out: a segment at 2 with length 16 is
        // followed by one at 20.
        i += 2 + nLength;
    }
    return std::nullopt;
}

bool BmpObjectIsMetafile(const std::string& path) {
    std::string lower = path;
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(".wmf") != std::string::npos;
}

/// A metafile cannot be drawn here: a framed placeholder with a note stands in its place.
void BmpObjectDrawMetafilePlaceholder(CDC& dc, const CRect& rect) {
    dc.FillSolidRect(rect, RGB(245, 245, 245));
    const COLORREF crFrame = RGB(160, 160, 160);
    // The frame is four strips one pixel thick. Right and bottom lie just outside the rectangle,
    // hence the - 1 on those sides.
    dc.FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), crFrame);
    dc.FillSolidRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), crFrame);
    dc.FillSolidRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), crFrame);
    dc.FillSolidRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), crFrame);
    CRect text = rect;
    text.DeflateRect(4, 4);
    dc.SetTextColor(RGB(96, 96, 96));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(TranslateText("#4393"), text, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
}

// One object serves all the free drawing functions, and each call overwrites its m_strFile, so the
// calls have to run one after another.
CBmpObject& BmpObjectShared() {
    static CBmpObject shared;
    return shared;
}

}  // namespace

CBmpObject::~CBmpObject() = default;

std::string CBmpObject::FullPath(const std::string& folder) const {
    // With an empty folder the file name is used as it stands; the free functions rely on this to
    // pass complete paths.
    return folder.empty() ? m_strFile : folder + "/" + m_strFile;
}

std::optional<CSize> CBmpObject::ReadPictureSize(const std::string& path) {
    // 32 bytes cover the fixed offsets read below, the furthest being the BMP height in bytes 22
    // to 25. JPEG has no fixed offset and is searched separately.
    const std::vector<unsigned char> d = BmpObjectReadHead(path, 32);
    if (d.size() >= 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return CSize(static_cast<int>(BmpObjectBig32(d, 16)), static_cast<int>(BmpObjectBig32(d, 20)));
    if (d.size() >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F') return CSize(BmpObjectLittle16(d, 6), BmpObjectLittle16(d, 8));
    if (d.size() >= 26 && d[0] == 'B' && d[1] == 'M') {
        // A negative BMP height means that the rows are stored from the top down; the size needs
        // its absolute value.
        const auto nHeight = static_cast<std::int32_t>(BmpObjectLittle32(d, 22));
        return CSize(static_cast<int>(BmpObjectLittle32(d, 18)), nHeight < 0 ? -nHeight : nHeight);
    }
    if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) return BmpObjectJpegSize(path);
    return std::nullopt;
}

// Fitting takes precedence over the actual size. With neither, the picture is stretched over the
// whole rectangle. At actual size it starts at the top left corner, ignores the alignments and may
// reach beyond the rectangle.
CRect CBmpObject::PlacePicture(const CRect& rect, int nWidth, int nHeight, bool bFit, bool bActualSize,
                               int nHorzAlign, int nVertAlign) {
    CRect out = rect;
    if (bFit && nWidth > 0 && nHeight > 0) {
        const double t = double(rect.Width()) / nWidth;
        const double u = double(rect.Height()) / nHeight;
        // The smaller scale wins, so the picture fits both ways. A 100 by 100 picture in a 200 by
        // 100 rectangle has t = 2 and u = 1: it becomes 100 wide and, when centred, loses (200 -
        // 100) / 2 = 50 on each side. Alignment -1 keeps it at the left edge, any other value
        // centres it.
        if (t > u) {
            const int nScaled = static_cast<int>(nWidth * u);
            if (nHorzAlign == -1) {
                out.right = out.left + nScaled;
            } else {
                const int nShrink = (rect.Width() - nScaled) / 2;
                out.left += nShrink;
                out.right -= nShrink;
            }
        } else {
            const int nScaled = static_cast<int>(nHeight * t);
            if (nVertAlign == -1) {
                out.bottom = out.top + nScaled;
            } else {
                // Half of an odd remainder is rounded down, so the centred picture may come out
                // one pixel higher than its scaled height: 101 and 50 leave 51.
                const int nShrink = (rect.Height() - nScaled) / 2;
                out.top += nShrink;
                out.bottom -= nShrink;
            }
        }
    } else if (bActualSize) {
        out = CRect(rect.left, rect.top, rect.left + nWidth, rect.top + nHeight);
    }
    return out;
}

SBmpDrawResult CBmpObject::Draw(CDC& dc, const std::string& folder, bool bFit, bool bActualSize, bool bKeepLoaded,
                                const CRect& rect) {
    SBmpDrawResult result;
    if (m_strFile.empty()) return result;
    const std::string path = FullPath(folder);
    if (BmpObjectIsMetafile(path)) {
        BmpObjectDrawMetafilePlaceholder(dc, rect);
        result.m_bDrawn = true;
        return result;
    }
    // With bKeepLoaded and an unchanged path the file is not read again. A failed read is kept in
    // the same way, until the path changes or a call comes without bKeepLoaded.
    if (!bKeepLoaded || m_strLoadedPath != path) {
        m_loadedSize = ReadPictureSize(path);
        m_strLoadedPath = path;
    }
    // Copied first, because the next step may clear the member.
    const std::optional<CSize> size = m_loadedSize;
    if (!bKeepLoaded) {
        m_loadedSize.reset();
        m_strLoadedPath.clear();
    }
    if (!size || size->cx <= 0 || size->cy <= 0) return result;
    result.m_rect = PlacePicture(rect, size->cx, size->cy, bFit, bActualSize);
    result.m_nWidth = size->cx;
    result.m_nHeight = size->cy;
    // The renderer stretches the picture over the place worked out here.
    result.m_bDrawn = true;
    DrawPictureFileInto(dc, path, result.m_rect, false, false);
    return result;
}

bool CBmpObject::Print(CDC& dc, const std::string& folder, int nHorzAlign, int nVertAlign, bool bFit, bool bActualSize,
                       const CRect& rect) {
    if (m_strFile.empty()) return false;
    const std::string path = FullPath(folder);
    if (BmpObjectIsMetafile(path)) {
        BmpObjectDrawMetafilePlaceholder(dc, rect);
        return true;
    }
    // Unlike Draw, reads the size on every call and leaves the kept one untouched.
    const std::optional<CSize> size = ReadPictureSize(path);
    if (!size || size->cx <= 0 || size->cy <= 0) return false;
    DrawPictureFileInto(dc, path, PlacePicture(rect, size->cx, size->cy, bFit, bActualSize, nHorzAlign, nVertAlign),
                        false, false);
    return true;
}

SBmpDrawResult DrawPictureFile(CDC& dc, const CRect& rect, const std::string& path, bool bFit, bool bActualSize) {
    CBmpObject& shared = BmpObjectShared();
    shared.m_strFile = path;
    // Called without bKeepLoaded, so the shared object holds no size from one picture to the next.
    return shared.Draw(dc, {}, bFit, bActualSize, false, rect);
}

bool PrintPictureFile(CDC& dc, const std::string& path, bool bFit, bool bActualSize, const CRect& rect) {
    // Alignment 0 in both directions centres a fitted picture.
    return PrintPictureFileEx(dc, path, 0, 0, bFit, bActualSize, rect);
}

bool PrintPictureFileEx(CDC& dc, const std::string& path, int nHorzAlign, int nVertAlign, bool bFit, bool bActualSize,
                        const CRect& rect) {
    CBmpObject& shared = BmpObjectShared();
    shared.m_strFile = path;
    return shared.Print(dc, {}, nHorzAlign, nVertAlign, bFit, bActualSize, rect);
}

bool PictureFileExists(const std::string& name, const std::string& folder) {
    // An empty name means that no picture is set, which counts as nothing missing.
    if (name.empty()) return true;
    std::error_code ec;
    // With ec given, a file system error makes the answer false instead of throwing.
    return std::filesystem::exists(folder + "/" + name, ec);
}

std::optional<SPlaceableMetafile> LoadPlaceableMetafile(const std::string& path) {
    const std::vector<unsigned char> d = BmpObjectReadHead(path, 40);
    // The first four bytes must hold the key of a placeable metafile; a plain metafile has no such
    // header and gives no result.
    if (d.size() < 4 || BmpObjectLittle32(d, 0) != 0x9AC6CDD7u) return std::nullopt;
    if (d.size() < 32) return std::nullopt;
    SPlaceableMetafile header;
    // The bounds are signed 16-bit numbers, so the cast turns 0xFFF6 into -10 rather than 65526.
    header.m_nLeft = static_cast<std::int16_t>(BmpObjectLittle16(d, 6));
    header.m_nTop = static_cast<std::int16_t>(BmpObjectLittle16(d, 8));
    header.m_nRight = static_cast<std::int16_t>(BmpObjectLittle16(d, 10));
    header.m_nBottom = static_cast<std::int16_t>(BmpObjectLittle16(d, 12));
    header.m_nUnitsPerInch = BmpObjectLittle16(d, 14);
    // The placeable header takes 22 bytes, and the standard header after it has the file size at
    // its offset 6, so 22 + 6 = 28. The size is counted in 16-bit words.
    header.m_nMetafileWords = BmpObjectLittle32(d, 28);
    return header;
}
