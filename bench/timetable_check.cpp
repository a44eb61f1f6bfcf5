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
//   timetable_check --moved FILE.pux COUNT SEED
//       COUNT cards moved by hand first (unlocked, each to another day and period of its own
//       choosing by SEED), then the check as above, the state, importance and points columns
//       added; a row a user cannot read (no place on a finding of one record, an empty
//       description, a bare figure or an untranslated "#1234" text) is marked "UNREADABLE".
//   timetable_check --pairs FILE.pux
//       Every pair of placed cards that the document's teacher/group rule names as colliding
//       (CollectKartaCollidingThroughUcitelSkupina, puxdump's "check" count): the two cards'
//       lesson, day, period and length, the teachers they share, their groups in the classes
//       both lessons have (class/name,
//       "d" and the division, "a" for a group made from the students' choices) and the
//       students the two lessons share. Then a count by students, independent of that rule
//       and of the generator: "students N double-booked M pairs P", a pair being two placed
//       cards of two lessons of one student (the lessons of its groups, of its class's entire
//       class and its own course lessons) that overlap. A division rule pair whose lessons
//       share no student is no student's double booking.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/Placement.h"
#include "engine/ErrorItemView.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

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

bool g_bAllColumns = false;

/// The English texts of the program's language file, as the window shows them.
void LoadEnglishTexts(const std::string& path) {
    std::ifstream in(path);
    std::string line, id;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') {
            id = line;
        } else if (!id.empty() && line.rfind("EN [", 0) == 0 && line.size() > 4) {
            std::string text = line.substr(4, line.rfind(']') - 4);
            for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
            RegisterTranslation(id, text);
        }
    }
}

/// A text a user cannot read: empty, a figure alone ("3/13", "30000") or an untranslated id.
bool Unreadable(const std::string& text) {
    if (text.empty()) return true;
    if (text.find_first_not_of("0123456789/ .,:-x") == std::string::npos) return true;
    for (std::size_t i = text.find('#'); i != std::string::npos; i = text.find('#', i + 1))
        if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) return true;
    return false;
}

void PrintItem(const CErrorItemView& item, const char* pIndent) {
    std::cout << pIndent << item.GetIcon() << "\t" << item.GetRuleName();
    for (const int nColumn : {23200, 23201, 23202, 23204}) std::cout << "\t" << item.GetColumnText(nColumn);
    if (g_bAllColumns) {
        for (const int nColumn : {23203, 23208, 23209}) std::cout << "\t" << item.GetColumnText(nColumn);
        const bool bOneRecord = !item.IsGroup() && item.GetRowRecords().size() <= 2;
        if (Unreadable(item.GetColumnText(23202)) || (bOneRecord && item.GetColumnText(23201).empty()) ||
            (!item.GetColumnText(23201).empty() && Unreadable(item.GetColumnText(23201)) && !item.IsGroup()))
            std::cout << "\tUNREADABLE";
    }
    std::cout << "\n";
}

/// Moves nCount unlocked cards, each to another day and period (a plain generator of SEED).
void MoveCards(CRok& rok, int nCount, unsigned nSeed) {
    std::vector<CKarta*> cards;
    for (CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced()) cards.push_back(pKarta);
    const int nDays = rok.m_lstDni.GetCount();
    const int nFirst = rok.GetFirstPeriod();
    const int nPeriods = rok.GetPeriodCount() - nFirst;
    if (cards.empty() || nDays < 1 || nPeriods < 1) return;
    unsigned x = nSeed * 2654435761u + 1u;
    const auto next = [&x](unsigned n) {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    };
    for (int i = 0; i < nCount; ++i) {
        CKarta* pKarta = cards[next(static_cast<unsigned>(cards.size()))];
        const int nLength = pKarta->GetLength();
        const int nPeriod = nFirst + static_cast<int>(next(static_cast<unsigned>(std::max(1, nPeriods - nLength + 1))));
        const int nDay = static_cast<int>(next(static_cast<unsigned>(nDays)));
        const int nTerms = pKarta->m_pHodina && pKarta->m_pHodina->m_nTerms != 0 ? pKarta->m_pHodina->m_nTerms : -1;
        pKarta->m_nLocked = 0;
        UnplaceKarta(pKarta);
        PlaceKarta(pKarta, 1 << nDay, nPeriod, nTerms, -1);
    }
    rok.RebuildUcebnaCaches();
}

