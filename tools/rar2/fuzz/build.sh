#!/usr/bin/env bash
# Builds the compressor's round-trip libFuzzer target with clang:
#   tools/rar2/fuzz/build.sh [OUTPUT]     (default build-fuzz/roundtrip_fuzz)
#   roundtrip_fuzz -max_total_time=300 -max_len=300000 CORPUS
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
out=${1:-$root/build-fuzz/roundtrip_fuzz}
mkdir -p "$(dirname "$out")"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" -I"$root/platform/win32/include" \
  "$root"/tools/rar2/fuzz/roundtrip_fuzz.cpp \
  "$root"/archive/{RarAudio,RarBitInput,RarDecodeTable,RarUnpack}.cpp \
  "$root"/tools/rar2/{Huffman,LzParser,Rar20Encoder,TableWriter}.cpp \
  -o "$out"
echo "$out"
