// The main window on a school, step by step as a timetabler uses it: the milliseconds of each
// step, events and repaints included. It drives the real window (the Qt back-end, as the window
// tests do; run it with QT_QPA_PLATFORM=offscreen): opens the file, switches through every view
// definition (the classes, teachers, rooms and lessons views and the custom ones), repaints the
// grid, scrolls it with the keys and the wheel, rests the pointer on cards, selects a row, picks
// a card up and puts it down, undoes and redoes, opens the lesson dialog by a double click, the
// records' lists, the check, the print preview of each view, the generation dialog (cancelled
// at its start), saves, and closes with and without saving.
//
//   QT_QPA_PLATFORM=offscreen PUX_DATA_DIR=data build/ci/bench/bench_window [--repeat N]
//       [--pictures FOLDER] [--no-planner] FILE.pux...
//   build/ci/bench/bench_window --make-school OUT.pux   (a school of about 1 500 cards, with
//       students and their requests, half as large again as the demo)
//
// After the main window each school is opened in substitution mode as the year's one
// timetable (the planner: a teacher away for a day, her lesson's candidates, the day's
// substitutes generated, the lists, the print preview); --no-planner leaves it out.
//
// Each file is copied into a work folder first (the window saves the copy). A step repeated
// (view switches, scrolling, moves) prints its median and its worst, and how many times the
// timetable grid was painted in it (in whole grids: 0.07 is a paint of 7 % of its area; a
// modal window's ", closed" step counts from its answer to the last repaint after it went).
// Between steps the bench does what the program's event loop does: posted events, the
// deletions of objects let go (deleteLater) and the repaints asked for, so each step pays for
// its own. PUX_BENCH_TRACE=1 prints each step as it ends, with the monotonic clock (to cut a
// `perf record -k CLOCK_MONOTONIC` to one step). --pictures saves each view's
// grid as a PNG (FILE-N.png, N the view definition's place) and the window as the screen shows it
// after the switch (FILE-N-screen.png). Nothing here is a test:
// the figures go to bench/RESULTS.md.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/qt/CQtViewWidget.h"
#include "platform/qt/QtApp.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplXml.h"
#include "substitutions/planner/CZWnd.h"
#include "substitutions/planner/ZPanels.h"
#include "ui/CMainFrame.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

using Clock = std::chrono::steady_clock;

// Command ids of the window.
constexpr int kViewsGallery = 35790;
constexpr int kTeachers = 32774;
constexpr int kSubjects = 32775;
constexpr int kClasses = 32776;
constexpr int kRooms = 32777;
constexpr int kLessons = 45768;
constexpr int kGenerate = 32772;
constexpr int kCheck = 35935;
constexpr int kPrintPreview = 57609;
constexpr int kUndo = 57643;
constexpr int kRedo = 57644;
constexpr int kFileSave = 57603;
constexpr int kFileClose = 57602;
constexpr int kCheckReport = 4300;
constexpr int kAdvisor = 36943;
constexpr int kAdvisorDialog = 796;
constexpr int kStudents = 41008;
// The planner's commands (substitution mode).
constexpr int kPlannerNextDay = 2199;
constexpr int kPlannerNewAbsence = 2200;
constexpr int kPlannerGenerate = 2212;
constexpr int kPlannerTeachers = 2190;
constexpr int kPlannerSubjects = 2191;
constexpr int kPlannerPrint = 2188;
constexpr int kPlannerLeavePreview = 57602;
constexpr int kPlannerAbsenceDialog = 265;
constexpr int kPlannerAbsentee = 1306;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// Every event that waits, posted ones and repaints included. A window's repaint waits for the
/// screen's next frame when the last one was less than a frame ago: it is asked for now, so
/// that it counts in the step that caused it rather than in the next one.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->isVisible()) {
                QEvent update(QEvent::UpdateRequest);
                QApplication::sendEvent(pWidget, &update);
            }
    }
}

/// Counts the paints of the timetable grid (a view widget whose window is a CTriedyView) and
/// the share of the grid's area they drew, since the last step was added.
class CGridPaints final : public QObject {
public:
    int m_nPaints = 0;
    double m_dArea = 0.0;  ///< in grids: 1.0 is the whole grid once
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::Paint) return false;
        auto* pWidget = dynamic_cast<CQtViewWidget*>(pWatched);
        if (!pWidget || !dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return false;
        const QRect r = static_cast<QPaintEvent*>(pEvent)->region().boundingRect();
        const double dWhole = std::max(1, pWidget->width() * pWidget->height());
        ++m_nPaints;
        m_dArea += r.width() * static_cast<double>(r.height()) / dWhole;
        return false;
    }
};
CGridPaints* g_pGridPaints = nullptr;

