// Who follows the reading of a large text (the progress window of an opening):
// the XML scanners tell the bytes they have read now and then. Nobody listens
// unless a talReadingFollower is alive, and then telling costs one call per
// step of about a megabyte.
#pragma once

#include <cstddef>
#include <functional>

// The bytes read so far tell their listener, when there is one.
void talTellReading(std::size_t done, std::size_t total);

class talReadingFollower {
public:
    using Listener = std::function<void(std::size_t done, std::size_t total)>;
    explicit talReadingFollower(Listener listener);
    ~talReadingFollower();
    talReadingFollower(const talReadingFollower&) = delete;
    talReadingFollower& operator=(const talReadingFollower&) = delete;

private:
    friend void talTellReading(std::size_t done, std::size_t total);
    Listener m_listener;
    talReadingFollower* m_previous;
};

// How many bytes a scanner reads between two tellings.
constexpr std::size_t talReadingStep = std::size_t(1) << 20;
