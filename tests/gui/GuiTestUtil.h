#pragma once
// Helpers of the GUI smoke tests: the artifact folder, running code once a modal window
// is up, and what a reader finds wrong in a window's texts.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "platform/qt/QtApp.h"

namespace gui_test {

/// Registers the English texts of the program's language file, so windows show what users see
/// (ClearTranslations undoes it).
inline void LoadEnglishTexts() {
    std::ifstream in(GetProgramDataFolder() / "lang" / "lang.tyv");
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

/// The widget the dialog renderer made for control nId (named "ctl" and the id).
template <class T>
T* Ctl(QWidget* pWindow, int nId) {
    return pWindow->findChild<T*>(QStringLiteral("ctl%1").arg(nId));
}

/// Types the text into edit nId as the user would: select all, delete, then one key per
/// character (with bFocusFirst the edit takes the focus first).
inline void TypeText(QWidget* pWindow, int nId, const QString& text, bool bFocusFirst = false) {
    auto* pEdit = Ctl<QLineEdit>(pWindow, nId);
    ASSERT_NE(pEdit, nullptr) << nId;
    if (bFocusFirst) pEdit->setFocus();
    pEdit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(pEdit, &del);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pEdit, &press);
    }
}

/// Chooses the entry of combo box nId with this text as the user's choice in the drop-down
/// list does (the dialog hears of it).
inline void ChooseText(QWidget* pWindow, int nId, const QString& text) {
    auto* pCombo = Ctl<QComboBox>(pWindow, nId);
    ASSERT_NE(pCombo, nullptr) << nId;
    const int n = pCombo->findText(text);
    ASSERT_GE(n, 0) << text.toStdString();
    pCombo->setCurrentIndex(n);
    emit pCombo->activated(n);
}

/// $PUX_ARTIFACT_DIR (created when missing), else a folder under the system's temporary folder.
inline std::filesystem::path ArtifactDir() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "pux-artifacts";
    std::filesystem::create_directories(path);
    return path;
}

/// Calls the action with the active modal window as soon as one is shown (polling the event
/// loop), at most once; gives up after the timeout so a test never hangs. A window given as
/// pNotThis is passed over (to wait for a window opened on top of it). The action runs once
/// the window is also the active one (focus events reach only the active window), or after
/// two seconds of asking for it, whichever comes first.
inline void WhenModalShown(std::function<void(QWidget*)> action, int nTimeoutMs = 10000, QWidget* pNotThis = nullptr) {
    auto* pTimer = new QTimer(qApp);
    auto nElapsed = std::make_shared<int>(0);
    auto nSeenAt = std::make_shared<int>(-1);
    pTimer->setInterval(10);
    QPointer<QWidget> pSkip(pNotThis);
    QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, nElapsed, nSeenAt, action = std::move(action), nTimeoutMs, pSkip, bSkip = pNotThis != nullptr]() {
        *nElapsed += 10;
        QWidget* pModal = QApplication::activeModalWidget();
        if (pModal && pModal->isVisible() && !(bSkip && pModal == pSkip)) {
            if (*nSeenAt < 0) *nSeenAt = *nElapsed;
            if (QApplication::activeWindow() != pModal && *nElapsed - *nSeenAt < 2000) {
                pModal->activateWindow();
                return;
            }
            pTimer->stop();
            pTimer->deleteLater();
            action(pModal);
            // A window the action left open is closed later, so a failing test never hangs.
            QPointer<QWidget> pLeft(pModal);
            QTimer::singleShot(nTimeoutMs, qApp, [pLeft]() {
                if (pLeft && pLeft->isVisible()) pLeft->close();
            });
        } else if (*nElapsed > nTimeoutMs) {
            pTimer->stop();
            pTimer->deleteLater();
        }
    });
    pTimer->start();
}

/// The labels left of their fields that end without the colon the other labels beside fields
/// in their frame (or in the window's body) end with, as "objectName \"text\"". A text without
/// letters (the dash between the two fields of a range) is no label.
inline std::vector<std::string> LabelsWithoutTheirNeighboursColon(QWidget* pWindow) {
    const auto rectIn = [pWindow](QWidget* p) { return QRect(p->mapTo(pWindow, QPoint(0, 0)), p->size()); };
    std::vector<QLabel*> labels;
    std::vector<QWidget*> fields;
    for (QWidget* p : pWindow->findChildren<QWidget*>()) {
        const QString name = p->objectName();
        if (!p->isVisibleTo(pWindow) || !(name.startsWith(QStringLiteral("ctl")) || name.startsWith(QStringLiteral("label"))))
            continue;
        if (auto* pLabel = qobject_cast<QLabel*>(p)) labels.push_back(pLabel);
        if (qobject_cast<QLineEdit*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QPlainTextEdit*>(p) ||
            qobject_cast<QListWidget*>(p))
            fields.push_back(p);
    }
    std::map<QWidget*, std::vector<QLabel*>> rowLabelsIn;
    for (QLabel* pLabel : labels) {
        const QString text = pLabel->text().trimmed();
        if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })) continue;
        const QRect label = rectIn(pLabel);
        for (QWidget* pField : fields) {
            const QRect field = rectIn(pField);
            if ((pLabel->buddy() == pField || !pLabel->buddy()) && label.right() <= field.left() + 2 &&
                field.left() - label.right() < 200 && label.top() < field.bottom() && label.bottom() > field.top()) {
                rowLabelsIn[pLabel->parentWidget()].push_back(pLabel);
                break;
            }
        }
    }
    const auto endsWithColon = [](QLabel* pLabel) { return pLabel->text().trimmed().endsWith(QLatin1Char(':')); };
    std::vector<std::string> lacking;
    for (const auto& [pParent, rowLabels] : rowLabelsIn)
        if (std::any_of(rowLabels.begin(), rowLabels.end(), endsWithColon))
            for (QLabel* pLabel : rowLabels)
                if (!endsWithColon(pLabel))
                    lacking.push_back(pLabel->objectName().toStdString() + " \"" + pLabel->text().toStdString() + "\"");
    return lacking;
}

