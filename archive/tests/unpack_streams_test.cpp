// The decompressor on bit streams built by hand in this file, field by field,
// from the format's definition (not by the packer). Each case writes its
// stream and, beside it, the bytes the stream must give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "archive/Crc32.h"
#include "archive/RarFormat.h"
#include "archive/RarReader.h"
#include "archive/tests/ArchiveBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One entry's packed stream and its expected output.
class Stream {
 public:
  // Bits go in most significant first.
  void Put(std::uint32_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
      acc_ = static_cast<std::uint8_t>(acc_ << 1 | ((value >> i) & 1));
      if (++accBits_ == 8) {
        packed_.push_back(acc_);
        accBits_ = 0;
      }
    }
  }
  Bytes Packed() const {
    Bytes p = packed_;
    if (accBits_ > 0) p.push_back(static_cast<std::uint8_t>(acc_ << (8 - accBits_)));
    return p;
  }

  // Pre-code: all 19 symbols 5 bits long, so each pre-code symbol is written
  // as its own value in 5 bits.
  void PreCode() {
    for (int s = 0; s < 19; ++s) Put(5, 4);
  }
  // LZ tables with every symbol used: main 298 symbols of 9 bits (code =
  // symbol), distance 48 of 6 bits, repeat length 28 of 5 bits; main 10 bits
  // with `wide`. `keep`: the lengths are deltas against the previous ones.
  void LzTables(bool wide = false, bool keep = false) {
    Put(0, 1);  // not audio
    Put(keep ? 1 : 0, 1);
    PreCode();
    const unsigned mainLen = wide ? 10 : 9;
    for (int i = 0; i < 298; ++i) Put(keep ? (mainLen - 9) & 15 : mainLen, 5);
    for (int i = 0; i < 48; ++i) Put(keep ? 0 : 6, 5);
    for (int i = 0; i < 28; ++i) Put(keep ? 0 : 5, 5);
    mainBits_ = mainLen;
  }
  // Audio tables: every channel 257 symbols of 9 bits (code = symbol).
  void AudioTables(unsigned channels) {
    Put(1, 1);  // audio
    Put(0, 1);
    Put(channels - 1, 2);
    PreCode();
    for (unsigned i = 0; i < channels * 257; ++i) Put(9, 5);
  }

  void Main(unsigned symbol) { Put(symbol, mainBits_); }
  void Dist(unsigned symbol) { Put(symbol, 6); }
  void Rep(unsigned symbol) { Put(symbol, 5); }
  void Audio(unsigned symbol) { Put(symbol, 9); }

  void Lit(std::uint8_t b) {
    Main(b);
    out.push_back(b);
  }
  // Distance d coded with the distance table: its slot and extra bits.
  void Distance(std::uint32_t d) {
    unsigned slot = 47;
    while (rar::kDistBase[slot] > d - 1) --slot;
    Dist(slot);
    Put(d - 1 - rar::kDistBase[slot], rar::kDistBits[slot]);
  }
  // What a match of `length` at `distance` appends.
  void Copy(std::uint32_t length, std::uint32_t distance) {
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::size_t pos = out.size();
      out.push_back(pos >= distance ? out[pos - distance] : 0);  // the window starts zeroed
    }
  }

  Bytes out;
  bool restarts = false;  // in a solid archive: an entry without the solid flag

 private:
  Bytes packed_;
  std::uint8_t acc_ = 0;
  unsigned accBits_ = 0;
  unsigned mainBits_ = 9;
};

struct Built {
  std::vector<Stream> entries{1};
  bool solid = false;
};

// Fills with zero bytes up to output position `pos`: matches of 260 bytes at a
// distance that reaches the untouched, zeroed part of the window.
void ZerosUpTo(Stream& s, std::size_t pos) {
  while (s.out.size() + 260 <= pos) {
    s.Main(270 + 27);  // length base 224, 5 extra bits
    s.Put(31, 5);      // 224 + 31 + 3 = 258, +2 at this distance = 260
    s.Distance(0x80000);
    s.Copy(260, 0x80000);
  }
  while (s.out.size() < pos) s.Lit(0);
}

