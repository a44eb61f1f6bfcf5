#pragma once
// Picture objects: one picture file drawn into a rectangle at its own size, fitted with
// its aspect ratio kept, or stretched. All picture drawing of the program goes through
// CBmpObject and the free functions below. The picture's size is read from the file's
// header (PNG, JPEG, GIF, BMP); the pixels are drawn by the installed picture renderer.
// Windows metafiles (".wmf"), which the back-end cannot read, are drawn as a framed
// placeholder with a note.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/CObject.h"
#include "platform/Geometry.h"

class CDC;

/// What drawing a picture gave: where it stands, its own size and whether it was drawn.
struct SBmpDrawResult {
    CRect m_rect;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bDrawn = false;
};

/// The header of a placeable Windows metafile.
struct SPlaceableMetafile {
    std::int16_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    std::uint16_t m_nUnitsPerInch = 0;
    std::uint32_t m_nMetafileWords = 0;  ///< the metafile header's size field (file offset 28)
};

class CBmpObject : public CObject {
public:
    std::string m_strFile;    ///< a full path, or a name relative to the folder given when drawing
    std::string m_strSecond;  ///< kept for derived print objects

    ~CBmpObject() override;

    /// Draws on the screen; keep-loaded keeps the picture's size for later calls.
    SBmpDrawResult Draw(CDC& dc, const std::string& folder, bool bFit, bool bActualSize, bool bKeepLoaded,
                        const CRect& rect);
    /// Draws on a printer; alignments -1 keep the left (top) edge, 0 centre.
    bool Print(CDC& dc, const std::string& folder, int nHorzAlign, int nVertAlign, bool bFit, bool bActualSize,
               const CRect& rect);

    /// The rectangle a w x h picture takes in the rectangle: fitted (shrunk equally on both
    /// sides, or kept at the left/top edge with alignment -1), actual size from the top-left
    /// corner (not clipped), or the rectangle itself.
    static CRect PlacePicture(const CRect& rect, int nWidth, int nHeight, bool bFit, bool bActualSize,
                              int nHorzAlign = 0, int nVertAlign = 0);
    /// The pixel size of a PNG, JPEG, GIF or BMP file; none when it cannot be read.
    static std::optional<CSize> ReadPictureSize(const std::string& path);

private:
    std::string FullPath(const std::string& folder) const;
    std::string m_strLoadedPath;
    std::optional<CSize> m_loadedSize;
};

/// Draws the file with the shared picture object (loaded for this one drawing).
SBmpDrawResult DrawPictureFile(CDC& dc, const CRect& rect, const std::string& path, bool bFit, bool bActualSize);
bool PrintPictureFile(CDC& dc, const std::string& path, bool bFit, bool bActualSize, const CRect& rect);
bool PrintPictureFileEx(CDC& dc, const std::string& path, int nHorzAlign, int nVertAlign, bool bFit, bool bActualSize,
                        const CRect& rect);
/// True for an empty name; else whether folder + "/" + name exists.
bool PictureFileExists(const std::string& name, const std::string& folder);
/// Reads a placeable metafile's header: none when the file cannot be opened, is shorter than
/// 4 bytes, lacks the key 0x9AC6CDD7 or cannot be read.
std::optional<SPlaceableMetafile> LoadPlaceableMetafile(const std::string& path);
