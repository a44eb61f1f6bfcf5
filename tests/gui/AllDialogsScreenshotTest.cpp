// Every dialog built so far, opened over the demo school in a real Qt window: a picture of
// each is saved beside the build, and Qt's own geometry shows that no two controls overlap,
// every control lies inside its dialog and every input field has a visible label or sits in
// a frame with a caption; no text shows a text id, frame captions end alike, no two frames
// say the same nor a check box its frame's caption, and labels, frames and check boxes begin
// with a capital.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GuiTestUtil.h"
#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CAlgDataDlg.h"
#include "generation_ui/dlg/CAlgStatDlg.h"
#include "generation_ui/dlg/CDraftDlg.h"
#include "generation_ui/dlg/CGenerEndSuccessDlg.h"
#include "generation_ui/dlg/CGenerParamDlg.h"
#include "generation_ui/dlg/CGenerStartDlg.h"
#include "generation_ui/dlg/CImproveDlg.h"
#include "generation_ui/dlg/CRokStatDlg.h"
#include "lessons/CHodina.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/dlg/CHodinaAddCourseDlg.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "lessons/dlg/CVztahAdvDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "lessons/dlg/CVztahRovnomerneDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CTime.h"
#include "platform/DialogModel.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/COwnerDrawWidget.h"
#include "printing/CPrintGridParts.h"
#include "printing/dlg/CPrintMriezkaDlg.h"
#include "records/CDozoryKriteria.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CDelenieDlg.h"
#include "records/dlg/CDozorGenerDlg.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CSettingsNameFormatDlg.h"
#include "records/dlg/CTriedaDlg.h"
#include "records/dlg/CUcebnaDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "students/CSeminareKombinacia.h"
#include "students/CZiak.h"
#include "students/dlg/CSeminareAdvancedDlg.h"
#include "students/dlg/CSeminareKombinacieDlg.h"
#include "ui/CColorPictureDlg.h"
#include "ui/CCustomFieldsDlg.h"
#include "ui/CInputDateDlg.h"
#include "ui/CInputDateRangeDlg.h"
#include "ui/CInputDlg.h"
#include "ui/CVyberDlg.h"
#include "wizard/dlg/CObdobiaDefDlg.h"
#include "wizard/dlg/CPeriodsDlg.h"

namespace {

/// The English texts of the program's language file, so the windows show what users see.
void ScreensLoadEnglishTexts(const char* pszLanguage = "EN [") {
    std::ifstream in(GetProgramDataFolder() / "lang" / "lang.tyv");
    std::string line, id;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') {
            id = line;
        } else if (!id.empty() && line.rfind(pszLanguage, 0) == 0 && line.size() > 4) {
            std::string text = line.substr(4, line.rfind(']') - 4);
            for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
            RegisterTranslation(id, text);
        }
    }
}

QRect ScreensRectIn(QWidget* pWidget, QWidget* pWindow) {
    return QRect(pWidget->mapTo(pWindow, QPoint(0, 0)), pWidget->size());
}

bool ScreensIsInput(QWidget* p) {
    return qobject_cast<QLineEdit*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QPlainTextEdit*>(p) ||
           qobject_cast<QListWidget*>(p);
}

/// A visible frame with a caption around the widget.
bool ScreensInCaptionedFrame(QWidget* p, QWidget* pWindow) {
    for (QWidget* q = p->parentWidget(); q && q != pWindow; q = q->parentWidget())
        if (auto* pBox = qobject_cast<QGroupBox*>(q); pBox && !pBox->title().trimmed().isEmpty()) return true;
    return false;
}

/// A visible label with text beside the field (left of it in its row) or just above it, or its buddy.
bool ScreensHasLabel(QWidget* pField, QWidget* pWindow, const std::vector<QLabel*>& labels) {
    const QRect field = ScreensRectIn(pField, pWindow);
    for (QLabel* pLabel : labels) {
        if (!pLabel->isVisibleTo(pWindow) || pLabel->text().trimmed().isEmpty()) continue;
        if (pLabel->buddy() == pField) return true;
        if (pLabel->buddy()) continue;  // another field's label
        const QRect label = ScreensRectIn(pLabel, pWindow);
        const bool bLeft = label.right() <= field.left() + 2 && field.left() - label.right() < 60 &&
                           label.top() < field.bottom() && label.bottom() > field.top();
        const bool bAbove = label.bottom() <= field.top() + 2 && field.top() - label.bottom() < 24 &&
                            label.left() < field.right() && label.right() > field.left();
        if (bLeft || bAbove) return true;
    }
    return false;
}

/// A field with a label, or one of a row of fields (a range, the parts of a date) that follows
/// a labelled field: the row's label names them all.
bool ScreensLabelledOrInLabelledRow(QWidget* pField, QWidget* pWindow, const std::vector<QLabel*>& labels,
                                    const std::vector<QWidget*>& fields, int nDepth = 0) {
    if (ScreensHasLabel(pField, pWindow, labels)) return true;
    if (nDepth > 8) return false;
    const QRect field = ScreensRectIn(pField, pWindow);
    for (QWidget* pOther : fields) {
        if (pOther == pField) continue;
        const QRect other = ScreensRectIn(pOther, pWindow);
        // Beside it on the left, with at most a short text (a dash) between them.
        const bool bBeside = other.right() < field.left() && field.left() - other.right() < 40 &&
                             other.top() < field.bottom() && other.bottom() > field.top();
        if (bBeside && ScreensLabelledOrInLabelledRow(pOther, pWindow, labels, fields, nDepth + 1)) return true;
    }
    return false;
}

