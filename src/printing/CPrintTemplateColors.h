#pragma once
// CPrintTemplateColors: the colour, line and flag settings of a printed timetable that a
// print design carries (its five colour parts, card colour sources, line widths and
// colour, the school-logo switch and the font face), with their form in a design file.

#include <array>
#include <string>

#include <cstdint>

#include "platform/CObject.h"
#include "platform/Colour.h"

class CArchive;
class XMLNode;

/// A colour part of a report or design (row header, column header, inside, break, card).
class CPrintColorRect : public CObject {
public:
    std::int32_t m_nPaddingLeft = 0, m_nPaddingRight = 0, m_nPaddingTop = 0, m_nPaddingBottom = 0;
    bool m_bTlacitPozadie = false;
    std::int32_t m_rgbBackColor1 = 0xFFFFFF, m_rgbBackColor2 = 0xFFFFFF, m_rgbColorFont = 0;
    std::string m_strPicture;
    void Serialize(CArchive& ar) override;
};

class CPrintTemplateColors {
public:
    CPrintTemplateColors() { Reset(); }

    /// Row header, column header, card, break, inside (the order of the file).
    CPrintColorRect m_ColorRectRowHeader, m_ColorRectColumnHeader, m_ColorRectVnutro, m_ColorRectBreak, m_ColorRectCard;
    int m_nFarbaLeftOnlyTriangle = 0;
    int m_nFarbaLeftOnly = 0;
    int m_nFarba1 = 0;
    int m_nFarba2 = 0;
    int m_bPrintFarebne = 0;
    int m_nSirkaCiaryLesson = 1;
    int m_nSirkaCiaryOkraj = 1;
    int m_nSirkaCiaryDen = 1;
    COLORREF m_rgbColorCiara = 0;
    bool m_bPrintLogo = false;
    std::string m_strFont;

    void Reset();
    /// Writes the settings as children of the node, or reads the children it finds (missing
    /// ones keep their values). The logo switch is not stored.
    void ExchangeXml(XMLNode& node, bool bWrite);
};

void ExchangeColorRectXml(CPrintColorRect& rect, XMLNode& node, bool bWrite);
