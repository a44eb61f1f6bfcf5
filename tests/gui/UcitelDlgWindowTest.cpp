// The teacher dialog as a real Qt window: typing a new teacher's names through Qt
// fills the short name, and OK writes the teacher.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <clocale>
#include <string>

#include "GuiTestUtil.h"
#include "core/Defs.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "model/CRok.h"
#include "records/CUcitel.h"
#include "records/dlg/CSettingsNameFormatDlg.h"
#include "records/dlg/CUcitelDlg.h"

namespace {

// Sends a key press and a key release for every character straight to the widget, so the text
// passes through its own key handling and its edit signals fire as they do for a user. sendEvent
// delivers at once, so a caller can read the result on its next line.
void TypeInto(QWidget* pTarget, const QString& text) {
    for (const QChar c : text) {
        // Qt numbers its letter and digit keys in order, so the code is an offset: 'd' becomes
        // 'D', 3 after 'A', which gives Key_D, and '5' gives Key_0 + 5. This holds for A to Z and
        // 0 to 9. The character that gets inserted travels separately, as the text of the event.
        const int nKey = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                         : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                         : c == ',' ? Qt::Key_Comma : c == '.' ? Qt::Key_Period : Qt::Key_Space;
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pTarget, &press);
        QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pTarget, &release);
    }
}

using gui_test::Ctl;

class UcitelDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        // The language file's English texts, so the pictures show what users read; the texts
        // the checks name are set on top of them.
        gui_test::LoadEnglishTexts();
        const std::pair<const char*, const char*> texts[] = {
            {"#1048", "Teacher"},      {"#1050", "Name"},      {"#3657", "First name"},
            {"#3658", "Last name"},    {"#4046", "Titles"},    {"#1051", "Short"},
            {"#1056", "Male"},         {"#3313", "Contract"},  {"#3170", "periods a week"},
            {"#3768", "E-mail"},       {"#3769", "Mobile"},    {"#1052", "Class teacher"},
            {"#1054", "Edit..."},      {"#1085", "Rooms"},     {"#1045", "Colour"},
            {"#3119", "Custom fields"}, {"#3333", "OK"},       {"#1049", "Cancel"},
        };
        for (const auto& [id, text] : texts) RegisterTranslation(id, text);
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }
};

TEST_F(UcitelDlgWindowTest, TypingNamesThroughQtFillsShortNameAndOkSaves) {
    CUcitel u;
    CUcitelDlg dlg(&u);
    // The expectations in the callback count only if it runs, so this flag fails the test when no
    // window was shown.
    bool bChecked = false;
    // Registered before DoModal, which returns only once the dialog is closed; the callback plays
    // the user while it is open. The locals captured by reference outlive that call.
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("Teacher"));
        auto* pFirst = Ctl<QLineEdit>(pWindow, IDC_UCITEL_FIRST);
        auto* pLast = Ctl<QLineEdit>(pWindow, IDC_UCITEL_LAST);
        auto* pShort = Ctl<QLineEdit>(pWindow, IDC_UCITEL_SHORT);
        auto* pContract = Ctl<QLineEdit>(pWindow, IDC_UCITEL_CONTRACT);
        // A failed assertion leaves only this lambda, before a null control would be used.
        ASSERT_TRUE(pFirst && pLast && pShort && pContract);
        EXPECT_FALSE(Ctl<QLineEdit>(pWindow, IDC_UCITEL_NAME)->isVisible());

        pFirst->setFocus();
        TypeInto(pFirst, QStringLiteral("Ada"));
        // One initial per name: "Ada" alone gives "A", and "Lovelace" then adds the L. Checking
        // after each field shows that the short name follows the typing and does not wait for OK.
        EXPECT_EQ(pShort->text(), QStringLiteral("A"));
        pLast->setFocus();
        TypeInto(pLast, QStringLiteral("Lovelace"));
        EXPECT_EQ(pShort->text(), QStringLiteral("AL"));
        pContract->setFocus();
        TypeInto(pContract, QStringLiteral("22,5"));

        // The picture is taken before the click, since OK closes the window.
        const std::string png = (gui_test::ArtifactDir() / "teacher-dialog.png").string();
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(png)));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(u.m_strFirstName, "Ada");
    EXPECT_EQ(u.m_strLastName, "Lovelace");
    EXPECT_EQ(u.m_strShortName, "AL");
    EXPECT_EQ(u.m_strName, u.FormatFullName());
    EXPECT_DOUBLE_EQ(u.m_dContract, 22.5);
    EXPECT_NE(u.m_nChrId, 0);
}

