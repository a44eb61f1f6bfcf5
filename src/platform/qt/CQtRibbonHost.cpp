#include "platform/qt/CQtRibbonHost.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/CQtStartScreen.h"
#include "platform/qt/CQtViewWidget.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtKeptTables.h"
#include "platform/qt/QtRibbonKeyTips.h"

namespace {

QMainWindow* QtRibbonMainWindow() {
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(pWidget);
    return nullptr;
}

/// The control's icon from its files. The ribbon is made again whenever its model changes (a
/// view chosen, a document shown, the print tab): each set of files is read once and its icon
/// kept for the next ribbon, as the program's icon files do not change while it runs. The
/// icons go with the application object that drew them.
QIcon QtRibbonIcon(const SRibbonControl& control) {
    if (control.m_icons.empty()) return QIcon();
    QHash<QString, QIcon>& s_icons = pux_qt::ApplicationTable<QIcon>();
    QString key;
    for (const auto& [nSize, path] : control.m_icons) key += QString::number(nSize) + u'|' + pux_qt::ToQString(path) + u'\n';
    if (const auto it = s_icons.constFind(key); it != s_icons.constEnd()) return it.value();
    QIcon icon;
    for (const auto& [nSize, path] : control.m_icons) icon.addFile(pux_qt::ToQString(path), QSize(nSize, nSize));
    s_icons.insert(key, icon);
    return icon;
}

/// The caption as Qt shows it: "&" marks a mnemonic in both, a lone "&&" stays.
QString QtRibbonCaption(const SRibbonControl& control) { return pux_qt::ToQString(control.m_strCaption); }

/// A face: a popup shown as its caption alone (the substitution day's date above its
/// weekday), in bold dark blue; on one line where the group has shrunk to small buttons.
bool QtRibbonIsFace(const SRibbonControl& control) {
    return control.m_kind == ERibbonControlKind::Popup && control.m_style == ERibbonButtonStyle::CaptionOnly;
}

void QtRibbonShowFaceCaption(QToolButton* pButton, QString caption) {
    const bool bLarge = pButton->property("puxFaceLarge").toBool();
    if (!bLarge) caption.replace('\n', ' ');
    pButton->setText(caption);
    if (bLarge) pButton->setMinimumWidth(std::max(pButton->minimumWidth(), pButton->sizeHint().width()));
}

void QtRibbonStyleFace(QToolButton* pButton, const SRibbonControl& control, bool bLarge) {
    pButton->setProperty("puxFaceLarge", bLarge);
    QtRibbonShowFaceCaption(pButton, QtRibbonCaption(control));
    pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont font = pButton->font();
    font.setBold(true);
    pButton->setFont(font);
    QPalette palette = pButton->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    pButton->setPalette(palette);
}

QString QtRibbonTooltip(const SRibbonControl& control) {
    QString tip = pux_qt::ToQString(control.m_strTooltip).trimmed();
    const qsizetype nBreak = tip.indexOf('\n');
    if (nBreak > 0) tip = "<b>" + tip.left(nBreak).toHtmlEscaped() + "</b><br>" + tip.mid(nBreak + 1).toHtmlEscaped();
    return tip;
}

QKeySequence::StandardKey QtRibbonStandardKey(EStandardKey key) {
    switch (key) {
    case EStandardKey::Open: return QKeySequence::Open;
    case EStandardKey::Save: return QKeySequence::Save;
    case EStandardKey::SaveAs: return QKeySequence::SaveAs;
    case EStandardKey::Close: return QKeySequence::Close;
    case EStandardKey::Quit: return QKeySequence::Quit;
    case EStandardKey::Undo: return QKeySequence::Undo;
    case EStandardKey::Redo: return QKeySequence::Redo;
    case EStandardKey::Find: return QKeySequence::Find;
    case EStandardKey::Print: return QKeySequence::Print;
    case EStandardKey::HelpContents: return QKeySequence::HelpContents;
    case EStandardKey::None: break;
    }
    return QKeySequence::UnknownKey;
}

/// The key sequences of an accelerator: its own key, or every binding of the standard key.
/// Some desktops (a plain X server without a desktop environment) bind no key to Save As
/// and Quit; these take the keys most desktops use. Redo answers Ctrl+Y everywhere: a plain
/// X server binds only Ctrl+Shift+Z to it, and Ctrl+Y is the key the program documents.
QList<QKeySequence> QtRibbonKeySequences(const SRibbonAccelerator& accelerator) {
    if (!accelerator.m_strKeys.empty())
        return {QKeySequence::fromString(pux_qt::ToQString(accelerator.m_strKeys), QKeySequence::PortableText)};
    QList<QKeySequence> keys = QKeySequence::keyBindings(QtRibbonStandardKey(accelerator.m_standardKey));
    if (keys.isEmpty() && accelerator.m_standardKey == EStandardKey::SaveAs)
        keys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    if (keys.isEmpty() && accelerator.m_standardKey == EStandardKey::Quit)
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    if (accelerator.m_standardKey == EStandardKey::Redo && !keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    return keys;
}

/// A menu entry's text: the caption, and after a tab the key, which the menu shows in its
/// own column.
QString QtRibbonMenuText(const SRibbonControl& control) {
    QString text = QtRibbonCaption(control);
    if (!control.m_strKeys.empty()) text += '\t' + pux_qt::ToQString(control.m_strKeys);
    return text;
}

/// Whether the focused widget types text itself (a number-pad key is its character there).
bool QtRibbonIsTextField(const QWidget* pWidget) {
    if (const auto* pCombo = qobject_cast<const QComboBox*>(pWidget)) return pCombo->isEditable();
    return pWidget && (pWidget->inherits("QLineEdit") || pWidget->inherits("QAbstractSpinBox") ||
                       pWidget->inherits("QTextEdit") || pWidget->inherits("QPlainTextEdit"));
}

bool QtRibbonSameAccelerators(const std::vector<SRibbonAccelerator>& a, const std::vector<SRibbonAccelerator>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].m_nId != b[i].m_nId || a[i].m_strKeys != b[i].m_strKeys || a[i].m_standardKey != b[i].m_standardKey)
            return false;
    return true;
}

/// Whether a control makes the same widget as another: what its widget, its place and its
/// size step are made from (its id, kind, style, width, whether it is shown and has an icon, a
/// gallery's entries). Its captions, tooltips, icons, states and a menu's entries may differ:
/// they are set on the widget it made.
bool QtRibbonSameShape(const SRibbonControl& a, const SRibbonControl& b) {
    if (a.m_nId != b.m_nId || a.m_kind != b.m_kind || a.m_style != b.m_style || a.m_nWidth != b.m_nWidth ||
        a.m_bVisible != b.m_bVisible || a.m_bRightAligned != b.m_bRightAligned ||
        a.m_icons.empty() != b.m_icons.empty())
        return false;
    if (a.m_kind != ERibbonControlKind::GalleryCombo) return true;
    if (a.m_items.size() != b.m_items.size()) return false;
    for (std::size_t i = 0; i < a.m_items.size(); ++i)
        if (a.m_items[i].m_nId != b.m_items[i].m_nId || a.m_items[i].m_kind != b.m_items[i].m_kind) return false;
    return true;
}

bool QtRibbonSameShape(const std::vector<SRibbonControl>& a, const std::vector<SRibbonControl>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!QtRibbonSameShape(a[i], b[i])) return false;
    return true;
}

/// Whether the ribbon of one model is the ribbon of the other with other texts and states:
/// the same tabs, groups and controls in the same places, at the same font size. A tab shown
/// or hidden is a state (the tab row's); a group shown or hidden is not.
bool QtRibbonSameShape(const SRibbonModel& a, const SRibbonModel& b) {
    if (a.m_nFontSize != b.m_nFontSize || a.m_bQuickAccessBelow != b.m_bQuickAccessBelow ||
        a.m_bMinimised != b.m_bMinimised || a.m_systemButton.m_nId != b.m_systemButton.m_nId ||
        a.m_tabs.size() != b.m_tabs.size() || !QtRibbonSameShape(a.m_quickAccess, b.m_quickAccess) ||
        a.m_tabRow.size() != b.m_tabRow.size())
        return false;
    for (std::size_t i = 0; i < a.m_tabRow.size(); ++i) {
        const SRibbonControl& x = a.m_tabRow[i];
        const SRibbonControl& y = b.m_tabRow[i];
        // The find box shows and hides in place.
        if (x.m_nId != y.m_nId || x.m_kind != y.m_kind || x.m_nWidth != y.m_nWidth ||
            x.m_icons.empty() != y.m_icons.empty())
            return false;
    }
    for (std::size_t t = 0; t < a.m_tabs.size(); ++t) {
        const SRibbonTab& x = a.m_tabs[t];
        const SRibbonTab& y = b.m_tabs[t];
        if (x.m_nId != y.m_nId || x.m_groups.size() != y.m_groups.size()) return false;
        for (std::size_t g = 0; g < x.m_groups.size(); ++g)
            if (x.m_groups[g].m_nId != y.m_groups[g].m_nId || x.m_groups[g].m_bVisible != y.m_groups[g].m_bVisible ||
                !QtRibbonSameShape(x.m_groups[g].m_controls, y.m_groups[g].m_controls))
                return false;
    }
    return true;
}

