/*
 * Answers message boxes on the host's behalf. The constructor installs a handler with this object
 * as its context, and each box shown takes the oldest queued answer. Every box is recorded. A box
 * whose queued answer was missing, or meant for other text, gets its closing answer instead and is
 * also kept as unexpected until taken.
 */
#include "ui/message_boxes.h"

#include <win32_host.h>
#include <cstdio>

namespace verdigo::host {

namespace {

// What closing the box without choosing gives: No for yes/no boxes, Cancel where there is one, else OK.
int ClosingAnswer(UINT type)
{
    // The low four bits hold the button set; MB_OK and every other set fall back to IDOK.
    switch (type & 0x0F) {
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

std::string Narrowed(const std::wstring& text)
{
    std::string narrow;
    // Each wchar_t outside ASCII becomes one '?'.
    for (wchar_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return narrow;
}

} // namespace

MessageBoxes::MessageBoxes()
{
    Win32SetMessageBoxHandler(&MessageBoxes::Answer, this);
}

MessageBoxes::~MessageBoxes()
{
    // Uninstalls the handler so that no box reaches a destroyed object.
    Win32SetMessageBoxHandler(nullptr, nullptr);
}

int MessageBoxes::Answer(void* context, HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    auto& boxes = *static_cast<MessageBoxes*>(context);
    std::optional<QueuedAnswer> queued;
    if (!boxes.answers_.empty()) {
        // The next box uses up the queued answer whatever its text, so a mismatch loses that
        // answer too.
        queued = boxes.answers_.front();
        boxes.answers_.pop_front();
    }
    // An answer queued with empty text fits any box.
    const bool expected = queued && (queued->text.empty() || queued->text == text);
    const int answer = expected ? queued->answer : ClosingAnswer(type);
    // The queued answer stays on the box only when it did not fit, so the description can name it.
    const ShownMessageBox box{owner, text, caption, type, answer, expected, expected ? std::nullopt : queued};
    boxes.shown_.push_back(box);
    if (!expected) boxes.unexpected_.push_back(box);
    return answer;
}

void MessageBoxes::QueueAnswer(int answer, const std::wstring& text, const std::string& file, int line)
{
    answers_.push_back(QueuedAnswer{answer, text, file, line});
}

std::vector<ShownMessageBox> MessageBoxes::TakeUnexpected()
{
    std::vector<ShownMessageBox> taken;
    // The swap hands over the list and leaves it empty, so each unexpected box is reported once.
    taken.swap(unexpected_);
    return taken;
}

void MessageBoxes::Clear()
{
    answers_.clear();
    shown_.clear();
    unexpected_.clear();
}

std::string DescribeMessageBox(const ShownMessageBox& box)
{
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%02X", box.flags);
    return "\"" + Narrowed(box.text) + "\" (" + Narrowed(box.title) + ", flags " + flags + ")";
}

std::string DescribeUnexpectedMessageBox(const ShownMessageBox& box)
{
    std::string description = "unexpected message box " + DescribeMessageBox(box);
    if (!box.queuedForOtherText) return description;
    const QueuedAnswer& queued = *box.queuedForOtherText;
    description += "; the answer waiting was for \"" + Narrowed(queued.text) + "\"";
    // The place is added only when the answer was queued with a file.
    if (!queued.file.empty()) description += " (" + queued.file + ":" + std::to_string(queued.line) + ")";
    return description;
}

} // namespace verdigo::host
