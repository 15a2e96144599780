#include "document/talEntryWatcher.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<talEntryWatcher*>& watchers()
{
    // Never destroyed: static entries (the copy buffer) are deleted at exit after
    // any function-local static would be.
    static auto* list = new std::vector<talEntryWatcher*>;
    return *list;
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
    auto& list = watchers();
    if (list.empty())
        return;
    // A watcher may unregister while it is told (a page that lets go of its data).
    const std::vector<talEntryWatcher*> copy = list;
    for (talEntryWatcher* watcher : copy)
        watcher->entryDeleted(article);
}

void talNotifyLineDeleted(const talMouvement& line)
{
    auto& list = watchers();
    if (list.empty())
        return;
    const std::vector<talEntryWatcher*> copy = list;
    for (talEntryWatcher* watcher : copy)
        watcher->lineDeleted(line);
}