/// Saves the picture and answers what a user would find wrong in the window's geometry.
std::vector<std::string> ScreensCheckWindow(QWidget* pWindow, const std::string& name) {
    std::vector<std::string> faults;
    const std::string png = (gui_test::ArtifactDir() / ("dialog-" + name + ".png")).string();
    if (!pWindow->grab().save(QString::fromStdString(png))) faults.push_back("picture not saved");
    std::vector<QWidget*> controls;
    std::vector<QLabel*> labels;
    for (QWidget* p : pWindow->findChildren<QWidget*>()) {
        if (!p->isVisibleTo(pWindow)) continue;
        const QString objectName = p->objectName();
        if (objectName.startsWith(QStringLiteral("ctl")) || objectName.startsWith(QStringLiteral("label"))) {
            controls.push_back(p);
            if (auto* pLabel = qobject_cast<QLabel*>(p)) labels.push_back(pLabel);
        }
    }
    const QRect window = pWindow->rect();
    // The smallest screen the program supports is 1024 x 768: every dialog opens within it.
    if (window.width() > 1024 || window.height() > 768)
        faults.push_back("is " + std::to_string(window.width()) + " x " + std::to_string(window.height()) +
                         ", larger than a 1024 x 768 screen");
    const auto nameOf = [](QWidget* p) { return p->objectName().toStdString(); };
    std::vector<QWidget*> fields;
    for (QWidget* p : controls)
        if (ScreensIsInput(p)) fields.push_back(p);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        const QRect ra = ScreensRectIn(a, pWindow);
        if (!window.contains(ra)) faults.push_back(nameOf(a) + " lies outside the dialog");
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            // Two rectangles touching at an edge do not overlap.
            if (ra.intersects(ScreensRectIn(b, pWindow)) && ra.intersected(ScreensRectIn(b, pWindow)).width() > 1 &&
                ra.intersected(ScreensRectIn(b, pWindow)).height() > 1)
                faults.push_back(nameOf(a) + " overlaps " + nameOf(b));
        }
        if (ScreensIsInput(a) && !ScreensInCaptionedFrame(a, pWindow) &&
            !ScreensLabelledOrInLabelledRow(a, pWindow, labels, fields))
            faults.push_back(nameOf(a) + " has no label");
    }
    // The texts: colons, frame captions, text ids, repeats and capitals.
    for (const std::string& fault : gui_test::TextFaults(pWindow)) faults.push_back(fault);
    return faults;
}

class AllDialogsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        ScreensLoadEnglishTexts();
        const std::filesystem::path demo = GetProgramDataFolder() / "demos" / "demo.pux";
        ASSERT_TRUE(m_doc.ReadDocumentFile(demo.string())) << m_doc.GetLastError();
        ASSERT_NE(m_doc.m_pRok, nullptr);
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }

    /// Runs the dialog and checks only that its window fits a 1024 x 768 screen.
    void LookAtSize(const std::string& name, CDialog& dlg) {
        QSize size;
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            size = pWindow->size();
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / ("dialog-" + name + ".png")).string()));
            pWindow->close();
        });
        dlg.DoModal();
        EXPECT_TRUE(size.isValid()) << name << " did not show";
        EXPECT_LE(size.width(), 1024) << name;
        EXPECT_LE(size.height(), 768) << name;
    }

    /// Runs the dialog, checks its window once it shows and cancels it.
    void Look(const std::string& name, CDialog& dlg) {
        bool bShown = false;
        std::vector<std::string> faults;
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            bShown = true;
            faults = ScreensCheckWindow(pWindow, name);
            pWindow->close();
        });
        dlg.DoModal();
        EXPECT_TRUE(bShown) << name;
        for (const std::string& fault : faults) ADD_FAILURE() << name << ": " << fault;
    }

    CRok& Rok() { return *m_doc.m_pRok; }
    CPuxDoc m_doc;
};

