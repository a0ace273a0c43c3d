// The buffer that writes files to a descriptor, over a write call that answers as devices may: in parts, after an
// interruption, with a reason, or taking nothing at all. Each ends, and keeps what reached the device and the reason.
#include "io/descriptor_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <ostream>
#include <string>

namespace verdigo::host {
namespace {

// One answer of the device: how many bytes it takes (at most), or -1 with the errno it names.
struct Answer {
    ssize_t taken;
    int error = 0;
};

// What the device answers, in turn; once they are used up, it takes whatever it is given.
std::deque<Answer> answers;
std::string received;
int calls = 0;

ssize_t ScriptedWrite(int, const void* bytes, size_t count)
{
    ++calls;
    Answer answer{static_cast<ssize_t>(count)};
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    if (answer.taken < 0) {
        errno = answer.error;
        return -1;
    }
    const size_t taken = std::min(count, static_cast<size_t>(answer.taken));
    received.append(static_cast<const char*>(bytes), taken);
    return static_cast<ssize_t>(taken);
}

TEST(DescriptorOutput, EveryAnswerOfTheDeviceEndsTheDrain)
{
    const std::string text = "0123456789";
    const struct {
        const char* name;
        std::deque<Answer> answers;
        std::string received;
        int error;
    } cases[] = {
        {"takes everything", {}, text, 0},
        {"takes it in parts", {{3}, {4}}, text, 0},
        {"is interrupted first", {{-1, EINTR}}, text, 0},
        {"names a reason", {{-1, EIO}}, "", EIO},
        {"fills up after a part", {{3}, {-1, ENOSPC}}, "012", ENOSPC},
        // A write that takes nothing and names nothing: asked again, it would answer the same for ever.
        {"takes nothing", {{0}}, "", ENOSPC},
        {"takes nothing after a part", {{4}, {0}}, "0123", ENOSPC},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        answers = row.answers;
        received.clear();
        calls = 0;
        DescriptorOutput buffer(-1, ScriptedWrite);
        std::ostream out(&buffer);
        out << text;
        out.flush();
        EXPECT_EQ(received, row.received);
        EXPECT_EQ(buffer.Error(), row.error);
        EXPECT_EQ(out.good(), row.error == 0);
        // Once a write failed, nothing more is asked of the device.
        const int callsBefore = calls;
        out.clear();
        out << text;
        out.flush();
        if (row.error != 0) {
            EXPECT_EQ(calls, callsBefore);
        }
    }
}

} // namespace
} // namespace verdigo::host
