/*
 * Resets the colour, line and font settings of a print design and moves them to and from the
 * children of an XML node. Writing emits one child for each setting the exchange covers, with a
 * nested child for each cell area. Reading goes through the children present and assigns those
 * whose names match, so a missing child leaves its setting as it was. A caller that wants defaults
 * for missing children therefore has to call Reset before reading.
 */
#include "printing/CPrintTemplateColors.h"

#include "core/XMLNode.h"
#include "printing/CPrintTemplate.h"

void CPrintTemplateColors::Reset() {
    // Assigning a fresh object brings back the default member values of each area, including its
    // picture name.
    for (CPrintColorRect* p :
         {&m_ColorRectRowHeader, &m_ColorRectColumnHeader, &m_ColorRectVnutro, &m_ColorRectBreak, &m_ColorRectCard}) {
        *p = CPrintColorRect();
    }
    m_nFarbaLeftOnlyTriangle = m_nFarbaLeftOnly = m_nFarba1 = m_nFarba2 = 0;
    m_bPrintFarebne = 0;
    m_nSirkaCiaryLesson = m_nSirkaCiaryOkraj = m_nSirkaCiaryDen = 1;
    m_rgbColorCiara = 0;
    // ExchangeXml neither writes nor reads this flag, so reading through it after a reset leaves
    // it false.
    m_bPrintLogo = false;
    m_strFont.clear();
}

// Writes or reads one area's settings as direct children of the node. The names in the two
// branches must stay identical, or a written value is not found again on reading.
void ExchangeColorRectXml(CPrintColorRect& rect, XMLNode& node, bool bWrite) {
    if (bWrite) {
        node.AddChildInt("m_nPaddingLeft", rect.m_nPaddingLeft);
        node.AddChildInt("m_nPaddingRight", rect.m_nPaddingRight);
        node.AddChildInt("m_nPaddingTop", rect.m_nPaddingTop);
        node.AddChildInt("m_nPaddingBottom", rect.m_nPaddingBottom);
        node.AddChildInt("m_bTlacitPozadie", rect.m_bTlacitPozadie ? 1 : 0);
        // The area keeps its colours as signed 32-bit integers, hence the casts here and the
        // reverse ones on reading. For example "#FF8000" is read as 0x0080FF, with red in the low
        // byte.
        node.AddChildColor("m_rgbBackColor1", static_cast<COLORREF>(rect.m_rgbBackColor1));
        node.AddChildColor("m_rgbBackColor2", static_cast<COLORREF>(rect.m_rgbBackColor2));
        node.AddChildColor("m_rgbColorFont", static_cast<COLORREF>(rect.m_rgbColorFont));
        node.AddChildText("m_strPicture", rect.m_strPicture);
        return;
    }
    // Children may come in any order; unknown names are skipped, and if a name repeats, the last
    // one wins.
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const XMLNode* c = node.GetChild(i);
        const std::string& n = c->GetName();
        const std::string& v = c->GetValue();
        if (n == "m_nPaddingLeft")
            rect.m_nPaddingLeft = ParseDesignInt(v);
        else if (n == "m_nPaddingRight")
            rect.m_nPaddingRight = ParseDesignInt(v);
        else if (n == "m_nPaddingTop")
            rect.m_nPaddingTop = ParseDesignInt(v);
        else if (n == "m_nPaddingBottom")
            rect.m_nPaddingBottom = ParseDesignInt(v);
        else if (n == "m_bTlacitPozadie")
            rect.m_bTlacitPozadie = ParseDesignInt(v) != 0;
        else if (n == "m_rgbBackColor1")
            rect.m_rgbBackColor1 = static_cast<std::int32_t>(ParseDesignColor(v));
        else if (n == "m_rgbBackColor2")
            rect.m_rgbBackColor2 = static_cast<std::int32_t>(ParseDesignColor(v));
        else if (n == "m_rgbColorFont")
            rect.m_rgbColorFont = static_cast<std::int32_t>(ParseDesignColor(v));
        else if (n == "m_strPicture")
            rect.m_strPicture = v;
    }
}

void CPrintTemplateColors::ExchangeXml(XMLNode& node, bool bWrite) {
    struct SIntField {
        const char* name;
        int* p;
    };
    // Both directions use this table, so an integer setting added here is written and read alike.
    // The order of entries is the order in the written file.
    const SIntField ints[] = {{"m_nFarbaLeftOnlyTriangle", &m_nFarbaLeftOnlyTriangle},
                              {"m_nFarbaLeftOnly", &m_nFarbaLeftOnly},
                              {"m_nFarba1", &m_nFarba1},
                              {"m_nFarba2", &m_nFarba2},
                              {"m_bPrintFarebne", &m_bPrintFarebne},
                              {"m_nSirkaCiaryLesson", &m_nSirkaCiaryLesson},
                              {"m_nSirkaCiaryOkraj", &m_nSirkaCiaryOkraj},
                              {"m_nSirkaCiaryDen", &m_nSirkaCiaryDen}};
    struct SRectField {
        const char* name;
        CPrintColorRect* p;
    };
    const SRectField rects[] = {{"m_ColorRectRowHeader", &m_ColorRectRowHeader},
                                {"m_ColorRectColumnHeader", &m_ColorRectColumnHeader},
                                {"m_ColorRectCard", &m_ColorRectCard},
                                {"m_ColorRectBreak", &m_ColorRectBreak},
                                {"m_ColorRectVnutro", &m_ColorRectVnutro}};
    if (bWrite) {
        for (const SIntField& f : ints) node.AddChildInt(f.name, *f.p);
        node.AddChildText("m_strFont", m_strFont);
        for (const SRectField& f : rects) ExchangeColorRectXml(*f.p, *node.AddChild(f.name), true);
        node.AddChildColor("m_rgbColorCiara", m_rgbColorCiara);
        return;
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        XMLNode* c = node.GetChild(i);
        const std::string& n = c->GetName();
        // The comparison is by text, since one side is a std::string, not by pointer.
        for (const SIntField& f : ints)
            if (n == f.name) *f.p = ParseDesignInt(c->GetValue());
        for (const SRectField& f : rects)
            if (n == f.name) ExchangeColorRectXml(*f.p, *c, false);
        if (n == "m_strFont") m_strFont = c->GetValue();
        if (n == "m_rgbColorCiara") m_rgbColorCiara = ParseDesignColor(c->GetValue());
    }
}