TEST_F(AllDialogsScreenshotTest, EveryDialogLooksRightOverTheDemoSchool) {
    CRok& rok = Rok();
    ASSERT_GT(rok.m_lstUcitelia.GetCount(), 0);
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    {
        CUcitelDlg dlg(pTeacher);
        Look("teacher", dlg);
    }
    {
        CUcitelDetailyDlg dlg(pTeacher);
        Look("teacher-details", dlg);
    }
    {
        pTeacher->m_bOwnFontColor = true;
        CColorPictureDlg dlg(pTeacher);
        Look("colour-picture", dlg);
    }
    {
        if (!pTeacher->m_pCustomFields) pTeacher->CreateCustomFields(CustomFieldTableTeachers);
        pTeacher->m_pCustomFields->SetValueKeepName("Office", "B12");
        pTeacher->m_pCustomFields->SetValueKeepName("Phone", "555 0101");
        CCustomFieldsDlg dlg(pTeacher->m_pCustomFields.get());
        Look("custom-fields", dlg);
    }
    {
        CDozoryKriteria criteria;
        CDozorGenerDlg dlg(rok.m_pDozoryKriteria ? rok.m_pDozoryKriteria.get() : &criteria);
        Look("duty-generation", dlg);
    }
    {
        CSettingsNameFormatDlg dlg(&rok);
        Look("name-format", dlg);
    }
    {
        // Its times read as a user reads them ("14:05, Monday, ..."), not as a raw format.
        m_doc.m_timeCreated = CTime(1766325900);  // 21 December 2025, 14:05 UTC
        CRokStatDlg dlg(&m_doc);
        std::string created;
        std::vector<std::string> faults;
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            if (auto* p = gui_test::Ctl<QLabel>(pWindow, 1154)) created = p->text().toStdString();
            if (auto* p = gui_test::Ctl<QLineEdit>(pWindow, 1154)) created = p->text().toStdString();
            faults = ScreensCheckWindow(pWindow, "timetable-statistics");
            pWindow->close();
        });
        dlg.DoModal();
        for (const std::string& fault : faults) ADD_FAILURE() << "timetable-statistics: " << fault;
        EXPECT_EQ(created.find('%'), std::string::npos) << created;
        EXPECT_EQ(created.find(": "), std::string::npos) << created;
        EXPECT_NE(created.find("December"), std::string::npos) << created;
    }
    {
        int nMode = 0;
        CSeminareAdvancedDlg dlg(&rok, &nMode);
        Look("seminar-advanced", dlg);
    }
    {
        CSeminarFilter filter;
        CSeminareKombinacieDlg dlg(&rok, &filter);
        Look("seminar-combinations", dlg);
    }
    {
        std::string value = "Room 12";
        CInputDlg dlg(&value, "Name of the room:");
        Look("input-text", dlg);
    }
    {
        int nChoice = 0;
        CInputRadioDlg dlg(&nChoice, "Print the timetable of", "Classes", "Teachers");
        Look("input-choice", dlg);
    }
    {
        CTime date(1788220861);  // 1 September 2026
        CInputDateDlg dlg(&date);
        Look("input-date", dlg);
    }
    {
        CTime start(1788220861), end(1788220861 + 14 * 86400);
        CInputDateRangeDlg dlg(&start, &end, start, CTime(1788220861 + 300 * 86400), false);
        Look("input-date-range", dlg);
    }
    {
        CObList selection;
        CVyberDlg dlg(&rok, VyberUcitelia, &selection);
        Look("select-teachers", dlg);
    }
    {
        // One room in each section, so the section pictures show.
        CObList selection;
        for (int i = 0; i < 4 && i < rok.m_lstUcebne.GetCount(); ++i)
            rok.MoveUcebnaToSection(selection, rok.m_lstUcebne.GetAt(i), UcebnaSpecialOptimal + i, false);
        CVyberDlg dlg(&rok, VyberUcebneSections, &selection);
        Look("select-rooms", dlg);
    }
    {
        ASSERT_GT(rok.m_lstHodiny.GetCount(), 0);
        CHodina copy;
        copy.AttachToRok(&rok);
        copy.InitFrom(rok.m_lstHodiny.GetAt(0));
        CHodinaDlg dlg(&copy, nullptr, 0);
        Look("lesson", dlg);
        EXPECT_EQ(dlg.GetWindowText(), "Edit lesson...") << "the window shows it without the dots";
    }
    {
        CHodina lesson;
        lesson.AttachToRok(&rok);
        CHodinaDlg dlg(&lesson, nullptr, 1);
        Look("lesson-new", dlg);
        EXPECT_EQ(dlg.GetWindowText(), "New lesson...") << "a new lesson is not edited";
    }
    {
        ASSERT_GT(rok.m_lstPredmety.GetCount(), 0);
        CObList students;
        for (CZiak* p : rok.m_lstZiaci) students.AddTail(p);
        CHodinaAddCourseDlg dlg(&rok, rok.m_lstPredmety.GetAt(0), &students, false, true, nullptr, 2);
        Look("add-course", dlg);
    }
    {
        CPeriodsDlg dlg(&rok);
        Look("periods", dlg);
    }
    {
        // The period header of a printed class timetable, with its Time button to the periods.
        CPrintMriezka grid;
        grid.m_bPrintTimes = 1;
        CPrintMriezkaDlg dlg(&grid, 100);
        dlg.m_pDoc = &m_doc;
        Look("print-period-header", dlg);
    }
    {
        // Two weeks with a set of each form, and the edit dialog of the set of both weeks.
        ASSERT_TRUE(rok.SetObdobieCounts(rok.GetTermCount(), 2, rok.GetDenCount()));
        auto* pBoth = static_cast<CTyzden*>(CRok::NewObdobie(ObdobieWeeks));
        pBoth->m_nTyp = ObdobieCombination;
        pBoth->m_masks = {0b11};
        pBoth->m_strName = "Both weeks";
        pBoth->m_strShortName = "AB";
        rok.AddObdobie(pBoth);
        auto* pEither = static_cast<CTyzden*>(CRok::NewObdobie(ObdobieWeeks));
        pEither->m_nTyp = ObdobieAnyOne;
        pEither->m_masks = {0b01, 0b10};
        pEither->m_strName = "Either week";
        pEither->m_strShortName = "A/B";
        rok.AddObdobie(pEither);
        CObdobiaDefDlg sets(&rok, ObdobieWeeks);
        Look("week-sets", sets);
        CObdobieEditDlg edit(&rok, pBoth);
        Look("week-set", edit);
        CObdobiaDefDlg days(&rok, ObdobieDays);
        Look("day-sets", days);
    }
}

