#pragma once
// The planner's skins and backgrounds. A skin is a folder under the skins folder holding
// "popis.xml" and the bitmap files it names; CZSkin finds a skin by the name written in its
// description and answers the lookups of colours, backgrounds, splitter bars and images.
// CPozadie is a background: a fill colour and an optional image placed over a rectangle
// tiled, in nine parts, or stretched to the width or height.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Defs.h"
#include "platform/Geometry.h"

class CDC;
class XMLNode;

/// A bitmap read from a Windows bitmap file (24 or 32 bits per pixel, uncompressed): its
/// pixels as COLORREF values, row by row from the top. A file that cannot be read gives a
/// bitmap without pixels.
class CZBitmap {
public:
    CZBitmap() = default;
    explicit CZBitmap(const std::filesystem::path& path) { Load(path); }
    bool Load(const std::filesystem::path& path);
    bool HasBitmap() const { return m_nWidth > 0 && m_nHeight > 0; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    COLORREF GetPixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * m_nWidth + x)]; }
    const std::filesystem::path& GetPath() const { return m_path; }
    /// A bitmap built in memory (tests, generated pictures).
    void SetPixels(int nWidth, int nHeight, std::vector<COLORREF> pixels);

    /// Copies the source part (sx, sy, sw, sh) onto the destination rectangle, scaled to its
    /// size (a plain copy when the sizes agree), drawn with the context's fills: one fill per
    /// run of equal pixels on a destination line.
    void Draw(CDC& dc, const CRect& dest, int sx, int sy, int sw, int sh) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<COLORREF> m_pixels;
    std::filesystem::path m_path;
};

class CZSkin {
public:
    CZSkin();
    ~CZSkin();
    CZSkin(const CZSkin&) = delete;
    CZSkin& operator=(const CZSkin&) = delete;

    /// The skins folder: the data folder's "skins" unless set (tests).
    static std::filesystem::path GetSkinsFolder();
    static void SetSkinsFolderOverride(const std::filesystem::path& folder);

    /// Loads the skin of that name; asking again for the name last asked for reads nothing.
    bool Load(const std::string& name);
    /// The folder (under the skins folder) whose "popis.xml" carries the name; the last
    /// matching folder wins. Empty when none does.
    static std::string FindSkinFolder(const std::string& name);
    /// The names of every readable skin, in folder order (a name in two folders twice).
    static void ListSkinNames(std::vector<std::string>& names);
    std::filesystem::path GetFilePath(const std::string& file) const;

    XMLNode* GetRoot() const { return m_pDoc.get(); }
    XMLNode* FindElement(const std::string& tag, const std::string& name) const;
    XMLNode* FindSplitter(const std::string& name) const { return FindElement("splitter", name); }
    XMLNode* FindBackground(const std::string& name, const XMLNode* pParent = nullptr) const;
    std::unique_ptr<CZBitmap> LoadNamedImage(const std::string& name, const XMLNode* pParent = nullptr) const;
    std::unique_ptr<CZBitmap> LoadBitmap(const std::string& file) const;
    /// The "rgb" of the first "color" of that name that has one; black when none.
    COLORREF GetColor(const std::string& name) const;
    const std::string& GetName() const { return m_strName; }

private:
    std::string m_strFolder;
    std::unique_ptr<XMLNode> m_pDoc;
    std::string m_strName;
};

/// One drawing step of a background image: the destination and the source part.
struct SZBlit {
    CRect dest;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    friend bool operator==(const SZBlit&, const SZBlit&) = default;
};

class CPozadie {
public:
    enum ResizeMode { Tiled = 0, NinePart = 1, StretchWidth = 2, StretchHeight = 3 };

    explicit CPozadie(const CZSkin* pSkin = nullptr) : m_pSkin(pSkin) {}
    CPozadie(const CZSkin* pSkin, const std::string& name) : m_pSkin(pSkin) { LoadByName(name); }
    /// A background of a fill colour only.
    static std::unique_ptr<CPozadie> FromColor(COLORREF colour);

    void Load(const XMLNode* pElement);
    void LoadByName(const std::string& name);
    void Draw(CDC& dc, const CRect& rect) const;
    /// The image's drawing steps over the rectangle, in drawing order.
    std::vector<SZBlit> PlanImage(const CRect& rect) const;

    COLORREF m_crFill = 0;
    bool m_bHasFill = false;
    std::unique_ptr<CZBitmap> m_pImage;
    int m_nAlign = 4;
    const CZSkin* m_pSkin = nullptr;
    int m_nResizeMode = Tiled;
    int m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

/// "northwest" 0 ... "southeast" 8; anything else is "center" (4).
int ParseAlignment(const std::string& text);