/// Whether two menus' entries show the same: texts, keys, tooltips, icons, states and submenus.
/// The states count: an entry is made checkable only when it is checked or a check box, so a
/// menu whose states changed since it was made is made again (the host's command states reach
/// its entries between models, but not that).
bool QtRibbonSameMenu(const std::vector<SRibbonControl>& a, const std::vector<SRibbonControl>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const SRibbonControl& x = a[i];
        const SRibbonControl& y = b[i];
        if (x.m_nId != y.m_nId || x.m_kind != y.m_kind || x.m_strCaption != y.m_strCaption ||
            x.m_strKeys != y.m_strKeys || x.m_strTooltip != y.m_strTooltip || x.m_icons != y.m_icons ||
            x.m_bChecked != y.m_bChecked || x.m_bEnabled != y.m_bEnabled || !QtRibbonSameMenu(x.m_items, y.m_items))
            return false;
    }
    return true;
}

/// The find box at the tab row's end: its own width while the row has room, narrower (down to
/// a third of it) where the tabs need the room.
class CQtRibbonFindBox final : public QLineEdit {
public:
    CQtRibbonFindBox(int nWidth, QWidget* pParent) : QLineEdit(pParent), m_nWidth(nWidth) {
        setMinimumWidth(nWidth / 3);
        setMaximumWidth(nWidth);
    }
    QSize sizeHint() const override { return {m_nWidth, QLineEdit::sizeHint().height()}; }

private:
    int m_nWidth;
};

/// The ribbon's tab row. Its buttons at the end show their captions; where the row is too
/// narrow for the tabs, the find box and the captions, those with an icon show it alone (the
/// caption in the tooltip).
class CQtRibbonTabRow final : public QWidget {
public:
    explicit CQtRibbonTabRow(QWidget* pParent) : QWidget(pParent) {}
    std::vector<QToolButton*> m_shrinking;

protected:
    void resizeEvent(QResizeEvent* pEvent) override {
        QWidget::resizeEvent(pEvent);
        if (m_shrinking.empty() || !layout()) return;
        int nNeed = layout()->minimumSize().width();
        for (QToolButton* pButton : m_shrinking) {
            if (pButton->toolButtonStyle() == Qt::ToolButtonTextOnly) continue;
            const int nIcon = pButton->sizeHint().width();
            pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
            nNeed += pButton->sizeHint().width() - nIcon;
            pButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        const Qt::ToolButtonStyle style = nNeed <= width() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
        for (QToolButton* pButton : m_shrinking)
            if (pButton->toolButtonStyle() != style) pButton->setToolButtonStyle(style);
    }
};

/// A ribbon group at any of its size steps. Its controls are made once and laid out again
/// for a step: large buttons (the icon above the caption), small buttons (a small icon, the
/// caption beside it), small icons alone (the caption in the tooltip); folded, they hide and
/// the group shows one large drop-down button whose menu holds the group's commands.
class CQtRibbonGroup final : public QFrame {
public:
    struct SItem {
        SRibbonControl m_control;
        QWidget* m_pWidget = nullptr;
        bool m_bLargeAtFull = false;  ///< large at the group's full size
    };

    CQtRibbonGroup(const SRibbonGroup& group, int nIconSize, QWidget* pParent)
        : QFrame(pParent), m_nIconSize(nIconSize) {
        setObjectName(QStringLiteral("group_%1").arg(group.m_nId));
        setProperty("groupId", group.m_nId);
        auto* pRow = new QHBoxLayout(this);
        pRow->setContentsMargins(4, 2, 4, 2);
        pRow->setSpacing(0);
        m_pBody = new QWidget(this);
        m_pBody->setObjectName(QStringLiteral("groupBody_%1").arg(group.m_nId));
        pRow->addWidget(m_pBody);
        m_pFold = new QToolButton(this);
        m_pFold->setObjectName(QStringLiteral("fold_%1").arg(group.m_nId));
        m_pFold->setProperty("groupId", group.m_nId);
        m_pFold->setAutoRaise(true);
        m_pFold->setPopupMode(QToolButton::InstantPopup);
        m_pFold->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_pFold->setIconSize(QSize(nIconSize, nIconSize));
        m_pFold->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        m_pFold->hide();
        pRow->addWidget(m_pFold);
    }

    std::vector<SItem> m_items;
    QWidget* m_pBody = nullptr;
    QToolButton* m_pFold = nullptr;
    RibbonGroupWidths m_widths{};
    int m_nHeight = 0;  ///< the tallest of the steps
    ERibbonGroupStep m_step = ERibbonGroupStep::Large;

    /// The widths of every step; the group is left at its full size.
    void Measure() {
        m_nHeight = 0;
        for (int nStep = kRibbonGroupSteps; nStep-- > 0;) {
            Arrange(static_cast<ERibbonGroupStep>(nStep));
            // Asked of the parts themselves: the group's own layout keeps what its parts
            // asked for before they were laid out again.
            QSize hint = nStep == static_cast<int>(ERibbonGroupStep::Folded) ? m_pFold->sizeHint()
                                                                             : m_pBody->layout()->sizeHint();
            const QMargins margins = layout()->contentsMargins();
            hint += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
            m_widths[nStep] = hint.width();
            m_nHeight = std::max(m_nHeight, hint.height());
        }
    }

    void Arrange(ERibbonGroupStep step) {
        m_step = step;
        const bool bFolded = step == ERibbonGroupStep::Folded;
        m_pBody->setVisible(!bFolded);
        m_pFold->setVisible(bFolded);
        if (!bFolded) {
            delete m_pBody->layout();
            auto* pRow = new QHBoxLayout(m_pBody);
            pRow->setContentsMargins(0, 0, 0, 0);
            pRow->setSpacing(2);
            QVBoxLayout* pColumn = nullptr;
            int nInColumn = 0;
            for (SItem& item : m_items) {
                const bool bLarge = step == ERibbonGroupStep::Large && item.m_bLargeAtFull;
                Style(item, step, bLarge);
                if (bLarge) {
                    if (pColumn) pColumn->addStretch();
                    pRow->addWidget(item.m_pWidget);
                    pColumn = nullptr;
                    continue;
                }
                if (!pColumn || nInColumn == 3) {
                    if (pColumn) pColumn->addStretch();
                    pColumn = new QVBoxLayout;
                    pColumn->setSpacing(1);
                    pRow->addLayout(pColumn);
                    nInColumn = 0;
                }
                // At its own width: a popup's arrow stays beside its caption.
                pColumn->addWidget(item.m_pWidget, 0, Qt::AlignLeft);
                ++nInColumn;
            }
            if (pColumn) pColumn->addStretch();
            pRow->invalidate();
        }
        layout()->invalidate();
        updateGeometry();
    }

private:
    int m_nIconSize = 32;

    void Style(SItem& item, ERibbonGroupStep step, bool bLarge) const {
        auto* pButton = qobject_cast<QToolButton*>(item.m_pWidget);
        if (!pButton) return;
        pButton->setMinimumWidth(0);
        if (QtRibbonIsFace(item.m_control)) {
            QtRibbonStyleFace(pButton, item.m_control, bLarge);
            if (bLarge && item.m_control.m_nWidth > 0)
                pButton->setMinimumWidth(std::max(item.m_control.m_nWidth, pButton->sizeHint().width()));
            pButton->setSizePolicy(QSizePolicy::Preferred, bLarge ? QSizePolicy::Expanding : QSizePolicy::Fixed);
            return;
        }
        if (bLarge) {
            pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            pButton->setIconSize(QSize(m_nIconSize, m_nIconSize));
            // Never narrower than its caption.
            pButton->setMinimumWidth(
                std::max(item.m_control.m_nWidth > 0 ? item.m_control.m_nWidth : 56, pButton->sizeHint().width()));
            pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
            return;
        }
        Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon;
        if (item.m_control.m_style == ERibbonButtonStyle::CaptionOnly || pButton->icon().isNull())
            style = Qt::ToolButtonTextOnly;
        else if (step == ERibbonGroupStep::IconOnly)
            style = Qt::ToolButtonIconOnly;  // the caption is the tooltip's first line
        pButton->setToolButtonStyle(style);
        pButton->setIconSize(QSize(16, 16));
        pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
};

/// A ribbon page: its groups side by side with lines between them. It fits its groups to a
/// width by the layout's rule (each group's step from the groups' widths at every step).
class CQtRibbonPage final : public QWidget {
public:
    using Chooser = std::function<std::vector<ERibbonGroupStep>(const std::vector<RibbonGroupWidths>&, int)>;

    std::vector<CQtRibbonGroup*> m_groups;
    std::vector<CQtRibbonGroup*> m_byModel;  ///< per group of the tab's model, null where none is shown
    std::vector<QWidget*> m_lines;
    Chooser m_choose;

    void Measure() {
        int nHeight = 0;
        for (CQtRibbonGroup* pGroup : m_groups) {
            pGroup->Measure();
            nHeight = std::max(nHeight, pGroup->m_nHeight);
        }
        const QMargins margins = layout()->contentsMargins();
        setMinimumHeight(nHeight + margins.top() + margins.bottom());
        m_nFitted = -1;
    }

