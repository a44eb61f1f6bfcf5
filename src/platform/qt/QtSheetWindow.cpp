// The window of a property sheet or wizard.

#include "platform/qt/QtSheetWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/Translate.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtTaskDialog.h"

namespace pux_qt {

namespace {

/// The sheet's standard buttons, at the right in this order; any other button is the sheet's
/// own and goes to the left.
constexpr int kStandardButtons[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, IDCANCEL, ID_APPLY_NOW};

bool IsStandardButton(int nId) {
    for (int n : kStandardButtons)
        if (n == nId) return true;
    return false;
}

QString SheetButtonText(const CDialogControl& control) {
    const std::string text = control.GetWindowText();
    return ButtonTextOrStandard(control.GetDlgCtrlID(),
                                ToQString(control.GetStyle() & DCS_NOTRANSLATE ? text : TranslateText(text)));
}

}  // namespace

CQtSheetWindow::CQtSheetWindow(CPropertySheet& sheet, QWidget* pParent) : QDialog(pParent), m_sheet(sheet) {
    setObjectName(QStringLiteral("sheet"));
    setSizeGripEnabled(true);
    setModal(true);
    auto* pLayout = new QVBoxLayout(this);
    if (!m_sheet.IsWizardMode()) {
        m_pTabs = new QTabBar(this);
        m_pTabs->setObjectName(QStringLiteral("sheetTabs"));
        m_pTabs->setExpanding(false);
        pLayout->addWidget(m_pTabs);
        connect(m_pTabs, &QTabBar::currentChanged, this, [this](int nTab) {
            if (m_nSyncing || nTab == m_sheet.GetActiveIndex()) return;
            Act([&] { m_sheet.UserSelectPage(nTab); });
        });
    }
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("sheetPages"));
    pLayout->addWidget(m_pStack, 1);
    auto* pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pLayout->addWidget(pLine);
    m_pButtonRow = new QHBoxLayout;
    pLayout->addLayout(m_pButtonRow);
    CDialogModel& model = m_sheet.GetModel();
    m_pPreviousListener = model.GetListener();
    model.SetListener(this);
    m_sheet.SetSheetListener(this);
    BuildButtons();
    SyncPages();
    setWindowTitle(ToWindowTitle(model.GetCaption()));
}

CQtSheetWindow::~CQtSheetWindow() { Detach(); }

void CQtSheetWindow::Detach() {
    if (m_sheet.GetModel().GetListener() == this) m_sheet.GetModel().SetListener(m_pPreviousListener);
    m_sheet.SetSheetListener(nullptr);
    for (auto& [pDlg, pWindow] : m_pages)
        if (pWindow) pWindow->Detach();
    m_bFinished = true;
}

CQtDialogWindow* CQtSheetWindow::GetPageWindow() const {
    CSheetPage* pPage = m_sheet.GetActivePage();
    if (!pPage) return nullptr;
    auto it = m_pages.find(&pPage->GetPageDialog());
    return it == m_pages.end() ? nullptr : it->second.data();
}

void CQtSheetWindow::BuildButtons() {
    while (QLayoutItem* pItem = m_pButtonRow->takeAt(0)) delete pItem;
    for (auto& [nId, pButton] : m_buttons) delete pButton;
    m_buttons.clear();
    const auto make = [this](const CDialogControl& control) {
        const int nId = control.GetDlgCtrlID();
        auto* pButton = new QPushButton(this);
        pButton->setAutoDefault(false);
        pButton->setObjectName(QStringLiteral("ctl%1").arg(nId));
        pButton->setProperty("puxControlId", nId);
        connect(pButton, &QPushButton::clicked, this, [this, nId] { Act([&] { m_sheet.UserClick(nId); }); });
        m_buttons[nId] = pButton;
        m_pButtonRow->addWidget(pButton);
        SyncButton(nId);
    };
    for (const auto& pControl : m_sheet.GetModel().GetControls())
        if (pControl->GetKind() == EControlKind::Button && !IsStandardButton(pControl->GetDlgCtrlID())) make(*pControl);
    m_pButtonRow->addStretch(1);
    for (int nId : kStandardButtons)
        if (const CDialogControl* pControl = m_sheet.GetDlgItem(nId)) make(*pControl);
}

void CQtSheetWindow::SyncButton(int nId) {
    auto it = m_buttons.find(nId);
    const CDialogControl* pControl = m_sheet.GetDlgItem(nId);
    if (it == m_buttons.end() || !pControl) return;
    ++m_nSyncing;
    QPushButton* pButton = it->second;
    pButton->setText(SheetButtonText(*pControl));
    pButton->setVisible(pControl->IsWindowVisible());
    pButton->setEnabled(pControl->IsWindowEnabled());
    pButton->setDefault((pControl->GetStyle() & DCS_DEFAULT) != 0);
    --m_nSyncing;
}

void CQtSheetWindow::OnControlChanged(int nId, unsigned what) {
    if (m_bFinished) return;
    if (nId == 0) {
        if (what & DCC_CAPTION) setWindowTitle(ToWindowTitle(m_sheet.GetModel().GetCaption()));
        return;
    }
    // A button added to the open sheet: the row is made again.
    if (!m_buttons.count(nId) && m_sheet.GetDlgItem(nId)) {
        BuildButtons();
        return;
    }
    SyncButton(nId);
}

void CQtSheetWindow::OnSheetPagesChanged() {
    if (!m_bFinished) SyncPages();
}

