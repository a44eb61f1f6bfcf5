// The seminar dialogs as real Qt windows: the combinations list with its buttons (the
// hidden generate button stays hidden), and the advanced settings taking a typed percentage.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CSeminareKombinacia.h"
#include "students/CZiak.h"
#include "students/dlg/CSeminareAdvancedDlg.h"
#include "students/dlg/CSeminareKombinacieDlg.h"

namespace {

using gui_test::Ctl;

class SeminareDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        // The language file's English texts, so the pictures show what users read; the texts
        // the checks name are set on top of them.
        gui_test::LoadEnglishTexts();
        const std::pair<const char*, const char*> texts[] = {
            {"#3830", "Seminar combinations"}, {"#2713", "Seminars"}, {"#2974", "Upper"}, {"#2975", "Lower"},
            {"#3333", "OK"},                   {"#1007", "Cancel"},
        };
        for (const auto& [id, text] : texts) RegisterTranslation(id, text);
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }
};

TEST_F(SeminareDlgWindowTest, CombinationsWindowShowsItsList) {
    CRok rok;
    auto* pTrieda = new CTrieda;
    pTrieda->AttachToRok(&rok);
    pTrieda->m_strName = pTrieda->m_strShortName = "1.A";
    pTrieda->CreateDefaultSkupina(true);
    rok.AddTrieda(pTrieda, true);
    auto* pZiak = new CZiak(&rok);
    pZiak->m_strName = "Ann";
    rok.AddZiak(pZiak);
    pZiak->SetTrieda(pTrieda);
    CSeminarFilter filter;
    CSeminareKombinacieDlg dlg(&rok, &filter);
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("Seminar combinations"));
        QWidget* pList = Ctl<QWidget>(pWindow, IDC_KOMBINACIE_LIST);
        ASSERT_TRUE(pList);
        EXPECT_TRUE(pList->isVisible());
        auto* pGenerate = Ctl<QPushButton>(pWindow, IDC_KOMBINACIE_GENERATE);
        ASSERT_TRUE(pGenerate);
        EXPECT_FALSE(pGenerate->isVisible());
        // Each filter's button says what it filters, then its choice.
        EXPECT_EQ(Ctl<QPushButton>(pWindow, IDC_KOMBINACIE_CLASSES)->text(), QStringLiteral("Classes: *"));
        EXPECT_EQ(Ctl<QPushButton>(pWindow, IDC_KOMBINACIE_SUBJECTS)->text(), QStringLiteral("Subjects: *"));
        const std::string png = (gui_test::ArtifactDir() / "seminar-combinations-dialog.png").string();
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(png)));
        // The columns fill the list (no empty strip at its right) and show their headings whole
        // (4 pixels in at each side, the sort mark's 12 beside them).
        const CListCtrlEx& list = dlg.GetList();
        const QFontMetrics metrics(pList->font());
        int nSum = 0;
        std::vector<std::string> headings;
        for (int c = 0, w = 0; c < list.GetColumnCount(); ++c) {
            ASSERT_TRUE(list.GetColumn(c, nullptr, &w));
            nSum += w;
            const QString heading = QString::fromStdString(list.GetColumnHeading(c));
            headings.push_back(heading.toStdString());
            EXPECT_LE(metrics.horizontalAdvance(heading) + 8 + 12, w) << heading.toStdString();
        }
        // Each count column says what it counts: the combination's students, then its subjects.
        EXPECT_EQ(headings, (std::vector<std::string>{"Combination", "Students", "Subjects"}));
        EXPECT_LE(nSum, pList->width());
        EXPECT_GE(nSum, pList->width() - 24);
        Ctl<QPushButton>(pWindow, IDCANCEL)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(dlg.GetList().GetItemCount(), 1);
}

TEST_F(SeminareDlgWindowTest, AdvancedSettingsTakeATypedPercentage) {
    CRok rok;
    int nMode = 0;
    CSeminareAdvancedDlg dlg(&rok, &nMode);
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pLower = Ctl<QLineEdit>(pWindow, IDC_SEMINAR_PERCENT_LOWER);
        ASSERT_TRUE(pLower);
        EXPECT_EQ(pLower->text(), QStringLiteral("30"));
        pLower->setFocus();
        pLower->selectAll();
        for (const char c : {'4', '5'}) {
            const QString text(QChar::fromLatin1(c));
            const auto key = static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(pLower, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(pLower, &release);
        }
        EXPECT_EQ(pLower->text(), QStringLiteral("45"));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(rok.m_nSeminarPercentA, 45);
}

}  // namespace