// The periods and the week sets in Slovak, whose texts are longer: nothing cut or overlapping.
TEST_F(AllDialogsScreenshotTest, ThePeriodsAndTheSetsLookRightInSlovak) {
    ScreensLoadEnglishTexts("SK [");
    CRok& rok = Rok();
    ASSERT_TRUE(rok.SetObdobieCounts(rok.GetTermCount(), 2, rok.GetDenCount()));
    auto* pEither = static_cast<CTyzden*>(CRok::NewObdobie(ObdobieWeeks));
    pEither->m_nTyp = ObdobieAnyOne;
    pEither->m_masks = {0b01, 0b10};
    pEither->m_strName = "Týždeň A alebo B";
    pEither->m_strShortName = "A/B";
    rok.AddObdobie(pEither);
    {
        CPeriodsDlg dlg(&rok);
        Look("periods-sk", dlg);
    }
    {
        CObdobiaDefDlg dlg(&rok, ObdobieWeeks);
        Look("week-sets-sk", dlg);
    }
    {
        CObdobieEditDlg dlg(&rok, pEither);
        Look("week-set-sk", dlg);
    }
    {
        CObdobiaDefDlg dlg(&rok, ObdobieTerms);
        Look("term-sets-sk", dlg);
    }
}

// The weeks' definitions are a list and its buttons: the window is as wide as the list needs,
// not the screen's width with its right half empty.
TEST_F(AllDialogsScreenshotTest, TheWeeksDialogIsAsWideAsItsList) {
    CRok& rok = Rok();
    ASSERT_TRUE(rok.SetObdobieCounts(rok.GetTermCount(), 2, rok.GetDenCount()));
    QSize size;
    QRect list;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        size = pWindow->size();
        for (QWidget* p : pWindow->findChildren<QWidget*>())
            if (p->property("puxControlId").toInt() == IDC_OBDOBIA_LIST)
                list = QRect(p->mapTo(pWindow, QPoint(0, 0)), p->size());
        pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "dialog-weeks-width.png").string()));
        pWindow->close();
    });
    CObdobiaDefDlg dlg(&rok, ObdobieWeeks);
    dlg.DoModal();
    ASSERT_TRUE(size.isValid());
    ASSERT_FALSE(list.isEmpty());
    EXPECT_LE(size.width(), 640);
    EXPECT_GE(list.right(), size.width() * 3 / 4)
        << "the list leaves " << size.width() - list.right() << " of " << size.width() << " pixels empty at its right";
}

// The class's divisions dialog: its buttons' column keeps its own width, so the window is as
// wide as the list and its buttons (it ran across the screen, its right half empty).
TEST_F(AllDialogsScreenshotTest, TheDivisionsDialogIsAsWideAsItsListAndButtons) {
    CRok& rok = Rok();
    ASSERT_GT(rok.m_lstTriedy.GetCount(), 0);
    QSize size;
    QRect list;
    int nButtonsRight = 0;
    QRect classLabel, className;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        size = pWindow->size();
        for (QWidget* p : pWindow->findChildren<QWidget*>()) {
            const int nId = p->property("puxControlId").toInt();
            const QRect at(p->mapTo(pWindow, QPoint(0, 0)), p->size());
            if (nId == 1099) classLabel = at;
            if (nId == IDC_DD_CLASS) className = at;
            if (nId == IDC_DD_LIST) list = at;
            if (nId == IDC_DD_NEW) nButtonsRight = at.right();
        }
        pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "dialog-divisions-width.png").string()));
        pWindow->close();
    });
    CDeleniaDefDlg dlg(rok.m_lstTriedy.GetAt(0));
    dlg.DoModal();
    ASSERT_TRUE(size.isValid());
    ASSERT_FALSE(list.isEmpty());
    EXPECT_LE(size.width(), 700);
    EXPECT_GT(nButtonsRight, list.right());
    EXPECT_GE(nButtonsRight, size.width() * 3 / 4) << "the buttons leave " << size.width() - nButtonsRight << " of "
                                                   << size.width() << " pixels empty at their right";
    // "Class:" and the class's name read as one line: the name right after the label.
    ASSERT_FALSE(classLabel.isEmpty());
    ASSERT_FALSE(className.isEmpty());
    EXPECT_LT(className.left() - classLabel.right(), 20) << "the name stands far from its label";
}