    /// Chooses the groups' steps for the width, when it changed.
    void Fit(int nWidth) {
        if (nWidth == m_nFitted || m_groups.empty()) return;
        m_nFitted = nWidth;
        if (!m_choose) return;
        const QMargins margins = layout()->contentsMargins();
        int nRoom = nWidth - margins.left() - margins.right();
        for (const QWidget* pLine : m_lines) nRoom -= pLine->sizeHint().width();
        std::vector<RibbonGroupWidths> widths;
        for (const CQtRibbonGroup* pGroup : m_groups) widths.push_back(pGroup->m_widths);
        const std::vector<ERibbonGroupStep> steps = m_choose(widths, nRoom);
        for (std::size_t i = 0; i < m_groups.size() && i < steps.size(); ++i)
            if (m_groups[i]->m_step != steps[i]) m_groups[i]->Arrange(steps[i]);
        layout()->invalidate();
    }

private:
    int m_nFitted = -1;
};

/// A ribbon page's scroll area. The page's groups shrink to the area's width first; the page
/// scrolls sideways only where even its smallest groups do not fit. The sideways bar shows
/// exactly while the page is wider than the area, decided on every resize and show. Qt's own
/// choice follows a change of the page's room only once the event loop comes back (and not at
/// all for a page shown after it was sized while hidden), so a page that fits would show a bar
/// with nothing to scroll.
class CQtRibbonPageScroll final : public QScrollArea {
public:
    explicit CQtRibbonPageScroll(QWidget* pParent) : QScrollArea(pParent) {}
    /// The page's groups fitted again to the area's width (after their widths changed).
    void Refit() {
        FitPage();
        UpdateBar();
    }

protected:
    void resizeEvent(QResizeEvent* pEvent) override {
        FitPage();
        QScrollArea::resizeEvent(pEvent);
        UpdateBar();
    }
    void showEvent(QShowEvent* pEvent) override {
        FitPage();
        QScrollArea::showEvent(pEvent);
        UpdateBar();
    }

private:
    void FitPage() {
        if (auto* pPage = dynamic_cast<CQtRibbonPage*>(widget())) pPage->Fit(width());
    }
    void UpdateBar() {
        const bool bWider = widget() && widget()->minimumSizeHint().width() > width();
        setHorizontalScrollBarPolicy(bWider ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
};

}  // namespace

/// Watches the application's events for the main window's keys.
/// - The number-pad keys: Qt's shortcut map on X11 does not tell the number pad's plus from
///   the main keyboard's, so these keys are taken from the key presses of the main window's
///   focused widget instead of a QShortcut.
/// - Without a window manager nobody gives the main window the focus back when a dialog or
///   message box closes, and its keys would stay dead until a click. When a modal window hides
///   and leaves no active window behind, the main window takes the focus again (with a window
///   manager it has it already by then).
class CQtRibbonKeyWatch final : public QObject {
public:
    std::function<void(int)> m_onKey;
    QPointer<QWidget> m_pWindow;
    std::vector<std::pair<QKeyCombination, int>> m_keys;

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        // Only a modal window: it closes on the user's answer inside it, so the program had the
        // focus and never takes it from another one.
        if (pEvent->type() == QEvent::Hide && pWatched->isWidgetType() && m_pWindow && pWatched != m_pWindow &&
            static_cast<QWidget*>(pWatched)->isWindow() && static_cast<QWidget*>(pWatched)->isModal()) {
            QTimer::singleShot(0, m_pWindow, [pWindow = m_pWindow] {
                const QWidget* pActive = QApplication::activeWindow();
                if (!pWindow || !pWindow->isVisible() || QApplication::activeModalWidget() ||
                    QApplication::activePopupWidget() || (pActive && pActive->isVisible()))
                    return;
                pWindow->activateWindow();
            });
            return false;
        }
        if (pEvent->type() != QEvent::KeyPress || !pWatched->isWidgetType() || !m_pWindow) return false;
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (!(pKey->modifiers() & Qt::KeypadModifier)) return false;
        auto* pWidget = static_cast<QWidget*>(pWatched);
        QWidget* pFocus = QApplication::focusWidget();
        // Once per press: when it reaches the focused widget (or the window without one).
        if (pWidget->window() != m_pWindow || pWidget != (pFocus ? pFocus : m_pWindow.data())) return false;
        if (QApplication::activeModalWidget() || QtRibbonIsTextField(pFocus)) return false;
        for (const auto& [combination, nId] : m_keys) {
            if (combination != pKey->keyCombination()) continue;
            if (m_onKey) m_onKey(nId);
            return true;
        }
        return false;
    }
};

/// A click or a key in the document window often changes what the commands can do (a card
/// moved by hand lights Undo): the frame is asked for its commands' states as soon as the
/// window has handled it, not at the next idle tick.
class CQtRibbonInputWatch final : public QObject {
public:
    QPointer<QWidget> m_pWindow;
    QPointer<QWidget> m_pDocHolder;  ///< the document window's holder in m_pWindow
    std::function<void()> m_onInput;

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress)
            return false;
        if (!m_pWindow || !m_pDocHolder || !pWatched->isWidgetType() || !m_onInput) return false;
        auto* pWidget = static_cast<QWidget*>(pWatched);
        if (pWidget != m_pDocHolder && !m_pDocHolder->isAncestorOf(pWidget)) return false;
        if (!m_pSoon) {
            m_pSoon = new QTimer(m_pWindow);
            m_pSoon->setObjectName(QStringLiteral("puxStatesAfterInput"));
            m_pSoon->setSingleShot(true);
            m_pSoon->setInterval(0);
            QObject::connect(m_pSoon, &QTimer::timeout, m_pSoon, [this] {
                if (m_onInput) m_onInput();
            });
        }
        // Once for an event that travels up through the parents.
        if (!m_pSoon->isActive()) m_pSoon->start();
        return false;
    }

private:
    QPointer<QTimer> m_pSoon;
};

struct CQtRibbonHost::SImpl {
    QPointer<QMainWindow> m_pWindow;
    QPointer<QWidget> m_pRibbon;
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pPages = nullptr;
    QToolBar* m_pQuickAccess = nullptr;
    QLineEdit* m_pFind = nullptr;
    QListWidget* m_pFindList = nullptr;
    QToolButton* m_pZoomPane = nullptr;
    QSlider* m_pSlider = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pDocTitle = nullptr;
    QLabel* m_pDocText = nullptr;
    QWidget* m_pDocArea = nullptr;
    QStackedWidget* m_pCentral = nullptr;   ///< page 0 the summary, page 1 the document window
    QWidget* m_pDocHolder = nullptr;
    QPointer<QWidget> m_pStartScreen;  ///< the start screen while it is shown
    CViewWindow* m_pDocWindow = nullptr;
    std::vector<int> m_tabIds;
    std::vector<QPointer<QShortcut>> m_shortcuts;
    std::unique_ptr<CQtRibbonKeyWatch> m_pKeypad;
    std::unique_ptr<CQtRibbonInputWatch> m_pInputWatch;
    std::unique_ptr<pux_qt::CQtRibbonKeyTips> m_pKeyTips;
    std::vector<SRibbonAccelerator> m_accelerators;  ///< what m_shortcuts were made from
    QPointer<QTimer> m_pIdle;  ///< asks the frame for its commands' states while the window is open
    SRibbonCallbacks m_callbacks;
    int m_nIconSize = 32;
    SRibbonLook m_look;
    /// What the widgets show now, and the widgets each part of it made (by the model's places).
    SRibbonModel m_shown;
    std::vector<QAction*> m_quickActions;
    QToolButton* m_pFileButton = nullptr;
    std::vector<QWidget*> m_tabRowWidgets;  ///< null for a spacing
    std::vector<QWidget*> m_pageList;       ///< each tab's CQtRibbonPage
    std::vector<QWidget*> m_scrollList;     ///< each tab's CQtRibbonPageScroll

