// Scripted answers of a fake window: the next one of the queue, or what the
// window gives when nobody answers (a cancel).
#pragma once

#include <deque>

template <typename T>
T talTakeAnswer(std::deque<T>& queue, T otherwise)
{
    if (queue.empty())
        return otherwise;
    T value = queue.front();
    queue.pop_front();
    return value;
}
