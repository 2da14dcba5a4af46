/*
 * Unit tests for three BV building blocks. HashTable must enumerate keys in the order they were
 * first added, refuse a duplicate Add and look keys up case-sensitively. Array::DeleteFirst
 * removes only the earliest equal element. MemoryManager must count live blocks and bytes across
 * allocate/free pairs while keeping the requested alignment. Each test stands alone, and the
 * memory test measures against a baseline so that blocks allocated elsewhere do not affect it.
 */
#include "BV/Array.hpp"
#include "BV/HashTable.hpp"
#include "BV/MemoryManager.hpp"
#include "BV/UniString.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(HashTable, EnumeratesInInsertionOrderAndKeepsFirstValue)
{
    BV::HashTable<BV::UniString, int> table;
    // Each value is the table size just before its Add, so zeta=0, alpha=1, mid=2 and beta=3;
    // alpha still reads 1 after the refused duplicate.
    for (const char* key : {"zeta", "alpha", "mid", "beta"}) table.Add(key, static_cast<int>(table.GetSize()));
    EXPECT_FALSE(table.Add("alpha", 99));
    std::vector<std::string> order;
    for (const auto& entry : table) order.push_back(entry.key.ToCStr());
    EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
    ASSERT_NE(table.GetPtr("alpha"), nullptr);
    EXPECT_EQ(*table.GetPtr("alpha"), 1);
    EXPECT_EQ(table.GetPtr("ALPHA"), nullptr);
    // operator[] with a key not yet present inserts it, taking the size from 4 to 5.
    table["new"] = 7;
    EXPECT_EQ(table.GetSize(), 5u);
}

TEST(Array, DeleteFirstRemovesOneEqualElement)
{
    BV::Array<BV::UniString> names{"p1", "p2", "p1"};
    // Only the element at index 0 is removed, so the later "p1" moves up to index 1.
    EXPECT_TRUE(names.DeleteFirst("p1"));
    ASSERT_EQ(names.GetSize(), 2u);
    EXPECT_EQ(names[0], BV::UniString("p2"));
    EXPECT_EQ(names[1], BV::UniString("p1"));
    EXPECT_FALSE(names.DeleteFirst("p3"));
}

TEST(MemoryManager, CountsLiveBlocksAndKeepsAlignment)
{
    // Compared to a baseline taken first, so the check holds whatever else is already live.
    const std::size_t before = BV::MemoryManager::LiveBlocks();
    void* a = BV::MemoryManager::Allocate(10);
    void* b = BV::MemoryManager::AllocateAligned(100, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 64, 0u);
    EXPECT_EQ(BV::MemoryManager::LiveBlocks(), before + 2);
    // At least 110 bytes, the two requests of 10 and 100; other live blocks may add to the total.
    EXPECT_GE(BV::MemoryManager::LiveBytes(), 110u);
    BV::MemoryManager::Free(a);
    BV::MemoryManager::FreeAligned(b, 64);
    EXPECT_EQ(BV::MemoryManager::LiveBlocks(), before);
}