    /// The colour scheme's background behind the ribbon, and the window's direction.
    void ApplyLook() {
        if (!m_pWindow) return;
        m_pWindow->setLayoutDirection(m_look.m_bRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        if (!m_pRibbon) return;
        QColor background;
        switch (m_look.m_nColourScheme) {
        case 692: background = QColor(219, 231, 245); break;  // blue
        case 693: background = QColor(178, 180, 186); break;  // black (a dark grey body)
        case 694: background = QColor(229, 232, 237); break;  // silver
        default: background = QColor(240, 246, 250); break;   // aqua
        }
        QPalette palette = m_pRibbon->palette();
        palette.setColor(QPalette::Window, background);
        m_pRibbon->setAutoFillBackground(true);
        m_pRibbon->setPalette(palette);
    }

    ~SImpl() {
        // The shortcuts call back into this host: they go with it, even while the window stays.
        for (QPointer<QShortcut>& pShortcut : m_shortcuts) delete pShortcut.data();
    }

    void Command(int nId) const {
        if (m_callbacks.m_onCommand) m_callbacks.m_onCommand(nId);
    }

    void FillMenu(QMenu* pMenu, const std::vector<SRibbonControl>& items) {
        bool bAny = false;
        for (const SRibbonControl& item : items) {
            if (item.m_kind == ERibbonControlKind::Label) {
                if (bAny) pMenu->addSeparator();
                continue;
            }
            if (!item.m_items.empty() || item.m_kind == ERibbonControlKind::Popup) {
                QMenu* pSub = pMenu->addMenu(QtRibbonIcon(item), QtRibbonCaption(item));
                pSub->setObjectName(QStringLiteral("cmd_%1").arg(item.m_nId));
                FillMenu(pSub, item.m_items);
                bAny = true;
                continue;
            }
            // An entry with neither a text nor a picture (a command without a name of its own,
            // such as 2204 of the substitution file menu) would be a blank row: it is left out.
            const QString text = QtRibbonMenuText(item);
            const QIcon icon = QtRibbonIcon(item);
            if (text.isEmpty() && icon.isNull()) continue;
            QAction* pAction = pMenu->addAction(icon, text);
            pAction->setObjectName(QStringLiteral("cmd_%1").arg(item.m_nId));
            pAction->setToolTip(QtRibbonTooltip(item));
            pAction->setCheckable(item.m_kind == ERibbonControlKind::CheckBox || item.m_bChecked);
            pAction->setChecked(item.m_bChecked);
            pAction->setEnabled(item.m_bEnabled);
            const int nId = item.m_nId;
            QObject::connect(pAction, &QAction::triggered, pMenu, [this, nId] { Command(nId); });
            bAny = true;
        }
        if (!bAny) {
            QAction* pNone = pMenu->addAction(QStringLiteral("-"));
            pNone->setEnabled(false);
        }
        pMenu->setToolTipsVisible(true);
    }

    QWidget* MakeControl(const SRibbonControl& control, QWidget* pParent, bool bLarge) {
        const int nId = control.m_nId;
        switch (control.m_kind) {
            case ERibbonControlKind::Label:
            case ERibbonControlKind::Static: {
                auto* pLabel = new QLabel(QtRibbonCaption(control), pParent);
                pLabel->setObjectName(QStringLiteral("label_%1").arg(nId));
                return pLabel;
            }
            case ERibbonControlKind::CheckBox: {
                auto* pCheck = new QCheckBox(QtRibbonCaption(control), pParent);
                pCheck->setObjectName(QStringLiteral("cmd_%1").arg(nId));
                pCheck->setProperty("commandId", nId);
                pCheck->setToolTip(QtRibbonTooltip(control));
                pCheck->setChecked(control.m_bChecked);
                pCheck->setEnabled(control.m_bEnabled);
                QObject::connect(pCheck, &QCheckBox::clicked, pCheck, [this, nId] { Command(nId); });
                return pCheck;
            }
            case ERibbonControlKind::GalleryCombo: {
                auto* pCombo = new QComboBox(pParent);
                pCombo->setObjectName(QStringLiteral("cmd_%1").arg(nId));
                pCombo->setProperty("commandId", nId);
                if (control.m_nWidth > 0) pCombo->setFixedWidth(control.m_nWidth);
                pCombo->setToolTip(QtRibbonTooltip(control));
                int nCurrent = -1;
                for (const SRibbonControl& item : control.m_items) {
                    if (item.m_kind == ERibbonControlKind::Label) {
                        if (pCombo->count() > 0) pCombo->insertSeparator(pCombo->count());
                        continue;
                    }
                    if (item.m_bChecked) nCurrent = pCombo->count();
                    pCombo->addItem(QtRibbonIcon(item), QtRibbonCaption(item), item.m_nId);
                }
                pCombo->setCurrentIndex(nCurrent);
                // The choice runs once the combo's own signal is over: the command may rebuild
                // the ribbon, this combo with it.
                QObject::connect(pCombo, &QComboBox::activated, pCombo, [this, pCombo](int nIndex) {
                    const int nChosen = pCombo->itemData(nIndex).toInt();
                    if (nChosen != 0) QTimer::singleShot(0, m_pWindow.data(), [this, nChosen] { Command(nChosen); });
                });
                return pCombo;
            }
            default: break;
        }
        auto* pButton = new QToolButton(pParent);
        pButton->setObjectName(QStringLiteral("cmd_%1").arg(nId));
        pButton->setProperty("commandId", nId);
        pButton->setText(QtRibbonCaption(control));
        pButton->setIcon(QtRibbonIcon(control));
        pButton->setToolTip(QtRibbonTooltip(control));
        pButton->setAutoRaise(true);
        pButton->setEnabled(control.m_bEnabled);
        if (QtRibbonIsFace(control)) {
            QtRibbonStyleFace(pButton, control, bLarge);
            if (bLarge) pButton->setMinimumWidth(std::max(control.m_nWidth, pButton->sizeHint().width()));
            pButton->setSizePolicy(QSizePolicy::Preferred, bLarge ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        } else if (bLarge) {
            pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            pButton->setIconSize(QSize(m_nIconSize, m_nIconSize));
            // Never narrower than its caption: a ribbon wider than the window scrolls instead.
            pButton->setMinimumWidth(
                std::max(control.m_nWidth > 0 ? control.m_nWidth : 56, pButton->sizeHint().width()));
            pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        } else {
            pButton->setToolButtonStyle(control.m_style == ERibbonButtonStyle::CaptionOnly ? Qt::ToolButtonTextOnly
                                                                                            : Qt::ToolButtonTextBesideIcon);
            pButton->setIconSize(QSize(16, 16));
            pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        }
        if (control.m_kind == ERibbonControlKind::Popup || control.m_kind == ERibbonControlKind::DropDown) {
            auto* pMenu = new QMenu(pButton);
            FillMenu(pMenu, control.m_items);
            pButton->setMenu(pMenu);
            pButton->setPopupMode(QToolButton::InstantPopup);
        } else {
            QObject::connect(pButton, &QToolButton::clicked, pButton, [this, nId] { Command(nId); });
        }
        return pButton;
    }

    /// A group: at its full size up to four buttons are large, side by side; where a group
    /// holds more, the first two are large and the later ones stack as small buttons in
    /// columns of three (a button of the large style is large wherever it stands).
    CQtRibbonGroup* MakeGroup(const SRibbonGroup& group, QWidget* pParent) {
        auto* pGroup = new CQtRibbonGroup(group, m_nIconSize, pParent);
        std::vector<const SRibbonControl*> controls;
        for (const SRibbonControl& control : group.m_controls)
            if (control.m_bVisible) controls.push_back(&control);
        const std::size_t nLarge = controls.size() <= 4 ? controls.size() : 2;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const SRibbonControl& control = *controls[i];
            const bool bSmallKind = control.m_kind == ERibbonControlKind::CheckBox ||
                                    control.m_kind == ERibbonControlKind::GalleryCombo ||
                                    control.m_kind == ERibbonControlKind::Label;
            CQtRibbonGroup::SItem item;
            item.m_control = control;
            item.m_bLargeAtFull = !bSmallKind && (i < nLarge || control.m_style == ERibbonButtonStyle::Large);
            item.m_pWidget = MakeControl(control, pGroup->m_pBody, item.m_bLargeAtFull);
            pGroup->m_items.push_back(std::move(item));
        }
        DressFold(*pGroup, group);
        ResetFoldMenu(*pGroup);
        return pGroup;
    }

    /// The folded group's button: the group's name under the first command's icon.
    static void DressFold(CQtRibbonGroup& group, const SRibbonGroup& model) {
        QString caption = pux_qt::ToQString(model.m_strCaption);
        QIcon icon;
        for (const CQtRibbonGroup::SItem& item : group.m_items) {
            if (caption.isEmpty() && !item.m_control.m_strCaption.empty()) caption = QtRibbonCaption(item.m_control);
            if (icon.isNull() && !item.m_control.m_icons.empty()) icon = QtRibbonIcon(item.m_control);
        }
        QToolButton* pFold = group.m_pFold;
        pFold->setIcon(icon);
        pFold->setText(caption);
        pFold->setToolTip(caption);
    }

    /// A new, empty menu for the folded group's button, filled when first opened. The old one
    /// may be open (its entry's command is what changed the ribbon): it goes once control is
    /// back in the event loop.
    void ResetFoldMenu(CQtRibbonGroup& group) {
        QToolButton* pFold = group.m_pFold;
        QMenu* pOld = pFold->menu();
        if (pOld && pOld->isEmpty()) return;  // not opened yet: filled from the group as it is then
        auto* pMenu = new QMenu(pFold);
        QObject::connect(pMenu, &QMenu::aboutToShow, pMenu, [this, pGroup = &group, pMenu] {
            if (pMenu->isEmpty()) FillFoldMenu(pMenu, *pGroup);
        });
        pFold->setMenu(pMenu);
        if (pOld) pOld->deleteLater();
    }

    /// The folded group's menu: the group's commands as entries (a popup and a gallery as a
    /// submenu), enabled and checked as the group's own controls are now. Made when first
    /// opened; from then on the command states reach it as they reach the controls.
    void FillFoldMenu(QMenu* pMenu, const CQtRibbonGroup& group) {
        std::vector<SRibbonControl> entries;
        std::string label;
        for (const CQtRibbonGroup::SItem& item : group.m_items) {
            SRibbonControl entry = item.m_control;
            if (entry.m_kind == ERibbonControlKind::Label) {
                // A label names the gallery after it ("Report:"): the gallery's submenu takes it.
                label = entry.m_strCaption;
                while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
                continue;
            }
            if (entry.m_kind == ERibbonControlKind::GalleryCombo) {
                if (entry.m_strCaption.empty()) entry.m_strCaption = label;
                entry.m_kind = ERibbonControlKind::Popup;
            }
            label.clear();
            entries.push_back(std::move(entry));
        }
        FillMenu(pMenu, entries);
        for (QAction* pAction : pMenu->findChildren<QAction*>()) {
            const QString name = pAction->objectName();
            if (!name.startsWith(QStringLiteral("cmd_"))) continue;
            if (const auto* pButton = group.m_pBody->findChild<QAbstractButton*>(name)) {
                pAction->setEnabled(pButton->isEnabled());
                if (pAction->isCheckable()) pAction->setChecked(pButton->isChecked());
            } else if (const auto* pOwn = group.m_pBody->findChild<QAction*>(name)) {
                pAction->setEnabled(pOwn->isEnabled());
                if (pAction->isCheckable()) pAction->setChecked(pOwn->isChecked());
            }
        }
    }

    CQtRibbonPage* MakePage(const SRibbonTab& tab) {
        auto* pPage = new CQtRibbonPage;
        pPage->setObjectName(QStringLiteral("tab_%1").arg(tab.m_nId));
        pPage->m_choose = m_callbacks.m_chooseGroupSteps;
        auto* pRow = new QHBoxLayout(pPage);
        pRow->setContentsMargins(2, 2, 2, 2);
        pRow->setSpacing(0);
        bool bFirst = true;
        for (const SRibbonGroup& group : tab.m_groups) {
            pPage->m_byModel.push_back(nullptr);
            if (!group.m_bVisible) continue;
            bool bAnyVisible = false;
            for (const SRibbonControl& control : group.m_controls) bAnyVisible = bAnyVisible || control.m_bVisible;
            if (!bAnyVisible) continue;
            if (!bFirst) {
                auto* pLine = new QFrame(pPage);
                pLine->setFrameShape(QFrame::VLine);
                pLine->setFrameShadow(QFrame::Sunken);
                pRow->addWidget(pLine);
                pPage->m_lines.push_back(pLine);
            }
            bFirst = false;
            CQtRibbonGroup* pGroup = MakeGroup(group, pPage);
            pRow->addWidget(pGroup);
            pPage->m_groups.push_back(pGroup);
            pPage->m_byModel.back() = pGroup;
        }
        pRow->addStretch();
        pPage->Measure();
        return pPage;
    }

    /// The key tips' first level: the tabs, the file menu, the tab row's controls and the
    /// quick-access entries (the digits 1 to 9 for the first nine).
    std::vector<pux_qt::SKeyTipTarget> KeyTipTop() const {
        std::vector<pux_qt::SKeyTipTarget> targets;
        if (!m_pRibbon || !m_pTabs) return targets;
        for (int i = 0; i < m_pTabs->count(); ++i)
            if (m_pTabs->isTabVisible(i) && m_pTabs->isTabEnabled(i)) {
                pux_qt::SKeyTipTarget target;
                target.m_pWidget = m_pTabs;
                target.m_caption = m_pTabs->tabText(i);
                target.m_nTab = i;
                target.m_area = m_pTabs->tabRect(i);
                targets.push_back(std::move(target));
            }
        for (QWidget* pWidget : m_pTabs->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (pWidget == m_pTabs || !pWidget->isVisible()) continue;
            pux_qt::SKeyTipTarget target;
            target.m_pWidget = pWidget;
            if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
                target.m_caption = pButton->text().isEmpty() ? pButton->toolTip() : pButton->text();
            else if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
                target.m_caption = pEdit->placeholderText();
            else
                continue;
            targets.push_back(std::move(target));
        }
        int nDigit = 0;
        for (QAction* pAction : m_pQuickAccess->actions()) {
            if (!pAction->isVisible() || pAction->isSeparator()) continue;
            pux_qt::SKeyTipTarget target;
            target.m_pAction = pAction;
            target.m_caption = pAction->text();
            if (nDigit < 9) target.m_fixedKey = QString::number(++nDigit);
            targets.push_back(std::move(target));
        }
        return targets;
    }

    /// The key tips of a page: each button, check box and gallery shown on it, in order.
    std::vector<pux_qt::SKeyTipTarget> KeyTipPage(int nTab) const {
        std::vector<pux_qt::SKeyTipTarget> targets;
        auto* pScroll = m_pPages ? qobject_cast<QScrollArea*>(m_pPages->widget(nTab)) : nullptr;
        if (!pScroll || !pScroll->widget()) return targets;
        for (QWidget* pWidget : pScroll->widget()->findChildren<QWidget*>()) {
            if (!pWidget->isVisible()) continue;
            pux_qt::SKeyTipTarget target;
            target.m_pWidget = pWidget;
            if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
                target.m_caption = pButton->text();
            else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
                target.m_caption = pCombo->currentText();
            else
                continue;
            targets.push_back(std::move(target));
        }
        return targets;
    }

    void MakeKeyTips() {
        if (m_pKeyTips) return;
        m_pKeyTips = std::make_unique<pux_qt::CQtRibbonKeyTips>();
        m_pKeyTips->m_topTargets = [this] { return KeyTipTop(); };
        m_pKeyTips->m_pageTargets = [this](int nTab) { return KeyTipPage(nTab); };
        m_pKeyTips->m_selectTab = [this](int nTab) {
            if (m_pTabs) m_pTabs->setCurrentIndex(nTab);
        };
        m_pKeyTips->m_focusDocument = [this] {
            if (!m_pCentral || m_pCentral->currentWidget() != m_pDocHolder) return false;
            auto* pView = m_pDocHolder->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            if (!pView) return false;
            pView->setFocus(Qt::ShortcutFocusReason);
            return true;
        };
        qApp->installEventFilter(m_pKeyTips.get());
    }

    void Build(const SRibbonModel& model) {
        QMainWindow* pWindow = m_pWindow;
        MakeKeyTips();
        m_pKeyTips->Hide();
        // The old ribbon may be the sender of the command that asked for this rebuild (a
        // menu action or a button whose handler is still running): it leaves the window now
        // and is deleted once control is back in the event loop.
        if (QWidget* pOld = m_pRibbon.data()) {
            pOld->hide();
            pOld->setParent(nullptr);
            pOld->deleteLater();
        }
        m_pRibbon = nullptr;
        m_nIconSize = model.m_nFontSize >= 21 ? 64 : model.m_nFontSize >= 15 ? 48 : 32;
        auto* pRibbon = new QWidget(pWindow);
        pRibbon->setObjectName(QStringLiteral("puxRibbon"));
        auto* pColumn = new QVBoxLayout(pRibbon);
        pColumn->setContentsMargins(0, 0, 0, 0);
        pColumn->setSpacing(0);

        m_shown = model;
        m_quickActions.clear();
        m_tabRowWidgets.clear();
        m_pageList.clear();
        m_scrollList.clear();
        m_pQuickAccess = new QToolBar(pRibbon);
        m_pQuickAccess->setObjectName(QStringLiteral("puxQuickAccess"));
        m_pQuickAccess->setIconSize(QSize(16, 16));
        for (const SRibbonControl& control : model.m_quickAccess) {
            QAction* pAction = m_pQuickAccess->addAction(QtRibbonIcon(control), QtRibbonCaption(control));
            m_quickActions.push_back(pAction);
            pAction->setObjectName(QStringLiteral("cmd_%1").arg(control.m_nId));
            pAction->setToolTip(QtRibbonTooltip(control));
            pAction->setEnabled(control.m_bEnabled);
            const int nId = control.m_nId;
            QObject::connect(pAction, &QAction::triggered, pRibbon, [this, nId] { Command(nId); });
        }

        auto* pTabRow = new CQtRibbonTabRow(pRibbon);
        auto* pTabLayout = new QHBoxLayout(pTabRow);
        pTabLayout->setContentsMargins(2, 0, 4, 0);
        pTabLayout->setSpacing(2);
        auto* pFile = new QToolButton(pTabRow);
        pFile->setObjectName(QStringLiteral("puxFileButton"));
        pFile->setText(QtRibbonCaption(model.m_systemButton));
        pFile->setToolTip(QtRibbonTooltip(model.m_systemButton));
        pFile->setToolButtonStyle(Qt::ToolButtonIconOnly);
        pFile->setIcon(QtRibbonIcon(model.m_systemButton));
        pFile->setIconSize(QSize(20, 20));
        pFile->setPopupMode(QToolButton::InstantPopup);
        pFile->setAutoRaise(true);
        auto* pFileMenu = new QMenu(pFile);
        FillMenu(pFileMenu, model.m_systemButton.m_items);
        pFile->setMenu(pFileMenu);
        pTabLayout->addWidget(pFile);
        m_pFileButton = pFile;
        m_pTabs = new QTabBar(pTabRow);
        m_pTabs->setObjectName(QStringLiteral("puxRibbonTabs"));
        m_pTabs->setDrawBase(false);
        m_pTabs->setExpanding(false);
        pTabLayout->addWidget(m_pTabs);
        pTabLayout->addStretch();
        m_pFind = nullptr;
        for (const SRibbonControl& control : model.m_tabRow) {
            if (control.m_kind == ERibbonControlKind::FindBox) {
                m_pFind = new CQtRibbonFindBox(control.m_nWidth, pTabRow);
                m_pFind->setObjectName(QStringLiteral("puxFindBox"));
                m_pFind->setPlaceholderText(QtRibbonCaption(control));
                m_pFind->setToolTip(QtRibbonTooltip(control));
                m_pFind->setClearButtonEnabled(true);
                m_pFind->setVisible(control.m_bVisible);
                QObject::connect(m_pFind, &QLineEdit::textChanged, m_pFind, [this](const QString& text) {
                    if (m_callbacks.m_onFindText) m_callbacks.m_onFindText(pux_qt::FromQString(text));
                });
                pTabLayout->addWidget(m_pFind);
                m_tabRowWidgets.push_back(m_pFind);
            } else if (control.m_kind == ERibbonControlKind::Static) {
                pTabLayout->addSpacing(8);
                m_tabRowWidgets.push_back(nullptr);
            } else {
                QWidget* pWidget = MakeControl(control, pTabRow, false);
                m_tabRowWidgets.push_back(pWidget);
                if (auto* pButton = qobject_cast<QToolButton*>(pWidget)) {
                    pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
                    if (!pButton->icon().isNull()) pTabRow->m_shrinking.push_back(pButton);
                }
                pTabLayout->addWidget(pWidget);
            }
        }
        if (!model.m_bQuickAccessBelow) pColumn->addWidget(m_pQuickAccess);
        pColumn->addWidget(pTabRow);

        m_pPages = new QStackedWidget(pRibbon);
        m_pPages->setObjectName(QStringLiteral("puxRibbonPages"));
        m_tabIds.clear();
        for (const SRibbonTab& tab : model.m_tabs) {
            const int nIndex = m_pTabs->addTab(pux_qt::ToQString(tab.m_strCaption));
            m_pTabs->setTabVisible(nIndex, tab.m_bVisible);
            m_pTabs->setTabData(nIndex, tab.m_nId);
            // A page wider than the window shrinks its groups; where even its smallest groups
            // are too wide it scrolls sideways rather than squeezing its buttons.
            CQtRibbonPage* pPage = MakePage(tab);
            auto* pScroll = new CQtRibbonPageScroll(m_pPages);
            pScroll->setObjectName(QStringLiteral("tabScroll_%1").arg(tab.m_nId));
            pScroll->setFrameShape(QFrame::NoFrame);
            // No stop of its own in the Tab order: it showed no focus and took no key.
            pScroll->setFocusPolicy(Qt::NoFocus);
            pScroll->setWidgetResizable(true);
            pScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            pScroll->setWidget(pPage);
            pScroll->setMinimumHeight(std::max(pPage->sizeHint().height(), pPage->minimumHeight()) +
                                      pScroll->horizontalScrollBar()->sizeHint().height());
            m_pPages->addWidget(pScroll);
            m_tabIds.push_back(tab.m_nId);
            m_pageList.push_back(pPage);
            m_scrollList.push_back(pScroll);
        }
        // Every tab stays in view: in a narrow window the find box gives up its room first.
        m_pTabs->setMinimumWidth(m_pTabs->sizeHint().width());
        auto* pLine = new QFrame(pRibbon);
        pLine->setFrameShape(QFrame::HLine);
        pLine->setFrameShadow(QFrame::Sunken);
        pColumn->addWidget(m_pPages);
        pColumn->addWidget(pLine);
        if (model.m_bQuickAccessBelow) pColumn->addWidget(m_pQuickAccess);
        m_pPages->setVisible(!model.m_bMinimised);
        QObject::connect(m_pTabs, &QTabBar::currentChanged, m_pPages, &QStackedWidget::setCurrentIndex);
        pWindow->setMenuWidget(pRibbon);
        // Shown at once: the window's layout would show it only once the event loop is back,
        // and a picture of the window taken before (or a paint) had an empty ribbon.
        if (pWindow->isVisible()) pRibbon->show();
        m_pRibbon = pRibbon;
        m_pKeyTips->m_pWindow = pWindow;
        m_pKeyTips->m_pRibbon = pRibbon;
        ApplyLook();
    }

    /// A menu of the model's entries in place of the button's menu. The old menu may be the
    /// one whose entry ran the command that changed the ribbon: it goes once control is back in
    /// the event loop.
    void ReplaceMenu(QToolButton& button, const std::vector<SRibbonControl>& items) {
        QMenu* pOld = button.menu();
        auto* pMenu = new QMenu(&button);
        FillMenu(pMenu, items);
        button.setMenu(pMenu);
        if (pOld) pOld->deleteLater();
    }

    /// Brings a control's widget to the new model's texts, icons, states and menu; answers
    /// whether its size may have changed (a caption, an icon).
    bool UpdateControl(QWidget* pWidget, const SRibbonControl& old, const SRibbonControl& now) {
        if (!pWidget) return false;
        const bool bText = old.m_strCaption != now.m_strCaption;
        const bool bIcon = old.m_icons != now.m_icons;
        if (old.m_strTooltip != now.m_strTooltip) pWidget->setToolTip(QtRibbonTooltip(now));
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
            if (bText) pLabel->setText(QtRibbonCaption(now));
            return bText;
        }
        pWidget->setEnabled(now.m_bEnabled);
        if (auto* pCheck = qobject_cast<QCheckBox*>(pWidget)) {
            if (bText) pCheck->setText(QtRibbonCaption(now));
            pCheck->setChecked(now.m_bChecked);
            return bText;
        }
        if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) {
            // The same entries (the shape says so): their texts, icons and the current one.
            int nRow = 0;
            int nCurrent = -1;
            bool bSized = false;
            for (std::size_t i = 0; i < now.m_items.size(); ++i) {
                const SRibbonControl& item = now.m_items[i];
                if (item.m_kind == ERibbonControlKind::Label) {
                    if (nRow > 0) ++nRow;  // its separator
                    continue;
                }
                const SRibbonControl& was = old.m_items[i];
                if (was.m_strCaption != item.m_strCaption) {
                    pCombo->setItemText(nRow, QtRibbonCaption(item));
                    bSized = true;
                }
                if (was.m_icons != item.m_icons) pCombo->setItemIcon(nRow, QtRibbonIcon(item));
                if (item.m_bChecked) nCurrent = nRow;
                ++nRow;
            }
            if (pCombo->currentIndex() != nCurrent) pCombo->setCurrentIndex(nCurrent);
            return bSized;
        }
        auto* pButton = qobject_cast<QToolButton*>(pWidget);
        if (!pButton) return false;
        if (bText) pButton->setText(QtRibbonCaption(now));
        if (bIcon) pButton->setIcon(QtRibbonIcon(now));
        if ((now.m_kind == ERibbonControlKind::Popup || now.m_kind == ERibbonControlKind::DropDown) &&
            !QtRibbonSameMenu(old.m_items, now.m_items))
            ReplaceMenu(*pButton, now.m_items);
        return bText || bIcon;
    }

    /// Shows a model of the same shape as the shown one on the widgets it made: texts, icons,
    /// states, menus and tabs shown or hidden; a page whose controls changed size fits its
    /// groups again. False (nothing changed) when the shapes differ.
    bool UpdateInPlace(const SRibbonModel& model) {
        if (!m_pRibbon || !QtRibbonSameShape(m_shown, model) || m_pageList.size() != model.m_tabs.size()) return false;
        const SRibbonModel& old = m_shown;
        for (std::size_t i = 0; i < model.m_quickAccess.size() && i < m_quickActions.size(); ++i) {
            const SRibbonControl& was = old.m_quickAccess[i];
            const SRibbonControl& now = model.m_quickAccess[i];
            QAction* pAction = m_quickActions[i];
            if (was.m_strCaption != now.m_strCaption) pAction->setText(QtRibbonCaption(now));
            if (was.m_strTooltip != now.m_strTooltip) pAction->setToolTip(QtRibbonTooltip(now));
            if (was.m_icons != now.m_icons) pAction->setIcon(QtRibbonIcon(now));
            pAction->setEnabled(now.m_bEnabled);
        }
        if (m_pFileButton) {
            const SRibbonControl& was = old.m_systemButton;
            const SRibbonControl& now = model.m_systemButton;
            if (was.m_strCaption != now.m_strCaption) m_pFileButton->setText(QtRibbonCaption(now));
            if (was.m_strTooltip != now.m_strTooltip) m_pFileButton->setToolTip(QtRibbonTooltip(now));
            if (was.m_icons != now.m_icons) m_pFileButton->setIcon(QtRibbonIcon(now));
            if (!QtRibbonSameMenu(was.m_items, now.m_items)) ReplaceMenu(*m_pFileButton, now.m_items);
        }
        for (std::size_t i = 0; i < model.m_tabRow.size() && i < m_tabRowWidgets.size(); ++i) {
            const SRibbonControl& was = old.m_tabRow[i];
            const SRibbonControl& now = model.m_tabRow[i];
            if (now.m_kind == ERibbonControlKind::FindBox) {
                if (!m_pFind) continue;
                if (was.m_strCaption != now.m_strCaption) m_pFind->setPlaceholderText(QtRibbonCaption(now));
                if (was.m_strTooltip != now.m_strTooltip) m_pFind->setToolTip(QtRibbonTooltip(now));
                if (m_pFind->isVisibleTo(m_pFind->parentWidget()) != now.m_bVisible)
                    m_pFind->setVisible(now.m_bVisible);
                continue;
            }
            UpdateControl(m_tabRowWidgets[i], was, now);
        }
        bool bTabTexts = false;
        for (std::size_t t = 0; t < model.m_tabs.size(); ++t) {
            const SRibbonTab& was = old.m_tabs[t];
            const SRibbonTab& now = model.m_tabs[t];
            const int nTab = static_cast<int>(t);
            if (was.m_strCaption != now.m_strCaption) {
                m_pTabs->setTabText(nTab, pux_qt::ToQString(now.m_strCaption));
                bTabTexts = true;
            }
            if (m_pTabs->isTabVisible(nTab) != now.m_bVisible) m_pTabs->setTabVisible(nTab, now.m_bVisible);
            auto* pPage = static_cast<CQtRibbonPage*>(m_pageList[t]);
            bool bResized = false;
            for (std::size_t g = 0; g < now.m_groups.size() && g < pPage->m_byModel.size(); ++g) {
                CQtRibbonGroup* pGroup = pPage->m_byModel[g];
                if (!pGroup) continue;
                const SRibbonGroup& wasGroup = was.m_groups[g];
                const SRibbonGroup& nowGroup = now.m_groups[g];
                bool bChanged = wasGroup.m_strCaption != nowGroup.m_strCaption;
                std::size_t nItem = 0;
                for (std::size_t c = 0; c < nowGroup.m_controls.size(); ++c) {
                    const SRibbonControl& nowControl = nowGroup.m_controls[c];
                    if (!nowControl.m_bVisible) continue;
                    if (nItem >= pGroup->m_items.size()) break;
                    CQtRibbonGroup::SItem& item = pGroup->m_items[nItem++];
                    const SRibbonControl& wasControl = wasGroup.m_controls[c];
                    bResized = UpdateControl(item.m_pWidget, wasControl, nowControl) || bResized;
                    if (!bChanged &&
                        (wasControl.m_strCaption != nowControl.m_strCaption ||
                         wasControl.m_icons != nowControl.m_icons || wasControl.m_bEnabled != nowControl.m_bEnabled ||
                         wasControl.m_bChecked != nowControl.m_bChecked ||
                         !QtRibbonSameMenu(wasControl.m_items, nowControl.m_items)))
                        bChanged = true;
                    item.m_control = nowControl;
                }
                if (!bChanged) continue;
                DressFold(*pGroup, nowGroup);
                ResetFoldMenu(*pGroup);
            }
            if (!bResized) continue;
            // The groups' widths at every step are measured again, and the page fitted to its room.
            pPage->Measure();
            auto* pScroll = static_cast<CQtRibbonPageScroll*>(m_scrollList[t]);
            pScroll->setMinimumHeight(std::max(pPage->sizeHint().height(), pPage->minimumHeight()) +
                                      pScroll->horizontalScrollBar()->sizeHint().height());
            pScroll->Refit();
        }
        if (bTabTexts) m_pTabs->setMinimumWidth(m_pTabs->sizeHint().width());
        m_shown = model;
        return true;
    }

    /// The main window's shortcuts, made again only when the model's list changed (a rebuild
    /// of the ribbon may come from a shortcut's own command). Window context: a modal dialog
    /// or message box has its own keys, and an edit field with the focus keeps the keys it
    /// uses itself (Qt asks the focused widget first), so Ctrl+Z in the find box undoes typing.
    void BindAccelerators(const std::vector<SRibbonAccelerator>& accelerators, bool bAgain) {
        if (!bAgain && QtRibbonSameAccelerators(accelerators, m_accelerators)) return;
        for (QPointer<QShortcut>& pShortcut : m_shortcuts)
            if (pShortcut) pShortcut->deleteLater();
        m_shortcuts.clear();
        m_accelerators = accelerators;
        if (!m_pKeypad) {
            m_pKeypad = std::make_unique<CQtRibbonKeyWatch>();
            m_pKeypad->m_onKey = [this](int nId) {
                if (m_callbacks.m_onAccelerator) m_callbacks.m_onAccelerator(nId);
            };
            qApp->installEventFilter(m_pKeypad.get());
        }
        m_pKeypad->m_pWindow = m_pWindow;
        m_pKeypad->m_keys.clear();
        for (const SRibbonAccelerator& accelerator : accelerators) {
            for (const QKeySequence& keys : QtRibbonKeySequences(accelerator)) {
                if (keys.isEmpty()) continue;
                if (keys.count() == 1 && (keys[0].keyboardModifiers() & Qt::KeypadModifier)) {
                    m_pKeypad->m_keys.emplace_back(keys[0], accelerator.m_nId);
                    continue;
                }
                auto* pShortcut = new QShortcut(keys, m_pWindow);
                pShortcut->setObjectName(QStringLiteral("key_%1").arg(accelerator.m_nId));
                pShortcut->setProperty("commandId", accelerator.m_nId);
                pShortcut->setContext(Qt::WindowShortcut);
                const int nId = accelerator.m_nId;
                QObject::connect(pShortcut, &QShortcut::activated, pShortcut, [this, nId] {
                    if (m_callbacks.m_onAccelerator) m_callbacks.m_onAccelerator(nId);
                });
                m_shortcuts.emplace_back(pShortcut);
            }
        }
    }

    void BuildStatusAndDocument() {
        QMainWindow* pWindow = m_pWindow;
        QStatusBar* pBar = pWindow->statusBar();
        pBar->setObjectName(QStringLiteral("puxStatusBar"));
        pBar->setMinimumHeight(22);
        m_pStatus = new QLabel(pBar);
        m_pStatus->setObjectName(QStringLiteral("puxStatusText"));
        pBar->addWidget(m_pStatus, 1);
        m_pZoomPane = new QToolButton(pBar);
        m_pZoomPane->setObjectName(QStringLiteral("puxZoomPane"));
        m_pZoomPane->setText(QStringLiteral("100%"));
        m_pZoomPane->setAutoRaise(true);
        QObject::connect(m_pZoomPane, &QToolButton::clicked, m_pZoomPane, [this] {
            if (m_callbacks.m_onZoomPaneClick) m_callbacks.m_onZoomPaneClick();
        });
        m_pSlider = new QSlider(Qt::Horizontal, pBar);
        m_pSlider->setObjectName(QStringLiteral("puxZoomSlider"));
        m_pSlider->setRange(0, 401);
        m_pSlider->setValue(100);
        m_pSlider->setSingleStep(10);
        m_pSlider->setPageStep(10);
        m_pSlider->setFixedWidth(130);
        m_pSlider->setToolTip(QStringLiteral("Zoom"));
        QObject::connect(m_pSlider, &QSlider::actionTriggered, m_pSlider, [this](int nAction) {
            if (!m_callbacks.m_onZoomScroll) return;
            int nCode = ZoomThumbTrack;
            switch (nAction) {
                case QAbstractSlider::SliderSingleStepAdd: nCode = ZoomLineDown; break;
                case QAbstractSlider::SliderSingleStepSub: nCode = ZoomLineUp; break;
                case QAbstractSlider::SliderPageStepAdd: nCode = ZoomPageDown; break;
                case QAbstractSlider::SliderPageStepSub: nCode = ZoomPageUp; break;
                case QAbstractSlider::SliderToMinimum: nCode = ZoomTop; break;
                case QAbstractSlider::SliderToMaximum: nCode = ZoomBottom; break;
                default: break;
            }
            m_callbacks.m_onZoomScroll(nCode, m_pSlider->sliderPosition());
        });
        pBar->addPermanentWidget(m_pZoomPane);
        pBar->addPermanentWidget(m_pSlider);

        m_pDocArea = new QWidget(pWindow);
        m_pDocArea->setObjectName(QStringLiteral("puxDocumentArea"));
        auto* pLayout = new QVBoxLayout(m_pDocArea);
        pLayout->setContentsMargins(24, 24, 24, 24);
        m_pDocTitle = new QLabel(m_pDocArea);
        QFont font = m_pDocTitle->font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        font.setBold(true);
        m_pDocTitle->setFont(font);
        m_pDocText = new QLabel(m_pDocArea);
        m_pDocText->setTextFormat(Qt::PlainText);
        m_pFindList = new QListWidget(m_pDocArea);
        m_pFindList->setObjectName(QStringLiteral("puxFindResults"));
        m_pFindList->setVisible(false);
        m_pFindList->setMaximumWidth(450);
        QObject::connect(m_pFindList, &QListWidget::itemActivated, m_pFindList, [this](QListWidgetItem* pItem) {
            if (m_callbacks.m_onFindResultChosen) m_callbacks.m_onFindResultChosen(m_pFindList->row(pItem));
        });
        pLayout->addWidget(m_pDocTitle);
        pLayout->addWidget(m_pDocText);
        pLayout->addWidget(m_pFindList);
        pLayout->addStretch();
        m_pCentral = new QStackedWidget(pWindow);
        m_pCentral->setObjectName(QStringLiteral("puxCentral"));
        m_pCentral->addWidget(m_pDocArea);
        m_pDocHolder = new QWidget(m_pCentral);
        m_pDocHolder->setObjectName(QStringLiteral("puxDocumentWindow"));
        auto* pHolderLayout = new QVBoxLayout(m_pDocHolder);
        pHolderLayout->setContentsMargins(0, 0, 0, 0);
        m_pCentral->addWidget(m_pDocHolder);
        pWindow->setCentralWidget(m_pCentral);
    }
};