// The lesson dialog's owner-drawn lists (teacher, subject, class) show their chosen item in
// the box's own font, as the lists beside them do, and so whole in the width the box measured
// for it: a long teacher's name ("Lovelace Ada (AL)") is not cut at the box's arrow.
TEST_F(AllDialogsScreenshotTest, LessonDialogsOwnerDrawnListsShowTheirItemWholeInTheBoxFont) {
    CRok& rok = Rok();
    ASSERT_GT(rok.m_lstUcitelia.GetCount(), 0);
    rok.m_lstUcitelia.GetAt(0)->SetName("Lovelace Ada");
    rok.m_lstUcitelia.GetAt(0)->SetShortName("AL");
    CHodina lesson;
    lesson.AttachToRok(&rok);
    CHodinaDlg dlg(&lesson, nullptr, 1);
    struct Seen {
        std::string text;
        int nAdvance = 0, nInkLeft = -1, nInkRight = -1, nFieldLeft = 0, nFieldRight = 0;
    };
    std::map<int, Seen> seen;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        for (int nId : {IDC_HODINA_TEACHER, IDC_HODINA_SUBJECT, IDC_HODINA_CLASS}) {
            auto* pCombo = gui_test::Ctl<QComboBox>(pWindow, nId);
            ASSERT_NE(pCombo, nullptr) << nId;
            // The widest item, the teacher's own long name for the teacher list.
            QString widest;
            for (int i = 0; i < pCombo->count(); ++i)
                if (pCombo->fontMetrics().horizontalAdvance(pCombo->itemText(i)) >
                    pCombo->fontMetrics().horizontalAdvance(widest))
                    widest = pCombo->itemText(i);
            if (nId == IDC_HODINA_TEACHER) widest = QStringLiteral("Lovelace Ada (AL)");
            gui_test::ChooseText(pWindow, nId, widest);
            QApplication::processEvents();
            Seen& s = seen[nId];
            // The closed box shows an item's name, without the short name after its tab.
            const QString shown = widest.section(QLatin1Char('\t'), 0, 0);
            s.text = shown.toStdString();
            s.nAdvance = pCombo->fontMetrics().horizontalAdvance(shown);
            QStyleOptionComboBox option;
            option.initFrom(pCombo);
            option.editable = false;
            option.frame = true;
            const QRect field =
                pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pCombo);
            s.nFieldLeft = field.left();
            s.nFieldRight = field.right();
            const QImage image = pCombo->grab().toImage();
            for (int x = field.left(); x <= field.right(); ++x)
                for (int y = field.top(); y <= field.bottom(); ++y)
                    if (qGray(image.pixel(x * image.width() / pCombo->width(), y * image.height() / pCombo->height())) <
                        110) {
                        if (s.nInkLeft < 0) s.nInkLeft = x;
                        s.nInkRight = x;
                        break;
                    }
        }
        pWindow->grab().save(
            QString::fromStdString((gui_test::ArtifactDir() / "dialog-lesson-long-names.png").string()));
        pWindow->close();
    });
    dlg.DoModal();
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [nId, s] : seen) {
        SCOPED_TRACE(s.text);
        ASSERT_GE(s.nInkLeft, 0) << nId << " shows no text";
        const int nInk = s.nInkRight - s.nInkLeft + 1;
        // As wide as the box's font draws it (a glyph's side bearings aside), and clear of the
        // field's end.
        EXPECT_LE(nInk, s.nAdvance + 1) << nId;
        EXPECT_GE(nInk, s.nAdvance - 6) << nId;
        EXPECT_LT(s.nInkRight, s.nFieldRight - 1) << nId;
    }
}

// The lesson dialog of a lesson with many rooms: the rooms button names them all, and the
// buttons beside the fields keep the layout's spacing from them.
TEST_F(AllDialogsScreenshotTest, LessonDialogNamesAllItsRoomsAndSpacesItsButtons) {
    CRok& rok = Rok();
    ASSERT_GT(rok.m_lstHodiny.GetCount(), 0);
    ASSERT_GE(rok.m_lstUcebne.GetCount(), 8);
    CHodina copy;
    copy.AttachToRok(&rok);
    copy.InitFrom(rok.m_lstHodiny.GetAt(0));
    copy.m_nSlotCount = std::max(copy.m_nSlotCount, 1);
    copy.GetSlotList(0).RemoveAll();
    for (int i = 0; i < 10 && i < rok.m_lstUcebne.GetCount(); ++i)
        copy.GetSlotList(0).AddTail(rok.m_lstUcebne.GetAt(i));
    copy.RebuildSlotUcebna();
    const std::string rooms = copy.GetSlotUcebnaText(0, false);
    CHodinaDlg dlg(&copy, nullptr, 0);
    int nRoomsText = 0, nRoomsWidth = 0, nWindowWidth = 0;
    std::map<int, int> gaps;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        QApplication::processEvents();
        if (auto* p = gui_test::Ctl<QPushButton>(pWindow, IDC_HODINA_ROOMS)) {
            EXPECT_EQ(p->text().toStdString(), rooms);
            nRoomsText = p->fontMetrics().horizontalAdvance(p->text());
            nRoomsWidth = p->width();
        }
        for (const auto& [nField, nButton] :
             {std::pair{IDC_HODINA_TEACHER, IDC_HODINA_TEACHERS}, std::pair{IDC_HODINA_CLASS, IDC_HODINA_JOINED},
              std::pair{IDC_HODINA_GROUP, IDC_HODINA_DIVIDE}}) {
            QWidget* pField = gui_test::Ctl<QWidget>(pWindow, nField);
            QWidget* pButton = gui_test::Ctl<QWidget>(pWindow, nButton);
            if (pField && pButton && pField->isVisible() && pButton->isVisible())
                gaps[nButton] = ScreensRectIn(pButton, pWindow).left() - ScreensRectIn(pField, pWindow).right() - 1;
        }
        nWindowWidth = pWindow->width();
        pWindow->grab().save(
            QString::fromStdString((gui_test::ArtifactDir() / "dialog-lesson-many-rooms.png").string()));
        pWindow->close();
    });
    dlg.DoModal();
    EXPECT_GE(nRoomsWidth, nRoomsText + 8) << rooms;
    EXPECT_LE(nWindowWidth, 1024);
    ASSERT_EQ(gaps.size(), 3u);
    for (const auto& [nButton, nGap] : gaps) EXPECT_GE(nGap, 6) << nButton;
}

