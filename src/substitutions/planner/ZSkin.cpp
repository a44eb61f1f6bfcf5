/*
 * Reads BMP files into arrays of colours, finds skins by the name written in their popis.xml, and
 * paints skin backgrounds from a fill colour and a scaled or tiled picture. A skin is loaded by
 * name first, which fixes its folder and keeps its parsed description; element, colour and picture
 * lookups then work from those two. A background copies its settings out of one description
 * element, asks its skin for the picture and for named colours, and at paint time turns the target
 * rectangle into a list of copies that the bitmap draws one by one. The skins folder is shared by
 * all skins and can be replaced for the whole process.
 */
#include "substitutions/planner/ZSkin.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "core/XMLNode.h"
#include "platform/CDC.h"
#include "platform/FileUtil.h"

namespace {

// Returned by reference so that the setter can assign through it. An empty path means that no
// override is set.
std::filesystem::path& ZSkinFolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

// Takes the highest byte first, so the bytes 10 02 (hex) give 0x0210, or 528. The caller must make
// sure that at + nBytes lies within the string.
std::uint32_t ZSkinReadLE(const std::string& bytes, std::size_t at, int nBytes) {
    std::uint32_t v = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

/// The direct children (attributes too) of the element whose tag is the tag and whose "name"
/// is the name, first in document order.
XMLNode* ZSkinFindChild(const XMLNode* pParent, const std::string& tag, const std::string& name) {
    if (!pParent) return nullptr;
    for (int i = 0; i < pParent->GetChildCount(); ++i) {
        XMLNode* p = pParent->GetChild(i);
        // A child without a "name" is skipped whatever name is asked for.
        if (p->GetName() == tag && p->FindChild("name") && p->GetChildValue("name") == name) return p;
    }
    return nullptr;
}

// Gives null for a missing file, for a folder of that name and for a description that does not
// load. The error_code form keeps the file test from throwing.
std::unique_ptr<XMLNode> ZSkinReadDescription(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    auto pDoc = std::make_unique<XMLNode>();
    if (!pDoc->LoadFile(path.string())) return nullptr;
    return pDoc;
}

/// The entries of the skins folder, sorted by name so that every file system gives the same order.
std::vector<std::filesystem::path> ZSkinEntries() {
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    // With error codes instead of exceptions, a missing skins folder yields an empty list, and an
    // error midway ends the walk with the entries gathered so far.
    for (std::filesystem::directory_iterator it(CZSkin::GetSkinsFolder(), ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

// --- bitmaps --------------------------------------------------------------------------------------

bool CZBitmap::Load(const std::filesystem::path& path) {
    // The old picture is dropped before anything is read, so a failed load leaves a 0 by 0 bitmap
    // that still knows its path.
    m_path = path;
    m_nWidth = m_nHeight = 0;
    m_pixels.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which covers the fixed
    // offsets read below.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint32_t nOffset = ZSkinReadLE(bytes, 10, 4);
    const auto nWidth = static_cast<std::int32_t>(ZSkinReadLE(bytes, 18, 4));
    auto nHeight = static_cast<std::int32_t>(ZSkinReadLE(bytes, 22, 4));
    const std::uint32_t nBits = ZSkinReadLE(bytes, 28, 2);
    const std::uint32_t nCompression = ZSkinReadLE(bytes, 30, 4);
    // The size limits also keep the later int arithmetic in range: y * nWidth + x stays below 4096
    // * 4096, and std::abs never meets the smallest int.
    if ((nBits != 24 && nBits != 32) || (nCompression != 0 && nCompression != 3) || nWidth <= 0 || nWidth > 4096 ||
        nHeight == 0 || nHeight > 4096 || nHeight < -4096)
        return false;
    // A negative height marks a file whose rows are stored from the top down; otherwise the bottom
    // row comes first.
    const bool bTopDown = nHeight < 0;
    nHeight = std::abs(nHeight);
    const std::size_t nPixelBytes = nBits / 8;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, and (9 + 3) / 4
    // * 4 gives 12.
    const std::size_t nStride = (static_cast<std::size_t>(nWidth) * nPixelBytes + 3) / 4 * 4;
    // The whole pixel block must be present, padding of the last row included, because the loops
    // below index the bytes without further checks.
    if (nOffset + nStride * static_cast<std::size_t>(nHeight) > bytes.size()) return false;
    m_pixels.resize(static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight));
    for (int y = 0; y < nHeight; ++y) {
        // m_pixels always runs from the top down. In a bottom-up file of height 3, y = 0 therefore
        // reads stored row 2.
        const std::size_t row = nOffset + nStride * static_cast<std::size_t>(bTopDown ? y : nHeight - 1 - y);
        for (int x = 0; x < nWidth; ++x) {
            // A pixel is stored as blue, green, red; in 32-bit files the fourth byte is stepped
            // over and not used.
            const std::size_t at = row + static_cast<std::size_t>(x) * nPixelBytes;
            const auto b = static_cast<unsigned char>(bytes[at]);
            const auto g = static_cast<unsigned char>(bytes[at + 1]);
            const auto r = static_cast<unsigned char>(bytes[at + 2]);
            m_pixels[static_cast<std::size_t>(y * nWidth + x)] = RGB(r, g, b);
        }
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

// The colours must be laid out as Load leaves them: top row first, nWidth to a row, nWidth *
// nHeight in all.
void CZBitmap::SetPixels(int nWidth, int nHeight, std::vector<COLORREF> pixels) {
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_pixels = std::move(pixels);
}

// Scales the source rectangle to dest by picking one source pixel for each target pixel, without
// blending, and merges equal neighbours in a row into one fill to save drawing calls.
void CZBitmap::Draw(CDC& dc, const CRect& dest, int sx, int sy, int sw, int sh) const {
    if (!HasBitmap() || dest.Width() <= 0 || dest.Height() <= 0 || sw <= 0 || sh <= 0) return;
    const CRect clip = dc.GetClipBox();
    // Only the part inside the clip box is walked, but source positions are still measured from
    // dest's own corner, so a partial repaint picks the same pixels as a full one.
    const int nTop = std::max(dest.top, clip.top);
    const int nBottom = std::min(dest.bottom, clip.bottom);
    const int nLeft = std::max(dest.left, clip.left);
    const int nRight = std::min(dest.right, clip.right);
    for (int y = nTop; y < nBottom; ++y) {
        // With sh = 10 on a target 20 high, the row 5 below the top reads source row sy + 2. The
        // clamp repeats the border pixels when the source rectangle reaches outside the bitmap.
        const int py = std::clamp(sy + static_cast<int>(static_cast<long long>(y - dest.top) * sh / dest.Height()), 0,
                                  m_nHeight - 1);
        int runStart = nLeft;
        COLORREF runColour = 0;
        // Runs one step past the last column so that the final run is flushed. For colours A A B
        // from column 0, the fills are columns 0-1 at x = 2 and column 2 at x = 3.
        for (int x = nLeft; x <= nRight; ++x) {
            COLORREF c = 0;
            if (x < nRight) {
                const int px = std::clamp(
                    sx + static_cast<int>(static_cast<long long>(x - dest.left) * sw / dest.Width()), 0, m_nWidth - 1);
                c = GetPixel(px, py);
            }
            // The first column only opens a run. This also covers an empty span, where nLeft
            // equals nRight and nothing may be drawn.
            if (x == nLeft) {
                runColour = c;
                continue;
            }
            if (x == nRight || c != runColour) {
                dc.FillSolidRect(CRect(runStart, y, x, y + 1), runColour);
                runStart = x;
                runColour = c;
            }
        }
    }
}

// --- skins ----------------------------------------------------------------------------------------

CZSkin::CZSkin() = default;
CZSkin::~CZSkin() = default;

std::filesystem::path CZSkin::GetSkinsFolder() {
    if (!ZSkinFolderOverride().empty()) return ZSkinFolderOverride();
    return GetProgramDataFolder() / "skins";
}

// An empty path restores the default folder. The change reaches skins that are already loaded:
// their descriptions stay, but GetFilePath builds later picture paths from the new folder.
void CZSkin::SetSkinsFolderOverride(const std::filesystem::path& folder) { ZSkinFolderOverride() = folder; }

bool CZSkin::Load(const std::string& name) {
    if (name == m_strName) return true;
    m_strName = name;
    // Must be set before the description is read, since GetFilePath builds its path from
    // m_strFolder.
    m_strFolder = FindSkinFolder(name);
    m_pDoc = ZSkinReadDescription(GetFilePath("popis.xml"));
    return m_pDoc != nullptr;
}

// Compares the name inside each description, not the folder's name. If folders "a" and "b" both
// declare the same name, the later one, "b", wins; with no match the result is empty.
std::string CZSkin::FindSkinFolder(const std::string& name) {
    std::string found;
    for (const auto& entry : ZSkinEntries()) {
        const auto pDoc = ZSkinReadDescription(entry / "popis.xml");
        if (pDoc && pDoc->FindChild("name") && pDoc->GetChildValue("name") == name) found = entry.filename().string();
    }
    return found;
}

// Appends without clearing the vector. The order follows the folder paths, not the skin names, and
// duplicate names are kept.
void CZSkin::ListSkinNames(std::vector<std::string>& names) {
    for (const auto& entry : ZSkinEntries()) {
        const auto pDoc = ZSkinReadDescription(entry / "popis.xml");
        if (pDoc && pDoc->FindChild("name")) names.push_back(pDoc->GetChildValue("name"));
    }
}

// Without a skin folder, files are looked for directly in the skins folder.
std::filesystem::path CZSkin::GetFilePath(const std::string& file) const {
    return m_strFolder.empty() ? GetSkinsFolder() / file : GetSkinsFolder() / m_strFolder / file;
}

// The node belongs to the loaded description, so the pointer must not be kept across a Load of
// another skin.
XMLNode* CZSkin::FindElement(const std::string& tag, const std::string& name) const {
    return ZSkinFindChild(m_pDoc.get(), tag, name);
}

// Without a parent the top level of the description is searched; nested elements are not descended
// into.
XMLNode* CZSkin::FindBackground(const std::string& name, const XMLNode* pParent) const {
    return ZSkinFindChild(pParent ? pParent : m_pDoc.get(), "pozadie", name);
}

std::unique_ptr<CZBitmap> CZSkin::LoadNamedImage(const std::string& name, const XMLNode* pParent) const {
    const XMLNode* p = ZSkinFindChild(pParent ? pParent : m_pDoc.get(), "img", name);
    if (!p || !p->FindChild("file")) return nullptr;
    return LoadBitmap(p->GetChildValue("file"));
}

// The result is never null, even if the file could not be read, which is why PlanImage also asks
// HasBitmap.
std::unique_ptr<CZBitmap> CZSkin::LoadBitmap(const std::string& file) const {
    return std::make_unique<CZBitmap>(GetFilePath(file));
}

// Returns 0, which is black, for an unknown name. Unlike FindElement, it passes over a match
// without "rgb" and goes on to a later one of the same name.
COLORREF CZSkin::GetColor(const std::string& name) const {
    if (!m_pDoc) return 0;
    for (int i = 0; i < m_pDoc->GetChildCount(); ++i) {
        const XMLNode* p = m_pDoc->GetChild(i);
        if (p->GetName() == "color" && p->FindChild("name") && p->GetChildValue("name") == name && p->FindChild("rgb"))
            return p->FindChild("rgb")->GetValueColor();
    }
    return 0;
}

// --- backgrounds -----------------------------------------------------------------------------------

int ParseAlignment(const std::string& text) {
    // The order matters: index / 3 is the row and index % 3 the column, as PlanImage uses them.
    // "south" is 7, so row 2 and column 1. Unknown text counts as "center", 4.
    static const char* const kNames[] = {"northwest", "north",     "northeast", "west",     "center",
                                         "east",      "southwest", "south",     "southeast"};
    for (int i = 0; i < 9; ++i)
        if (text == kNames[i]) return i;
    return 4;
}

std::unique_ptr<CPozadie> CPozadie::FromColor(COLORREF colour) {
    auto p = std::make_unique<CPozadie>();
    p->m_crFill = colour;
    p->m_bHasFill = true;
    return p;
}

void CPozadie::Load(const XMLNode* pElement) {
    // A null element leaves the background as it was, so LoadByName with an unknown name changes
    // nothing.
    if (!pElement) return;
    if (const XMLNode* p = pElement->FindChild("img"); p && m_pSkin) m_pImage = m_pSkin->LoadBitmap(p->GetValue());
    if (const XMLNode* p = pElement->FindChild("fillcolor")) {
        m_bHasFill = true;
        const std::string& v = p->GetValue();
        // A value starting with '#' is a literal colour; other text is the name of a colour in the
        // skin, or black if there is no skin to ask.
        m_crFill = !v.empty() && v[0] == '#' ? p->GetValueColor() : (m_pSkin ? m_pSkin->GetColor(v) : 0);
    } else {
        m_bHasFill = false;
    }
    // Tiling also remains the choice when "resizeable" holds a value not listed below.
    m_nResizeMode = Tiled;
    if (const XMLNode* p = pElement->FindChild("resizeable")) {
        const std::string& v = p->GetValue();
        if (v == "whole" || v == "1")
            m_nResizeMode = NinePart;
        else if (v == "only_width")
            m_nResizeMode = StretchWidth;
        else if (v == "only_height")
            m_nResizeMode = StretchHeight;
    }
    // These are cut positions within the picture, not margin widths. A mark that the element omits
    // keeps its present value.
    if (const XMLNode* p = pElement->FindChild("x1")) m_x1 = p->GetValueInt();
    if (const XMLNode* p = pElement->FindChild("x2")) m_x2 = p->GetValueInt();
    if (const XMLNode* p = pElement->FindChild("y1")) m_y1 = p->GetValueInt();
    if (const XMLNode* p = pElement->FindChild("y2")) m_y2 = p->GetValueInt();
    const XMLNode* pAlign = pElement->FindChild("align");
    m_nAlign = pAlign ? ParseAlignment(pAlign->GetValue()) : 4;
}

void CPozadie::LoadByName(const std::string& name) {
    if (m_pSkin) Load(m_pSkin->FindBackground(name));
}

// Only computes the copies, in the coordinates of r, and draws nothing. The list is empty without
// a usable picture.
std::vector<SZBlit> CPozadie::PlanImage(const CRect& r) const {
    std::vector<SZBlit> out;
    if (!m_pImage || !m_pImage->HasBitmap()) return out;
    const int L = r.left, T = r.top, R = r.right, B = r.bottom, W = R - L, H = B - T;
    const int iw = m_pImage->GetWidth(), ih = m_pImage->GetHeight();
    auto add = [&out](int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
        out.push_back({CRect(x, y, x + w, y + h), sx, sy, sw, sh});
    };
    switch (m_nResizeMode) {
    case NinePart: {
        // Widths of the right and bottom margins: a picture 30 wide with x1 = 10 and x2 = 20 has a
        // left part, a middle and a right part of 10 each.
        const int RB = iw - m_x2, BB = ih - m_y2;
        const int x1 = m_x1, x2 = m_x2, y1 = m_y1, y2 = m_y2;
        // Corners keep their size, edges stretch along one axis and the centre along both. With
        // the 30-wide picture and W = 100, the middle 10 columns are spread over 80.
        if (W >= iw && H >= ih) {
            add(L, T, x1, y1, 0, 0, x1, y1);
            add(L + x1, T, W - x1 - RB, y1, x1, 0, x2 - x1, y1);
            add(R - RB, T, RB, y1, x2, 0, RB, y1);
            add(L, T + y1, x1, H - y1 - BB, 0, y1, x1, y2 - y1);
            add(L, B - BB, x1, BB, 0, y2, x1, BB);
            add(L + x1, T + y1, W - x1 - RB, H - y1 - BB, x1, y1, x2 - x1, y2 - y1);
            add(R - RB, T + y1, RB, H - y1 - BB, x2, y1, RB, y2 - y1);
            add(L + x1, B - BB, W - x1 - RB, BB, x1, y2, x2 - x1, BB);
            add(R - RB, B - BB, RB, BB, x2, y2, RB, BB);
            break;
        }
        // The rectangle is smaller than the picture in at least one direction. The left and top
        // margins get their space first, and the opposite margins take what is left.
        const int a = std::min(x1, W), b = std::min(y1, H);
        add(L, T, a, b, 0, 0, a, b);
        if (a == W && b == H) break;
        // With W = 15, x1 = 10 and RB = 10, a is 10 and c shrinks to 5; the top right piece then
        // starts at iw - 5, keeping the picture's outer edge.
        const int c = a + RB > W ? W - a : RB;
        add(R - c, T, c, b, iw - c, 0, c, b);
        if (a + c < W) add(L + a, T, W - a - c, b, x1, 0, x2 - x1, b);
        const int d = b + BB > H ? H - b : BB;
        add(L, B - d, a, d, 0, ih - d, a, d);
        // Height left between the margins; at 0 the side and centre pieces are left out.
        const int mh = H - b - d;
        if (mh > 0) add(L, T + b, a, mh, 0, y1, a, y2 - y1);
        add(R - c, B - d, c, d, x2, y2, c, d);
        const int mw = W - a - c;
        if (mw > 0) add(L + a, B - d, mw, d, x1, y2, x2 - x1, BB);
        if (mh > 0) add(R - c, T + b, c, mh, x2, y1, RB, y2 - y1);
        if (mw > 0 && mh > 0) add(L + a, T + b, mw, mh, x1, y1, x2 - x1, y2 - y1);
        break;
    }
    case StretchWidth: {
        // The alignment's row places the picture vertically. In a rectangle from 0 to 40, a
        // picture 10 high starts at 0, 15 or 30; one at least as high as the rectangle starts at
        // the top.
        const int row = m_nAlign / 3;
        int y = T;
        if (row == 1 && ih < H) y = (T + B - ih) / 2;
        if (row == 2 && ih < H) y = B - ih;
        add(L, y, W, ih, 0, 0, iw, ih);
        break;
    }
    case StretchHeight: {
        // Same scheme as StretchWidth turned sideways, with the alignment's column choosing left,
        // middle or right.
        const int col = m_nAlign % 3;
        int x = L;
        if (col == 1 && iw < W) x = (L + R - iw) / 2;
        if (col == 2 && iw < W) x = R - iw;
        add(x, T, iw, H, 0, 0, iw, ih);
        break;
    }
    default:
        // Tiles start at the top left whatever the alignment. The last ones are cropped, not
        // scaled: a width of 25 with a 10-wide picture gives 10, 10 and 5.
        for (int y = T; y < B; y += ih)
            for (int x = L; x < R; x += iw) {
                const int w = std::min(iw, R - x), h = std::min(ih, B - y);
                add(x, y, w, h, 0, 0, w, h);
            }
        break;
    }
    return out;
}

void CPozadie::Draw(CDC& dc, const CRect& rect) const {
    // The fill goes first so that the picture lies over it and the colour shows only where no copy
    // lands.
    if (m_bHasFill) dc.FillSolidRect(rect, m_crFill);
    for (const SZBlit& b : PlanImage(rect)) m_pImage->Draw(dc, b.dest, b.sx, b.sy, b.sw, b.sh);
}
