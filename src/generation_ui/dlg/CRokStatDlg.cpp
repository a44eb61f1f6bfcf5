/*
 * Counts the timetable's figures once, when the dialog is constructed, and shows that snapshot.
 * ComputeRokStat fills m_stat from the year's cards and teachers, and OnInitDialog writes it into
 * the fields and, ordered by SortTeachersByB, into the list. Changes made to the timetable
 * afterwards do not reach the figures. The rows hold plain pointers to the teacher records, which
 * must outlive the dialog.
 */
#include "generation_ui/dlg/CRokStatDlg.h"

#include <ctime>

#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "engine/TeacherGaps.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

IMPLEMENT_DYNAMIC(CRokStatDlg, CMLDialog)

namespace {

void RegisterRokStatTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ROK_STAT;
        t.m_strCaption = "#1240";
        t.m_size = CSize(620, 520);
        // The fields hold computed figures, so they are read-only and their text is kept out of
        // translation; the label is passed separately.
        const auto field = [](int nId, const char* pszLabel) {
            return CControlDesc(nId, EControlKind::Edit, "", pszLabel, 0, DCS_READONLY | DCS_NOTRANSLATE);
        };
        t.m_controls = {
            field(1136, "#1241"), field(1137, "#1248"), field(1138, "#1242"), field(1139, "#1244"),
            field(1140, "#1249"), field(IDC_ROK_STAT_FORBIDDEN, "#1261"), field(1143, "#1243"), field(1144, "#1246"),
            field(1149, "#1263"), field(1150, "#1265"), field(1145, "#1247"), field(1146, "#1245"),
            field(1153, "#1267"), field(1154, "#1268"),
            CControlDesc(IDC_ROK_STAT_LIST, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(10, 0, 610, 200)),
            CControlDesc(IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Works in three steps: the cards, then each teacher against the cards, then the totals over the
// finished rows. Without bWithGenerator the gap figures stay 0 while the other counts are still
// made.
SRokStat ComputeRokStat(CRok& rok, bool bWithGenerator) {
    SRokStat stat;
    stat.nTeachers = rok.m_lstUcitelia.GetCount();
    stat.nClasses = rok.m_lstTriedy.GetCount();
    stat.nCards = rok.m_lstKarty.GetCount();
    std::vector<STeacherGaps> gaps;
    if (bWithGenerator) gaps = ReadTeacherGaps(rok);
    for (CKarta* pKarta : rok.m_lstKarty) {
        // An unplaced card has no position to compare with time off, so it is counted and left
        // before that test.
        if (!pKarta->IsPlaced()) {
            ++stat.nUnplaced;
            continue;
        }
        if (!pKarta->m_pHodina) continue;
        for (CObject* p : pKarta->m_pHodina->m_lstUcitelia) {
            auto* pUcitel = static_cast<CUcitel*>(p);
            if (pUcitel->m_pVolno && pUcitel->m_pVolno->MinValueOverKarta(pKarta) == kVolnoUnavailable) {
                ++stat.nForbidden;
                // A card counts once however many of its teachers are unavailable: two blocked
                // teachers on one card add 1, not 2.
                break;
            }
        }
    }
    for (CUcitel* pUcitel : rok.m_lstUcitelia) {
        SRokStat::STeacher row;
        row.pUcitel = pUcitel;
        bool bUnplaced = false;
        // Scans the cards again for each teacher, so a card shared by two teachers enters both
        // rows.
        for (CKarta* pKarta : rok.m_lstKarty) {
            if (!pKarta->m_pHodina || !pKarta->m_pHodina->m_lstUcitelia.Contains(pUcitel)) continue;
            if (!pKarta->IsPlaced()) {
                bUnplaced = true;
                continue;
            }
            if (!pUcitel->m_pVolno) continue;
            const int nValue = pUcitel->m_pVolno->MinValueOverKarta(pKarta);
            // Adds the card's full length: a card of length 2 on an in-between value adds 2.
            // Unavailable positions are left out here because nForbidden covers them.
            if (nValue != kVolnoUnavailable && nValue != kVolnoAvailable) row.nOddPeriods += pKarta->GetLength();
        }
        // The flag adds 0 or 1, so a teacher with three unplaced cards is still one teacher.
        stat.nTeachersUnplaced += bUnplaced;
        // A teacher without an entry keeps 0 in both figures, as does everyone when the gaps were
        // not read.
        for (const STeacherGaps& teacherGaps : gaps) {
            if (teacherGaps.pUcitel != pUcitel) continue;
            row.nB = teacherGaps.nPerWeek;
            row.nA = teacherGaps.nLongestRun;
        }
        stat.teachers.push_back(row);
    }
    // The maxima must be final before the next loop can count the rows that reach them. Weekly
    // gaps of 2, 5 and 5 give a total of 12 and a maximum of 5.
    for (const SRokStat::STeacher& row : stat.teachers) {
        stat.nTotalB += row.nB;
        if (row.nA > stat.nMaxA || stat.nAtMaxA == 0) stat.nAtMaxA = 0, stat.nMaxA = std::max(stat.nMaxA, row.nA);
        if (row.nB > stat.nMaxB || stat.nAtMaxB == 0) stat.nAtMaxB = 0, stat.nMaxB = std::max(stat.nMaxB, row.nB);
    }
    // For 2, 5 and 5 this counts two teachers at the maximum. When nobody has gaps the maximum is
    // 0 and each teacher counts as being at it.
    for (const SRokStat::STeacher& row : stat.teachers) {
        stat.nAtMaxA += row.nA == stat.nMaxA;
        stat.nAtMaxB += row.nB == stat.nMaxB;
    }
    // The cast keeps the fraction (5 gaps over 2 teachers give 2.5), and a year without teachers
    // gives 0 instead of a division by zero.
    stat.dAverageB = stat.nTeachers > 0 ? static_cast<double>(stat.nTotalB) / stat.nTeachers : 0.0;
    return stat;
}

std::vector<SRokStat::STeacher> SortTeachersByB(const std::vector<SRokStat::STeacher>& teachers) {
    // Insertion sort: a row moves before only larger values, so equal values keep their order.
    std::vector<SRokStat::STeacher> sorted;
    // Values 3, 1, 3, 0 grow as [3], [1 3], [1 3 3], [0 1 3 3], the second 3 staying behind the
    // first. The work can grow with the square of the number of teachers.
    for (const SRokStat::STeacher& row : teachers) {
        auto it = sorted.end();
        while (it != sorted.begin() && (it - 1)->nB > row.nB) --it;
        sorted.insert(it, row);
    }
    return sorted;
}

std::string FormatStatTime(std::int64_t nSeconds, int nClockFormat) {
    // As a user reads it, in the program's language: "14:05, Monday, December 21" (the
    // weekday and month names are the program's texts, not the C library's English ones),
    // the clock in the timetable's clock format.
    const std::time_t t = static_cast<std::time_t>(nSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_wday counts from Sunday as 0 while the weekday texts begin with Monday: Monday (1) gives
    // 1656 and Sunday (0) gives 1662. tm_mon already runs from 0, so January is 2200 and December
    // 2211.
    return FormatClockTime(local.tm_hour, local.tm_min, nClockFormat) + ", " +
           TranslateId(1656 + (local.tm_wday + 6) % 7) + ", " + TranslateId(2200 + local.tm_mon) + " " +
           std::to_string(local.tm_mday);
}

// Red is the lowest byte of the colour value, hence the FF there; the top byte is the same in both
// colours.
unsigned long GetForbiddenCountColour(int nForbidden) { return nForbidden > 0 ? 0x020000FFul : 0x02000000ul; }

CRokStatDlg::CRokStatDlg(CPuxDoc* pDoc, CWnd* pParent) : CMLDialog(IDD_ROK_STAT, pParent), m_pDoc(pDoc) {
    RegisterRokStatTemplate();
    // Without a document or a year m_stat keeps its zeros, and the dialog shows those.
    if (m_pDoc && m_pDoc->m_pRok) m_stat = ComputeRokStat(*m_pDoc->m_pRok, true);
}

bool CRokStatDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    const auto set = [this](int nId, const std::string& text) { GetDlgItem(nId)->SetWindowText(text); };
    set(1136, std::to_string(m_stat.nTeachers));
    set(1137, std::to_string(m_stat.nTeachersUnplaced));
    set(1138, std::to_string(m_stat.nClasses));
    set(1139, std::to_string(m_stat.nCards));
    set(1140, std::to_string(m_stat.nUnplaced));
    set(IDC_ROK_STAT_FORBIDDEN, std::to_string(m_stat.nForbidden));
    set(1143, std::to_string(m_stat.nTotalB));
    // The average as a user reads it: at most two decimals, none that are zero ("2.5", "0").
    set(1144, FormatDecimal2(static_cast<float>(m_stat.dAverageB)));
    set(1149, std::to_string(m_stat.nMaxB));
    set(1150, std::to_string(m_stat.nAtMaxB));
    set(1145, std::to_string(m_stat.nMaxA));
    set(1146, std::to_string(m_stat.nAtMaxA));
    // For a file version of 1 or lower both time fields stay empty.
    if (m_pDoc && m_pDoc->m_nFileVersion > 1) {
        const CSettings* pSettings = m_pDoc->m_pRok ? m_pDoc->m_pRok->m_pSettings.get() : nullptr;
        // Falls back to the 24-hour clock when there is no year or it has no settings.
        const int nClock = pSettings ? pSettings->m_nClockFormat : ClockFormat24;
        set(1154, FormatStatTime(m_pDoc->m_timeCreated.GetTime(), nClock));
        // The save time is left blank while m_bResetEditingTime is set; the creation time is shown
        // regardless.
        if (!m_pDoc->m_bResetEditingTime) set(1153, FormatStatTime(m_pDoc->m_timeSaved.GetTime(), nClock));
    }
    m_list.Attach(this, IDC_ROK_STAT_LIST);
    m_list.m_bHeadingsWhole = true;  // "Periods on uncertain positions" in 60 pixels
    m_list.InsertColumn(0, TranslateText("#1635"), LVCFMT_LEFT, 160);
    m_list.InsertColumn(1, TranslateText("#1745"), LVCFMT_LEFT, 60);
    m_list.InsertColumn(2, TranslateText("#1744"), LVCFMT_LEFT, 60);
    m_list.InsertColumn(3, TranslateText("#1534"), LVCFMT_LEFT, 70);
    // Inserting at the current item count appends, so the list keeps the sorted order. The columns
    // after the name are the weekly gaps, the periods on in-between time-off values and the
    // longest run of gaps.
    for (const SRokStat::STeacher& row : SortTeachersByB(m_stat.teachers)) {
        const int n = m_list.InsertItem(m_list.GetItemCount(), row.pUcitel->GetName());
        m_list.SetItemText(n, 1, std::to_string(row.nB));
        m_list.SetItemText(n, 2, std::to_string(row.nOddPeriods));
        m_list.SetItemText(n, 3, std::to_string(row.nA));
        // Ties the row to its teacher record, so the teacher can be found without relying on the
        // row's position.
        m_list.SetItemData(n, row.pUcitel);
    }
    return true;
}