// The generation start's buttons are push buttons alike (none a flat framed box beside
// Start), one height, and the level names below the slider keep clear of its frame.
TEST_F(AllDialogsScreenshotTest, GenerationStartsButtonsAreAlikeAndItsLevelNamesClearTheFrame) {
    CGenerStartDlg dlg(&m_doc, true);
    std::map<int, std::string> kinds;
    std::map<int, int> heights;
    QRect slider, frame;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        for (int nId : {IDOK, IDC_GSTART_TEST, IDC_GSTART_DEFAULTS, IDCANCEL}) {
            QWidget* p = gui_test::Ctl<QWidget>(pWindow, nId);
            ASSERT_NE(p, nullptr) << nId;
            kinds[nId] = qobject_cast<QPushButton*>(p)                ? "push button"
                         : dynamic_cast<pux_qt::COwnerDrawWidget*>(p) ? "owner-drawn"
                                                                      : "other";
            heights[nId] = p->height();
        }
        if (QWidget* p = gui_test::Ctl<QWidget>(pWindow, IDC_GSTART_LEVEL)) slider = ScreensRectIn(p, pWindow);
        for (QGroupBox* p : pWindow->findChildren<QGroupBox*>())
            if (p->isVisible() && ScreensRectIn(p, pWindow).contains(slider)) frame = ScreensRectIn(p, pWindow);
        pWindow->close();
    });
    dlg.DoModal();
    for (int nId : {IDC_GSTART_TEST, IDC_GSTART_DEFAULTS, IDCANCEL}) {
        EXPECT_EQ(kinds[nId], "push button") << nId;
        EXPECT_EQ(heights[nId], heights[IDOK]) << nId;
    }
    ASSERT_TRUE(slider.isValid() && frame.isValid());
    EXPECT_GE(slider.left() - frame.left(), 4);
    EXPECT_GE(frame.right() - slider.right(), 4);
}

// The generation front end's dialogs: each fits the smallest screen, and those with fields
// pass the same checks as the other dialogs (the improvement's log has no label of its own).
TEST_F(AllDialogsScreenshotTest, GenerationDialogsFitASmallScreen) {
    CRok& rok = Rok();
    {
        CGenerStartDlg dlg(&m_doc, true);
        Look("generation-start", dlg);
    }
    {
        CGenerParamDlg dlg(&rok, &m_doc);
        Look("generation-parameters", dlg);
    }
    {
        // The year named its draft groups when it was made, before the fixture loaded the
        // English texts; named again, they read as a user's year names them.
        rok.CreateZlavaGroups();
        CDraftDlg dlg(&rok);
        Look("generation-draft", dlg);
    }
    {
        CImproveDlg dlg(&m_doc, "");
        LookAtSize("generation-improve", dlg);
    }
    {
        // The summary of a run whose cards are all placed, 46 of them without a room.
        CGenerEndSuccessDlg dlg(true, &m_doc, 65, 0, 0, 1234, 2, 46);
        Look("generation-end", dlg);
    }
    {
        CGenerEndRelaxDlg dlg;
        Look("generation-relaxed", dlg);
    }
    {
        // The statistics name what each list counts, in plural as the lists hold many.
        CAlgStatDlg dlg(&m_doc);
        std::vector<std::string> labels;
        std::string title;
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            title = pWindow->windowTitle().toStdString();
            for (int nId : {IDC_ALGSTAT_TEACHERS, IDC_ALGSTAT_CLASSES, IDC_ALGSTAT_SUBJECTS, IDC_ALGSTAT_CARDS}) {
                QWidget* pList = gui_test::Ctl<QWidget>(pWindow, nId);
                QLabel* pLabel = nullptr;
                for (QLabel* p : pWindow->findChildren<QLabel*>())
                    if (p->buddy() == pList ||
                        (pList && p->isVisible() &&
                         ScreensRectIn(p, pWindow).right() < ScreensRectIn(pList, pWindow).left() &&
                         ScreensRectIn(p, pWindow).top() == ScreensRectIn(pList, pWindow).top()))
                        pLabel = p;
                labels.push_back(pLabel ? pLabel->text().toStdString() : "");
            }
        });
        Look("generation-statistics", dlg);
        EXPECT_EQ(title, "Alg. stat");
        EXPECT_EQ(labels, (std::vector<std::string>{"Teachers", "Classes", "Subjects", "Cards"}));
    }
    {
        // The developer's data dialog with its classes open and the root's report shown.
        CGeneratorData data(rok);
        CAlgDataDlg dlg(data);
        QSize size;
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            dlg.ExpandRow(dlg.FindRow("Triedy"));
            dlg.ExpandRow(dlg.FindRow("Triedy") + 1);
            dlg.SelectRow(0);
            QCoreApplication::processEvents();
            size = pWindow->size();
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / "dialog-generator-data.png").string()));
            dlg.SelectRow(dlg.FindRow("Triedy") + 1);
            QCoreApplication::processEvents();
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / "dialog-generator-data-class.png").string()));
            pWindow->close();
        });
        dlg.DoModal();
        EXPECT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
        EXPECT_LE(size.height(), 768);
    }
}