struct SStep {
    std::vector<double> ms;
    std::vector<double> paints;  ///< the grid's paints of each run, in whole grids
};

struct SSteps {
    std::string school;
    std::vector<std::pair<std::string, SStep>> steps;
    void Add(const std::string& name, double ms) {
        double dPaints = 0.0;
        if (g_pGridPaints) {
            dPaints = g_pGridPaints->m_dArea;
            g_pGridPaints->m_nPaints = 0;
            g_pGridPaints->m_dArea = 0.0;
        }
        if (std::getenv("PUX_BENCH_TRACE")) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::fprintf(stderr, "== step done: %s %.1f ms, grid painted %.2f times, at %ld.%09ld\n", name.c_str(), ms,
                         dPaints, static_cast<long>(ts.tv_sec), ts.tv_nsec);
        }
        for (auto& [n, v] : steps)
            if (n == name) {
                v.ms.push_back(ms);
                v.paints.push_back(dPaints);
                return;
            }
        steps.push_back({name, {{ms}, {dPaints}}});
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

/// The grid's paints are counted from here to the step's end.
void StartCounting() {
    if (!g_pGridPaints) return;
    g_pGridPaints->m_nPaints = 0;
    g_pGridPaints->m_dArea = 0.0;
}

double Time(const std::function<void()>& step) {
    StartCounting();
    const auto t0 = Clock::now();
    step();
    Settle();
    return Ms(t0, Clock::now());
}

/// The events of the given milliseconds, as the window gets them while the user reads.
void Pause(int nMs) {
    const auto t0 = Clock::now();
    while (Ms(t0, Clock::now()) < nMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle();
    }
}

/// What the answer of a modal window does once TimeModal's timer call has returned (Press).
std::function<void()> g_afterAnswer;

/// Runs a command that opens a modal window: the milliseconds until the window is shown and
/// painted, then the answer closes it (by default Esc, as a user would). The answer may also
/// wait (return false) until the window is ready, and a window not shown in 60 s stops it.
/// With steps and a name the step is added there, with a second step ", closed": from the
/// answer to the main window's last repaint after the window went. Steps inside the window (its
/// own lists, windows opened from it) run once it is shown, before the answer.
double TimeModal(const std::function<void()>& open, const std::function<bool(QWidget*)>& answer = {},
                 SSteps* pSteps = nullptr, const std::string& name = {},
                 const std::function<void(QWidget*)>& inside = {}) {
    StartCounting();
    const auto t0 = Clock::now();
    double dShown = -1.0;
    Clock::time_point tAnswered{};
    double dOpenPaints = 0.0;
    QWidget* pAnswered = nullptr;
    // A modal window open before the call (a window opened from a dialog) is not this one's.
    QWidget* const pBase = QApplication::activeModalWidget();
    bool bInside = false;  // the steps inside run: the windows they open are theirs
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (bInside) return;
        QWidget* p = QApplication::activeModalWidget();
        if (!p || !p->isVisible() || p == pAnswered || p == pBase) {
            if (Ms(t0, Clock::now()) > 60000 && p) p->close();
            return;
        }
        // A message the step does not expect (a refusal) is named and closed, the step fails.
        if (pAnswered && answer && !answer(p)) {
            const auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            std::fprintf(stderr, "%s: an unexpected window: %s\n", name.c_str(),
                         (pText ? pText->text() : p->windowTitle()).toLocal8Bit().constData());
            pAnswered = p;
            dShown = -1.0;
            p->close();
            return;
        }
        if (answer && !answer(p)) return;
        if (dShown < 0) {
            QApplication::processEvents();
            dShown = Ms(t0, Clock::now());
            if (inside) {
                const double dPaints = g_pGridPaints ? g_pGridPaints->m_dArea : 0.0;
                bInside = true;
                inside(p);
                bInside = false;
                StartCounting();
                if (g_pGridPaints) g_pGridPaints->m_dArea = dPaints;
            }
        }
        pAnswered = p;
        tAnswered = Clock::now();
        if (g_pGridPaints) {
            dOpenPaints = g_pGridPaints->m_dArea;
            StartCounting();
        }
        if (!answer) {
            QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        }
        // A button pressed by the answer is clicked once this timer's call has returned: a
        // window the click opens (a refusal) runs its loop where this timer can see it.
        if (g_afterAnswer) QTimer::singleShot(0, std::exchange(g_afterAnswer, nullptr));
    });
    timer.start();
    open();
    while (QApplication::activeModalWidget() && QApplication::activeModalWidget() != pBase)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    timer.stop();
    Settle();
    if (pSteps) {
        const double dClosePaints = g_pGridPaints ? g_pGridPaints->m_dArea : 0.0;
        if (g_pGridPaints) g_pGridPaints->m_dArea = dOpenPaints;
        pSteps->Add(name, dShown);
        if (g_pGridPaints) g_pGridPaints->m_dArea = dClosePaints;
        pSteps->Add(name + ", closed", pAnswered ? Ms(tAnswered, Clock::now()) : -1.0);
    }
    return dShown;
}

