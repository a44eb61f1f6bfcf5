#pragma once
// Importance of a constraint or course request.

#include <string>

enum Importance : int {
    ImportanceDefault = -1,
    ImportanceLow = 0,
    ImportanceNormal = 1,
    ImportanceHigh = 2,
    ImportanceStrict = 3,
    ImportanceOptimize = 4,
    ImportanceAlternative = 5,
    ImportanceDisabled = 6,
    ImportanceAlternative2 = 7,
};

/// "low" 0 ... "alternative2" 7, "default" -1; empty for other values.
const char* GetImportanceKeyword(int nImportance);
/// 0..7 for the keywords above; -1 when the text is empty or unknown ("default" included).
int ParseImportanceKeyword(const std::string& text);
/// Icon name of a level: "importance_low" ... ; 5 and 7 share "importance_alternate"; empty otherwise.
const char* GetImportanceIconName(int nImportance);
/// The translated display name of a level (-6 and -1 have texts of their own).
std::string GetImportanceText(int nImportance);