CQtRibbonHost::CQtRibbonHost() : m_pImpl(std::make_unique<SImpl>()) {}

CQtRibbonHost::~CQtRibbonHost() = default;

bool CQtRibbonHost::ShowRibbon(const SRibbonModel& model, SRibbonCallbacks callbacks) {
    m_pImpl->m_pWindow = QtRibbonMainWindow();
    if (!m_pImpl->m_pWindow) return false;
    m_pImpl->m_callbacks = std::move(callbacks);
    m_pImpl->Build(model);
    m_pImpl->BuildStatusAndDocument();
    m_pImpl->BindAccelerators(model.m_accelerators, true);
    delete m_pImpl->m_pIdle.data();
    auto* pIdle = new QTimer(m_pImpl->m_pWindow);
    pIdle->setObjectName(QStringLiteral("puxIdleTimer"));
    pIdle->setInterval(200);
    QObject::connect(pIdle, &QTimer::timeout, pIdle, [pImpl = m_pImpl.get()] {
        if (pImpl->m_callbacks.m_onIdle) pImpl->m_callbacks.m_onIdle();
    });
    pIdle->start();
    m_pImpl->m_pIdle = pIdle;
    if (!m_pImpl->m_pInputWatch) {
        m_pImpl->m_pInputWatch = std::make_unique<CQtRibbonInputWatch>();
        qApp->installEventFilter(m_pImpl->m_pInputWatch.get());
    }
    m_pImpl->m_pInputWatch->m_pWindow = m_pImpl->m_pWindow;
    m_pImpl->m_pInputWatch->m_pDocHolder = m_pImpl->m_pDocHolder;
    m_pImpl->m_pInputWatch->m_onInput = [pImpl = m_pImpl.get()] {
        if (pImpl->m_callbacks.m_onIdle) pImpl->m_callbacks.m_onIdle();
    };
    return true;
}

