#pragma once
// CPrintFont: a printed font as a height ratio of a reference height, the last
// height used and an optional logical font description. Owners embed it; it is
// never created by class name.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/CObject.h"

class CArchive;
class CFont;
struct FontSpec;

/// The program's face for printed texts.
inline constexpr const char* kPrintFontFace = "Arial";

/// The logical font fields the archive keeps.
struct SLogFont {
    std::int32_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
    std::uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0,
                 lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    std::string lfFaceName;
    bool operator==(const SLogFont&) const = default;
};

/// The optional logical font: a presence byte, then (when 1) five int32, eight bytes
/// and the face name. A damaged orientation (negative or above 900) is repaired on
/// load to a plain upright font of the program's face.
void SerializeLogFont(std::optional<SLogFont>& font, CArchive& ar);

class CPrintFont : public CObject {
public:
    CPrintFont() = default;
    double m_dRatio = 0.0;             ///< height as a fraction of the reference height; <0 = not set
    std::int32_t m_nLastHeight = 0;
    std::optional<SLogFont> m_LogFont;  ///< empty: no font chosen yet

    std::int32_t m_nFixedHeight = -1;   ///< replaces the reference height when not -1; memory only

    /// Ratio, no logical font, last height 0.
    void SetDefaultFont(double dRatio);
    /// Ratio, last height and a logical font of the program's face (height 10, weight 100):
    /// a font that draws.
    void SetAppFont(double dRatio);
    /// The height for a reference height: a negative ratio is made positive (and kept so);
    /// truncate(base x ratio + 0.5), a height from 0 to 3 raised to 3 (base: the fixed height
    /// when set, else the reference height).
    int GetScaledHeight(int nRefHeight);
    /// The font of the logical font at the scaled height; false (nothing made) without a
    /// logical font.
    bool CreateScaledFont(CFont& font, int nRefHeight);
    /// The font description of the logical font (the program's face without one) at a height.
    FontSpec MakeFontSpec(int nHeight) const;
    /// Ratio (double), last height (int32), the optional logical font.
    void Serialize(CArchive& ar) override;
    bool operator==(const CPrintFont& o) const {
        return m_dRatio == o.m_dRatio && m_nLastHeight == o.m_nLastHeight && m_LogFont == o.m_LogFont;
    }
};
