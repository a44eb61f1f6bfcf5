#include "printing/CPrintFont.h"

#include "platform/CArchive.h"

namespace {
const char* const kProgramFontFace = "Arial";
}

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
