/*
 * Turns a stored font description and a height ratio into a drawable font, and reads and writes
 * both. CreateScaledFont takes the height from GetScaledHeight and passes it to MakeFontSpec,
 * which adds weight, style and face. The stored lfHeight plays no part in that; the ratio and the
 * reference height set the size.
 */
#include "printing/CPrintFont.h"

#include "platform/CArchive.h"
#include "platform/CDC.h"

#include <algorithm>

namespace {
const char* const kProgramFontFace = kPrintFontFace;
}

// The write and read branches must list the fields in the same order and widths, since the archive
// holds no field names.
void SerializeLogFont(std::optional<SLogFont>& font, CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::uint8_t>(font ? 1 : 0);
        if (!font) return;
        const SLogFont& f = *font;
        ar << f.lfHeight << f.lfWidth << f.lfEscapement << f.lfOrientation << f.lfWeight;
        ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
           << f.lfQuality << f.lfPitchAndFamily;
        ar << f.lfFaceName;
        return;
    }
    std::uint8_t bPresent = 0;
    ar >> bPresent;
    if (!bPresent) {
        font.reset();
        return;
    }
    SLogFont f;
    ar >> f.lfHeight >> f.lfWidth >> f.lfEscapement >> f.lfOrientation >> f.lfWeight;
    ar >> f.lfItalic >> f.lfUnderline >> f.lfStrikeOut >> f.lfCharSet >> f.lfOutPrecision >> f.lfClipPrecision >>
        f.lfQuality >> f.lfPitchAndFamily;
    ar >> f.lfFaceName;
    // The orientation serves as the sign of a damaged record. The repair keeps the loaded height,
    // width, italic, underline and character set; the zero weight becomes FW_NORMAL in
    // MakeFontSpec.
    if (f.lfOrientation > 900 || f.lfOrientation < 0) {
        f.lfOrientation = f.lfWeight = f.lfEscapement = 0;
        f.lfStrikeOut = 0;
        f.lfOutPrecision = 3;
        f.lfClipPrecision = 2;
        f.lfQuality = 1;
        f.lfPitchAndFamily = 0x22;
        f.lfFaceName = kProgramFontFace;
    }
    font = std::move(f);
}

// Clearing the logical font makes CreateScaledFont return false until another one is set. A fixed
// height stays in force.
void CPrintFont::SetDefaultFont(double dRatio) {
    m_dRatio = dRatio;
    m_nLastHeight = 0;
    m_LogFont.reset();
}

void CPrintFont::Serialize(CArchive& ar) {
    ar.Exchange(m_dRatio);
    ar.Exchange(m_nLastHeight);
    SerializeLogFont(m_LogFont, ar);
}

void CPrintFont::SetAppFont(double dRatio) {
    m_dRatio = dRatio;
    m_nLastHeight = 0;
    SLogFont f;
    f.lfHeight = 10;
    f.lfWeight = 100;
    f.lfOutPrecision = 3;
    f.lfClipPrecision = 2;
    f.lfQuality = 1;
    f.lfPitchAndFamily = 0x22;
    f.lfFaceName = kProgramFontFace;
    m_LogFont = std::move(f);
}

int CPrintFont::GetScaledHeight(int nRefHeight) {
    if (m_dRatio < 0) m_dRatio = -m_dRatio;
    const int nBase = m_nFixedHeight != -1 ? m_nFixedHeight : nRefHeight;
    // Adding 0.5 rounds a positive height to the nearest unit: 200 x 0.05 gives 10, while 20 x
    // 0.05 gives 1 and is then raised to 3. A negative height below zero after truncation isn't
    // raised; MakeFontSpec drops its sign.
    int nHeight = static_cast<int>(static_cast<double>(nBase) * m_dRatio + 0.5);
    if (nHeight >= 0 && nHeight <= 3) nHeight = 3;
    return nHeight;
}

FontSpec CPrintFont::MakeFontSpec(int nHeight) const {
    FontSpec spec;
    spec.nHeight = nHeight < 0 ? -nHeight : std::max(1, nHeight);
    spec.strFace = kProgramFontFace;
    // Weights below 600 become FW_NORMAL, so SetAppFont's 100 prints as regular and a 700 stays
    // 700.
    if (m_LogFont) {
        // Weight 100 is the program's "regular" (a thin weight would read badly on paper).
        spec.nWeight = m_LogFont->lfWeight >= 600 ? m_LogFont->lfWeight : FW_NORMAL;
        spec.bItalic = m_LogFont->lfItalic != 0;
        spec.bUnderline = m_LogFont->lfUnderline != 0;
        spec.bStrikeOut = m_LogFont->lfStrikeOut != 0;
        if (!m_LogFont->lfFaceName.empty()) spec.strFace = m_LogFont->lfFaceName;
        spec.nEscapement = m_LogFont->lfEscapement;
    }
    return spec;
}

bool CPrintFont::CreateScaledFont(CFont& font, int nRefHeight) {
    if (!m_LogFont) return false;
    return font.CreateFontIndirect(MakeFontSpec(GetScaledHeight(nRefHeight)));
}
