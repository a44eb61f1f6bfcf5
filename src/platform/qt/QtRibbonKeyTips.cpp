/*
 * Turns key presses into ribbon actions. The event filter watches for Alt and typed characters,
 * ShowTips asks the target callbacks which controls exist, ChooseKeyTips gives each visible one a
 * key, and a label is placed by it. Type narrows the tips as characters arrive and passes a full
 * match to Act, which opens a page or runs the control from a zero timer. The level (0, 1 or 2)
 * decides whether keys belong to the tips or go on to the focused widget, so Hide resets it
 * together with the tips and the typed text.
 */
#include "platform/qt/QtRibbonKeyTips.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace pux_qt {

namespace {

const QString kSingles = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

/// The caption's letters and digits, upper-cased, the one after a single "&" first.
QString KeyTipLetters(const QString& caption) {
    // "Save &As" gives "ASAVEAS": the marked letter is put in front and also keeps its own place,
    // which does no harm because the caller takes the first free one. "A && B" gives "AB", since a
    // doubled "&" marks nothing.
    QString letters;
    QChar marked;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&' && marked.isNull() && caption[i].isLetterOrNumber()) marked = caption[i].toUpper();
            if (caption[i] == u'&') continue;
        }
        if (caption[i].isLetterOrNumber()) letters += caption[i].toUpper();
    }
    if (!marked.isNull()) letters.prepend(marked);
    return letters;
}

/// A control that shows a text and no picture: a line edit, a button without an icon or one
/// drawn as its text only (a check box's or radio button's mark is no text).
bool KeyTipTextOnly(const QWidget& widget) {
    if (qobject_cast<const QLineEdit*>(&widget)) return true;
    const auto* pButton = qobject_cast<const QAbstractButton*>(&widget);
    if (!pButton || pButton->text().isEmpty() || qobject_cast<const QCheckBox*>(pButton) ||
        qobject_cast<const QRadioButton*>(pButton))
        return false;
    const auto* pTool = qobject_cast<const QToolButton*>(pButton);
    return pButton->icon().isNull() || (pTool && pTool->toolButtonStyle() == Qt::ToolButtonTextOnly);
}

/// The widget a tip stands by.
QWidget* KeyTipAnchor(const SKeyTipTarget& target) {
    // An action has no geometry of its own, so its place is that of the widget a tool bar made for
    // it. Null means there is nowhere to put a tip, and ShowTips drops the target.
    if (target.m_pWidget) return target.m_pWidget;
    if (!target.m_pAction) return nullptr;
    for (QObject* pObject : target.m_pAction->associatedObjects())
        if (auto* pBar = qobject_cast<QToolBar*>(pObject))
            if (QWidget* pWidget = pBar->widgetForAction(target.m_pAction)) return pWidget;
    return nullptr;
}

// The action decides when both are set; a target whose action and widget are both gone counts as
// disabled.
bool KeyTipEnabled(const SKeyTipTarget& target) {
    if (target.m_pAction) return target.m_pAction->isEnabled();
    return target.m_pWidget && target.m_pWidget->isEnabled();
}

}  // namespace

std::vector<QString> ChooseKeyTips(const std::vector<QString>& captions, const std::vector<QString>& fixed) {
    std::vector<QString> keys(captions.size());
    std::set<QString> taken;
    // Fixed keys are reserved before any caption is looked at, so an earlier caption cannot take
    // one. The fixed list may be shorter than the captions.
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (i < fixed.size() && !fixed[i].isEmpty()) {
            keys[i] = fixed[i].toUpper();
            taken.insert(keys[i]);
        }
    // Y and Z lead the two-character keys when one character each is not enough.
    const bool bLong = captions.size() > 34;
    // With Y and Z held back, 34 of the 36 single keys remain. A single "Y" next to "YA" would
    // match at once and make "YA" impossible to type.
    auto free = [&](QChar c) {
        if (bLong && (c == u'Y' || c == u'Z')) return false;
        return !taken.count(QString(c));
    };
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (!keys[i].isEmpty()) continue;
        // Testing against kSingles keeps out letters such as "É", which count as letters but are
        // not among the offered keys.
        for (QChar c : KeyTipLetters(captions[i]))
            if (kSingles.contains(c) && free(c)) {
                keys[i] = c;
                break;
            }
        if (keys[i].isEmpty())
            for (QChar c : kSingles)
                if (free(c)) {
                    keys[i] = c;
                    break;
                }
        if (!keys[i].isEmpty()) taken.insert(keys[i]);
    }
    // Reached only in the long case: with 34 captions or fewer a single key is always left. Of 36
    // captions without fixed keys, 34 get singles and the last two get YA and YB.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (!keys[i].isEmpty()) continue;
        for (QChar lead : {QChar(u'Y'), QChar(u'Z')}) {
            for (QChar c : kSingles)
                if (!taken.count(QString(lead) + c)) {
                    keys[i] = QString(lead) + c;
                    break;
                }
            if (!keys[i].isEmpty()) break;
        }
        taken.insert(keys[i]);
    }
    return keys;
}

