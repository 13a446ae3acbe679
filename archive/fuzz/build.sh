#!/usr/bin/env bash
# Builds the reader's libFuzzer target with clang, beside the CMake build:
#   archive/fuzz/build.sh [OUTPUT]     (default build-fuzz/reader_fuzz)
# Run it with a corpus folder, e.g.:
#   reader_fuzz -max_total_time=600 -max_len=65536 -malloc_limit_mb=512 CORPUS ../shared/fixtures/rar2
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-fuzz/reader_fuzz}
mkdir -p "$(dirname "$out")"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" -I"$root/platform/win32/include" \
  "$root"/archive/fuzz/reader_fuzz.cpp \
  "$root"/archive/{Crc32,RarAudio,RarBitInput,RarDecodeTable,RarReader,RarUnpack}.cpp \
  -lz -o "$out"
echo "$out"
