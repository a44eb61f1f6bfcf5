/*
 * Supplies the shared behaviour of card relationships: composed names, list columns, row colour
 * and the card generation sequence. The name and the columns are built from virtual text methods,
 * so a subclass changes what the lists show by overriding those texts. Card generation likewise
 * leaves the choice of objects to CollectGenerateObjects and passes the result to the year's
 * services.
 */
#include "lessons/CVztahObject.h"

#include "core/CFastObList.h"
#include "core/Colour.h"
#include "model/CRok.h"
#include "model/IRokServices.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"

IMPLEMENT_DYNCREATE(CVztahObject, CRokObject)

CVztahObject::CVztahObject() {
    m_rgbColor = RGB(255, 255, 255);
    m_bEnabled = true;
}

CVztahObject::~CVztahObject() = default;

std::string CVztahObject::GetNameText() const {
    return GetConditionText() + "/" + GetSubjectsText() + "/" + GetExtraText() + "/" + GetInfoText();
}

const std::string& CVztahObject::GetName() const {
    // The returned reference points into this object, and the next call rewrites the text behind
    // it. Copy the string if it must outlive another GetName call.
    m_strNameCache = GetNameText();
    return m_strNameCache;
}

bool CVztahObject::Contains(const CMHodina&) const { return false; }

void CVztahObject::CopyFrom(const CVztahObject&) {}

void CVztahObject::CollectGenerateObjects(CFastObList&) {}

void CVztahObject::GenerateCards() {
    CFastObList objects;
    CollectGenerateObjects(objects);
    // Without a year the collected objects are simply dropped.
    if (m_pRok) m_pRok->GetServices().GenerateForKarta(m_pRok, objects);
}

std::string CVztahObject::GetImportanceText() const {
    switch (m_nImportance) {
    case ImportanceLow: return TranslateText("#3065");
    case ImportanceHigh: return TranslateText("#3066");
    case ImportanceStrict: return TranslateText("#3073");
    default: return {};
    }
}

std::string CVztahObject::GetImportanceIcon() const {
    switch (m_nImportance) {
    case ImportanceLow: return "importance_low";
    case ImportanceNormal: return "importance_normal";
    case ImportanceHigh: return "importance_high";
    case ImportanceStrict: return "importance_strict";
    case ImportanceOptimize: return "importance_optimize";
    default: return {};
    }
}

COLORREF CVztahObject::GetListColor() const {
    const COLORREF c = m_rgbColor;
    const int dr = 255 - static_cast<int>(GetRValue(c));
    const int dg = 255 - static_cast<int>(GetGValue(c));
    const int db = 255 - static_cast<int>(GetBValue(c));
    // Compares the squared distance from white with 256 squared. Magenta (255, 0, 255) gives 65025
    // and stays as it is; pure red gives 130050 and is lightened, so dark rows stay readable.
    if (dr * dr + dg * dg + db * db < 65536) return c;
    return LightenColor(c, 0.3);
}

std::string CVztahObject::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case 1901: return {};
    case 1902: return GetInfoText();
    case 1903: return GetConditionText();
    case 1904: return GetObjectsText();
    case 1905: return GetImportanceText();
    case 1906: return GetSubjectsText();
    case 1907: return GetImportanceIcon();
    case 1908: return m_bEnabled ? std::string() : std::string("inactive");
    case 1909: return m_strNote;
    // The order in the common list; a relationship not numbered yet shows none.
    case 1910: return m_nPoradie > 0 ? std::to_string(m_nPoradie) : std::string();
    case 1911: return GetTypeText();
    default: return CRokObject::GetColumnText(nColumn);
    }
}