/// Presses the button with the control id of the modal window (its answer), later.
bool Press(QWidget* pWindow, int nId) {
    QAbstractButton* pButton = nullptr;
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId && p->isVisible() && p->isEnabled()) pButton = p;
    if (!pButton)
        if (auto* p = pWindow->findChild<QAbstractButton*>(QStringLiteral("button%1").arg(nId)); p && p->isVisible())
            pButton = p;
    if (!pButton) return false;
    g_afterAnswer = [pPointer = QPointer<QAbstractButton>(pButton)] {
        if (pPointer) pPointer->click();
    };
    return true;
}

QMainWindow* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

std::pair<CTriedyView*, QWidget*> Grid(QMainWindow* pWindow) {
    for (QWidget* p : pWindow->findChildren<QWidget*>())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p); pWidget && pWidget->isVisible())
            if (auto* pGrid = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return {pGrid, pWidget};
    return {nullptr, nullptr};
}

void Click(QWidget* pWidget, const QPoint& at, bool bDouble = false) {
    const QPointF local(at);
    const QPointF global = pWidget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    if (!bDouble) return;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &dbl);
    QMouseEvent release2(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release2);
}

void Move(QWidget* pWidget, const QPoint& at) {
    const QPointF local(at);
    QMouseEvent move(QEvent::MouseMove, local, pWidget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
}

void Key(QWidget* pWidget, int nKey) {
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

CVPolicko* CellAt(CTriedyView& grid, int nDay, int nPeriod) {
    for (int i = 0; i < grid.m_design.GetCount(); ++i) {
        CVPolicko* p = grid.m_design.GetCell(i);
        if (p->m_nDay == nDay && p->m_nPeriod == nPeriod) return p;
    }
    return nullptr;
}

QPoint CellPoint(CTriedyView& grid, int nRow, const CVPolicko* pCell) {
    int x0 = 0;
    int x1 = 0;
    grid.GetCellSpan(pCell, x0, x1);
    return QPoint((x0 + x1) / 2, grid.GetRowTop(nRow) + grid.m_nRowHeight / 2);
}

std::string TypeName(int nType) {
    switch (nType) {
    case PohladClasses: return "classes";
    case PohladCustom: return "custom";
    case PohladTeachers: return "teachers";
    case PohladRooms: return "rooms";
    case PohladLessonGrid: return "lesson grid";
    case PohladSupervision: return "supervision";
    case PohladSubjects: return "subjects";
    case PohladStudents: return "students";
    case PohladMaster: return "whole school";
    default: return "seminar";
    }
}

/// Shows the first view definition of the type; false when the year has none.
bool ShowType(CPuxApp& app, CRok& rok, int nType) {
    for (int i = 0; i < rok.m_lstPohlady.GetCount(); ++i)
        if (rok.m_lstPohlady.GetAt(i)->m_nType == nType) {
            app.GetMainFrame()->OnCommand(kViewsGallery + i);
            Settle();
            return true;
        }
    return false;
}

/// An unlocked one-period card alone in its cell of one of the first class rows in view, and a
/// free cell of the class's row (its day first).
bool MovableCard(CTriedyView& grid, CKarta*& pKarta, CVPolicko*& pTarget, int& nRow) {
    for (nRow = 0; nRow < std::min(grid.m_rows.GetCount(), 12); ++nRow) {
        CTrieda* pTrieda = static_cast<CVRiadok*>(grid.m_rows.GetAt(nRow))->m_pTrieda;
        if (!pTrieda) continue;
        CFastObList cards;
        pTrieda->GetCards(cards, 1);
        for (CObject* p : cards) {
            auto* pCandidate = static_cast<CKarta*>(p);
            if (!pCandidate->IsPlaced() || pCandidate->IsLocked() || pCandidate->GetLength() != 1) continue;
            if (!CellAt(grid, pCandidate->GetDenIndex(), pCandidate->m_nPeriod)) continue;
            CFastObList at;
            pTrieda->CollectKartaAtSlot(at, -1, -1, pCandidate->GetDenIndex(), pCandidate->m_nPeriod, 0);
            if (at.GetCount() != 1) continue;
            for (const bool bSameDay : {true, false})
                for (int i = 0; i < grid.m_design.GetCount(); ++i) {
                    CVPolicko* pCell = grid.m_design.GetCell(i);
                    if ((pCell->m_nDay == pCandidate->GetDenIndex()) != bSameDay) continue;
                    CFastObList there;
                    pTrieda->CollectKartaAtSlot(there, -1, -1, pCell->m_nDay, pCell->m_nPeriod, 0);
                    if (!there.IsEmpty()) continue;
                    pKarta = pCandidate;
                    pTarget = pCell;
                    return true;
                }
        }
    }
    return false;
}

/// The folder --pictures names: each view's grid saved there as drawn (to see that a change of
/// the drawing keeps every pixel); empty: none.
std::filesystem::path g_pictures;

/// Saves what the screen shows of the window (its own pixels) to the pictures' folder, if any.
void Picture(QWidget* pWindow, const std::string& name) {
    if (g_pictures.empty() || !pWindow) return;
    QPixmap picture;
    if (QScreen* pScreen = QGuiApplication::primaryScreen()) picture = pScreen->grabWindow(pWindow->winId());
    if (picture.isNull()) picture = pWindow->grab();  // a window the screen has no pixels of yet
    picture.save(QString::fromStdString((g_pictures / (name + ".png")).string()));
}

/// The lesson dialog's lists, each timed until it shows painted: the drop-downs of the teacher
/// and the class combos (closed again), then the lists its buttons open, each cancelled.
void LessonDialogLists(QWidget* pDialog, SSteps& out) {
    for (const auto& [nId, name] : {std::pair{1023, "lesson dialog: the teachers' drop-down"},
                                    std::pair{1019, "lesson dialog: the classes' drop-down"}}) {
        QComboBox* pCombo = nullptr;
        for (QComboBox* p : pDialog->findChildren<QComboBox*>())
            if (p->property("puxControlId").toInt() == nId && p->isVisible()) pCombo = p;
        if (!pCombo) continue;
        out.Add(name, Time([&] { pCombo->showPopup(); }));
        pCombo->hidePopup();
        Settle();
    }
    for (const auto& [nId, name] :
         {std::pair{1045, "lesson dialog: several teachers"}, std::pair{1046, "lesson dialog: joined classes"},
          std::pair{1037, "lesson dialog: allowed rooms"}, std::pair{1048, "lesson dialog: room slots"}}) {
        QAbstractButton* pButton = nullptr;
        for (QAbstractButton* p : pDialog->findChildren<QAbstractButton*>())
            if (p->property("puxControlId").toInt() == nId && p->isVisible() && p->isEnabled()) pButton = p;
        if (!pButton) continue;
        TimeModal([pButton] { pButton->click(); }, {}, &out, name);
    }
}

void RunSchool(const std::filesystem::path& source, const std::filesystem::path& work, int nRepeat, SSteps& out) {
    const std::filesystem::path file = work / source.filename();
    std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
    CPuxApp app({GetProgramFolder(), (work / "user").string(), (work / "temp").string()});
    const auto tStart = Clock::now();
    if (!app.InitInstance({})) {
        std::fprintf(stderr, "the window did not start\n");
        return;
    }
    QMainWindow* pWindow = MainWindow();
    pWindow->resize(1280, 900);
    Settle();
    const double dStart = Ms(tStart, Clock::now());
    CGridPaints paints;
    qApp->installEventFilter(&paints);
    g_pGridPaints = &paints;
    out.Add("start the window (its first paint)", dStart);
    // A user reads the start screen before choosing a file: what the window does on idle runs.
    Pause(500);
    CPuxDoc* pDoc = nullptr;
    out.Add("open the file", Time([&] { pDoc = app.OpenDocumentFile(file.string()); }));
    if (!pDoc) {
        std::fprintf(stderr, "%s did not open\n", file.string().c_str());
        return;
    }
    // The session's first dialog, a moment after the timetable shows, and its Cancel.
    Pause(500);
    TimeModal([&] { app.GetMainFrame()->OnCommand(kTeachers); }, {}, &out,
              "first dialog of the session (teachers' list)");
    CRok& rok = *pDoc->m_pRok;
    auto [pGrid, pGridWidget] = Grid(pWindow);
    if (!pGrid) return;

    // Every view definition in turn (a switch repaints the grid), and the grid's repaint alone.
    for (int r = 0; r < nRepeat; ++r)
        for (int i = 0; i < rok.m_lstPohlady.GetCount(); ++i) {
            const CPohlad* pPohlad = rok.m_lstPohlady.GetAt(i);
            const std::string type = TypeName(pPohlad->m_nType);
            out.Add("switch to the " + type + " view", Time([&] { app.GetMainFrame()->OnCommand(kViewsGallery + i); }));
            std::tie(pGrid, pGridWidget) = Grid(pWindow);
            const std::string stem = source.stem().string() + "-" + std::to_string(i);
            // What the screen shows after the switch (the window's own pixels).
            if (r == 0) Picture(pWindow, stem + "-screen");
            out.Add("repaint the " + type + " view", Time([&] { pGridWidget->repaint(); }));
            if (!g_pictures.empty() && r == 0)
                pGridWidget->grab().save(QString::fromStdString((g_pictures / (stem + ".png")).string()));
        }

    // Scrolling the teachers: Page Down, the Down key, a notch of the wheel.
    ShowType(app, rok, PohladTeachers);
    std::tie(pGrid, pGridWidget) = Grid(pWindow);
    pGridWidget->setFocus();
    for (int r = 0; r < 4 * nRepeat; ++r) {
        out.Add("scroll: Page Down", Time([&] { Key(pGridWidget, Qt::Key_PageDown); }));
        out.Add("scroll: Down", Time([&] { Key(pGridWidget, Qt::Key_Down); }));
        out.Add("scroll: wheel", Time([&] {
                    const QPointF at(300, 300);
                    QWheelEvent wheel(at, pGridWidget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(pGridWidget, &wheel);
                }));
    }
    Key(pGridWidget, Qt::Key_Home);
    Settle();

    // The classes: the pointer over cards, a row selected, a card picked up and put down, undo
    // and redo, the lesson dialog by a double click.
    ShowType(app, rok, PohladClasses);
    std::tie(pGrid, pGridWidget) = Grid(pWindow);
    CKarta* pKarta = nullptr;
    CVPolicko* pTarget = nullptr;
    int nRow = 0;
    if (MovableCard(*pGrid, pKarta, pTarget, nRow)) {
        const int nDay = pKarta->GetDenIndex();
        const int nFrom = pKarta->m_nPeriod;
        // The cells are made again on a refresh: each point is found again where it is used.
        const auto from = [&] { return CellPoint(*pGrid, nRow, CellAt(*pGrid, nDay, nFrom)); };
        const int nToDay = pTarget->m_nDay;
        const int nToPeriod = pTarget->m_nPeriod;
        const auto to = [&] { return CellPoint(*pGrid, nRow, CellAt(*pGrid, nToDay, nToPeriod)); };
        for (int r = 0; r < nRepeat; ++r) {
            for (int i = 0; i < std::min(pGrid->m_design.GetCount(), 8); ++i)
                out.Add("rest the pointer on a cell",
                        Time([&] { Move(pGridWidget, CellPoint(*pGrid, i % 3, pGrid->m_design.GetCell(i))); }));
            out.Add("select a row (click its title)",
                    Time([&] { Click(pGridWidget, QPoint(pGrid->m_nTitleWidth / 2, pGrid->GetRowTop(1) + 3)); }));
            if (r == 0) Picture(pWindow, source.stem().string() + "-selected");
            Move(pGridWidget, from());
            Settle();
            out.Add("pick a card up", Time([&] { Click(pGridWidget, from()); }));
            out.Add("move the held card", Time([&] { Move(pGridWidget, to()); }));
            out.Add("put the card down", Time([&] { Click(pGridWidget, to()); }));
            if (r == 0) Picture(pWindow, source.stem().string() + "-moved");
            out.Add("undo", Time([&] { app.GetMainFrame()->OnCommand(kUndo); }));
            out.Add("redo", Time([&] { app.GetMainFrame()->OnCommand(kRedo); }));
            out.Add("undo", Time([&] { app.GetMainFrame()->OnCommand(kUndo); }));
            out.Add("undo", Time([&] { app.GetMainFrame()->OnCommand(kUndo); }));
            if (!pKarta->IsPlaced() || pKarta->m_nPeriod != nFrom || pKarta->GetDenIndex() != nDay)
                std::fprintf(stderr, "the card is not back\n");
        }
        // The lesson dialog, and in it the drop-down lists of its teachers and classes and the
        // lists its buttons open: several teachers, joined classes, the allowed rooms, the
        // room slots (each cancelled).
        bool bLessonSteps = false;
        TimeModal([&] { Click(pGridWidget, from(), true); }, {}, &out, "lesson dialog by a double click",
                  [&](QWidget* p) {
                      if (p->objectName() != QStringLiteral("dialog136")) return;
                      LessonDialogLists(p, out);
                      bLessonSteps = true;
                  });
        if (!bLessonSteps) std::fprintf(stderr, "the lesson dialog's lists were not reached\n");
    } else {
        std::fprintf(stderr, "no card to move in the first classes\n");
    }

    // The records' lists, the check, the generation dialog.
    TimeModal([&] { app.GetMainFrame()->OnCommand(kTeachers); }, {}, &out, "teachers' list");
    Picture(pWindow, source.stem().string() + "-cancelled");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kClasses); }, {}, &out, "classes' list");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kSubjects); }, {}, &out, "subjects' list");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kRooms); }, {}, &out, "rooms' list");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kLessons); }, {}, &out, "lessons' list");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kAdvisor); },
              [](QWidget* p) {
                  if (p->objectName() != QStringLiteral("dialog%1").arg(kAdvisorDialog)) return false;
                  QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                  return true;
              },
              &out, "advisor");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kStudents); }, {}, &out, "students dialog");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kCheck); },
              [](QWidget* p) {
                  if (!p->findChild<QWidget*>(QStringLiteral("ctl%1").arg(kCheckReport))) return false;
                  QCoreApplication::postEvent(p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                  return true;
              },
              &out, "check");
    TimeModal([&] { app.GetMainFrame()->OnCommand(kGenerate); }, {}, &out, "generation dialog");

    // The print preview of each kind of view.
    for (int nType : {PohladClasses, PohladTeachers, PohladRooms}) {
        if (!ShowType(app, rok, nType)) continue;
        out.Add("print preview of the " + TypeName(nType),
                TimeModal([&] { app.GetMainFrame()->OnCommand(kPrintPreview); },
                          [&](QWidget* p) {
                              auto* pPreview = p->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
                              if (!pPreview || pPreview->pageCount() == 0) return false;
                              Picture(p, source.stem().string() + "-preview-" + TypeName(nType));
                              QCoreApplication::postEvent(
                                  p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                              return true;
                          }));
    }

    // Save, change, close without saving.
    out.Add("save (Ctrl+S)", Time([&] { app.GetMainFrame()->OnCommand(kFileSave); }));
    ShowType(app, rok, PohladClasses);
    std::tie(pGrid, pGridWidget) = Grid(pWindow);
    if (pKarta) {
        Click(pGridWidget, CellPoint(*pGrid, nRow, CellAt(*pGrid, pKarta->GetDenIndex(), pKarta->m_nPeriod)));
        Settle();
    }
    pDoc->SetModifiedFlag(true);
    out.Add("close without saving",
            TimeModal([&] { app.GetMainFrame()->OnCommand(kFileClose); }, [](QWidget* p) { return Press(p, 7); }));
    if (app.GetActiveFrameDocument()) std::fprintf(stderr, "the timetable is still open\n");
    // Open again and close after a change, saving.
    pDoc = app.OpenDocumentFile(file.string());
    Settle();
    if (pDoc) {
        pDoc->SetModifiedFlag(true);
        out.Add("close with saving",
                TimeModal([&] { app.GetMainFrame()->OnCommand(kFileClose); }, [](QWidget* p) { return Press(p, 6); }));
    }
    qApp->removeEventFilter(&paints);
    g_pGridPaints = nullptr;
    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    app.ExitInstance();
    SetQuietMode(false);
}

