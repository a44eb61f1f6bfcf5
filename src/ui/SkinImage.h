#pragma once
// Where the kit's controls find skin pictures and how they draw picture files.
//
// - ResolveSkinImage: the path of a skin picture "<name>_<size>.png". The
//   application installs its own resolver (current skin, then the standard skin);
//   until then the standard skin under the data folder answers.
// - IPictureRenderer: draws a picture file into a device context in place of the
//   context's own picture drawing (tests record the calls through one). Without one
//   the context draws the file itself: the Qt back-end reads it with Qt's image
//   readers, a headless context draws nothing and answers "not drawn".

#include <functional>
#include <memory>
#include <string>

#include "platform/CDC.h"
#include "platform/Geometry.h"

/// The path of the skin picture of that name and pixel size, empty when there is none.
std::string ResolveSkinImage(const std::string& name, int nSize);
/// Installs the resolver; an empty function restores the built-in one (the file
/// "skins/standard/<name>_<size>.png" of the data folder when it exists).
void SetSkinImageResolver(std::function<std::string(const std::string& name, int nSize)> fn);


/// Draws picture files (PNG and the other formats of the back-end).
class IPictureRenderer {
public:
    virtual ~IPictureRenderer() = default;
    /// Draws the file into the rectangle: scaled into it keeping the aspect ratio and
    /// centred when bFit, else at its own size from the top-left corner when
    /// bActualSize, else stretched over it.
    virtual CPictureDrawResult DrawPicture(CDC& dc, const std::string& path, const CRect& rect, bool bFit,
                                           bool bActualSize) = 0;
};

/// Installs the renderer; null: pictures are not drawn.
void SetPictureRenderer(std::shared_ptr<IPictureRenderer> renderer);
std::shared_ptr<IPictureRenderer> GetPictureRenderer();
/// Draws through the installed renderer, else through the device context's own picture
/// drawing (CDC::DrawPicture); an empty path draws nothing.
CPictureDrawResult DrawPictureFileInto(CDC& dc, const std::string& path, const CRect& rect, bool bFit,
                                       bool bActualSize);
