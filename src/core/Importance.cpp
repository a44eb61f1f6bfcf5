/*
 * Maps importance levels to keywords, icon names and translated texts, using the level as the
 * index into three parallel tables after IsLevel has checked it.
 */
#include "core/Importance.h"

#include "platform/Translate.h"

namespace {

// The order follows the Importance values, and kLevels must equal the length of all three tables,
// so a new level needs an entry in each.
constexpr const char* kKeywords[] = {"low", "normal", "high", "strict", "optimize", "alternative", "disabled", "alternative2"};
constexpr const char* kIcons[] = {"importance_low",      "importance_normal",    "importance_high",
                                  "importance_strict",   "importance_optimize",  "importance_alternate",
                                  "importance_disabled", "importance_alternate"};
constexpr const char* kTextIds[] = {"#3065", "#3064", "#3066", "#3073", "#3309", "#3310", "#3311", "#3310"};
constexpr int kLevels = 8;

bool IsLevel(int n) { return n >= 0 && n < kLevels; }

}  // namespace

const char* GetImportanceKeyword(int nImportance) {
    if (nImportance == ImportanceDefault) return "default";
    return IsLevel(nImportance) ? kKeywords[nImportance] : "";
}

int ParseImportanceKeyword(const std::string& text) {
    for (int i = 0; i < kLevels; ++i) {
        if (text == kKeywords[i]) return i;
    }
    // The same number as ImportanceDefault, so a caller that must tell "default" from unknown text
    // has to test for it first.
    return -1;
}

const char* GetImportanceIconName(int nImportance) {
    return IsLevel(nImportance) ? kIcons[nImportance] : "";
}

std::string GetImportanceText(int nImportance) {
    if (nImportance == ImportanceDefault) return TranslateText("#3721");
    if (nImportance == -6) return TranslateText("All");
    if (!IsLevel(nImportance)) return {};
    std::string text = TranslateText(kTextIds[nImportance]);
    // Levels 5 and 7 share a text id; the suffix tells them apart.
    if (nImportance == ImportanceAlternative2) text += " 2";
    return text;
}