// The labels are children of the window, not of this object, so they have to be removed here.
CQtRibbonKeyTips::~CQtRibbonKeyTips() { ClearLabels(); }

void CQtRibbonKeyTips::ShowTop() {
    if (m_topTargets) ShowTips(m_topTargets(), 1);
}

void CQtRibbonKeyTips::ShowPage(int nTab) {
    if (m_pageTargets) ShowTips(m_pageTargets(nTab), 2);
}

void CQtRibbonKeyTips::Hide() {
    ClearLabels();
    m_tips.clear();
    m_typed.clear();
    m_nLevel = 0;
}

// Hiding comes first because deleteLater leaves the label alive until the event loop runs. A label
// already destroyed with its window reads as null and is skipped.
void CQtRibbonKeyTips::ClearLabels() {
    for (STip& tip : m_tips)
        if (tip.m_pLabel) {
            tip.m_pLabel->hide();
            tip.m_pLabel->deleteLater();
        }
}

void CQtRibbonKeyTips::ShowTips(std::vector<SKeyTipTarget> targets, int nLevel) {
    Hide();
    if (!m_pWindow) return;
    std::vector<QString> captions;
    std::vector<QString> fixed;
    std::vector<SKeyTipTarget> shown;
    // Invisible controls are left out before the keys are chosen, so they use up no letters. The
    // three lists grow together and share one index.
    for (SKeyTipTarget& target : targets) {
        QWidget* pAnchor = KeyTipAnchor(target);
        if (!pAnchor || !pAnchor->isVisible()) continue;
        captions.push_back(target.m_caption);
        fixed.push_back(target.m_fixedKey);
        shown.push_back(std::move(target));
    }
    const std::vector<QString> keys = ChooseKeyTips(captions, fixed);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        STip tip{shown[i], keys[i], nullptr};
        QWidget* pAnchor = KeyTipAnchor(tip.m_target);
        auto* pLabel = new QLabel(tip.m_key, m_pWindow);
        pLabel->setObjectName(QStringLiteral("puxKeyTip"));
        pLabel->setProperty("keyTip", tip.m_key);
        pLabel->setProperty("keyTipFor", tip.m_target.m_pAction ? tip.m_target.m_pAction->objectName()
                                                                 : pAnchor->objectName());
        pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A small framed box; a disabled control's key in grey.
        QPalette palette = pLabel->palette();
        palette.setColor(QPalette::Window, QColor(255, 251, 224));
        palette.setColor(QPalette::WindowText, KeyTipEnabled(tip.m_target) ? QColor(0, 0, 0) : QColor(138, 138, 138));
        pLabel->setPalette(palette);
        pLabel->setAutoFillBackground(true);
        pLabel->setFrameShape(QFrame::Box);
        pLabel->setMargin(1);
        pLabel->setIndent(3);
        // The label must have its final size here, as the placing below works from its width and
        // height.
        pLabel->adjustSize();
        // Under the middle of a tab or a large button; over the left end of a small one (its
        // picture); just below the middle of a control without a picture (the find box, the
        // Options button), whose text would lose its first letters under the tip.
        const QRect area = tip.m_target.m_area.isEmpty() ? pAnchor->rect() : tip.m_target.m_area;
        const QRect rect(pAnchor->mapTo(m_pWindow, area.topLeft()), area.size());
        // With a label 18 pixels high the limit is 2 * 18 + 8 = 44: a 66 pixel button counts as
        // large, a 24 pixel one as small.
        const bool bLarge = rect.height() > 2 * pLabel->height() + 8;
        QPoint at = tip.m_target.m_nTab >= 0 || bLarge
                        ? QPoint(rect.center().x() - pLabel->width() / 2, rect.bottom() - pLabel->height() / 2)
                        : QPoint(rect.left() - 4, rect.center().y() - pLabel->height() / 2 + 4);
        if (tip.m_target.m_nTab < 0 && !bLarge && KeyTipTextOnly(*pAnchor))
            at = QPoint(rect.center().x() - pLabel->width() / 2, rect.bottom() - 1);
        // The inner max keeps the upper bound from falling below 0 in a window narrower than the
        // label, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), 0, std::max(0, m_pWindow->width() - pLabel->width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, m_pWindow->height() - pLabel->height())));
        pLabel->move(at);
        pLabel->raise();
        pLabel->show();
        tip.m_pLabel = pLabel;
        m_tips.push_back(std::move(tip));
    }
    // With no tip to show the level stays 0; otherwise the filter would go on swallowing keys with
    // nothing on screen.
    m_nLevel = m_tips.empty() ? 0 : nLevel;
}

