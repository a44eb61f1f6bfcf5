// The JSON form of a print report: its tables, sizes, sheet layout, card colouring, line
// widths, card styles, supervision cell, the grid header texts and page header fonts of its
// kind, extra rows and columns and the header colour parts (see the report README).

#include <cmath>
#include <cstdlib>

#include "core/JSONNode.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/IPrintDocument.h"
#include "printing/render/CTlacZostava.h"

namespace {

/// The plural exchange names of the nine object tables, by type.
constexpr const char* kReportJsonTableNames[] = {"days",     "periods",  "weeks",      "terms",   "classes",
                                                 "teachers", "subjects", "classrooms", "students"};

// The entry with a null name ends such a table. Value 0 has the empty name.
const JSONEnumPair kReportJsonColourSources[] = {{"", 0},       {"subjects", 1},   {"teachers", 2},  {"classes", 3},
                                                 {"groups", 4}, {"classrooms", 5}, {"buildings", 6}, {nullptr, 0}};
const JSONEnumPair kReportJsonColourPos[] = {{"", 0}, {"left", 1}, {"topleft", 2}, {nullptr, 0}};

/// A ten-thousandths size as a fraction. Read back rounded to the nearest unit: 0.15 is
/// 1500 (truncating 0.15 / 0.0001 = 1499.99... would lose a unit on every round trip).
void ReportJsonScaled(JSONNode& node, std::int32_t& value, const char* key, bool bWrite) {
    // The size is replaced only when reading and when the exchange answers true; otherwise the
    // report keeps the one it has.
    double d = value * 0.0001;
    if (node.ExchangeDouble(d, key, bWrite) && !bWrite) value = static_cast<std::int32_t>(std::lround(d / 0.0001));
}

// Exchanges one side's object tables as an array of names, in list order. Reading replaces the
// whole list and looks each name up among the document's own table objects, so the result depends
// on the report being attached to a document.
void ReportJsonTables(JSONNode& node, CXList& tables, const char* key, bool bWrite, CRok* pRok) {
    JSONNode* pArray = node.ExchangeArrayMember(key, bWrite);
    if (bWrite) {
        for (CObject* p : tables) {
            const auto* pDef = DynamicDowncast<CTlacDefObject>(p);
            // Null entries, which these lists allow, and types without a name are left out, so the
            // array can be shorter than the list.
            if (!pDef || pDef->m_nType < 0 || pDef->m_nType > 8) continue;
            pArray->AddArrayItem(JSONNode::String)->SetString(kReportJsonTableNames[pDef->m_nType]);
        }
        return;
    }
    // The list is emptied before the array is checked: without an array the report ends up with no
    // tables on this side.
    tables.RemoveAll();
    if (!pArray) return;
    // Without a record base or a print document pDoc is null, and the names read below then add
    // nothing.
    const auto* pDoc = pRok ? dynamic_cast<const IPrintDocument*>(pRok->m_pDocument) : nullptr;
    for (int i = 0; i < pArray->GetItemCount(); ++i) {
        const std::string name = pArray->GetItem(i)->GetValueText();
        for (int t = 0; t < 9; ++t) {
            if (name != kReportJsonTableNames[t]) continue;
            // The list receives the document's object itself, not a copy, because these lists do
            // not own their entries. The first object of the type ends the search, so one name
            // adds at most one entry; an unknown name adds none.
            if (pDoc)
                for (CObject* p : pDoc->GetPrintReportObjects())
                    if (auto* pDef = DynamicDowncast<CTlacDefObject>(p); pDef && pDef->m_nType == t) {
                        tables.AddTail(pDef);
                        break;
                    }
        }
    }
}

/// A print font as members of the node: "size" (its share), "font" (the face, written only),
/// "bold", "italic", "underline" and, with bVertical, "vertical". A font without a face is
/// written as the program's font it prints as (bold when nDefaultWeight says so) and left as
/// it is; reading gives it that font first. Reading "vertical" turns the text both ways (the
/// drawing reads the escapement).
void ReportJsonFont(JSONNode& node, CPrintFont& font, bool bWrite, bool bVertical, int nDefaultWeight = 400) {
    // Gives a font without m_LogFont the program's font at its own ratio and the default weight. A
    // font that already has one is left untouched, which also makes the dereferences after each
    // call valid.
    const auto withFace = [nDefaultWeight](CPrintFont& f) {
        if (f.m_LogFont) return;
        f.SetAppFont(f.m_dRatio);
        f.m_LogFont->lfWeight = nDefaultWeight;
    };
    if (bWrite) {
        // Works on a copy, so that writing does not give the report's own font a face.
        CPrintFont f = font;
        withFace(f);
        double d = f.m_dRatio;
        node.ExchangeDouble(d, "size", true);
        std::string face = f.m_LogFont->lfFaceName;
        node.ExchangeString(face, "font", true);
        // Weights shrink to two values: 600 is written as 0 and comes back as 400, while 800 is
        // written as 1 and comes back as 700.
        int n = f.m_LogFont->lfWeight >= 700 ? 1 : 0;
        node.ExchangeInt(n, "bold", true);
        n = f.m_LogFont->lfItalic ? 1 : 0;
        node.ExchangeInt(n, "italic", true);
        n = f.m_LogFont->lfUnderline ? 1 : 0;
        node.ExchangeInt(n, "underline", true);
        if (bVertical) {
            n = f.m_LogFont->lfOrientation == 900 ? 1 : 0;
            node.ExchangeInt(n, "vertical", true);
        }
        return;
    }
    double d = 0;
    // The size is taken before withFace, which builds the program's font from m_dRatio. Zero and
    // negative sizes are ignored and the old ratio stays.
    if (node.ExchangeDouble(d, "size", false) && d > 0) font.m_dRatio = d;
    withFace(font);
    int n = 0;
    // Each attribute changes only when its exchange answers true, so a node holding just "italic"
    // keeps the weight and underline the font had.
    if (node.ExchangeInt(n, "bold", false)) font.m_LogFont->lfWeight = n ? 700 : 400;
    if (node.ExchangeInt(n, "italic", false)) font.m_LogFont->lfItalic = n ? 1 : 0;
    if (node.ExchangeInt(n, "underline", false)) font.m_LogFont->lfUnderline = n ? 1 : 0;
    if (bVertical && node.ExchangeInt(n, "vertical", false))
        font.m_LogFont->lfOrientation = font.m_LogFont->lfEscapement = n ? 900 : 0;
}

/// An optional font (an extra item's) in an object member: written always (made from the
/// item's defaults when missing), read when present.
void ReportJsonOptionalFont(JSONNode& node, const char* key, std::optional<CPrintFont>& font, bool bWrite,
                            const CPrintFont& fallback) {
    JSONNode* pMember = node.ExchangeObjectMember(key, bWrite);
    if (!pMember) return;
    // The fallback is stored in the item even when writing, so afterwards the item has a font of
    // its own. When reading, it supplies the attributes the node does not give.
    if (!font) font = fallback;
    ReportJsonFont(*pMember, *font, bWrite, true);
}

const JSONEnumPair kReportJsonExtraContents[] = {
    {"empty", -201}, {"count", -202}, {"teachers", -203}, {"classrooms", -204}, {"subjects", -205}, {"cover", -206},
    {"name", 1},     {"short", 2},    {"classes.teacherid", 22005}, {"classes.classroomid", 22006},
    {"teachers.classids", 27001},     {nullptr, 0}};

/// An extra item's JSON form: "typ", "name", "size", "headerstyle", "cellstyle". A content
/// without a name (a custom field, another property) is written as its number, and a number
/// reads back as the content.
void ReportJsonExtraItem(JSONNode& node, CTlacZostavaExtraItem& item, bool bWrite) {
    // The content is worked on in a local copy, so writing never touches the item's value. The
    // loop finds out whether it has an exchange name: 2 does and is written as "short", 3 does not
    // and is written as the number 3.
    int nContent = item.m_nContent;
    bool bNamed = false;
    for (const JSONEnumPair* p = kReportJsonExtraContents; p->name; ++p) bNamed = bNamed || p->value == nContent;
    if (bWrite && !bNamed) {
        node.ExchangeInt(nContent, "typ", true);
    } else if (bWrite) {
        node.ExchangeEnum(nContent, "typ", true, kReportJsonExtraContents);
    } else if (const JSONNode* pTyp = node.FindChild("typ")) {
        // The kind of the node decides how it is read: an integer is taken as the content
        // directly, even one that has a name, so 22005 and "classes.teacherid" give the same
        // result. Anything else goes through the name table, and the content changes only when
        // that answers true.
        if (pTyp->GetKind() == JSONNode::Integer) item.m_nContent = static_cast<std::int32_t>(pTyp->GetInt());
        else if (node.ExchangeEnum(nContent, "typ", false, kReportJsonExtraContents)) item.m_nContent = nContent;
    }
    node.ExchangeString(item.m_strCaption, "name", bWrite);
    int nSize = item.m_nSize;
    if (node.ExchangeInt(nSize, "size", bWrite) && !bWrite) item.m_nSize = nSize;
    // The fallback fonts come from the item's memory-only settings. An item just created for
    // reading has the initial ones: horizontal text at a ratio of 0.3.
    ReportJsonOptionalFont(node, "headerstyle", item.m_HeaderFont, bWrite, item.MakeDefaultFont(true));
    ReportJsonOptionalFont(node, "cellstyle", item.m_CellFont, bWrite, item.MakeDefaultFont(false));
}

// Exchanges the extra columns or extra rows as an array of objects, in list order. Reading builds
// new items rather than updating the old ones, so nothing of a former item carries over.
void ReportJsonExtraItems(JSONNode& node, CXList& items, const char* key, bool bWrite, CRok* pRok) {
    JSONNode* pArray = node.ExchangeArrayMember(key, bWrite);
    // This check stands before RemoveAll: when there is no array, the items the report already has
    // stay, unlike in ReportJsonTables.
    if (!pArray) return;
    if (bWrite) {
        for (CObject* p : items) ReportJsonExtraItem(*pArray->AddArrayItem(JSONNode::Object), *static_cast<CTlacZostavaExtraItem*>(p), true);
        return;
    }
    items.RemoveAll();
    for (int i = 0; i < pArray->GetItemCount(); ++i) {
        auto* pItem = new CTlacZostavaExtraItem;
        pItem->m_pRok = pRok;
        ReportJsonExtraItem(*pArray->GetItem(i), *pItem, false);
        items.AddTail(pItem);
    }
}

/// A colour part: "enabled", "bgcolor1", "bgcolor2", "fontcolor" (paddings and picture stay).
void ReportJsonColourPart(JSONNode& node, const char* key, CPrintColorRect& part, bool bWrite) {
    JSONNode* pPart = node.ExchangeObjectMember(key, bWrite);
    if (!pPart) return;
    pPart->ExchangeBool(part.m_bTlacitPozadie, "enabled", bWrite);
    for (auto [pszKey, pValue] : {std::pair{"bgcolor1", &part.m_rgbBackColor1}, std::pair{"bgcolor2", &part.m_rgbBackColor2},
                                  std::pair{"fontcolor", &part.m_rgbColorFont}}) {
        // Only the low 24 bits are exchanged: a stored 0x01FFFFFF is written as 0xFFFFFF. The
        // stored value itself changes only on a successful read, which then leaves its top byte
        // zero.
        COLORREF c = static_cast<COLORREF>(*pValue) & 0xFFFFFF;
        if (pPart->ExchangeColor(c, pszKey, bWrite) && !bWrite) *pValue = static_cast<std::int32_t>(c);
    }
}

// The names are indexed by the part number of CPrintKartaStyle, so their order must match its
// parts and there must be at least kParts of them.
constexpr const char* kReportJsonCardParts[] = {"subjects", "teachers", "classrooms", "groupnames",
                                                "classes",  "count",    "time"};

/// A card style: "texts" with one object a part, then its length index, rows and mode.
void ReportJsonCardStyle(JSONNode& node, CPrintKartaStyle& style, bool bWrite) {
    static const JSONEnumPair kNameCol[] = {{"", 0}, {"name", 1}, {nullptr, 0}};
    if (JSONNode* pTexts = node.ExchangeObjectMember("texts", bWrite)) {
        for (int i = 0; i < CPrintKartaStyle::kParts; ++i) {
            const auto k = static_cast<std::size_t>(i);
            JSONNode* pPart = pTexts->ExchangeObjectMember(kReportJsonCardParts[i], bWrite);
            // A part without an object is passed over and keeps the settings the style has, which
            // for a style just created by ExchangeJson are its initial ones.
            if (!pPart) continue;
            // The flag is brought to 0 or 1 in both directions, so any other non-zero number in
            // the JSON is stored as 1.
            int n = style.m_abEnabled[k] ? 1 : 0;
            if (pPart->ExchangeInt(n, "enabled", bWrite) && !bWrite) style.m_abEnabled[k] = n ? 1 : 0;
            n = style.m_anPos[k];
            if (pPart->ExchangeInt(n, "pos", bWrite) && !bWrite) style.m_anPos[k] = n;
            ReportJsonFont(*pPart, style.m_aFont[k], bWrite, false);
            // Just the subject and teacher parts have a name column. For the others the pointer is
            // null and no "name_col" member is exchanged.
            std::int32_t* pNameCol = i == CPrintKartaStyle::Subjects   ? &style.m_nSubjectNameCol
                                     : i == CPrintKartaStyle::Teachers ? &style.m_nTeacherNameCol
                                                                       : nullptr;
            if (pNameCol) {
                n = *pNameCol;
                if (pPart->ExchangeEnum(n, "name_col", bWrite, kNameCol) && !bWrite) *pNameCol = n;
            }
            // The one key "autohide" stands for two different settings: for classrooms it hides
            // the home room, for group names the whole-class group. The other parts do not have
            // it.
            std::int32_t* pHide = i == CPrintKartaStyle::Classrooms   ? &style.m_bHideHomeRoom
                                  : i == CPrintKartaStyle::GroupNames ? &style.m_bHideWholeClassGroup
                                                                      : nullptr;
            if (pHide) {
                n = *pHide ? 1 : 0;
                if (pPart->ExchangeInt(n, "autohide", bWrite) && !bWrite) *pHide = n ? 1 : 0;
            }
        }
    }
    // These three sit beside "texts", not inside it, under the names of the members themselves.
    // Renaming a member must therefore leave the key strings as they are, or existing JSON would
    // no longer be understood.
    for (auto [pszKey, pValue] : {std::pair{"m_nDlzka", &style.m_nDlzka}, std::pair{"m_nPocetRiadkov", &style.m_nPocetRiadkov},
                                  std::pair{"m_nBezTriedyAleboUcitela", &style.m_nBezTriedyAleboUcitela}}) {
        int n = *pValue;
        if (node.ExchangeInt(n, pszKey, bWrite) && !bWrite) *pValue = n;
    }
}

/// The header texts of the print grid of the report's kind.
void ReportJsonGridTexts(JSONNode& node, CPrintMriezka& grid, bool bWrite) {
    // The grid belongs to the document's print settings for the kind, not to the report. Reading
    // these texts for one report therefore changes them for every report of the same kind in that
    // document.
    JSONNode* pTexts = node.ExchangeObjectMember("gridheadertexts", bWrite);
    if (!pTexts) return;
    if (JSONNode* pDays = pTexts->ExchangeObjectMember("days", bWrite)) {
        ReportJsonFont(*pDays, grid.m_fontDay, bWrite, false);
        if (bWrite) {
            // Mode 0 is written as "number", 1 as "short" and any other value as "name".
            std::string column = grid.m_nDayNameMode == 0 ? "number" : grid.m_nDayNameMode == 1 ? "short" : "name";
            pDays->ExchangeString(column, "column", true);
        }
        int n = grid.m_nNameTextPos;
        if (pDays->ExchangeIntWithLabels(n, "pos", bWrite, "", "") && !bWrite) grid.m_nNameTextPos = n;
    }
    if (JSONNode* pPeriods = pTexts->ExchangeObjectMember("periods", bWrite)) {
        ReportJsonFont(*pPeriods, grid.m_fontPeriod, bWrite, false);
        int n = grid.m_nPeriodTextPos;
        if (pPeriods->ExchangeInt(n, "pos", bWrite) && !bWrite) grid.m_nPeriodTextPos = n;
    }
    if (JSONNode* pTime = pTexts->ExchangeObjectMember("time", bWrite)) {
        // The setting is an integer, so it passes through a bool and comes back as exactly 0 or 1.
        bool b = grid.m_bPrintTimes != 0;
        if (pTime->ExchangeBool(b, "enabled", bWrite) && !bWrite) grid.m_bPrintTimes = b ? 1 : 0;
        ReportJsonFont(*pTime, grid.m_fontTime, bWrite, false);
        int n = grid.m_nTimesPos;
        if (pTime->ExchangeInt(n, "pos", bWrite) && !bWrite) grid.m_nTimesPos = n;
        static const JSONEnumPair kLines[] = {{"2lines", 1}, {"", 0}, {nullptr, 0}};
        n = grid.m_bTimesTwoLines ? 1 : 0;
        if (pTime->ExchangeEnum(n, "column", bWrite, kLines) && !bWrite) grid.m_bTimesTwoLines = n;
    }
    if (JSONNode* pObjects = pTexts->ExchangeObjectMember("objects", bWrite)) {
        ReportJsonFont(*pObjects, grid.m_fontRecord, bWrite, false);
        static const JSONEnumPair kModes[] = {{"short", 1}, {"number", 0}, {"name", 2}, {nullptr, 0}};
        int n = grid.m_nRecordNameMode;
        if (pObjects->ExchangeEnum(n, "column", bWrite, kModes) && !bWrite) grid.m_nRecordNameMode = n;
        // This is the same m_nNameTextPos that the "days" object exchanges. Writing puts one value
        // in both places; when reading finds both, this one is applied last and wins, so 1 under
        // "days" and 2 here leave 2.
        n = grid.m_nNameTextPos;
        if (pObjects->ExchangeIntWithLabels(n, "pos", bWrite, "", "") && !bWrite) grid.m_nNameTextPos = n;
    }
}

}  // namespace

