#pragma once
// Items of the ribbon's galleries: a record or plain item with a picture and one line of
// text (views, terms, weeks, days, print reports, find results), a recent file with a
// second line, and a demo file. The kit draws them; these hold what is drawn.

#include <string>

#include "platform/Geometry.h"

class CRokObjectBase;

class CGalleryItem {
public:
    /// A plain item: the caption as given ("%s"), 450 x 45, no record.
    CGalleryItem(int nId, const std::string& caption, const std::string& pictureName);
    virtual ~CGalleryItem() = default;

    int m_nId = 0;
    std::string m_strCaption;
    CSize m_size{450, 45};
    const CRokObjectBase* m_pRecord = nullptr;  ///< set by the find box

    /// The type keyword of the record ("teacher", "class", ...) when there is one, else the
    /// item's own picture name.
    std::string GetPictureName() const;

private:
    std::string m_strPictureName;
};

/// A recent file: the caption is the path, the second line its file name (none for id 11).
class CGalleryItemRecent : public CGalleryItem {
public:
    /// An empty picture gives the skin image "bell_recent"; otherwise the icon name is the
    /// picture's file name cut at its last '_' ("…/open_32.png" gives "open").
    CGalleryItemRecent(int nId, const std::string& path, const std::string& picture);

    std::string m_strSecondLine;
    std::string m_strIconName;
    std::string m_strPicture;  ///< the picture file, or the icon name of a skin image
};

/// A demo file: id 11, the caption "%s %d" of the text (kind 0) or of "#3227" (kind 1) or
/// "#3228" (kind 2) and the number; kinds 1 and 2 show "basic_small.png".
class CGalleryItemDemos : public CGalleryItem {
public:
    CGalleryItemDemos(const std::string& caption, const std::string& secondLine, int nNumber,
                      const std::string& pictureFile, int nKind, const std::string& file);

    std::string m_strSecondLine;
    std::string m_strPictureFile;
    std::string m_strFile;
    int m_nNumber = 0;
    int m_nKind = 0;
};