// With tips YA and YB, "Y" matches neither fully, so it is kept and the tips not starting with it
// are hidden; "A" then completes YA and acts. A character that fits no tip leaves the typed text
// as it was.
void CQtRibbonKeyTips::Type(QChar c) {
    const QString typed = m_typed + c.toUpper();
    bool bAny = false;
    for (const STip& tip : m_tips)
        if (tip.m_key.startsWith(typed)) bAny = true;
    if (!bAny) return;  // no tip starts so: the key is ignored
    m_typed = typed;
    for (const STip& tip : m_tips)
        if (tip.m_key == typed) {
            // Copied because Act calls Hide, which clears m_tips and would leave a reference into
            // it dangling.
            const SKeyTipTarget target = tip.m_target;
            Act(target);
            return;
        }
    for (STip& tip : m_tips)
        if (tip.m_pLabel) tip.m_pLabel->setVisible(tip.m_key.startsWith(typed));
}

void CQtRibbonKeyTips::Act(const SKeyTipTarget& target) {
    if (target.m_nTab >= 0) {
        Hide();
        if (m_selectTab) m_selectTab(target.m_nTab);
        // The page lays itself out once it shows: its tips are placed after that.
        const int nTab = target.m_nTab;
        QTimer::singleShot(0, this, [this, nTab] { ShowPage(nTab); });
        // Hide has set the level to 0. Setting 2 now keeps keys typed before the timer fires from
        // reaching the focused widget; ShowTips then sets the real value.
        m_nLevel = 2;
        return;
    }
    Hide();
    if (!KeyTipEnabled(target)) return;
    // Run once the key's event is over: the command may open a dialog or rebuild the ribbon.
    QPointer<QWidget> pWidget = target.m_pWidget;
    QPointer<QAction> pAction = target.m_pAction;
    QTimer::singleShot(0, this, [pWidget, pAction] {
        if (pAction) {
            pAction->trigger();
            return;
        }
        if (!pWidget) return;
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget.data())) {
            pEdit->setFocus(Qt::ShortcutFocusReason);
            pEdit->selectAll();
        } else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget.data())) {
            pCombo->setFocus(Qt::ShortcutFocusReason);
            pCombo->showPopup();
        } else if (auto* pTool = qobject_cast<QToolButton*>(pWidget.data()); pTool && pTool->menu()) {
            pTool->showMenu();
        } else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget.data())) {
            pButton->click();
        }
    });
}

