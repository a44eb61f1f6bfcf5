#pragma once
// Helpers of the GUI smoke tests: the artifact folder and running code once a
// modal window is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPointer>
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

}  // namespace gui_test
