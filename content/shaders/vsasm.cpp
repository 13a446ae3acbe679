// Assembles vertex-shader text into the token file that the demo loads:
//   vsasm SOURCE.vsh OUTPUT.vso
#include <d3dx8.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Releases a D3DX buffer when it goes out of scope.
struct BufferHolder {
  // Filled in by D3DXAssembleShader through its address; the holder then owns that one reference.
  LPD3DXBUFFER buffer = nullptr;
  ~BufferHolder() {
    if (buffer) buffer->Release();
  }
};

}  // namespace

// Returns 2 for wrong usage and 1 for a failed read, assembly or write. The output is opened after
// assembly has succeeded, so a source with errors doesn't truncate an existing token file.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vsasm SOURCE.vsh OUTPUT.vso\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vsasm: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  BufferHolder code, errors;
  const HRESULT hr = D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), 0, nullptr,
                                        &code.buffer, &errors.buffer);
  if (FAILED(hr) || !code.buffer) {
    // The assembler may fail without supplying a message buffer, so a fixed text stands in.
    const char* message = errors.buffer ? static_cast<const char*>(errors.buffer->GetBufferPointer())
                                        : "assembly failed";
    std::fprintf(stderr, "%s: %s\n", argv[1], message);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(code.buffer->GetBufferPointer()), code.buffer->GetBufferSize());
  // Flushing here brings out write errors that buffering would otherwise hide until the stream is
  // destroyed, after the exit code is chosen.
  if (!out.flush()) {
    std::fprintf(stderr, "vsasm: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
