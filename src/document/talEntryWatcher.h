// Who must hear that an entry or a line is being deleted, whatever deletes it.
//
// Entries and lines call talForgetSelection from their destructors; besides the
// editor's selection pointers, it tells every registered watcher (a journal
// page's rows, an attribute grid), so none of them keeps a pointer to an object
// that is gone. With no watcher registered the call costs one test.
#pragma once

class talArticle;
class talMouvement;

class talEntryWatcher {
public:
    // Called while the object is still whole (at the start of its destructor).
    virtual void entryDeleted(const talArticle& article) = 0;
    virtual void lineDeleted(const talMouvement& line) = 0;

protected:
    ~talEntryWatcher() = default;
};

// A watcher registers for its whole life and must unregister before it goes.
void talWatchEntries(talEntryWatcher* watcher);
void talUnwatchEntries(talEntryWatcher* watcher);

// Tells the watchers (talForgetSelection calls these).
void talNotifyEntryDeleted(const talArticle& article);
void talNotifyLineDeleted(const talMouvement& line);