// Runs the same steps for writing and reading. Most plain values go through a local variable,
// which is taken back only when reading and when the exchange answers true, so a member missing
// from the JSON leaves the report's setting alone. Writing is not free of side effects: it can add
// a card style, a supervision cell and fonts to the report.
void CTlacZostava::ExchangeJson(JSONNode& node, bool bWrite) {
    // The kind is read first because later steps use it: the print area of the card styles and the
    // choice of the grid and page header settings.
    int n = m_nTyp;
    if (node.ExchangeInt(n, "typ", bWrite) && !bWrite) m_nTyp = n;
    ReportJsonTables(node, m_PageTables, "page_tables", bWrite, m_pRok);
    ReportJsonTables(node, m_RowTables, "row_tables", bWrite, m_pRok);
    ReportJsonTables(node, m_ColumnTables, "column_tables", bWrite, m_pRok);
    n = m_nCellType;
    if (node.ExchangeInt(n, "celltype", bWrite) && !bWrite) m_nCellType = n;
    // The JSON says "fit" where the report stores "fixed", so the value is exchanged inverted: a
    // fixed height of 1 corresponds to "fitheight" being false.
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
    // Two flags become one position, with the triangle taking precedence: if both are set, 2 is
    // written as "topleft". Reading sets at most one of them, so that report comes back with just
    // the triangle flag.
    n = m_nFarbaLeftOnlyTriangle ? 2 : m_nFarbaLeftOnly ? 1 : 0;
    if (node.ExchangeEnum(n, "cardcolorpos", bWrite, kReportJsonColourPos) && !bWrite) {
        m_nFarbaLeftOnly = n == 1 ? 1 : 0;
        m_nFarbaLeftOnlyTriangle = n == 2 ? 1 : 0;
    }
    node.ExchangeBool(m_bLandscape, "landscape", bWrite);
    n = m_nPagesAcross;
    // Values from the JSON are brought into the allowed range: 0 becomes 1 and 15 becomes 10.
    if (node.ExchangeInt(n, "splitpage_w", bWrite) && !bWrite) m_nPagesAcross = std::clamp(n, 1, 10);
    n = m_nPagesDown;
    if (node.ExchangeInt(n, "splitpage_h", bWrite) && !bWrite) {
        m_nPagesDown = std::clamp(n, 1, 10);
        // The sheet mode has no member of its own and is worked out from the split: 1 x 1 gives 0,
        // 2 x 2 gives 1, and anything else, such as 2 x 1, gives 2. The width must already have
        // been read, so "splitpage_w" has to stay ahead of "splitpage_h".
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
    // Card styles: a report writes at least its plain card's style.
    if (bWrite) FindCardStyle(0, 0, 1);
    if (JSONNode* pStyles = node.ExchangeArrayMember("cardstyles", bWrite)) {
        if (bWrite) {
            for (CObject* p : m_CardStyles)
                ReportJsonCardStyle(*pStyles->AddArrayItem(JSONNode::Object), *static_cast<CPrintKartaStyle*>(p), true);
        } else {
            // The styles read replace the present ones. Without a "cardstyles" array this branch
            // is not reached and they stay.
            m_CardStyles.RemoveAll();
            for (int i = 0; i < pStyles->GetItemCount(); ++i) {
                auto* pStyle = new CPrintKartaStyle;
                pStyle->m_pRok = m_pRok;
                // The print area is not part of the JSON; it comes from the kind read at the
                // start.
                pStyle->m_nPrintArea = m_nTyp;
                ReportJsonCardStyle(*pStyles->GetItem(i), *pStyle, false);
                // The style is added only once it is completely filled in, since AddKartaStyle
                // compares its key with those in the list. On a duplicate it answers false and
                // ownership stays here, so the new style is deleted and the first one with that
                // key remains.
                if (!AddKartaStyle(pStyle)) delete pStyle;
            }
        }
    }
    if (JSONNode* pCell = node.ExchangeObjectMember("classroomsupervisionstyle", bWrite)) {
        // The cell may not exist yet, in either direction, and m_pCellDozor is dereferenced right
        // after this call.
        EnsureSupervisionCell();
        // A cell loaded from an older file can exist without items; no "size" is exchanged for it
        // then.
        if (m_pCellDozor->m_Items.GetCount() > 0) {
            auto* pItem = static_cast<CTlacZostavaCellItem*>(m_pCellDozor->m_Items.GetAt(0));
            // This changes the report as well as the JSON: a stored size of -0.5 is 0.5 in both
            // afterwards.
            if (bWrite) pItem->m_fRelSize = std::abs(pItem->m_fRelSize);
            pCell->ExchangeDouble(pItem->m_fRelSize, "size", bWrite);
        }
    }
    // The grid header texts and page header fonts of the report's kind.
    const auto* pDoc = m_pRok ? dynamic_cast<const IPrintDocument*>(m_pRok->m_pDocument) : nullptr;
    CPrintKartyManag* pSettings = pDoc ? pDoc->GetCardPrintSettings() : nullptr;
    // The kind may have just come from the JSON, where it is not limited, so it is checked before
    // it becomes an array index; a negative one would turn into a huge std::size_t. For a kind out
    // of range, or without print settings, the grid texts and header fonts are left out.
    if (pSettings && m_nTyp >= 0 && m_nTyp < CPrintKartyManag::kPrintKinds) {
        const auto k = static_cast<std::size_t>(m_nTyp);
        ReportJsonGridTexts(node, pSettings->m_aGrid[k], bWrite);
        CPrintHeader& header = pSettings->m_aHeader[k];
        // The title's default weight is 700: a title font without a face is written with "bold" 1,
        // and when read it becomes bold unless the JSON says otherwise. The "userheader" font
        // below uses the normal 400.
        if (JSONNode* p = node.ExchangeObjectMember("pageheader", bWrite)) ReportJsonFont(*p, header.m_fontTitle, bWrite, false, 700);
        if (JSONNode* p = node.ExchangeObjectMember("userheader", bWrite)) ReportJsonFont(*p, header.m_fontSubtitle, bWrite, false);
        header.EnsureFontRatios();
    }
    node.ExchangeBool(m_bPrintLogo, "printlogo", bWrite);
    ReportJsonExtraItems(node, m_ExtraColumns, "extracolumns", bWrite, m_pRok);
    ReportJsonExtraItems(node, m_ExtraRows, "extrarows", bWrite, m_pRok);
    // Of the five colour parts only the row header (0) and the column header (1) are exchanged;
    // reading leaves the other three as they are.
    ReportJsonColourPart(node, "rowheadercolors", m_ColorRects[0], bWrite);
    ReportJsonColourPart(node, "columnheadercolors", m_ColorRects[1], bWrite);
}
