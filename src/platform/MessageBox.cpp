/*
 * Answers message boxes from the first source that applies: quiet mode, the installed presenter,
 * the queue of scripted answers, the style's default button. The convenience functions end in
 * tyvBox, which picks the source and then records the box with its answer. One mutex guards
 * presenter, answers and records; the quiet flag is a separate atomic.
 */
#include "platform/MessageBox.h"

#include <atomic>
#include <deque>
#include <iterator>
#include <mutex>

#include "platform/Translate.h"

namespace {

constexpr std::size_t kMaxMessageBoxRecords = 1000;

struct MessageBoxState {
    std::mutex mutex;
    std::shared_ptr<IMessageBoxPresenter> presenter;
    std::deque<int> answers;
    std::deque<CMessageBoxRecord> records;
};

// The local static is built on first use, so a box asked while other files still initialise their
// globals finds it ready.
MessageBoxState& GetMessageBoxState() {
    static MessageBoxState s_state;
    return s_state;
}

std::atomic<bool> s_bQuiet{false};

}  // namespace

unsigned GetBoxIcon(unsigned style) {
    if (const unsigned icon = style & MB_ICONMASK; icon != 0) return icon;
    const unsigned type = style & MB_TYPEMASK;
    return type == MB_YESNO || type == MB_YESNOCANCEL ? MB_ICONQUESTION : MB_ICONINFORMATION;
}

int GetDefaultButton(unsigned style) {
    // Indexed by the type bits of the style, so the rows must stay in the order of the MB_ type
    // values 0 to 5.
    static const std::vector<int> kButtons[] = {
        {IDOK},                     // MB_OK
        {IDOK, IDCANCEL},           // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},    // MB_YESNOCANCEL
        {IDYES, IDNO},              // MB_YESNO
        {IDRETRY, IDCANCEL},        // MB_RETRYCANCEL
    };
    const unsigned type = style & MB_TYPEMASK;
    // The mask lets types 6 to 15 through, which have no row; they are treated as MB_OK.
    const std::vector<int>& buttons = type < std::size(kButtons) ? kButtons[type] : kButtons[0];
    const unsigned def = style & MB_DEFMASK;
    const std::size_t index = def == MB_DEFBUTTON2 ? 1 : def == MB_DEFBUTTON3 ? 2 : 0;
    // MB_YESNO with MB_DEFBUTTON2 gives index 1, IDNO; MB_OK with MB_DEFBUTTON2 has no second
    // button and falls back to IDOK.
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int tyvBox(const std::string& text, const std::string& caption, unsigned style) {
    MessageBoxState& s = GetMessageBoxState();
    std::shared_ptr<IMessageBoxPresenter> presenter;
    int answer = GetDefaultButton(style);
    // A quiet box counts as answered from the start, so it leaves the queued answers for later
    // boxes.
    bool bAnswered = IsQuietMode();
    {
        std::lock_guard lock(s.mutex);
        if (!bAnswered && s.presenter) {
            // The copy keeps the presenter alive if another thread replaces it while Show runs.
            presenter = s.presenter;
        } else if (!bAnswered && !s.answers.empty()) {
            answer = s.answers.front();
            s.answers.pop_front();
        }
    }
    // The presenter may block on the user: call it without holding the lock.
    if (presenter) answer = presenter->Show(text, caption, style);

    // The record is written after the answer, so a box asked from within Show stands before the
    // outer one.
    std::lock_guard lock(s.mutex);
    s.records.push_back(CMessageBoxRecord{text, caption, style, answer});
    if (s.records.size() > kMaxMessageBoxRecords) s.records.pop_front();
    return answer;
}

int AfxMessageBox(const std::string& text, unsigned style) { return tyvBox(text, "", style); }

int MessageBoxId(int resourceId, unsigned style) { return tyvBox(TranslateId(resourceId), "", style); }

void SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> presenter) {
    MessageBoxState& s = GetMessageBoxState();
    std::lock_guard lock(s.mutex);
    s.presenter = std::move(presenter);
}

void SetQuietMode(bool bQuiet) { s_bQuiet.store(bQuiet); }

bool IsQuietMode() { return s_bQuiet.load(); }

void QueueAnswer(int button) {
    MessageBoxState& s = GetMessageBoxState();
    std::lock_guard lock(s.mutex);
    s.answers.push_back(button);
}

int GetQueuedAnswerCount() {
    MessageBoxState& s = GetMessageBoxState();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.answers.size());
}

std::vector<CMessageBoxRecord> GetAskedBoxes() {
    MessageBoxState& s = GetMessageBoxState();
    std::lock_guard lock(s.mutex);
    return {s.records.begin(), s.records.end()};
}

void ClearAskedBoxes() {
    MessageBoxState& s = GetMessageBoxState();
    std::lock_guard lock(s.mutex);
    s.records.clear();
}

void ClearQueuedAnswers() {
    MessageBoxState& s = GetMessageBoxState();
    std::lock_guard lock(s.mutex);
    s.answers.clear();
}
