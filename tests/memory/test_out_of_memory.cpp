// A book larger than the memory the process may use. The tests run under the
// address sanitizer, which ends the process at the first allocation a real
// limit (setrlimit) refuses, where a release build throws std::bad_alloc; so
// this binary's own operator new keeps the limit: the thread that sets it may
// hold that many bytes through new at once, and past it new throws as it does
// when the system refuses memory. (Its own binary: the other tests keep the
// sanitizer's checks of new and delete.)
#include <cstdlib>
#include <new>
#include <string>

#include <malloc.h>

#include <gtest/gtest.h>

#include "document/talFileFormat.h"
#include "talGeneratedBook.h"
#include "talTestEnv.h"

namespace {

thread_local std::size_t t_limit = 0;   // 0: none
thread_local std::size_t t_held = 0;

void* limitedNew(std::size_t size)
{
    if (size == 0)
        size = 1;
    if (t_limit != 0 && t_held + size > t_limit)
        throw std::bad_alloc();
    void* block = std::malloc(size);
    if (block == nullptr)
        throw std::bad_alloc();
    if (t_limit != 0)
        t_held += malloc_usable_size(block);
    return block;
}

void limitedDelete(void* block) noexcept
{
    if (block == nullptr)
        return;
    if (t_limit != 0) {
        const std::size_t size = malloc_usable_size(block);
        t_held = t_held > size ? t_held - size : 0;
    }
    std::free(block);
}

// The memory the thread may hold through new while it lives.
class MemoryLimit {
public:
    explicit MemoryLimit(std::size_t bytes)
    {
        t_held = 0;
        t_limit = bytes;
    }
    ~MemoryLimit() { t_limit = 0; }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
};

}  // namespace

void* operator new(std::size_t size) { return limitedNew(size); }
void* operator new[](std::size_t size) { return limitedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return limitedNew(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* block) noexcept { limitedDelete(block); }
void operator delete[](void* block) noexcept { limitedDelete(block); }
void operator delete(void* block, std::size_t) noexcept { limitedDelete(block); }
void operator delete[](void* block, std::size_t) noexcept { limitedDelete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { limitedDelete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { limitedDelete(block); }

namespace {

class talOutOfMemoryTest : public talTestFixture {
protected:
    wxString logText()
    {
        wxString text;
        for (const wxString& line : log().texts())
            text << line << "\n";
        return text;
    }
};

}  // namespace

// Opening a book the memory does not hold refuses it in French, whatever the
// point where the memory runs out; nothing of it is kept and the file is
// untouched; with the memory back, the same book opens.
TEST_F(talOutOfMemoryTest, ABookLargerThanTheMemoryIsRefusedAndNothingChanges)
{
    const wxString path = tempDir() + "/grand.talx";
    ASSERT_TRUE(talWriteGeneratedBook(path, 10000));   // read as it is inflated, as large books are
    const std::string bytes = talTestReadFile(path);
    for (const std::size_t limit : {std::size_t(64) << 10, std::size_t(512) << 10, std::size_t(2) << 20}) {
        SCOPED_TRACE(limit);
        log().clear();
        talFileFormat fso;
        bool opened = true;
        {
            const MemoryLimit held(limit);
            opened = fso.openFile(path);
        }
        EXPECT_FALSE(opened);
        EXPECT_FALSE(fso.getXmlDoc().IsOk());
        EXPECT_TRUE(fso.getJournals().empty());
        EXPECT_TRUE(fso.getFileName().empty());
        EXPECT_TRUE(log().contains(wxString::FromUTF8("grand.talx\" n'a pas été ouvert : la mémoire dont le "
                                                      "programme dispose ne suffit pas pour le lire. Le fichier est "
                                                      "inchangé")))
            << logText();
    }
    EXPECT_EQ(talTestReadFile(path), bytes);
    talFileFormat again;
    EXPECT_TRUE(again.openFile(path)) << logText();
    EXPECT_EQ(again.getJournals().empty(), false);
}
