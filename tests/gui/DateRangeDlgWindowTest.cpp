// The date-range dialog in a real Qt window: clicks on the calendar pick a day and, with
// Shift, a range shown in the two texts; a typed date moves the calendar; OK stores the days
// kept within the allowed span; single-date mode asks for one day.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QPushButton>

#include "GuiTestUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/COwnerDrawWidget.h"
#include "ui/CComboBoxDatePicker.h"
#include "ui/CInputDateRangeDlg.h"

namespace {

using namespace std::chrono;
using gui_test::Ctl;

void RangeClick(QWidget* pTarget, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, at, pTarget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(pTarget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pTarget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(pTarget, &release);
}

/// The centre of the day's cell in the calendar (the first month shown must hold it).
QPoint RangeDayPoint(const CMonthCalendarCtrl& calendar, sys_days day) {
    const year_month_day shown{calendar.GetFirstShownMonth()};
    const year_month_day ymd{day};
    const int nIndex = (static_cast<int>(ymd.year()) - static_cast<int>(shown.year())) * 12 +
                       static_cast<int>(static_cast<unsigned>(ymd.month())) - static_cast<int>(static_cast<unsigned>(shown.month()));
    const int nCol = nIndex % 5, nRow = nIndex / 5;
    const sys_days first{ymd.year() / ymd.month() / 1};
    const int nCell = static_cast<int>((weekday{first}.c_encoding() + 6) % 7) + static_cast<int>(static_cast<unsigned>(ymd.day())) - 1;
    const int x = nCol * (7 * CMonthCalendarCtrl::kCellWidth + CMonthCalendarCtrl::kMonthGap) + (nCell % 7) * CMonthCalendarCtrl::kCellWidth + 5;
    const int nHeads = CMonthCalendarCtrl::kTitleHeight + CMonthCalendarCtrl::kWeekdayHeight;
    const int y = nRow * (nHeads + 6 * CMonthCalendarCtrl::kCellHeight + CMonthCalendarCtrl::kMonthGap) + nHeads +
                  (nCell / 7) * CMonthCalendarCtrl::kCellHeight + 5;
    return QPoint(x, y);
}

class DateRangeDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        // The language file's English texts, so the picture shows what users read; the texts
        // the checks name are set on top of them.
        gui_test::LoadEnglishTexts();
        RegisterTranslation("#3818", "Date range");
        RegisterTranslation("#3785", "Date");
        RegisterTranslation("#1457", "From:");
        RegisterTranslation("#1458", "To:");
        RegisterTranslation("#3786", "Today");
        RegisterTranslation("#1025", "None");
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }
};

TEST_F(DateRangeDlgWindowTest, ClicksPickARangeTypedDatesMoveItAndOkKeepsItInTheSpan) {
    const sys_days sep1 = 2026y / September / 1, sep3 = 2026y / September / 3, sep10 = 2026y / September / 10;
    CTime start = LocalTimeOfDay(sep3), end = LocalTimeOfDay(sep3);
    CInputDateRangeDlg dlg(&start, &end, LocalTimeOfDay(sep1), LocalTimeOfDay(2027y / June / 30), false);
    QString shownStart, shownEnd, typedStart, typedIsoStart, leftIsoStart;
    int nWidestHeading = 0, nDialogWidth = 0;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pCalendar = Ctl<pux_qt::COwnerDrawWidget>(pWindow, IDC_DATE_RANGE_CALENDAR);
        auto* pStart = Ctl<QComboBox>(pWindow, IDC_DATE_RANGE_START);
        auto* pEnd = Ctl<QComboBox>(pWindow, IDC_DATE_RANGE_END);
        ASSERT_TRUE(pCalendar && pStart && pEnd);
        EXPECT_EQ(pStart->currentText(), QStringLiteral("3.9.2026"));
        // Each weekday heading (its first two letters) in the calendar's font.
        const QFontMetrics metrics(pCalendar->font());
        for (const std::string& name : dlg.GetCalendar().GetWeekdayNames())
            nWidestHeading = std::max(nWidestHeading, metrics.horizontalAdvance(QString::fromStdString(name).left(2)));
        nDialogWidth = pWindow->frameGeometry().width();
        // Before the earliest day nothing is picked; a click and a Shift+click pick a range.
        RangeClick(pCalendar, RangeDayPoint(dlg.GetCalendar(), sep10));
        RangeClick(pCalendar, RangeDayPoint(dlg.GetCalendar(), 2026y / September / 15), Qt::ShiftModifier);
        shownStart = pStart->currentText();
        shownEnd = pEnd->currentText();
        // A typed first day moves the selection's start.
        pStart->setFocus();
        pStart->lineEdit()->selectAll();
        pStart->lineEdit()->insert(QStringLiteral("2026-09-08"));
        typedIsoStart = pStart->currentText();
        typedStart = QString::fromStdString(FormatCalendarDay(*dlg.GetCalendar().GetSelectionStart()));
        // Leaving the field writes the typed date as the other field shows its date.
        pEnd->setFocus();
        QApplication::processEvents();
        leftIsoStart = pStart->currentText();
        const std::string png = (gui_test::ArtifactDir() / "dialog-date-range.png").string();
        pWindow->grab().save(QString::fromStdString(png));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownStart, QStringLiteral("10.9.2026"));
    EXPECT_EQ(shownEnd, QStringLiteral("15.9.2026"));
    EXPECT_EQ(typedIsoStart, QStringLiteral("2026-09-08"));  // not rewritten while typed
    EXPECT_EQ(typedStart, QStringLiteral("8.9.2026"));
    EXPECT_EQ(leftIsoStart, QStringLiteral("8.9.2026"));
    // The headings keep at least 3 pixels free at each side of their cells, and the five
    // months still fit a 1024 pixels wide screen.
    EXPECT_LE(nWidestHeading + 6, CMonthCalendarCtrl::kCellWidth);
    EXPECT_LE(nDialogWidth, 1024);
    EXPECT_EQ(LocalDayOf(start), sys_days{2026y / September / 8});
    EXPECT_EQ(LocalDayOf(end), sys_days{2026y / September / 15});
}