void CQtRibbonHost::SetCommandState(int nId, bool bEnabled, bool bChecked) {
    if (!m_pImpl->m_pWindow) return;
    const QString name = QStringLiteral("cmd_%1").arg(nId);
    for (QAction* pAction : m_pImpl->m_pWindow->findChildren<QAction*>(name)) {
        pAction->setEnabled(bEnabled);
        if (pAction->isCheckable()) pAction->setChecked(bChecked);
    }
    for (QAbstractButton* pButton : m_pImpl->m_pWindow->findChildren<QAbstractButton*>(name)) {
        pButton->setEnabled(bEnabled);
        if (pButton->isCheckable()) pButton->setChecked(bChecked);
    }
}

void CQtRibbonHost::SetFaceCaption(int nId, const std::string& caption) {
    if (!m_pImpl->m_pWindow) return;
    for (QToolButton* pButton : m_pImpl->m_pWindow->findChildren<QToolButton*>(QStringLiteral("cmd_%1").arg(nId)))
        if (pButton->property("puxFaceLarge").isValid()) QtRibbonShowFaceCaption(pButton, pux_qt::ToQString(caption));
}

void CQtRibbonHost::UpdateRibbon(const SRibbonModel& model) {
    if (!m_pImpl->m_pWindow) return;
    // The same tabs, groups and controls: the widgets take the new texts and states. A state
    // change (a view chosen, a document shown, Ctrl+S) made the whole ribbon again, 10-15 ms.
    if (m_pImpl->UpdateInPlace(model)) {
        m_pImpl->BindAccelerators(model.m_accelerators, false);
        return;
    }
    const int nCurrent = m_pImpl->m_pTabs ? m_pImpl->m_pTabs->currentIndex() : 0;
    const QString findText = m_pImpl->m_pFind ? m_pImpl->m_pFind->text() : QString();
    m_pImpl->Build(model);
    m_pImpl->BindAccelerators(model.m_accelerators, false);
    if (nCurrent >= 0 && nCurrent < m_pImpl->m_pTabs->count()) m_pImpl->m_pTabs->setCurrentIndex(nCurrent);
    if (m_pImpl->m_pFind) {
        const QSignalBlocker blocker(m_pImpl->m_pFind);
        m_pImpl->m_pFind->setText(findText);
    }
}

