#pragma once
// Choosing a print font with the card font dialog: face, bold, italic, underline, vertical
// and the size as a share of a reference height (the card's height, the grid header's, ...).

#include <functional>

class CPrintFont;
class CWnd;

/// Opens the card font dialog for the font at the reference height. Each change goes to the
/// font (and to the linked font, when given) at once and runs fnPreview, so an open preview
/// follows; Cancel restores both fonts as they were. True on OK.
bool ChoosePrintFont(CPrintFont& font, int nRefHeight, CWnd* pParent, bool bAllowVertical,
                     CPrintFont* pLinked = nullptr, const std::function<void()>& fnPreview = {});
