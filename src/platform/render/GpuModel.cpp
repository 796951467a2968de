#include "platform/render/GpuModel.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace hg {

GpuModel::GpuModel(std::shared_ptr<const ModelMesh> mesh) : mesh_(std::move(mesh)) {
  std::vector<MeshVertex> all;
  all.reserve(mesh_->VertexCount());
  for (const MeshGroup& g : mesh_->groups) {
    ranges_.push_back({g.name, g.pivot, static_cast<int>(all.size()), static_cast<int>(g.vertices.size())});
    all.insert(all.end(), g.vertices.begin(), g.vertices.end());
  }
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
  glBindVertexArray(0);
}

GpuModel::~GpuModel() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GpuModel::Bind() const { glBindVertexArray(vao_); }

}  // namespace hg
