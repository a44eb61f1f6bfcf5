// timetable_check: the program's timetable check over a saved timetable, and a saved timetable
// made into a start for the generator. Not a benchmark: a tool for the measurements against
// FET's schools (bench/README.md).
//
//   timetable_check FILE.pux [ENGINE TEXT]
//       Every rule the present timetable breaks, as the program's check finds it (an auxiliary
//       generator over the year, report kind 5; the engine text as a batch run's, e.g. the
//       converter tools' autogenerparam.txt, which makes FET's hard limits strict). One line per
//       item: its icon (1 error, 2 warning, 3 optimisation), the rule's class and the list's
//       columns (the texts as ids where no language file is installed); the members of a group
//       item indented below it; then "sum RULE ICON COUNT" per rule and "points N".
//   timetable_check --free IN.pux OUT.pux LOCKED.txt OFF.txt
//       Every card unlocked but those whose third text (the converter's "fet:ID") is listed in
//       LOCKED.txt, the cards listed in OFF.txt taken off the timetable, and the document saved
//       as OUT.pux: with "startstate=1" a run's passes start from what stays placed.
//   timetable_check --place IN.pux DUMP.txt OUT.pux
//       Each card of IN.pux placed where the card of the same third text stands in DUMP.txt (a
//       `puxdump` of another timetable of the same school, e.g. FET's timetable converted), in
//       its first room there; its lock kept; saved as OUT.pux. The school's own document then
//       holds that timetable, to be judged by its own rules.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/Placement.h"
#include "engine/ErrorItemView.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CUcebna.h"

namespace {

std::unique_ptr<CPuxDoc> Open(const std::string& path) {
    auto doc = std::make_unique<CPuxDoc>();
    if (!doc->ReadDocumentFile(path)) {
        std::cerr << "timetable_check: " << path << ": " << doc->GetLastError() << "\n";
        return nullptr;
    }
    return doc;
}

std::set<std::string> ReadWords(const std::string& path) {
    std::set<std::string> words;
    std::ifstream in(path);
    for (std::string word; in >> word;) words.insert(word);
    return words;
}

void PrintItem(const CErrorItemView& item, const char* pIndent) {
    std::cout << pIndent << item.GetIcon() << "\t" << item.GetRuleName();
    for (const int nColumn : {23200, 23201, 23202, 23204}) std::cout << "\t" << item.GetColumnText(nColumn);
    std::cout << "\n";
}

int Check(const std::string& path, const std::string& strEngine) {
    auto doc = Open(path);
    if (!doc) return 1;
    std::map<std::pair<std::string, int>, int> byRule;
    for (const CErrorItemView& item : CheckTimetable(*doc->m_pRok, strEngine, 0)) {
        if (item.GetKind() == 2) {
            std::cout << "points\t" << item.GetValue() << "\n";
            continue;
        }
        PrintItem(item, "");
        if (!item.IsGroup()) {
            ++byRule[{item.GetRuleName(), item.GetIcon()}];
            continue;
        }
        for (const CErrorItemView& member : item.GetMembers()) {
            PrintItem(member, "  ");
            ++byRule[{member.GetRuleName(), member.GetIcon()}];
        }
    }
    for (const auto& [rule, nCount] : byRule) std::cout << "sum\t" << rule.first << "\t" << rule.second << "\t" << nCount << "\n";
    return 0;
}

int Free(const std::string& in, const std::string& out, const std::string& locked, const std::string& off) {
    auto doc = Open(in);
    if (!doc) return 1;
    CRok& rok = *doc->m_pRok;
    const std::set<std::string> keep = ReadWords(locked);
    const std::set<std::string> takeOff = ReadWords(off);
    int nUnlocked = 0;
    int nTakenOff = 0;
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (pKarta->m_nLocked && !keep.count(pKarta->m_strText3)) {
            pKarta->m_nLocked = 0;
            ++nUnlocked;
        }
        if (takeOff.count(pKarta->m_strText3) && pKarta->IsPlaced()) {
            pKarta->m_nLocked = 0;
            UnplaceKarta(pKarta);
            ++nTakenOff;
        }
    }
    rok.RebuildUcebnaCaches();
    if (!doc->OnSaveDocument(out)) {
        std::cerr << "timetable_check: " << out << ": " << doc->GetLastError() << "\n";
        return 1;
    }
    std::cout << "unlocked " << nUnlocked << ", taken off " << nTakenOff << " -> " << out << "\n";
    return 0;
}

int Place(const std::string& in, const std::string& dump, const std::string& out) {
    auto doc = Open(in);
    if (!doc) return 1;
    CRok& rok = *doc->m_pRok;
    struct SPlace {
        int nDay;
        int nPeriod;
        std::string strRoom;
    };
    std::map<std::string, SPlace> places;
    std::ifstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        for (std::size_t a = 0, b; a <= line.size(); a = b + 1) {
            b = line.find('\t', a);
            if (b == std::string::npos) b = line.size();
            f.push_back(line.substr(a, b - a));
        }
        if (f.size() >= 9 && f[0] == "card" && f[4] == "1")
            places[f[3]] = {std::atoi(f[6].c_str()), std::atoi(f[7].c_str()), f.size() > 9 ? f[9] : ""};
    }
    std::map<std::string, CUcebna*> rooms;
    for (CUcebna* pUcebna : rok.m_lstUcebne) rooms[pUcebna->m_strName] = pUcebna;
    for (CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced()) UnplaceKarta(pKarta);
    int nPlaced = 0;
    int nFailed = 0;
    for (CKarta* pKarta : rok.m_lstKarty) {
        const auto it = places.find(pKarta->m_strText3);
        if (it == places.end()) continue;
        if (!PlaceKarta(pKarta, 1 << it->second.nDay, it->second.nPeriod, -1, -1)) {
            ++nFailed;
            continue;
        }
        ++nPlaced;
        const auto room = rooms.find(it->second.strRoom);
        if (room != rooms.end() && pKarta->GetLessonSlotCount() > 0) pKarta->AssignUcebna(room->second, 0);
    }
    rok.RebuildUcebnaCaches();
    if (!doc->OnSaveDocument(out)) {
        std::cerr << "timetable_check: " << out << ": " << doc->GetLastError() << "\n";
        return 1;
    }
    std::cout << "placed " << nPlaced << ", not placed " << nFailed << " -> " << out << "\n";
    return nFailed == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A document save writes a backup; measuring runs keep theirs out of the user's folders.
    setenv("PUX_BACKUP_DIR", "/tmp/timetable_check-backup", 0);
    setenv("PUX_CONFIG_HOME", "/tmp/timetable_check-config", 0);
    if (args.size() == 5 && args[0] == "--free") return Free(args[1], args[2], args[3], args[4]);
    if (args.size() == 4 && args[0] == "--place") return Place(args[1], args[2], args[3]);
    if (!args.empty() && args.size() <= 2 && args[0].rfind("--", 0) != 0)
        return Check(args[0], args.size() == 2 ? args[1] : "");
    std::cerr << "usage: timetable_check FILE.pux [ENGINE TEXT] | timetable_check --free IN.pux OUT.pux LOCKED.txt OFF.txt\n"
                 "       timetable_check --place IN.pux DUMP.txt OUT.pux\n";
    return 2;
}
