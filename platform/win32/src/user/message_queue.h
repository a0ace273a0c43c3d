// The per-thread message queues: what PostMessageW and the hardware input put in and message retrieval takes out.
#pragma once

#include <windows.h>

#include "input_state.h"

namespace win32_user {

struct QueuedMessage {
    MSG msg{};
    // Hardware input: the hooks see it when it is retrieved, and the thread's key state becomes `keys`.
    bool input = false;
    UINT hitTest = HTNOWHERE;
    DWORD mouseData = 0;
    KeyStates keys{};
    // Tells the message apart from its copies while it waits (given by Enqueue).
    unsigned long long serial = 0;
};

void Enqueue(DWORD thread, const QueuedMessage& message);

} // namespace win32_user
