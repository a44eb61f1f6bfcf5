#include "records/CImportanceObj.h"

#include "core/Importance.h"
#include "core/StringUtil.h"

IMPLEMENT_DYNCREATE(CImportanceObj, CRokObject)

CImportanceObj::CImportanceObj() = default;

CImportanceObj::~CImportanceObj() = default;

bool CImportanceObj::MatchesLevel(int nLevel, int nImportance) {
    if (nLevel == kImportanceAllLevels) return nImportance < ImportanceOptimize || nImportance > ImportanceAlternative2;
    return nImportance == nLevel;
}

std::string CImportanceObj::FormatUnplacedText(int nTotal, int nUnplaced) {
    std::string text = IntToStr(nUnplaced);
    if (nTotal == 0) return text;
    if (nUnplaced > 0)
        text += "(" + DoubleToStr(static_cast<double>(nTotal - nUnplaced) / nTotal * 100.0, 2) + "%)";
    else
        text += "(100%)";
    return text;
}

std::string CImportanceObj::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case ImportanceColumnName: return GetImportanceText(GetLevel());
    // Course requests and students are not part of the school year yet, so every count
    // over them is 0; these columns count the year's requests once they exist.
    case ImportanceColumnRequests: return IntToStr(0);
    case ImportanceColumnUnplaced: return FormatUnplacedText(0, 0);
    case ImportanceColumnNoSeminar: return IntToStr(0);
    case ImportanceColumnOverload: return IntToStr(0);
    default: return CRokObject::GetColumnText(nColumn);
    }
}
