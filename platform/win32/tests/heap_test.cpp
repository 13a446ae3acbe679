/*
 * Checks that the process heap is one stable handle, that HEAP_ZERO_MEMORY really clears blocks of
 * several sizes, and how empty, null and foreign arguments are answered.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace {

TEST(ProcessHeap, ZeroMemoryFlagZeroFillsAndBlocksAreUsable) {
  const HANDLE heap = GetProcessHeap();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(GetProcessHeap(), heap);

  for (SIZE_T bytes : {SIZE_T{1}, SIZE_T{100}, SIZE_T{1} << 20}) {
    // Dirty a block first so that a zero-filled one is not zero by luck.
    auto* dirty = static_cast<unsigned char*>(HeapAlloc(heap, 0, bytes));
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAB, bytes);
    EXPECT_TRUE(HeapFree(heap, 0, dirty));

    auto* zeroed = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes));
    ASSERT_NE(zeroed, nullptr);
    // ASSERT stops at the first wrong byte; the largest block could otherwise report about a
    // million failures.
    for (SIZE_T i = 0; i < bytes; ++i) ASSERT_EQ(zeroed[i], 0) << "byte " << i << " of " << bytes;
    EXPECT_TRUE(HeapFree(heap, 0, zeroed));
  }
}

TEST(ProcessHeap, EdgeCases) {
  const HANDLE heap = GetProcessHeap();
  void* empty = HeapAlloc(heap, 0, 0);
  // A request for zero bytes still yields a block that has to be freed.
  EXPECT_NE(empty, nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, empty));
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));

  int other = 0;
  EXPECT_EQ(HeapAlloc(&other, 0, 16), nullptr);
  // Freeing null succeeds on the process heap just above, so the failure here comes from the
  // foreign handle.
  EXPECT_FALSE(HeapFree(&other, 0, nullptr));
}

}  // namespace