void CQtRibbonHost::SelectTab(int nTabId) {
    if (!m_pImpl->m_pTabs) return;
    for (std::size_t i = 0; i < m_pImpl->m_tabIds.size(); ++i)
        if (m_pImpl->m_tabIds[i] == nTabId) m_pImpl->m_pTabs->setCurrentIndex(static_cast<int>(i));
}

void CQtRibbonHost::SetZoom(int nSliderPosition, const std::string& paneText) {
    if (!m_pImpl->m_pSlider) return;
    const QSignalBlocker blocker(m_pImpl->m_pSlider);
    m_pImpl->m_pSlider->setValue(nSliderPosition < 0 ? 0 : nSliderPosition);
    m_pImpl->m_pZoomPane->setText(pux_qt::ToQString(paneText));
}

void CQtRibbonHost::SetStatusText(const std::string& text) {
    if (m_pImpl->m_pStatus) m_pImpl->m_pStatus->setText(pux_qt::ToQString(text));
}

void CQtRibbonHost::ShowStatusBar(bool bShow) {
    if (m_pImpl->m_pWindow) m_pImpl->m_pWindow->statusBar()->setVisible(bShow);
}

void CQtRibbonHost::SetDocumentArea(const std::string& title, const std::vector<std::string>& lines) {
    if (!m_pImpl->m_pDocTitle) return;
    m_pImpl->m_pDocTitle->setText(pux_qt::ToQString(title));
    QStringList text;
    for (const std::string& line : lines) text << pux_qt::ToQString(line);
    m_pImpl->m_pDocText->setText(text.join('\n'));
}

