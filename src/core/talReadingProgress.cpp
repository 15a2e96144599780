/*
 * Followers stack through m_previous: the newest is gFollower and alone hears talTellReading, and
 * its destructor restores the one before, so followers must end in reverse order.
 */
#include "core/talReadingProgress.h"

namespace {

talReadingFollower* gFollower = nullptr;

}  // namespace

talReadingFollower::talReadingFollower(Listener listener) : m_listener(std::move(listener)), m_previous(gFollower)
{
    gFollower = this;
}

talReadingFollower::~talReadingFollower()
{
    gFollower = m_previous;
}

void talTellReading(std::size_t done, std::size_t total)
{
    if (gFollower != nullptr && gFollower->m_listener)
        gFollower->m_listener(done, total);
}
