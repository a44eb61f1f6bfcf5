#pragma once
// The reason-of-absence and substitution-type dialogs: name, short name, second text and
// points; the type also its quota flag and number. They edit the record they are given.

#include "ui/CMLDialog.h"

class CDovodChybania;
class CTypSuplovania;

inline constexpr int IDD_SUPL_REASON = 267;
inline constexpr int IDD_SUPL_TYPE = 266;
inline constexpr int IDC_SUPL_RECORD_NAME = 1002;
inline constexpr int IDC_SUPL_RECORD_SHORT = 1003;
inline constexpr int IDC_SUPL_RECORD_SECOND = 1305;
inline constexpr int IDC_SUPL_RECORD_POINTS = 1306;
inline constexpr int IDC_SUPL_TYPE_QUOTA = 1173;
inline constexpr int IDC_SUPL_TYPE_QUOTA_NUMBER = 2276;

class CDovodChybaniaDlg : public CMLDialog {
    DECLARE_DYNAMIC(CDovodChybaniaDlg)
public:
    CDovodChybaniaDlg(CDovodChybania& reason, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDovodChybania& m_reason;
};

class CTypSuplovaniaDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTypSuplovaniaDlg)
public:
    CTypSuplovaniaDlg(CTypSuplovania& type, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowQuota();
    CTypSuplovania& m_type;
};
