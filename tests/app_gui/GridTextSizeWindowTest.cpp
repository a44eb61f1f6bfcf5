// The text size of the Options tab in the real window: the open timetable's grid follows it at
// once (header band, row height), as the windows opened afterwards do, and the card pane's
// information box keeps describing its card. The grid is saved as PNGs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_gui/AppDemoGuiTest.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/qt/CQtViewWidget.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "ui/CMainFrame.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"

namespace {

class GridTextSizeWindowTest : public CAppDemoGuiTest {
protected:
    GridTextSizeWindowTest() : CAppDemoGuiTest("pux-gridtextsize-gui-") {}
};

std::filesystem::path GridTextSizeArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "gridtextsize";
    std::filesystem::create_directories(path);
    return path;
}

std::pair<CTriedyView*, QWidget*> GridTextSizeGrid() {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pGrid = dynamic_cast<CTriedyView*>(pWidget->GetWindow())) return {pGrid, pWidget};
    return {nullptr, nullptr};
}

CPuxView* GridTextSizePane() {
    for (QWidget* p : QApplication::allWidgets())
        if (auto* pWidget = dynamic_cast<CQtViewWidget*>(p))
            if (auto* pPane = dynamic_cast<CPuxView*>(pWidget->GetWindow())) return pPane;
    return nullptr;
}

/// The texts the card pane draws inside its information box.
std::vector<std::string> GridTextSizeInfoTexts(CPuxView& pane) {
    CRecordingDC dc(CSize(pane.GetClientRect().Width(), pane.GetClientRect().Height()));
    pane.OnPaint(dc);
    std::vector<std::string> texts;
    for (const DrawKind kind : {DrawKind::DrawText, DrawKind::TextOut})
        for (const DrawEntry* e : dc.GetEntries(kind))
            if (!e->text.empty() && pane.GetInfoRect().PtInRect(e->rect.CenterPoint())) texts.push_back(e->text);
    return texts;
}

}  // namespace

TEST_F(GridTextSizeWindowTest, TheOpenGridTakesTheChosenTextSizeAtOnce) {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pWindow = qobject_cast<QMainWindow*>(p)) pWindow->resize(1024, 768);
    QCoreApplication::processEvents();
    auto [pGrid, pWidget] = GridTextSizeGrid();
    ASSERT_NE(pGrid, nullptr);
    ASSERT_GE(pGrid->m_rows.GetCount(), 2);
    ASSERT_EQ(pGrid->GetPohlad()->m_nRowHeightPercent, 100);
    const std::filesystem::path out = GridTextSizeArtifacts();
    // The information box describes a card (as when the pointer rests on it in the grid).
    CPuxView* pPane = GridTextSizePane();
    ASSERT_NE(pPane, nullptr);
    CKarta* pKarta = nullptr;
    for (CKarta* p : m_pDoc->m_pRok->m_lstKarty)
        if (!pKarta && p->IsPlaced() && p->m_pHodina && p->m_pHodina->m_pPredmet) pKarta = p;
    ASSERT_NE(pKarta, nullptr);
    const std::string strSubject = pKarta->m_pHodina->m_pPredmet->GetName();
    CMHodina hover;
    hover.m_pRok = m_pDoc->m_pRok;
    hover.AddKarta(pKarta);
    m_pDoc->SetHighlightedLesson(hover);
    const auto describesTheCard = [&] {
        for (const std::string& text : GridTextSizeInfoTexts(*pPane))
            if (text.find(strSubject) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(describesTheCard()) << strSubject;

    // Header band and row height by text size: normal, larger, large (kept as the largest), largest.
    struct Case {
        int nCommand, nHeader, nRow;
        const char* pszPicture;
    };
    for (const Case& c : {Case{699, 47, 53, "largest.png"}, Case{697, 33, 34, "larger.png"},
                          Case{698, 47, 53, "large.png"}, Case{696, 26, 27, "normal.png"}}) {
        m_pApp->GetMainFrame()->OnCommand(c.nCommand);
        QCoreApplication::processEvents();
        EXPECT_EQ(pGrid->GetHeaderHeight(), c.nHeader) << c.nCommand;
        EXPECT_EQ(pGrid->m_nRowHeight, c.nRow) << c.nCommand;
        // The pointer finds the rows where they are drawn.
        EXPECT_EQ(pGrid->GetRowTop(1) - pGrid->GetRowTop(0), c.nRow) << c.nCommand;
        // The refresh of the new size kept the information box (it emptied it).
        EXPECT_TRUE(describesTheCard()) << c.nCommand;
        pWidget->grab().save(QString::fromStdString((out / c.pszPicture).string()));
    }
}