// The card relationship dialogs, each with its optional parts shown.
TEST_F(AllDialogsScreenshotTest, RelationshipDialogsLookRight) {
    CRok& rok = Rok();
    ASSERT_GE(rok.m_lstPredmety.GetCount(), 3);
    auto* pBasic = new CVztah();
    pBasic->m_pRok = &rok;
    pBasic->m_lstPredmety.AddTail(rok.m_lstPredmety.GetAt(0));
    pBasic->m_lstPredmety.AddTail(rok.m_lstPredmety.GetAt(1));
    pBasic->m_nTyp = VztahOman;
    pBasic->m_nOmanParam1 = 4;
    pBasic->UpdateDescription();
    rok.m_lstVztahy.Add(pBasic);
    auto* pEven = new CVztah();
    pEven->m_pRok = &rok;
    pEven->m_lstPredmety.AddTail(rok.m_lstPredmety.GetAt(2));
    pEven->SetTyp(VztahRovnomerne);
    pEven->m_pRovnomerne->m_nMinDni = 2;
    pEven->m_pRovnomerne->m_nPocetKarietPredHodinou = 2;
    pEven->m_pRovnomerne->m_nPredHodinou = 4;
    pEven->m_pRovnomerne->m_bCheckCelaMedziDelenymi = 1;
    pEven->m_pRovnomerne->m_nMaxHodinVTriede = 30;
    pEven->m_bEnabled = false;
    pEven->m_rgbColor = RGB(255, 220, 150);
    pEven->UpdateDescription();
    rok.m_lstVztahy.Add(pEven);
    auto* pAdv = new CVztahAdv();
    pAdv->SetOwner(&rok);
    pAdv->m_nType = 1;
    pAdv->m_nImportance = 3;
    pAdv->BuildCaption();
    rok.m_lstVztahyAdv.Add(pAdv);
    {
        CVztahyDlg dlg(&rok);
        Look("relationships", dlg);
    }
    {
        CNovyVztahDlg dlg(pBasic);
        Look("relationship", dlg);
    }
    {
        CVztahRovnomerneDlg dlg(pEven);
        Look("relationship-even", dlg);
    }
    {
        CVztahyAdvDlg dlg(pAdv);
        Look("relationship-advanced", dlg);
    }
}

// The rules' dialogs of every kind of record: the details (limits, gaps, days) of a teacher, a
// class, a subject and a room, the class's advanced settings, and the time-off grid of each.
TEST_F(AllDialogsScreenshotTest, RulesDialogsOfEveryRecordLookRight) {
    CRok& rok = Rok();
    ASSERT_GT(rok.m_lstTriedy.GetCount(), 0);
    ASSERT_GT(rok.m_lstPredmety.GetCount(), 0);
    ASSERT_GT(rok.m_lstUcebne.GetCount(), 0);
    CTrieda* pClass = rok.m_lstTriedy.GetAt(0);
    CPredmet* pSubject = rok.m_lstPredmety.GetAt(0);
    CUcebna* pRoom = rok.m_lstUcebne.GetAt(0);
    CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
    {
        CTriedaDetailyDlg dlg(pClass);
        Look("class-details", dlg);
    }
    {
        CTriedaAdvancedDlg dlg(pClass);
        Look("class-advanced", dlg);
    }
    {
        CPredmetDetailsDlg dlg(pSubject);
        Look("subject-details", dlg);
    }
    {
        CUcebnaDetailsDlg dlg(pRoom);
        Look("room-details", dlg);
    }
    {
        CVolnoDlg dlg(pTeacher->m_pVolno, pTeacher->GetName());
        Look("timeoff-teacher", dlg);
    }
    {
        CVolnoDlg dlg(pClass->m_pVolno, pClass->GetName());
        Look("timeoff-class", dlg);
    }
    {
        CVolnoDlg dlg(pSubject->m_pVolno, pSubject->GetName());
        Look("timeoff-subject", dlg);
    }
    {
        CVolnoDlg dlg(pRoom->m_pVolno, pRoom->GetName());
        Look("timeoff-room", dlg);
    }
}

/// The chosen rule's name in the advanced relationship dialog's list: empty when it reads whole
/// in the window as wide as it made itself, else the fault. Cut is allowed only where the list
/// or the window is as wide as the screen lets it be.
std::string ScreensRuleNameCut(QWidget* pWindow, QComboBox* pType) {
    QStyleOptionComboBox option;
    option.initFrom(pType);
    const QRect field =
        pType->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pType);
    if (pType->fontMetrics().horizontalAdvance(pType->currentText()) <= field.width()) return {};
    const int nScreen = pWindow->screen() ? pWindow->screen()->availableGeometry().width() : 1024;
    if (pType->width() >= pType->maximumWidth() || pWindow->width() >= std::min(1024, nScreen) - 8) return {};
    return pType->currentText().toStdString() + ": the name is cut (" + std::to_string(field.width()) +
           " px in a window of " + std::to_string(pWindow->width()) + " px)";
}

