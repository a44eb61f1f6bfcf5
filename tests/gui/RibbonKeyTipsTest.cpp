// The ribbon's key tips: which key each control gets, from its caption, a mnemonic, a key of
// its own, and the two-key tips once single keys run out.

#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <vector>

#include "platform/qt/QtRibbonKeyTips.h"

namespace {

std::vector<QString> KeyTipsOf(std::vector<QString> captions, std::vector<QString> fixed = {}) {
    return pux_qt::ChooseKeyTips(captions, fixed);
}

}  // namespace

TEST(RibbonKeyTipsTest, EachControlGetsTheFirstFreeLetterOfItsCaption) {
    struct SCase {
        const char* pszWhat;
        std::vector<QString> captions;
        std::vector<QString> fixed;
        std::vector<QString> keys;
    } cases[] = {
        {"first letters", {"Start", "File", "Data"}, {}, {"S", "F", "D"}},
        {"a taken first letter gives the next one", {"Subjects", "Seminars", "Save"}, {}, {"S", "E", "A"}},
        {"the mnemonic comes first", {"Open", "Pr&int", "P&&Q"}, {}, {"O", "I", "P"}},
        {"a fixed key is kept and taken", {"Save", "Undo", "Stop"}, {"", "1", "S"}, {"A", "1", "S"}},
        {"no letter left in the caption: the first free key", {"AB", "A", "B", ""}, {}, {"A", "B", "C", "D"}},
        {"digits and other scripts", {"2nd", "Ž&Š", "-"}, {}, {"2", "A", "B"}},
    };
    for (const SCase& c : cases) EXPECT_EQ(KeyTipsOf(c.captions, c.fixed), c.keys) << c.pszWhat;
}

TEST(RibbonKeyTipsTest, PastThirtyFourControlsYAndZLeadTwoKeyTipsAndNoKeyRepeats) {
    std::vector<QString> captions(80, QStringLiteral("Same"));
    const std::vector<QString> keys = KeyTipsOf(captions);
    std::set<QString> seen;
    int nLong = 0;
    for (const QString& key : keys) {
        EXPECT_TRUE(seen.insert(key).second) << key.toStdString();
        if (key.size() == 2) {
            ++nLong;
            EXPECT_TRUE(key[0] == u'Y' || key[0] == u'Z') << key.toStdString();
        } else {
            // A single key is never the start of a two-key one.
            EXPECT_NE(key, QStringLiteral("Y"));
            EXPECT_NE(key, QStringLiteral("Z"));
        }
    }
    EXPECT_EQ(nLong, 80 - 34);
    EXPECT_EQ(keys[0], QStringLiteral("S"));
}
