#pragma once
// The host answers the platform's message boxes from a queue of answers that a session script or a test gives
// beforehand; every box shown is recorded (owner, text, title, flags). A box with no answer waiting is unexpected:
// it is answered as closing it would (No, Cancel or OK) and kept, so that the run can fail on it; so is a box whose
// text differs from the text its answer was queued for (which uses up that answer, and is kept with the box).
#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace verdigo::host {

struct QueuedAnswer {
    int answer;
    std::wstring text;   // empty: any box's
    // The script line that queued it, for messages; an empty file for an answer queued from elsewhere.
    std::string file;
    int line;
};

struct ShownMessageBox {
    HWND owner;
    std::wstring text;
    std::wstring title;
    UINT flags;
    int answer;
    bool expected;
    std::optional<QueuedAnswer> queuedForOtherText;   // the answer this box used up without taking it
};

class MessageBoxes {
public:
    // Answers the platform's boxes while this object lives (one at a time per process).
    MessageBoxes();
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // The answer for the next box (IDYES, IDNO, IDOK, ...), which must show `text` when one is given; `file` and
    // `line` name the script line that gives it.
    void QueueAnswer(int answer, const std::wstring& text = std::wstring(), const std::string& file = std::string(),
                     int line = 0);
    const std::vector<ShownMessageBox>& Shown() const { return shown_; }
    // Boxes that came with no answer waiting, since the last call; the record of them is cleared.
    std::vector<ShownMessageBox> TakeUnexpected();
    // The answers no box has used yet, the next first.
    const std::deque<QueuedAnswer>& Pending() const { return answers_; }
    void Clear();

private:
    static int Answer(void* context, HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

    std::deque<QueuedAnswer> answers_;
    std::vector<ShownMessageBox> shown_;
    std::vector<ShownMessageBox> unexpected_;
};

// "text" (title, flags 0xNN) for messages about a box.
std::string DescribeMessageBox(const ShownMessageBox& box);
// The failure for a box no answer was queued for: the box, and the answer queued for another text that it used up.
std::string DescribeUnexpectedMessageBox(const ShownMessageBox& box);

} // namespace verdigo::host
