#pragma once
// Drawing into files through CQtDC: a PNG picture of a drawing and a PDF of
// pages. Each file is written to a temporary file first and put in place only
// when complete, so a failed export never leaves a half-written file behind.

#include <functional>
#include <string>

#include "platform/CDC.h"

/// A PDF page: size in millimetres and the device pixels per inch the drawing uses.
struct PdfPageSetup {
    double dWidthMm = 210.0;   ///< A4 portrait
    double dHeightMm = 297.0;
    int nDpi = 96;             ///< device pixels per inch of the drawing (the surface size follows)
    std::string strTitle;      ///< the document title stored in the file
};

/// Draws into a width x height picture filled with the background colour first and saves
/// it as PNG. False (no file written) when the size is empty or the file cannot be written.
bool RenderToPng(const std::string& path, CSize size, const std::function<void(CDC&)>& draw,
                 COLORREF crBackground = RGB(255, 255, 255));

/// Writes a PDF of nPages pages (at least 1), calling draw for each page (0-based) with a
/// context whose surface is the whole page in device pixels. False when the file cannot be
/// written or the page setup is unusable.
bool RenderToPdf(const std::string& path, const PdfPageSetup& setup, int nPages,
                 const std::function<void(CDC&, int nPage)>& draw);