/// The teacher with the most lessons on the planner's current day (none: empty).
std::string BusiestTeacherOfTheDay(CSuplDoc& doc) {
    const CRok* pRok = doc.GetRokForDay(-1);
    if (!pRok) return {};
    std::map<const CUcitel*, int> counts;
    for (CKarta* k : pRok->m_lstKarty)
        if (k->m_pHodina && doc.CardTakesPlace(doc.m_nCurrentDay, *k))
            for (CObject* p : k->m_pHodina->m_lstUcitelia) ++counts[static_cast<const CUcitel*>(p)];
    const CUcitel* pBest = nullptr;
    int nBest = 0;
    for (const auto& [pUcitel, n] : counts)
        if (n > nBest || (n == nBest && pBest && pUcitel->m_strName < pBest->m_strName)) {
            pBest = pUcitel;
            nBest = n;
        }
    return pBest ? pBest->m_strName : std::string();
}

/// The planner of substitution mode over the school as the year's one timetable: started, the
/// next day, the busiest teacher of a day with lessons away for the whole day, a lesson of hers
/// clicked (its candidates ranked), the day's substitutes generated, the teachers' and the
/// subjects' lists, the day's print preview, a repaint.
void RunPlanner(const std::filesystem::path& source, const std::filesystem::path& work, SSteps& out) {
    const std::filesystem::path file = work / source.filename();
    std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path supl = work / "user" / "supl";
    std::filesystem::remove_all(supl);
    std::filesystem::create_directories(supl);
    std::string error;
    if (!MakeDemoSubstitutionData(file, supl, 2026, error)) {
        std::fprintf(stderr, "no substitution data: %s\n", error.c_str());
        return;
    }
    CPuxApp app({GetProgramFolder(), (work / "user").string(), (work / "temp").string()});
    const auto tStart = Clock::now();
    if (!app.InitInstance({"-Z1"})) {
        std::fprintf(stderr, "substitution mode did not start\n");
        return;
    }
    QMainWindow* pWindow = MainWindow();
    pWindow->showNormal();
    pWindow->resize(1280, 900);
    Settle();
    out.Add("planner: start in substitution mode", Ms(tStart, Clock::now()));
    CZWnd* pPlanner = app.GetPlannerWindow();
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    CQtViewWidget* pWidget = nullptr;
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pView = dynamic_cast<CQtViewWidget*>(p); pView && dynamic_cast<CZWnd*>(pView->GetWindow()))
            pWidget = pView;
    if (!pPlanner || !pDoc || !pWidget) {
        std::fprintf(stderr, "no planner\n");
        return;
    }
    Pause(300);
    for (int i = 0; i < 3; ++i)
        out.Add("planner: next day", Time([&] { app.GetMainFrame()->OnCommand(kPlannerNextDay); }));
    for (int i = 0; i < 7 && BusiestTeacherOfTheDay(*pDoc).empty(); ++i) {
        app.GetMainFrame()->OnCommand(kPlannerNextDay);
        Settle();
    }
    const std::string teacher = BusiestTeacherOfTheDay(*pDoc);
    if (teacher.empty()) {
        std::fprintf(stderr, "no day with lessons in the planner\n");
    } else {
        TimeModal([&] { app.GetMainFrame()->OnCommand(kPlannerNewAbsence); },
                  [&](QWidget* p) {
                      if (p->objectName() != QStringLiteral("dialog%1").arg(kPlannerAbsenceDialog)) return false;
                      for (QComboBox* pCombo : p->findChildren<QComboBox*>())
                          if (pCombo->property("puxControlId").toInt() == kPlannerAbsentee && pCombo->lineEdit()) {
                              pCombo->lineEdit()->setText(QString::fromStdString(teacher));
                              return Press(p, 1);
                          }
                      return false;
                  },
                  &out, "planner: new absence, the whole day (OK)");
        if (pPlanner->m_list.GetRowCount() > 0 && pPlanner->m_list.GetItemData(0)) {
            const CRect cell = pPlanner->m_pTable->GetCellRect(0, 2);
            out.Add("planner: click a lesson (its candidates ranked)",
                    Time([&] { Click(pWidget, QPoint(cell.CenterPoint().x, cell.CenterPoint().y)); }));
            if (pPlanner->m_candidateRows.empty()) std::fprintf(stderr, "the lesson has no candidates\n");
        } else {
            std::fprintf(stderr, "the absent teacher's lessons are not listed\n");
        }
        // The question answered (the open lessons), to the message of the substitutes found.
        Clock::time_point tAsked{};
        double dGenerated = -1.0;
        TimeModal([&] { app.GetMainFrame()->OnCommand(kPlannerGenerate); },
                  [&](QWidget* p) {
                      if (tAsked != Clock::time_point{} && p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                          dGenerated = Ms(tAsked, Clock::now());
                          QCoreApplication::postEvent(p,
                                                      new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                          return true;
                      }
                      if (!Press(p, 11)) return false;
                      tAsked = Clock::now();
                      return true;
                  });
        out.Add("planner: generate the day's substitutes (to its message)", dGenerated);
    }
    out.Add("planner: repaint", Time([&] { pWidget->repaint(); }));
    Picture(pWindow, source.stem().string() + "-planner");
    out.Add("planner: the teachers", Time([&] { app.GetMainFrame()->OnCommand(kPlannerTeachers); }));
    out.Add("planner: the subjects", Time([&] { app.GetMainFrame()->OnCommand(kPlannerSubjects); }));
    out.Add("planner: the day's print preview", Time([&] { app.GetMainFrame()->OnCommand(kPlannerPrint); }));
    Picture(pWindow, source.stem().string() + "-planner-print");
    out.Add("planner: leave the print preview", Time([&] { app.GetMainFrame()->OnCommand(kPlannerLeavePreview); }));
    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    app.ExitInstance();
    SetQuietMode(false);
}

}  // namespace

