/*
 * Feeds short vertex shader sources to D3DXAssembleShader and checks the buffers it returns: code
 * tokens, constants and error text. The sources are not null-terminated by contract, so the length
 * goes along with the pointer. On success the caller owns the returned buffers and must release
 * them; on failure the code pointer comes back null.
 */
#include <d3dx8.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(AssembleShader, HandsBackTheTokensInABuffer) {
  const std::string text = "vs.1.1\nm4x4 oPos, v0, c0\nmov oT0.xy, v7\n";
  // The junk value 1 in errors shows that success overwrites the pointer with null instead of
  // leaving it untouched.
  LPD3DXBUFFER code = nullptr, errors = reinterpret_cast<LPD3DXBUFFER>(1), constants = nullptr;
  ASSERT_EQ(D3DXAssembleShader(text.data(), UINT(text.size()), 0, &constants, &code, &errors), S_OK);
  EXPECT_EQ(errors, nullptr);
  EXPECT_EQ(constants, nullptr);  // no def lines
  ASSERT_NE(code, nullptr);
  // Version, then m4x4 with oPos, v0 and c0, then mov with oT0 and v7, then the end token. The .xy
  // mask is the 3 in 0xE0030000, where a full mask gives F.
  const DWORD expected[] = {0xFFFE0101, 0x14, 0xC00F0000, 0x90E40000, 0xA0E40000,
                            0x01,       0xE0030000, 0x90E40007, 0x0000FFFF};
  ASSERT_EQ(code->GetBufferSize(), sizeof expected);
  EXPECT_EQ(std::memcmp(code->GetBufferPointer(), expected, sizeof expected), 0);
  EXPECT_EQ(code->AddRef(), 2u);
  EXPECT_EQ(code->Release(), 1u);
  EXPECT_EQ(code->Release(), 0u);
}

TEST(AssembleShader, OnlyTheGivenLengthIsRead) {
  // The caller cuts the closing newline; what lies beyond must not count.
  const std::string text = "vs.1.0\nmov oPos, v0\ngarbage";
  LPD3DXBUFFER code = nullptr;
  // Eight characters are cut: the newline and the seven letters of "garbage".
  ASSERT_EQ(D3DXAssembleShader(text.data(), UINT(text.size() - 8), 0, nullptr, &code, nullptr), S_OK);
  EXPECT_EQ(code->GetBufferSize(), 5 * sizeof(DWORD));
  code->Release();
}

TEST(AssembleShader, FailureGivesLineNumberedTextAndNoCode) {
  const std::string text = "vs.1.1\nmov r0, v0\nmov oPos, q1";
  LPD3DXBUFFER code = reinterpret_cast<LPD3DXBUFFER>(1), errors = nullptr;
  EXPECT_EQ(D3DXAssembleShader(text.data(), UINT(text.size()), 0, nullptr, &code, &errors), D3DXERR_INVALIDDATA);
  EXPECT_EQ(code, nullptr);
  ASSERT_NE(errors, nullptr);
  const char* message = static_cast<const char*>(errors->GetBufferPointer());
  // The reported size counts the terminating zero, so the text can be used as a C string.
  EXPECT_EQ(message[errors->GetBufferSize() - 1], '\0');
  EXPECT_STREQ(message, "line 3: unknown register \"q1\"\n");
  errors->Release();
  // Without an error buffer the failure is still reported.
  EXPECT_TRUE(FAILED(D3DXAssembleShader(text.data(), UINT(text.size()), 0, nullptr, &code, nullptr)));
  EXPECT_TRUE(FAILED(D3DXAssembleShader(nullptr, 4, 0, nullptr, &code, nullptr)));
}

TEST(AssembleShader, DefinitionsComeBackAsDeclarationConstants) {
  const std::string text = "vs.1.1\ndef c3, 0.5, 1, 2, 4\nmov oPos, c3";
  LPD3DXBUFFER code = nullptr, constants = nullptr;
  ASSERT_EQ(D3DXAssembleShader(text.data(), UINT(text.size()), 0, &constants, &code, nullptr), S_OK);
  ASSERT_NE(constants, nullptr);
  // One declaration token plus the four floats of c3.
  ASSERT_EQ(constants->GetBufferSize(), 5 * sizeof(DWORD));
  const auto* tokens = static_cast<const DWORD*>(constants->GetBufferPointer());
  EXPECT_EQ(tokens[0], D3DVSD_CONST(3, 1));
  float values[4];
  std::memcpy(values, tokens + 1, sizeof values);
  EXPECT_EQ(values[3], 4.f);
  constants->Release();
  code->Release();
}

TEST(AssembleShader, CreateBufferGivesZeroedBytes) {
  LPD3DXBUFFER buffer = nullptr;
  ASSERT_EQ(D3DXCreateBuffer(16, &buffer), S_OK);
  EXPECT_EQ(buffer->GetBufferSize(), 16u);
  EXPECT_EQ(static_cast<unsigned char*>(buffer->GetBufferPointer())[15], 0);
  buffer->Release();
}

}  // namespace
