// The JSON form of a print report: its tables, sizes, sheet layout, card colouring and line
// widths (see the report README for what it leaves out).

#include <cmath>

#include "core/JSONNode.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "printing/IPrintDocument.h"
#include "printing/render/CTlacZostava.h"

namespace {

/// The plural exchange names of the nine object tables, by type.
constexpr const char* kReportJsonTableNames[] = {"days",     "periods",  "weeks",      "terms",   "classes",
                                                 "teachers", "subjects", "classrooms", "students"};

const JSONEnumPair kReportJsonColourSources[] = {{"", 0},       {"subjects", 1},   {"teachers", 2},  {"classes", 3},
                                                 {"groups", 4}, {"classrooms", 5}, {"buildings", 6}, {nullptr, 0}};
const JSONEnumPair kReportJsonColourPos[] = {{"", 0}, {"left", 1}, {"topleft", 2}, {nullptr, 0}};

/// A ten-thousandths size as a fraction. Read back rounded to the nearest unit: 0.15 is
/// 1500 (truncating 0.15 / 0.0001 = 1499.99... would lose a unit on every round trip).
void ReportJsonScaled(JSONNode& node, std::int32_t& value, const char* key, bool bWrite) {
    double d = value * 0.0001;
    if (node.ExchangeDouble(d, key, bWrite) && !bWrite) value = static_cast<std::int32_t>(std::lround(d / 0.0001));
}

void ReportJsonTables(JSONNode& node, CXList& tables, const char* key, bool bWrite, CRok* pRok) {
    JSONNode* pArray = node.ExchangeArrayMember(key, bWrite);
    if (bWrite) {
        for (CObject* p : tables) {
            const auto* pDef = DynamicDowncast<CTlacDefObject>(p);
            if (!pDef || pDef->m_nType < 0 || pDef->m_nType > 8) continue;
            pArray->AddArrayItem(JSONNode::String)->SetString(kReportJsonTableNames[pDef->m_nType]);
        }
        return;
    }
    tables.RemoveAll();
    if (!pArray) return;
    const auto* pDoc = pRok ? dynamic_cast<const IPrintDocument*>(pRok->m_pDocument) : nullptr;
    for (int i = 0; i < pArray->GetItemCount(); ++i) {
        const std::string name = pArray->GetItem(i)->GetValueText();
        for (int t = 0; t < 9; ++t) {
            if (name != kReportJsonTableNames[t]) continue;
            if (pDoc)
                for (CObject* p : pDoc->GetPrintReportObjects())
                    if (auto* pDef = DynamicDowncast<CTlacDefObject>(p); pDef && pDef->m_nType == t) {
                        tables.AddTail(pDef);
                        break;
                    }
        }
    }
}

}  // namespace

void CTlacZostava::ExchangeJson(JSONNode& node, bool bWrite) {
    int n = m_nTyp;
    if (node.ExchangeInt(n, "typ", bWrite) && !bWrite) m_nTyp = n;
    ReportJsonTables(node, m_PageTables, "page_tables", bWrite, m_pRok);
    ReportJsonTables(node, m_RowTables, "row_tables", bWrite, m_pRok);
    ReportJsonTables(node, m_ColumnTables, "column_tables", bWrite, m_pRok);
    n = m_nCellType;
    if (node.ExchangeInt(n, "celltype", bWrite) && !bWrite) m_nCellType = n;
    bool bFixed = m_bFixedCellHeight != 0;
    if (node.ExchangeInvertedBool(bFixed, "fitheight", bWrite) && !bWrite) m_bFixedCellHeight = bFixed ? 1 : 0;
    bFixed = m_bFixedCellWidth != 0;
    if (node.ExchangeInvertedBool(bFixed, "fitwidth", bWrite) && !bWrite) m_bFixedCellWidth = bFixed ? 1 : 0;
    node.ExchangeBool(m_bHideEmptyRows, "hideemptyrows", bWrite);
    node.ExchangeBool(m_bHideEmptyColumns, "hideemptycolumns", bWrite);
    ReportJsonScaled(node, m_nHeaderWidth, "headerwidth", bWrite);
    ReportJsonScaled(node, m_nHeaderHeight, "headerheight", bWrite);
    ReportJsonScaled(node, m_nCellWidth, "cellwidth", bWrite);
    ReportJsonScaled(node, m_nCellHeight, "cellheight", bWrite);
    node.ExchangeBool(m_bPageHeaderPrefix, "pageheaderprefixenabled", bWrite);
    n = m_bPrintFarebne;
    if (node.ExchangeBoolInt(n, "cardcolorenabled", bWrite) && !bWrite) m_bPrintFarebne = n;
    n = m_nFarba1;
    if (node.ExchangeEnum(n, "cardcolortable1", bWrite, kReportJsonColourSources) && !bWrite) m_nFarba1 = n;
    n = m_nFarba2;
    if (node.ExchangeEnum(n, "cardcolortable2", bWrite, kReportJsonColourSources) && !bWrite) m_nFarba2 = n;
    n = m_nFarbaLeftOnlyTriangle ? 2 : m_nFarbaLeftOnly ? 1 : 0;
    if (node.ExchangeEnum(n, "cardcolorpos", bWrite, kReportJsonColourPos) && !bWrite) {
        m_nFarbaLeftOnly = n == 1 ? 1 : 0;
        m_nFarbaLeftOnlyTriangle = n == 2 ? 1 : 0;
    }
    node.ExchangeBool(m_bLandscape, "landscape", bWrite);
    n = m_nPagesAcross;
    if (node.ExchangeInt(n, "splitpage_w", bWrite) && !bWrite) m_nPagesAcross = std::clamp(n, 1, 10);
    n = m_nPagesDown;
    if (node.ExchangeInt(n, "splitpage_h", bWrite) && !bWrite) {
        m_nPagesDown = std::clamp(n, 1, 10);
        m_nSheetMode = m_nPagesAcross == 1 && m_nPagesDown == 1 ? 0 : m_nPagesAcross == 2 && m_nPagesDown == 2 ? 1 : 2;
    }
    if (bWrite) {
        JSONNode* pSettings = node.ExchangeObjectMember("settings", true);
        int w = m_nSirkaCiaryLesson;
        pSettings->ExchangeInt(w, "m_nSirkaCiaryLesson", true);
        w = m_nSirkaCiaryOkraj;
        pSettings->ExchangeInt(w, "m_nSirkaCiaryOkraj", true);
        w = m_nSirkaCiaryDen;
        pSettings->ExchangeInt(w, "m_nSirkaCiaryDen", true);
    }
    node.ExchangeBool(m_bPrintLogo, "printlogo", bWrite);
}