/// The offscreen platform's notes on every window it shows are left out of the figures.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (text.contains(QStringLiteral("propagateSizeHints")) || text.contains(QStringLiteral("XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "", text.toLocal8Bit().constData());
}

/// A school half as large again as the demo (36 classes, 790 lessons, about 1 500 cards, 975
/// students with their course requests and the electives' sections), written to the file.
int MakeLargeSchool(const std::string& path) {
    SetQuietMode(true);
    SSchoolSize size = DemoSchoolSize();
    size.nClasses = 36;
    size.nTeachers = 75;
    size.nRooms = 45;
    size.nLessons = 790;
    size.nStudents = 975;
    CPuxDoc doc;
    doc.OnNewDocument();
    std::unique_ptr<CRok> school = GenerateSchool(size, &doc);
    school->SetSchoolYearText("Large Secondary School 2026/2027");
    doc.AdoptRok(std::move(school));
    if (!doc.OnSaveDocument(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s: %d cards\n", path.c_str(), doc.m_pRok->m_lstKarty.GetCount());
    return 0;
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietMessages);
    if (argc == 3 && std::string(argv[1]) == "--make-school") return MakeLargeSchool(argv[2]);
    int nRepeat = 3;
    bool bPlanner = true;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeat" && i + 1 < argc)
            nRepeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--no-planner")
            bPlanner = false;
        else if (arg == "--pictures" && i + 1 < argc)
            g_pictures = argv[++i];
        else
            files.emplace_back(arg);
    }
    if (files.empty()) files.push_back(std::filesystem::path(GetProgramFolder()) / "demos" / "demo.pux");
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("pux-bench-window-" + std::to_string(::getpid()));
    std::vector<SSteps> all;
    for (const auto& file : files) {
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "user");
        std::filesystem::create_directories(work / "temp");
        SetProfilePathOverride(work / "pux.ini");
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        if (!InstallQtBackend()) {
            std::fprintf(stderr, "no window: %s\n", GetQtApplicationError().c_str());
            return 1;
        }
        SSteps steps;
        steps.school = file.stem().string();
        RunSchool(file, work, nRepeat, steps);
        UninstallQtBackend();
        if (bPlanner) {
            if (!InstallQtBackend()) {
                std::fprintf(stderr, "no window: %s\n", GetQtApplicationError().c_str());
                return 1;
            }
            RunPlanner(file, work, steps);
            UninstallQtBackend();
        }
        SetProfilePathOverride({});
        all.push_back(steps);
        std::printf("%s\n", steps.school.c_str());
        for (const auto& [name, v] : steps.steps)
            std::printf("  %-36s median %8.1f ms  worst %8.1f ms  (%zu)  grid painted %.2f\n", name.c_str(),
                        Median(v.ms), *std::max_element(v.ms.begin(), v.ms.end()), v.ms.size(), Median(v.paints));
        std::fflush(stdout);
    }
    std::filesystem::remove_all(work);
    return 0;
}