TEST_F(UcitelDlgWindowTest, NameFormatChosenThroughQtIsStored) {
    CRok rok;
    rok.m_nNameFormat = 0;
    auto* p = new CUcitel;
    // The name is one string without parts, so the preview has to split it: with the last name
    // first, "Novak Peter" shows "Novak" in column 1.
    p->m_bNameParts = false;
    p->m_strName = "Novak Peter";
    rok.AddUcitel(p);
    CSettingsNameFormatDlg dlg(&rok);
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        auto* pCombo = Ctl<QComboBox>(pWindow, IDC_NAME_FORMAT_COMBO);
        ASSERT_NE(pCombo, nullptr);
        EXPECT_EQ(pCombo->count(), 8);
        pCombo->setFocus();
        for (int i = 0; i < 2; ++i) {   // two steps down: code 2, last name first
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(pCombo, &press);
        }
        // Read while the dialog is still open: the preview must follow the list at once, before OK
        // stores the format in the year.
        EXPECT_EQ(dlg.GetPreview().GetItemText(0, 1), "Novak");
        const std::string png = (gui_test::ArtifactDir() / "name-format-dialog.png").string();
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(png)));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(rok.m_nNameFormat, 2);
    EXPECT_TRUE(rok.m_bNameFormatChosen);
}

/// Sets the C library's number format for one test and puts the old one back.
class NumericLocaleScope {
public:
    explicit NumericLocaleScope(const char* name) {
        // With a null name setlocale only asks for the current format. A later setlocale call may
        // overwrite the returned string, so it is copied before the change below.
        if (const char* old = std::setlocale(LC_NUMERIC, nullptr)) m_old = old;
        // Null means the locale is not installed; the format in force then stays as it was.
        m_bSet = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocaleScope() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool IsSet() const { return m_bSet; }

private:
    std::string m_old = "C";
    bool m_bSet = false;
};

// The contract typed with either separator keeps its decimals, whatever the desktop's number
// format (a running Qt application takes it into the C library). The build folder holds a
// comma-decimal locale of its own (LOCPATH) where the system has none.
TEST_F(UcitelDlgWindowTest, DecimalTypedWithEitherSeparatorKeepsItsFractionUnderAnyLocale) {
    for (const char* locale : {"C", "sk_SK.UTF-8"}) {
        NumericLocaleScope scope(locale);
        if (!scope.IsSet()) {
            ADD_FAILURE() << "locale " << locale << " is not available";
            continue;
        }
        if (std::string(locale) != "C") {
            // Without this check a locale that writes a decimal point would only repeat the "C"
            // case.
            ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
        }
        for (const char* typed : {"22,5", "22.5"}) {
            CUcitel u;
            u.m_strFirstName = "Ada";
            u.m_strLastName = "Lovelace";
            u.m_dContract = 18.25;
            CUcitelDlg dlg(&u);
            QString shown;
            gui_test::WhenModalShown([&](QWidget* pWindow) {
                auto* pContract = Ctl<QLineEdit>(pWindow, IDC_UCITEL_CONTRACT);
                ASSERT_NE(pContract, nullptr);
                // Copied now, because the field is emptied next. The old value must show with a
                // point even under the comma locale.
                shown = pContract->text();
                pContract->setFocus();
                // Clears the old value first; otherwise the typed text would be joined to "18.25".
                pContract->selectAll();
                QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                QApplication::sendEvent(pContract, &del);
                TypeInto(pContract, QString::fromLatin1(typed));
                Ctl<QPushButton>(pWindow, IDOK)->click();
            });
            EXPECT_EQ(dlg.DoModal(), IDOK) << locale << " " << typed;
            EXPECT_EQ(shown, QStringLiteral("18.25")) << locale;
            // Reading that stopped at an unknown separator would give 22, so the half shows that
            // the whole text was understood.
            EXPECT_DOUBLE_EQ(u.m_dContract, 22.5) << locale << " " << typed;
        }
    }
}

}  // namespace