// The advanced relationship dialog with every rule type chosen in its list, as a user goes
// down the list: each type's controls fit the dialog, overlap nothing and keep their labels.
TEST_F(AllDialogsScreenshotTest, AdvancedRelationshipDialogLooksRightForEveryType) {
    CRok& rok = Rok();
    CVztahAdv relation;
    relation.SetOwner(&rok);
    CVztahyAdvDlg dlg(&relation);
    int nTypes = 0;
    std::vector<std::string> faults;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pType = gui_test::Ctl<QComboBox>(pWindow, IDC_ADV_TYPE);
        if (!pType) {
            faults.push_back("no type list");
            pWindow->close();
            return;
        }
        nTypes = pType->count();
        for (int i = 1; i < pType->count(); ++i) {
            pType->setCurrentIndex(i);
            Q_EMIT pType->activated(i);
            // The window lays itself out again over a few turns of the event loop.
            for (int n = 0; n < 5; ++n) QCoreApplication::processEvents();
            for (const std::string& fault : ScreensCheckWindow(pWindow, "relationship-advanced-" + std::to_string(i)))
                faults.push_back(pType->itemText(i).toStdString() + ": " + fault);
            // The window grows to the chosen rule's name beside one positions grid or two
            // (four long names were cut beside one grid).
            if (const std::string cut = ScreensRuleNameCut(pWindow, pType); !cut.empty()) faults.push_back(cut);
            // Beside two positions grids the chosen rule's name reads whole in its list (three
            // long names were cut at 1024 x 768).
            const int nType = dlg.GetWorkingCopy().m_nType;
            if (CVztahAdv::HasSideB(nType) && !CVztahAdv::HasNoSideA(nType) && CVztahAdv::UsesPositions(nType)) {
                // As wide as a 1024 x 768 screen lets it grow (the test's screen is narrower).
                const QSize shown = pWindow->size();
                pWindow->resize(1024 - 8, shown.height());
                for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
                QStyleOptionComboBox option;
                option.initFrom(pType);
                const QRect field =
                    pType->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pType);
                if (pType->fontMetrics().horizontalAdvance(pType->currentText()) > field.width())
                    faults.push_back(pType->currentText().toStdString() + ": the name is cut beside two grids (" +
                                     std::to_string(field.width()) + " px)");
                pWindow->resize(shown);
            }
        }
        pWindow->close();
    });
    dlg.DoModal();
    EXPECT_EQ(nTypes, CVztahAdv::kTypeCount);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;

    // A relationship of a rule with a long name opens with the name whole.
    for (const int nType : {36, 19, 8, 64}) {
        SCOPED_TRACE(nType);
        CVztahAdv long_;
        long_.SetOwner(&rok);
        long_.m_nType = nType;
        CVztahyAdvDlg opened(&long_);
        std::string cut = "not opened";
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            for (int n = 0; n < 5; ++n) QCoreApplication::processEvents();
            auto* pType = gui_test::Ctl<QComboBox>(pWindow, IDC_ADV_TYPE);
            cut = pType ? ScreensRuleNameCut(pWindow, pType) : "no type list";
            pWindow->close();
        });
        opened.DoModal();
        EXPECT_EQ(cut, "");
    }
}

// The even distribution dialog of a new relationship, its four optional parts switched on by
// their check boxes one after the other: the parts shown fit the window, overlap nothing and
// show their chosen numbers whole.
TEST_F(AllDialogsScreenshotTest, EvenDistributionDialogWithEveryPartSwitchedOn) {
    CRok& rok = Rok();
    CVztah relation;
    relation.m_pRok = &rok;
    relation.m_lstPredmety.AddTail(rok.m_lstPredmety.GetAt(0));
    relation.SetTyp(VztahRovnomerne);
    CVztahRovnomerneDlg dlg(&relation);
    std::vector<std::string> faults;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        for (int nId : {IDC_ROVNOMERNE_LIMITS, IDC_ROVNOMERNE_BEFORE, IDC_ROVNOMERNE_DIVIDED, IDC_ROVNOMERNE_CLASS}) {
            auto* pCheck = gui_test::Ctl<QAbstractButton>(pWindow, nId);
            if (!pCheck) {
                faults.push_back("no check box " + std::to_string(nId));
                continue;
            }
            pCheck->click();
            for (int n = 0; n < 5; ++n) QCoreApplication::processEvents();
        }
        for (const std::string& fault : ScreensCheckWindow(pWindow, "relationship-even-every-part"))
            faults.push_back(fault);
        for (QComboBox* pCombo : pWindow->findChildren<QComboBox*>()) {
            if (!pCombo->isVisible()) continue;
            QStyleOptionComboBox option;
            option.initFrom(pCombo);
            const QRect text =
                pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pCombo);
            if (pCombo->fontMetrics().horizontalAdvance(pCombo->currentText()) > text.width())
                faults.push_back(pCombo->objectName().toStdString() + " cuts \"" + pCombo->currentText().toStdString() +
                                 "\"");
        }
        pWindow->close();
    });
    dlg.DoModal();
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
