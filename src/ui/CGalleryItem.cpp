/*
 * Builds the captions, second lines and picture names of gallery entries. The base item takes its
 * picture name from its record's type when it has a record, and from its stored name otherwise.
 * The recent and demo items work out their texts and pictures once, in their constructors.
 */
#include "ui/CGalleryItem.h"

#include "model/CRokObjectBase.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"

namespace {

// Accepts both slash kinds; a path ending in a slash gives an empty name.
std::string GalleryItemFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CGalleryItem::CGalleryItem(int nId, const std::string& caption, const std::string& pictureName)
    : m_nId(nId), m_strCaption(caption), m_strPictureName(pictureName) {}

std::string CGalleryItem::GetPictureName() const {
    if (m_pRecord) {
        const char* keyword = GetObjectTypeKeyword(m_pRecord->GetObjectTypeCode());
        // A type without a keyword gives an empty name; the stored picture name is not used
        // instead.
        return keyword ? keyword : "";
    }
    return m_strPictureName;
}

CGalleryItemRecent::CGalleryItemRecent(int nId, const std::string& path, const std::string& picture)
    : CGalleryItem(nId, path, {}) {
    m_strSecondLine = nId == 11 ? std::string() : GalleryItemFileName(path);
    if (picture.empty()) {
        m_strIconName = "bell_recent";
        m_strPicture = "bell_recent";
        return;
    }
    m_strPicture = picture;
    const std::string name = GalleryItemFileName(picture);
    // Cuts at the last underscore, after the folder is gone: "icons/flag_us_32.png" gives
    // "flag_us". A name without an underscore keeps its extension.
    const std::size_t underscore = name.rfind('_');
    m_strIconName = underscore == std::string::npos ? name : name.substr(0, underscore);
}

CGalleryItemDemos::CGalleryItemDemos(const std::string& caption, const std::string& secondLine, int nNumber,
                                     const std::string& pictureFile, int nKind, const std::string& file)
    : CGalleryItem(11, {}, {}),
      m_strSecondLine(secondLine),
      m_strPictureFile(pictureFile),
      m_strFile(file),
      m_nNumber(nNumber),
      m_nKind(nKind) {
    // Kinds 1 and 2 replace the given caption, and below also the picture file; other kinds keep
    // both. Caption "Endgame" with number 3 becomes "Endgame 3".
    const std::string text = nKind == 1 ? TranslateText("#3227") : nKind == 2 ? TranslateText("#3228") : caption;
    m_strCaption = text + " " + std::to_string(nNumber);
    if (nKind == 1 || nKind == 2) m_strPictureFile = "basic_small.png";
}
