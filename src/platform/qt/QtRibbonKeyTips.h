#pragma once
// The ribbon's key tips: Alt pressed and released alone shows a letter over every tab, the
// file menu, the tab row's controls and the quick-access entries (digits); typing a tab's
// letter opens its page and shows a letter over each of its controls, and typing a control's
// letter runs it (opens its menu or list, or focuses the find box). Alt with a tab's letter
// goes to the page at once. Escape steps back a level; any other key, a click or leaving the
// window hides the tips. Escape with the focus in the ribbon gives the keys back to the
// document. Private to this folder (Qt types).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QLabel;

namespace pux_qt {

/// One control a key tip names: a widget, or a tool bar's action shown by an anchor widget.
struct SKeyTipTarget {
    QPointer<QWidget> m_pWidget;
    QPointer<QAction> m_pAction;
    QString m_caption;   ///< the letters the tip is chosen from
    QString m_fixedKey;  ///< a key of its own (the quick-access digits); empty: chosen
    int m_nTab = -1;     ///< a ribbon tab (its index): the tip opens the page
    QRect m_area;        ///< the part of the widget named (a tab of the tab bar); empty: all
};

/// Keys for the captions, one each, in order: a fixed key where given; else the first letter
/// or digit of the caption not taken yet (the letter after a single "&" first), else the
/// first free of A-Z, 0-9. Beyond 34 keys, Y and Z start two-character keys (Y1, ZA).
std::vector<QString> ChooseKeyTips(const std::vector<QString>& captions, const std::vector<QString>& fixed);

class CQtRibbonKeyTips final : public QObject {
public:
    QPointer<QWidget> m_pWindow;
    QPointer<QWidget> m_pRibbon;
    std::function<std::vector<SKeyTipTarget>()> m_topTargets;
    std::function<std::vector<SKeyTipTarget>(int nTab)> m_pageTargets;
    std::function<void(int nTab)> m_selectTab;
    /// Gives the keys to the document; false when there is none.
    std::function<bool()> m_focusDocument;

    ~CQtRibbonKeyTips() override;
    /// 0 hidden, 1 the tabs' level, 2 a page's level.
    int GetLevel() const { return m_nLevel; }
    void ShowTop();
    void ShowPage(int nTab);
    void Hide();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct STip {
        SKeyTipTarget m_target;
        QString m_key;
        QPointer<QLabel> m_pLabel;
    };
    void ShowTips(std::vector<SKeyTipTarget> targets, int nLevel);
    void ClearLabels();
    void Type(QChar c);
    void Act(const SKeyTipTarget& target);
    bool IsOurs(QObject* pWatched) const;

    std::vector<STip> m_tips;
    QString m_typed;
    int m_nLevel = 0;
    bool m_bAltAlone = false;
};

}  // namespace pux_qt
