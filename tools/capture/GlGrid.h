// A unit-square grid of columns x rows quads, two triangles each, uploaded
// into the vertex array bound now: positions (x, y in 0..1) as attribute 0
// from `vertexBuffer`, 32-bit indices from `indexBuffer`. Gives the index
// count. The floor of capture's bench and the overlap bench draw with it.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

inline GLsizei UploadGrid(int columns, int rows, GLuint vertexBuffer, GLuint indexBuffer) {
  std::vector<float> vertices;
  vertices.reserve(std::size_t(rows + 1) * std::size_t(columns + 1) * 2);
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= columns; ++x) vertices.insert(vertices.end(), {float(x) / float(columns), float(y) / float(rows)});
  std::vector<GLuint> indices;
  indices.reserve(std::size_t(rows) * std::size_t(columns) * 6);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const GLuint a = GLuint(y * (columns + 1) + x), b = a + 1, c = a + GLuint(columns + 1), d = c + 1;
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
  return GLsizei(indices.size());
}