/// What a reader finds wrong in a window's texts, one line each: the labels without the colon
/// their neighbours have; frame captions that end unlike the other frames' (a colon or none);
/// a text id ("#1234") shown in the title, a label, a button, a frame or a list box's current
/// text; a title that ends with the dots of the command that opened it; two frames that say the same, or a check box
/// that repeats its frame's caption; labels (left of a field, with a colon), frames and check boxes that begin in lower
/// case.
inline std::vector<std::string> TextFaults(QWidget* pWindow) {
    std::vector<std::string> faults;
    for (const std::string& label : LabelsWithoutTheirNeighboursColon(pWindow))
        faults.push_back(label + " lacks the colon the other labels beside it have");
    std::vector<QGroupBox*> frames;
    for (QGroupBox* p : pWindow->findChildren<QGroupBox*>())
        if (p->isVisibleTo(pWindow) && !p->title().trimmed().isEmpty()) frames.push_back(p);
    const auto frameColon = [](QGroupBox* p) { return p->title().trimmed().endsWith(QLatin1Char(':')); };
    const auto nColons = std::count_if(frames.begin(), frames.end(), frameColon);
    const auto nFrames = static_cast<std::ptrdiff_t>(frames.size());
    if (nColons > 0 && nColons < nFrames)
        for (QGroupBox* p : frames)
            if (frameColon(p) != (2 * nColons > nFrames))
                faults.push_back("frame \"" + p->title().toStdString() + "\" ends unlike the other frames");
    // Exactly four digits: "#000000" is a colour.
    const QRegularExpression textId(QStringLiteral("#[0-9]{4}(?![0-9A-Fa-f])"));
    if (textId.match(pWindow->windowTitle()).hasMatch())
        faults.push_back("the title shows a text id: \"" + pWindow->windowTitle().toStdString() + "\"");
    // The dots of a command that opens a dialog ("Edit lesson...") are no part of its title.
    if (pWindow->windowTitle().trimmed().endsWith(QStringLiteral("...")) ||
        pWindow->windowTitle().trimmed().endsWith(QChar(0x2026)))
        faults.push_back("the title ends with dots: \"" + pWindow->windowTitle().toStdString() + "\"");
    std::vector<std::string> frameTitles;
    for (QWidget* p : pWindow->findChildren<QWidget*>()) {
        if (!p->isVisibleTo(pWindow)) continue;
        QString text;
        if (auto* pLabel = qobject_cast<QLabel*>(p)) text = pLabel->text();
        else if (auto* pButton = qobject_cast<QAbstractButton*>(p)) text = pButton->text();
        else if (auto* pBox = qobject_cast<QGroupBox*>(p)) text = pBox->title();
        else if (auto* pCombo = qobject_cast<QComboBox*>(p)) text = pCombo->currentText();
        text = text.trimmed();
        if (textId.match(text).hasMatch())
            faults.push_back(p->objectName().toStdString() + " shows a text id: \"" + text.toStdString() + "\"");
        if (qobject_cast<QGroupBox*>(p)) frameTitles.push_back(text.toStdString());
        // A check box that only repeats its frame's caption says nothing of what it switches.
        if (qobject_cast<QCheckBox*>(p) && !text.isEmpty())
            for (QWidget* q = p->parentWidget(); q && q != pWindow; q = q->parentWidget())
                if (auto* pFrame = qobject_cast<QGroupBox*>(q); pFrame && pFrame->title().trimmed() == text)
                    faults.push_back("the check box in frame \"" + text.toStdString() + "\" repeats its caption");
        const QString name = p->objectName();
        const bool bNamed = name.startsWith(QStringLiteral("ctl")) || name.startsWith(QStringLiteral("label"));
        const bool bCaption = qobject_cast<QGroupBox*>(p) || (bNamed && qobject_cast<QCheckBox*>(p)) ||
                              (bNamed && qobject_cast<QLabel*>(p) && text.endsWith(QLatin1Char(':')));
        if (bCaption && !text.isEmpty() && text.at(0).isLower())
            faults.push_back(name.toStdString() + " begins in lower case: \"" + text.toStdString() + "\"");
    }
    std::sort(frameTitles.begin(), frameTitles.end());
    for (std::size_t i = 1; i < frameTitles.size(); ++i)
        if (!frameTitles[i].empty() && frameTitles[i] == frameTitles[i - 1])
            faults.push_back("two frames say \"" + frameTitles[i] + "\"");
    return faults;
}

}  // namespace gui_test