void CQtRibbonHost::SetDocumentWindow(CViewWindow* pWindow) {
    SImpl& d = *m_pImpl;
    if (!d.m_pCentral || pWindow == d.m_pDocWindow) return;
    if (d.m_pDocWindow) d.m_pDocWindow->AttachPeer(nullptr);  // its widget goes with the peer
    d.m_pDocWindow = pWindow;
    if (!pWindow) {
        d.m_pCentral->setCurrentWidget(d.m_pDocArea);
        return;
    }
    CQtViewWidget* pWidget = pux_qt::ShowViewWindowTree(*pWindow, d.m_pDocHolder);
    pWidget->setFocusPolicy(Qt::StrongFocus);
    d.m_pDocHolder->layout()->addWidget(pWidget);
    d.m_pCentral->setCurrentWidget(d.m_pDocHolder);
    // The opened timetable has the keys (arrows, Page keys, a subject's key), as the view of
    // a new document window has: they stayed on the file button, 25 Tabs away.
    pWidget->setFocus(Qt::OtherFocusReason);
}

void CQtRibbonHost::SetLook(const SRibbonLook& look) {
    SImpl& d = *m_pImpl;
    d.m_look = look;
    d.ApplyLook();
}

void CQtRibbonHost::ShowStartScreen(const SStartScreenModel* pScreen) {
    SImpl& d = *m_pImpl;
    if (!d.m_pCentral) return;
    if (d.m_pStartScreen) {
        // Deleted once the event loop is back: a click on it may be what replaces it.
        d.m_pCentral->removeWidget(d.m_pStartScreen);
        d.m_pStartScreen->hide();
        d.m_pStartScreen->deleteLater();
        d.m_pStartScreen = nullptr;
    }
    // The zoom belongs to a timetable: it is hidden while the start screen shows.
    if (d.m_pZoomPane) d.m_pZoomPane->setVisible(!pScreen);
    if (d.m_pSlider) d.m_pSlider->setVisible(!pScreen);
    if (!pScreen) {
        d.m_pCentral->setCurrentWidget(d.m_pDocWindow ? d.m_pDocHolder : d.m_pDocArea);
        return;
    }
    QWidget* pPage = pux_qt::MakeStartScreen(*pScreen, d.m_callbacks.m_onStartScreenChoice, d.m_pCentral);
    d.m_pCentral->addWidget(pPage);
    d.m_pCentral->setCurrentWidget(pPage);
    d.m_pStartScreen = pPage;
}

void CQtRibbonHost::SetFindResults(const std::vector<std::string>& captions) {
    if (!m_pImpl->m_pFindList) return;
    m_pImpl->m_pFindList->clear();
    for (const std::string& caption : captions) m_pImpl->m_pFindList->addItem(pux_qt::ToQString(caption));
    m_pImpl->m_pFindList->setVisible(!captions.empty());
}

int CQtRibbonHost::TrackZoomMenu(const std::vector<std::string>& entries) {
    if (!m_pImpl->m_pZoomPane) return -1;
    QMenu menu(m_pImpl->m_pZoomPane);
    for (const std::string& entry : entries) menu.addAction(pux_qt::ToQString(entry));
    const QPoint at = m_pImpl->m_pZoomPane->mapToGlobal(QPoint(0, 0));
    QAction* pChosen = menu.exec(QPoint(at.x(), at.y() - menu.sizeHint().height()));
    return pChosen ? static_cast<int>(menu.actions().indexOf(pChosen)) : -1;
}

void CQtRibbonHost::FocusFindBox() {
    QLineEdit* pFind = m_pImpl->m_pFind;
    if (!pFind || !pFind->isVisibleTo(m_pImpl->m_pWindow)) return;
    pFind->setFocus(Qt::ShortcutFocusReason);
    pFind->selectAll();
}

std::string CQtRibbonHost::GetStandardKeyText(EStandardKey key) const {
    SRibbonAccelerator accelerator;
    accelerator.m_standardKey = key;
    const QList<QKeySequence> keys = QtRibbonKeySequences(accelerator);
    return keys.isEmpty() ? std::string() : pux_qt::FromQString(keys.front().toString(QKeySequence::NativeText));
}