int Check(const std::string& path, const std::string& strEngine, int nMoved = 0, unsigned nSeed = 0) {
    auto doc = Open(path);
    if (!doc) return 1;
    if (nMoved > 0) MoveCards(*doc->m_pRok, nMoved, nSeed);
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
    for (const auto& [rule, nCount] : byRule)
        std::cout << "sum\t" << rule.first << "\t" << rule.second << "\t" << nCount << "\n";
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

/// The students a lesson's groups name (an entire-class group: every student of its class).
std::set<const CZiak*> LessonStudents(const CRok& rok, const CHodina& hodina) {
    std::set<const CZiak*> out;
    for (CObject* p : hodina.m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        for (CObject* z : pSkupina->m_lstZiaci) out.insert(static_cast<const CZiak*>(z));
        if (pSkupina->m_bEntireClass)
            for (const CZiak* pZiak : rok.m_lstZiaci)
                if (pZiak->m_pTrieda == pSkupina->m_pTrieda) out.insert(pZiak);
    }
    for (const CZiak* pZiak : rok.m_lstZiaci)
        if (pZiak->m_lstHodiny.Contains(const_cast<CHodina*>(&hodina))) out.insert(pZiak);
    return out;
}

/// A card's place and its groups in the classes the other lesson has too (the other classes
/// left out: a course lesson names a group in every class of the grade).
std::string CardText(const CKarta& karta, const CHodina& other) {
    const CHodina& h = *karta.m_pHodina;
    std::ostringstream text;
    text << "card " << karta.m_nRecordId << " lesson " << h.m_nRecordId << " day " << karta.GetDenIndex() << " period "
         << karta.m_nPeriod << " length " << karta.GetLength() << " groups";
    for (CObject* p : h.m_lstSkupiny) {
        const auto* s = static_cast<const CSkupina*>(p);
        bool bShared = false;
        for (CObject* q : other.m_lstSkupiny)
            bShared = bShared || static_cast<const CSkupina*>(q)->m_pTrieda == s->m_pTrieda;
        if (!bShared) continue;
        text << " " << (s->m_pTrieda ? s->m_pTrieda->GetName() : std::string("-")) << "/" << s->m_strNazov << ":d"
             << s->m_nDelenie << (s->m_bAutomatic ? "a" : "");
    }
    return text.str();
}

int Pairs(const std::string& path) {
    auto doc = Open(path);
    if (!doc) return 1;
    CRok& rok = *doc->m_pRok;
    int nPairs = 0;
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced() || !pKarta->m_pHodina) continue;
        CFastObList colliding;
        CollectKartaCollidingThroughUcitelSkupina(*pKarta, colliding);
        for (CObject* p : colliding) {
            if (p < static_cast<CObject*>(pKarta)) continue;
            const auto* pOther = static_cast<const CKarta*>(p);
            ++nPairs;
            std::string teachers;
            for (CObject* t : pKarta->m_pHodina->m_lstUcitelia)
                if (pOther->m_pHodina->m_lstUcitelia.Contains(t)) teachers += " " + static_cast<CUcitel*>(t)->GetName();
            const std::set<const CZiak*> a = LessonStudents(rok, *pKarta->m_pHodina);
            const std::set<const CZiak*> b = LessonStudents(rok, *pOther->m_pHodina);
            int nShared = 0;
            for (const CZiak* z : a) nShared += b.count(z) ? 1 : 0;
            std::cout << "pair\t" << CardText(*pKarta, *pOther->m_pHodina) << "\t"
                      << CardText(*pOther, *pKarta->m_pHodina) << "\tteachers" << teachers << "\tstudents " << a.size()
                      << " " << b.size() << " shared " << nShared << "\n";
        }
    }
    long nStudentPairs = 0;
    int nDoubleBooked = 0;
    for (const CZiak* pZiak : rok.m_lstZiaci) {
        std::set<const CHodina*> lessons;
        for (CObject* g : pZiak->m_lstSkupiny)
            for (CObject* h : static_cast<const CSkupina*>(g)->m_lstHodiny)
                lessons.insert(static_cast<const CHodina*>(h));
        if (pZiak->m_pTrieda)
            for (CObject* g : pZiak->m_pTrieda->m_lstSkupiny)
                if (static_cast<const CSkupina*>(g)->m_bEntireClass)
                    for (CObject* h : static_cast<const CSkupina*>(g)->m_lstHodiny)
                        lessons.insert(static_cast<const CHodina*>(h));
        for (CObject* h : pZiak->m_lstHodiny) lessons.insert(static_cast<const CHodina*>(h));
        std::vector<const CKarta*> cards;
        for (const CHodina* h : lessons)
            for (CObject* k : h->m_lstKarty)
                if (static_cast<const CKarta*>(k)->IsPlaced()) cards.push_back(static_cast<const CKarta*>(k));
        int nOwn = 0;
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j)
                if (cards[i]->m_pHodina != cards[j]->m_pHodina && cards[i]->OverlapsWith(*cards[j])) ++nOwn;
        nStudentPairs += nOwn;
        nDoubleBooked += nOwn > 0 ? 1 : 0;
    }
    std::cout << "rule pairs " << nPairs << "\n";
    std::cout << "students " << rok.m_lstZiaci.GetCount() << " double-booked " << nDoubleBooked << " pairs "
              << nStudentPairs << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A document save writes a backup; measuring runs keep theirs out of the user's folders.
    setenv("PUX_BACKUP_DIR", "/tmp/timetable_check-backup", 0);
    setenv("PUX_CONFIG_HOME", "/tmp/timetable_check-config", 0);
    if (args.size() == 5 && args[0] == "--free") return Free(args[1], args[2], args[3], args[4]);
    if (args.size() == 2 && args[0] == "--pairs") return Pairs(args[1]);
    if (args.size() == 4 && args[0] == "--moved") {
        g_bAllColumns = true;
        LoadEnglishTexts((GetProgramDataFolder() / "lang" / "lang.tyv").string());
        return Check(args[1], "", std::atoi(args[2].c_str()), static_cast<unsigned>(std::atoi(args[3].c_str())));
    }
    if (args.size() == 4 && args[0] == "--place") return Place(args[1], args[2], args[3]);
    if (!args.empty() && args.size() <= 2 && args[0].rfind("--", 0) != 0)
        return Check(args[0], args.size() == 2 ? args[1] : "");
    std::cerr
        << "usage: timetable_check FILE.pux [ENGINE TEXT] | timetable_check --free IN.pux OUT.pux LOCKED.txt OFF.txt\n"
           "       timetable_check --place IN.pux DUMP.txt OUT.pux | timetable_check --pairs FILE.pux\n"
           "       timetable_check --moved FILE.pux COUNT SEED\n";
    return 2;
}