void CQtSheetWindow::SyncPages() {
    ++m_nSyncing;
    if (m_pTabs) {
        while (m_pTabs->count() > m_sheet.GetPageCount()) m_pTabs->removeTab(m_pTabs->count() - 1);
        for (int i = 0; i < m_sheet.GetPageCount(); ++i) {
            std::string title = m_sheet.GetPageTitle(i);
            if (title.empty()) title = TranslateText(m_sheet.GetPage(i)->GetPageDialog().GetWindowText());
            if (i >= m_pTabs->count())
                m_pTabs->addTab(ToQString(title));
            else
                m_pTabs->setTabText(i, ToQString(title));
        }
    }
    // Only the shown page has a window: a page's controls are found in the sheet's window
    // alone while it is shown (ids repeat between pages). The model keeps each page's state.
    CSheetPage* pActive = m_sheet.GetActivePage();
    CDialog* pShown = pActive && pActive->GetPageDialog().IsOpen() ? &pActive->GetPageDialog() : nullptr;
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it->first == pShown && it->second) {
            ++it;
            continue;
        }
        if (CQtDialogWindow* pOld = it->second) {
            // It may be inside one of its own actions (a navigation button): it goes once the
            // event loop is back.
            pOld->Detach();
            pOld->hide();
            pOld->setObjectName(QString());
            m_pStack->removeWidget(pOld);
            pOld->setParent(nullptr);
            pOld->deleteLater();
        }
        it = m_pages.erase(it);
    }
    if (pShown && !m_pages.count(pShown)) {
        // The place before the page: showing it may grow the window at once (its layout asks).
        const QRect oldFrame = frameGeometry();
        const QSize oldSize = size();
        auto* pWindow = new CQtDialogWindow(*pShown, m_pStack, false);
        pWindow->setWindowFlags(Qt::Widget);
        pWindow->setSizeGripEnabled(false);
        pWindow->SetAfterAction([this] { AfterAction(); });
        m_pStack->addWidget(pWindow);
        m_pages[pShown] = pWindow;
        m_pStack->setCurrentWidget(pWindow);
        pWindow->show();
        // A larger page grows the window (never shrinks it), within the screen, about its
        // centre: the wizard opened centred over the main window stays centred there (its
        // questions page ran off to the right and the bottom of the small first page's place).
        if (isVisible()) {
            const QSize want = sizeHint().expandedTo(size());
            const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, want.width(), want.height());
            resize(std::min(want.width(), avail.width()), std::min(want.height(), avail.height()));
            if (size() != oldSize) {
                QRect frame(QPoint(0, 0), size() + (oldFrame.size() - oldSize));
                frame.moveCenter(oldFrame.center());
                frame.moveLeft(std::max(avail.left(), std::min(frame.left(), avail.right() + 1 - frame.width())));
                frame.moveTop(std::max(avail.top(), std::min(frame.top(), avail.bottom() + 1 - frame.height())));
                move(pos() + (frame.topLeft() - frameGeometry().topLeft()));
            }
        }
    }
    setObjectName(pShown ? QStringLiteral("dialog%1").arg(pShown->GetTemplateId()) : QStringLiteral("sheet"));
    if (m_pTabs && m_sheet.GetActiveIndex() >= 0) m_pTabs->setCurrentIndex(m_sheet.GetActiveIndex());
    --m_nSyncing;
}

void CQtSheetWindow::Act(const std::function<void()>& action) {
    if (m_bFinished) return;
    ++m_nActing;
    try {
        action();
        m_sheet.PumpPostedMessages();
    } catch (...) {
        if (!m_error) m_error = std::current_exception();
    }
    --m_nActing;
    AfterAction();
}

void CQtSheetWindow::AfterAction() {
    if (m_bFinished) return;
    for (auto& [pDlg, pWindow] : m_pages)
        if (pWindow && pWindow->GetError() && !m_error) m_error = pWindow->GetError();
    if (!m_error && !m_sheet.IsEnded()) {
        SyncPages();
        return;
    }
    m_bFinished = true;
    QDialog::done(m_error ? -1 : m_sheet.GetModalResult());
}

void CQtSheetWindow::RunModal() {
    if (m_sheet.IsEnded()) return;
    // The window opens at the size its pages ask for, within the screen.
    adjustSize();
    if (const QScreen* pScreen = screen()) {
        const QRect avail = pScreen->availableGeometry();
        resize(std::min(width(), avail.width()), std::min(height(), avail.height()));
    }
    exec();
    GiveKeyboardBack(parentWidget());
    Detach();
    if (m_error) std::rethrow_exception(m_error);
}

void CQtSheetWindow::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    // The wizard grown from its small first page to the questions ran past the right and the
    // bottom of a 1024 x 768 screen, its Close button out of reach.
    MoveGrownWindowOntoScreen(this, pEvent->oldSize());
}

void CQtSheetWindow::closeEvent(QCloseEvent* pEvent) {
    if (!m_bFinished) Act([&] { m_sheet.UserClose(); });
    if (m_bFinished)
        pEvent->accept();
    else
        pEvent->ignore();
}

void CQtSheetWindow::reject() {
    if (m_bFinished) {
        QDialog::reject();
        return;
    }
    Act([&] { m_sheet.UserClose(); });
}

void CQtSheetWindow::accept() {
    if (m_bFinished) {
        QDialog::accept();
        return;
    }
    Act([&] { m_sheet.OnCommand(IDOK, BN_CLICKED); });
}

}  // namespace pux_qt
