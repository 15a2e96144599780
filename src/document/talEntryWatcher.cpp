#include "document/talEntryWatcher.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace {

std::vector<talEntryWatcher*>& watchers()
{
    // Never destroyed: static entries (the copy buffer) are deleted at exit after
    // any function-local static would be. Made in place, without the heap: the
    // first call may come from an entry's destructor while memory has run out
    // (a book too large to open, let go).
    alignas(std::vector<talEntryWatcher*>) static unsigned char storage[sizeof(std::vector<talEntryWatcher*>)];
    static auto* list = new (storage) std::vector<talEntryWatcher*>;
    return *list;
}

// Tells each watcher in turn without copying the list (destructors call this, and
// must not need memory); one that unregisters while told is not skipped past.
template <typename Tell>
void tellEach(Tell tell)
{
    auto& list = watchers();
    for (std::size_t i = 0; i < list.size();) {
        talEntryWatcher* watcher = list[i];
        tell(*watcher);
        if (i < list.size() && list[i] == watcher) {
            ++i;
            continue;
        }
        const auto still = std::find(list.begin(), list.end(), watcher);
        if (still != list.end())
            i = static_cast<std::size_t>(still - list.begin()) + 1;
    }
}

}  // namespace

void talWatchEntries(talEntryWatcher* watcher)
{
    auto& list = watchers();
    if (watcher && std::find(list.begin(), list.end(), watcher) == list.end())
        list.push_back(watcher);
}

void talUnwatchEntries(talEntryWatcher* watcher)
{
    auto& list = watchers();
    list.erase(std::remove(list.begin(), list.end(), watcher), list.end());
}

void talNotifyEntryDeleted(const talArticle& article)
{
    // A watcher may unregister while it is told (a page that lets go of its data).
    tellEach([&](talEntryWatcher& watcher) { watcher.entryDeleted(article); });
}

void talNotifyLineDeleted(const talMouvement& line)
{
    tellEach([&](talEntryWatcher& watcher) { watcher.lineDeleted(line); });
}
