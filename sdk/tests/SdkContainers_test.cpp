/*
 * Checks that the string and the vector hold their first, last and storage-end pointers at the
 * very start of the object, by copying those bytes out and comparing what they point at with what
 * was put in. The pointers still belong to the container, so they hold only while it lives
 * unchanged.
 */
#include "sdk/SdkString.h"
#include "sdk/SdkVector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The three pointers of a string or sequence, as a part library reads them.
template <typename T>
struct RawTriple {
  T* first;
  T* last;
  T* storageEnd;
};

template <typename T, typename Container>
RawTriple<T> ReadInPlace(const Container& container) {
  RawTriple<T> raw{};
  // Takes three pointers' worth of bytes from the object's start, so the container must be at
  // least that large.
  std::memcpy(&raw, &container, sizeof raw);
  return raw;
}

TEST(SdkString, HoldsZeroTerminatedCharactersInPlace) {
  for (const char* text : {"", "x", "3d\\etst2.zt3", "a longer text than any small buffer would hold"}) {
    const CSdkString s(text);
    const auto raw = ReadInPlace<char>(s);
    ASSERT_NE(raw.first, nullptr) << text;
    EXPECT_EQ(std::string(raw.first, raw.last), text);
    EXPECT_EQ(*raw.last, '\0');
    // Strictly greater, because the terminator at last needs storage too: "x" takes at least two
    // characters.
    EXPECT_GT(raw.storageEnd, raw.last);
  }
}

TEST(SdkString, CopiesAreIndependentAndMovesLeaveAnEmptyString) {
  CSdkString a("first");
  CSdkString b(a);
  b = CSdkString("second");
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "second");
  CSdkString c(std::move(a));
  EXPECT_EQ(c, "first");
  EXPECT_TRUE(a.empty());  // NOLINT: reading a moved-from string is defined here
  EXPECT_STREQ(a.c_str(), "");
  a = c;
  EXPECT_EQ(a, "first");
}

TEST(SdkVector, GrowsKeepingOrderAndReadsInPlace) {
  CSdkVector<CSdkString> v;
  for (int i = 0; i < 40; ++i) v.push_back(CSdkString(std::to_string(i)));
  const auto raw = ReadInPlace<CSdkString>(v);
  ASSERT_EQ(raw.last - raw.first, 40);
  EXPECT_GE(raw.storageEnd, raw.last);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(raw.first[i], std::to_string(i));

  CSdkVector<CSdkString> copy(v);
  // Writing to the copy must leave v[0] at "0", which fails if the two share elements.
  copy[0] = CSdkString("changed");
  EXPECT_EQ(v[0], "0");
  EXPECT_EQ(copy.size(), 40u);
}

}  // namespace