// An unhandled key event travels up through the parents and would pass the filter again at each
// one; accepting only the focus widget counts it once. Open dialogs and popups keep their own
// keys.
bool CQtRibbonKeyTips::IsOurs(QObject* pWatched) const {
    if (!m_pWindow || !pWatched->isWidgetType()) return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    if (pWidget->window() != m_pWindow) return false;
    // Once per key: when it reaches the focused widget (or the window without one).
    QWidget* pFocus = QApplication::focusWidget();
    if (pWidget != (pFocus ? pFocus : m_pWindow.data())) return false;
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

bool CQtRibbonKeyTips::eventFilter(QObject* pWatched, QEvent* pEvent) {
    switch (pEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Wheel:
            m_bAltAlone = false;
            if (m_nLevel) Hide();
            return false;
        case QEvent::WindowDeactivate:
            // Only the window's own deactivation counts. It also forgets a pending Alt, as the
            // release after a switch such as Alt+Tab may go elsewhere.
            if (pWatched == m_pWindow.data()) {
                m_bAltAlone = false;
                if (m_nLevel) Hide();
            }
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: break;
        default: return false;
    }
    if (!IsOurs(pWatched)) return false;
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    // Digits from the number pad carry this modifier and would otherwise fail the exact
    // comparisons below.
    const Qt::KeyboardModifiers modifiers = pKey->modifiers() & ~Qt::KeypadModifier;
    const QString text = pKey->text();
    const bool bChar = text.size() == 1 && text[0].isLetterOrNumber();
    if (pEvent->type() == QEvent::ShortcutOverride) {
        // While the tips show, a plain key is theirs, never a shortcut's.
        if (m_nLevel && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which then
            // comes back here for Type.
            pEvent->accept();
            return true;
        }
        return false;
    }
    if (pEvent->type() == QEvent::KeyRelease) {
        if (pKey->key() == Qt::Key_Alt && m_bAltAlone && !pKey->isAutoRepeat()) {
            m_bAltAlone = false;
            if (m_nLevel)
                Hide();
            else
                ShowTop();
            return true;
        }
        return m_nLevel != 0 && pKey->key() != Qt::Key_Alt;
    }
    // A key press.
    if (pKey->key() == Qt::Key_Alt) {
        // Shift or Ctrl held with Alt does not count as Alt alone. Auto-repeat is skipped so that
        // holding Alt does not set the flag again.
        if (!pKey->isAutoRepeat()) m_bAltAlone = (modifiers & ~Qt::AltModifier) == Qt::NoModifier;
        return m_nLevel != 0;
    }
    // Any other key pressed during Alt makes it a combination, so the release of Alt will not
    // toggle the tips.
    m_bAltAlone = false;
    if (m_nLevel) {
        if (pKey->key() == Qt::Key_Escape || pKey->key() == Qt::Key_Backspace) {
            // Backspace steps back a whole level like Escape; it does not take back just the last
            // typed character.
            if (m_nLevel == 2)
                ShowTop();
            else
                Hide();
            return true;
        }
        if (bChar && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
            Type(text[0]);
            return true;
        }
        Hide();  // another key (Tab, an arrow) does its own work
        return false;
    }
    // Alt with a tab's letter: straight to its page.
    if (modifiers == Qt::AltModifier && pKey->key() >= Qt::Key_0 && pKey->key() <= Qt::Key_Z) {
        // The letters of the tabs exist only once the tips are built, so they are shown first,
        // then searched. Qt's codes for 0-9 and A-Z equal their characters, so Alt+H looks for the
        // key "H"; without a tab of that key the tips go again and the press passes on.
        ShowTop();
        const QChar c(static_cast<char16_t>(pKey->key()));
        for (const STip& tip : m_tips)
            if (tip.m_key == QString(c) && tip.m_target.m_nTab >= 0) {
                const SKeyTipTarget target = tip.m_target;
                Act(target);
                return true;
            }
        Hide();
        return false;
    }
    if (pKey->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && m_pRibbon) {
        QWidget* pFocus = QApplication::focusWidget();
        // When the document does not take the focus, Escape goes on to the focused widget.
        if (pFocus && m_pRibbon->isAncestorOf(pFocus) && m_focusDocument && m_focusDocument()) return true;
    }
    return false;
}

}  // namespace pux_qt