TEST_F(DateRangeDlgWindowTest, SingleDateModeAsksForOneDayAndCancelLeavesIt) {
    const sys_days oct5 = 2026y / October / 5;
    CTime day = LocalTimeOfDay(oct5);
    CTime untouched;
    CInputDateRangeDlg dlg(&day, &untouched, CTime(), CTime(), true);
    bool bEndHidden = false;
    QString title;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bEndHidden = !Ctl<QComboBox>(pWindow, IDC_DATE_RANGE_END)->isVisible();
        title = pWindow->windowTitle();
        auto* pCalendar = Ctl<pux_qt::COwnerDrawWidget>(pWindow, IDC_DATE_RANGE_CALENDAR);
        RangeClick(pCalendar, RangeDayPoint(dlg.GetCalendar(), 2026y / October / 7));
        RangeClick(pCalendar, RangeDayPoint(dlg.GetCalendar(), 2026y / October / 9), Qt::ShiftModifier);
        EXPECT_EQ(dlg.GetCalendar().GetSelectionEnd(), dlg.GetCalendar().GetSelectionStart());
        Ctl<QPushButton>(pWindow, IDCANCEL)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bEndHidden);
    EXPECT_EQ(title, QStringLiteral("Date"));
    EXPECT_EQ(LocalDayOf(day), oct5);
    EXPECT_EQ(untouched.GetTime(), 0);
}

TEST_F(DateRangeDlgWindowTest, DateFieldDropsDownACalendarBelowItself) {
    const sys_days oct5 = 2026y / October / 5;
    CTime day = LocalTimeOfDay(oct5);
    CTime untouched;
    CInputDateRangeDlg dlg(&day, &untouched, CTime(), CTime(), true);
    QRect fieldOnScreen, pickerOnScreen;
    QString picked;
    bool bListShown = true;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pStart = Ctl<QComboBox>(pWindow, IDC_DATE_RANGE_START);
        fieldOnScreen = QRect(pStart->mapToGlobal(QPoint(0, 0)), pStart->size());
        gui_test::WhenModalShown(
            [&](QWidget* pPicker) {
                pickerOnScreen = pPicker->frameGeometry();
                auto* pCalendar = Ctl<pux_qt::COwnerDrawWidget>(pPicker, IDC_DATE_PICKER_CALENDAR);
                ASSERT_NE(pCalendar, nullptr);
                pCalendar->setFocus();
                QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                QApplication::sendEvent(pCalendar, &right);
                const std::string png = (gui_test::ArtifactDir() / "dialog-date-picker.png").string();
                pPicker->grab().save(QString::fromStdString(png));
                Ctl<QPushButton>(pPicker, IDOK)->click();
            },
            10000, pWindow);
        pStart->showPopup();
        bListShown = pStart->view()->isVisible();
        picked = pStart->currentText();
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(picked, QStringLiteral("6.10.2026"));
    EXPECT_FALSE(bListShown);  // the field's own (empty) list never opens
    EXPECT_EQ(LocalDayOf(day), sys_days{2026y / October / 6});
    // Below the field, right edges together (the window frame may add a little).
    EXPECT_NEAR(pickerOnScreen.top(), fieldOnScreen.bottom() + 1, 4);
    EXPECT_NEAR(pickerOnScreen.right(), fieldOnScreen.right(), 4);
}

TEST(CalendarDayText, ReadsIsoAndDayFirstDatesOnly) {
    const std::pair<const char*, std::optional<sys_days>> cases[] = {
        {"2026-09-01", sys_days{2026y / September / 1}}, {" 1.9.2026 ", sys_days{2026y / September / 1}},
        {"29/2/2028", sys_days{2028y / February / 29}},  {"29.2.2027", std::nullopt},
        {"2026-9/1", std::nullopt},                      {"tomorrow", std::nullopt},
        {"", std::nullopt},                              {"1.13.2026", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseCalendarDay(text), expected) << text;
    // Written day first, as the planner writes its days.
    EXPECT_EQ(FormatCalendarDay(2026y / September / 1), "1.9.2026");
    EXPECT_EQ(FormatCalendarDay(2027y / December / 31), "31.12.2027");
    EXPECT_EQ(ParseCalendarDay(FormatCalendarDay(2028y / February / 29)), sys_days{2028y / February / 29});
}

}  // namespace
