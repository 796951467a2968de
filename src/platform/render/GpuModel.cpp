/*
 * Joins a mesh's groups into one static vertex buffer and notes where each begins, so that a
 * single group can be drawn by its range. The constructor records the per-vertex attributes in the
 * vertex array once; Bind then points the per-copy ones at an instance buffer before a draw. The
 * GL context must be current for all of it, the destructor included.
 */
#include "platform/render/GpuModel.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace hg {
namespace {
// Attribute locations the scene shaders declare for a copy.
constexpr GLuint kModelColumns = 3, kTint = 7, kGlow = 8;
}  // namespace

GpuModel::GpuModel(const ModelMesh& mesh) {
  shape_.name = mesh.name;
  shape_.motion = mesh.motion;
  shape_.boundsMin = mesh.boundsMin;
  shape_.boundsMax = mesh.boundsMax;
  radius_ = (mesh.boundsMax - mesh.boundsMin).Length() * 0.5f;
  std::vector<MeshVertex> all;
  all.reserve(mesh.VertexCount());
  for (const MeshGroup& g : mesh.groups) {
    // The range is taken before the append, so all.size() is this group's first vertex: groups of
    // 36 and 12 vertices give ranges 0/36 and 36/12.
    ranges_.push_back({g.name, g.pivot, static_cast<int>(all.size()), static_cast<int>(g.vertices.size())});
    all.insert(all.end(), g.vertices.begin(), g.vertices.end());
    shape_.groups.push_back({g.name, g.pivot, {}});
  }
  vertexCount_ = static_cast<int>(all.size());
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshVertex)), all.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
  // Locations 3 to 8 step once per copy instead of once per vertex; their pointers are left to
  // Bind.
  for (GLuint a = kModelColumns; a <= kGlow; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

GpuModel::~GpuModel() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GpuModel::Bind(unsigned instances, size_t offset) const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  auto at = [offset](size_t field) { return reinterpret_cast<void*>(offset + field); };
  // A matrix attribute takes four locations, one per column of 16 bytes: column 2 goes to location
  // 5 and starts 32 bytes into the copy.
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(kModelColumns + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, model) + c * 4 * sizeof(float)));
  }
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, tint)));
  glVertexAttribPointer(kGlow, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, glow)));
}

}  // namespace hg