struct Case {
  std::string name;
  std::function<void(Built&)> build;
};

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"literals",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         for (char c : std::string("ABC")) s.Lit(static_cast<std::uint8_t>(c));
       }},
      {"repeat of the last match at the very start copies nothing",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         s.Main(256);  // last length 0
         s.Lit('x');
       }},
      {"old distances 257..260 name the four last distances, newest first",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         for (char c : std::string("abcdefgh")) s.Lit(static_cast<std::uint8_t>(c));
         for (std::uint32_t d : {5u, 6u, 7u, 8u}) {
           s.Main(270);  // length 3
           s.Distance(d);
           s.Copy(3, d);
         }
         // Newest first: 8 7 6 5.
         s.Main(260), s.Rep(1), s.Copy(3, 5);  // the fourth: 5; now 5 8 7 6
         s.Main(259), s.Rep(2), s.Copy(4, 7);  // the third: 7; now 7 5 8 7
         s.Main(258), s.Rep(8), s.Put(1, 1), s.Copy(11, 5);  // the second: 5, length 8+1+2
         s.Main(257), s.Rep(0), s.Copy(2, 5);
         s.Lit('!');
       }},
      {"short distances 261..268",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         for (int i = 0; i < 256; ++i) s.Lit(static_cast<std::uint8_t>(i));
         s.Main(261), s.Put(0, 2), s.Copy(2, 1);
         s.Main(261), s.Put(3, 2), s.Copy(2, 4);
         s.Main(262), s.Put(0, 2), s.Copy(2, 5);
         s.Main(265), s.Put(5, 5), s.Copy(2, 38);
         s.Main(268), s.Put(63, 6), s.Copy(2, 256);
       }},
      {"a run at distance 1 repeats the byte before",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         s.Lit('z');
         s.Main(270 + 8), s.Put(1, 1);  // length base 8 + extra 1 + 3 = 12
         s.Distance(1);
         s.Copy(12, 1);
       }},
      {"new tables mid-entry, as deltas against the old lengths",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         s.Lit('p');
         s.Main(269);
         s.LzTables(/*wide=*/true, /*keep=*/true);
         s.Lit('q');
         s.Lit('r');
       }},
      {"audio with one channel: each byte is the last byte minus the coded delta",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.AudioTables(1);
         for (std::uint8_t delta : {0xFD, 0xFE, 0x03}) s.Audio(delta);
         s.out = {3, 5, 2};
       }},
      {"audio with four channels cycles through them",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.AudioTables(4);
         for (std::uint8_t delta : {0xF6, 0xEC, 0xE2, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF}) s.Audio(delta);
         s.out = {10, 20, 30, 40, 11, 21, 31, 41};
       }},
      {"a switch from four to two channels while on channel 3 restarts at channel 0",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.AudioTables(4);
         for (std::uint8_t delta : {0xF6, 0xEC, 0xE2}) s.Audio(delta);  // channels 0, 1, 2
         s.Audio(256);                                                   // in channel 3's table
         s.AudioTables(2);
         for (std::uint8_t delta : {0xFE, 0xFD, 0xFC}) s.Audio(delta);  // channels 0, 1, 0
         s.out = {10, 20, 30, 12, 23, 16};
       }},
      {"an empty entry",
       [](Built& b) { b.entries[0].LzTables(); }},
      {"an entry over 1 MB leaves the window in several flushes",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         for (char c : std::string("0123456789")) s.Lit(static_cast<std::uint8_t>(c));
         while (s.out.size() < (1u << 20) + 5000) {
           s.Main(270 + 27), s.Put(31, 5);  // length 258 at a distance below 0x2000
           s.Distance(10);
           s.Copy(258, 10);
         }
         s.Main(270 + 8), s.Put(1, 1), s.Distance(0x80000), s.Copy(12 + 2, 0x80000);  // back across the wrap
         s.Lit('#');
       }},
      {"a solid archive's third entry continues the first two",
       [](Built& b) {
         b.solid = true;
         b.entries.resize(3);
         Stream& first = b.entries[0];
         first.LzTables();
         for (char c : std::string("solid")) first.Lit(static_cast<std::uint8_t>(c));
         Stream& second = b.entries[1];  // no tables: the first entry's stay
         second.Lit('-');
         second.Main(270 + 2), second.Distance(6), second.out = {'-', 's', 'o', 'l', 'i', 'd'};
         Stream& third = b.entries[2];
         third.Main(256);  // the last match again: 5 bytes, 6 back
         third.Lit('!');
         third.out = {'-', 's', 'o', 'l', 'i', '!'};
       }},
      {"an entry that starts anew after 1 MB of output sees zeros before its start",
       [](Built& b) {
         b.solid = true;
         b.entries.resize(2);
         Stream& first = b.entries[0];  // fills the whole window with non-zero bytes
         first.LzTables();
         for (char c : std::string("123456789")) first.Lit(static_cast<std::uint8_t>(c));
         while (first.out.size() < (1u << 20) + 300) {
           first.Main(270 + 27), first.Put(31, 5);
           first.Distance(9);
           first.Copy(258, 9);
         }
         Stream& second = b.entries[1];
         second.restarts = true;
         second.LzTables();
         second.Lit('a');
         second.Main(270 + 8), second.Put(1, 1), second.Distance(5), second.Copy(12, 5);  // wraps into 'a'
         second.Main(270 + 8), second.Put(1, 1), second.Distance(0x80000), second.Copy(12 + 2, 0x80000);
         second.Main(270), second.Distance(0x100000), second.Copy(3 + 2, 0x100000);  // the write position itself
         second.Lit('b');
       }},
      {"a distance of almost the whole window reads the bytes just past a short copy as zeros",
       [](Built& b) {
         Stream& s = b.entries[0];
         s.LzTables();
         for (char c : std::string("abcdefghij")) s.Lit(static_cast<std::uint8_t>(c));
         s.Main(270), s.Distance(8), s.Copy(3, 8);  // a copy shorter than the 8 bytes it may move at once
         s.Main(270), s.Distance(rar::kWindowSize - 1), s.Copy(3 + 2, rar::kWindowSize - 1);  // the 5 after it
         s.Lit('!');
       }},
      {"an old distance of the reset state (0) copies the zeroed bytes at the write position",
       [](Built& b) {
         b.solid = true;
         b.entries.resize(2);
         Stream& first = b.entries[0];  // leaves "xyz" where the second entry starts
         first.LzTables();
         for (char c : std::string("xyz")) first.Lit(static_cast<std::uint8_t>(c));
         Stream& second = b.entries[1];
         second.restarts = true;
         second.LzTables();
         second.Main(257), second.Rep(0);  // length 2 at old distance 0
         second.out = {0, 0};
         second.Lit('!');
       }},
  };
  // Lengths at the distance thresholds: the new-distance kind gains one at
  // 0x2000 and one more at 0x40000; the old-distance kind also one at 0x101.
  struct Threshold {
    std::uint32_t distance, longLength, oldLength;
  };
  for (const Threshold t : {Threshold{0x100, 3, 2}, Threshold{0x101, 3, 3}, Threshold{0x1FFF, 3, 3},
                            Threshold{0x2000, 4, 4}, Threshold{0x3FFFF, 4, 4}, Threshold{0x40000, 5, 5}}) {
    char name[80];
    std::snprintf(name, sizeof name, "lengths at distance 0x%X", t.distance);
    cases.push_back({name, [t](Built& b) {
                       Stream& s = b.entries[0];
                       s.LzTables();
                       s.Lit('M');
                       ZerosUpTo(s, t.distance);
                       s.Main(270);  // length code 0
                       s.Distance(t.distance);
                       s.Copy(t.longLength, t.distance);  // starts with the 'M'
                       s.Main(257), s.Rep(0);           // length code 0 again
                       s.Copy(t.oldLength, t.distance);
                       s.Lit('E');
                     }});
  }
  return cases;
}

TEST(UnpackStreams, EachHandBuiltStreamGivesItsBytes) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Built b;
    c.build(b);
    std::vector<rartest::TestEntry> entries;
    for (std::size_t i = 0; i < b.entries.size(); ++i) {
      rartest::TestEntry e;
      e.name = "entry" + std::to_string(i);
      e.packed = b.entries[i].Packed();
      e.unpSize = static_cast<std::uint32_t>(b.entries[i].out.size());
      e.crc = rar::Crc32(b.entries[i].out.data(), b.entries[i].out.size());
      e.method = 0x33;
      e.flags = 0x8000 | (b.solid && i > 0 && !b.entries[i].restarts ? 0x0010 : 0);
      entries.push_back(e);
    }
    const rartest::TempFile file(rartest::ArchiveBytes(entries, b.solid));
    CRarReader reader;
    reader.SetMemoryFunctions(std::malloc, std::free);
    BYTE* data = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(reader.ExtractFile(data, size, entries.back().name.c_str(), file.path().c_str(), nullptr));
    EXPECT_EQ(Bytes(data, data + size), b.entries.back().out);
    std::free(data);
  }
}

}  // namespace
